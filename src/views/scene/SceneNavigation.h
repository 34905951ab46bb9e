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
// A box of the scene: its lower and its upper corner.
struct TSceneBox {
  TVec3d Min;
  TVec3d Max;
};
// The most of the viewport's width and of its height that a fitted box fills: a margin all round.
inline constexpr double kFitFill = 0.9;
// Shows the whole box on a viewport of width x height pixels: the target goes to the box's centre
// and the camera keeps its direction from the target and its up direction. A perspective camera
// keeps its focal length and takes the distance, an orthogonal camera keeps its distance and takes
// the focal length, at which the box reaches kFitFill of the way from the viewport's middle to
// its edges and no farther.
void FitBox(TSceneCamera& camera, const TSceneBox& box, int width, int height);
// Moves the target horizontally over the scene point, keeping its height; the camera keeps its
// offset to the target.
void TargetOver(TSceneCamera& camera, const TVector3f& scenePoint);

}  // namespace scenenav
