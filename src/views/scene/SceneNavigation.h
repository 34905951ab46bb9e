#pragma once
// How a scene window's camera answers the zoom commands, the mouse wheel, the rotation timer and
// the keypad, as plain steps over a camera of the scene layer. In 2D (the orthogonal camera)
// zooming changes the focal length; in 3D it changes the camera's distance to its target.
//
// Plain C++: no Qt, no OpenGL.

#include "views/scene/SceneCamera.h"

namespace scenenav {

// The 3D wheel and keypad factor of a step towards the target: 1 / 1.1 in single precision.
inline constexpr float kStepCloser = 0.90909094f;
inline constexpr float kStepFarther = 1.1f;

// Zoom by percent (positive zooms in): in 2D the focal length f becomes f + f * percent / 100;
// in 3D the distance to the target is multiplied by 1 - percent / 100.
void Zoom(TSceneCamera& camera, bool is2D, double percent);
// One wheel turn: away from the user when delta is above 0. In 2D the focal length changes by
// 0.3 times the step (7 with Ctrl, else 1); in 3D the distance is multiplied by 1 / 1.1 away
// and by 1.1 towards the user.
void Wheel(TSceneCamera& camera, bool is2D, int delta, bool ctrl);
// One tick of the automatic rotation: half a degree around the target, left or right; nothing
// in 2D.
void RotateTick(TSceneCamera& camera, bool is2D, bool left);
// The keypad's camera keys: "+" and "-" zoom, "2", "4", "6", "8" move the target in 2D and move
// the camera around it in 3D. False for any other character (nothing done).
bool KeypadCamera(TSceneCamera& camera, bool is2D, char key);
// Moves the target horizontally over the scene point, keeping its height; the camera keeps its
// offset to the target.
void TargetOver(TSceneCamera& camera, const TVector3f& scenePoint);

}  // namespace scenenav
