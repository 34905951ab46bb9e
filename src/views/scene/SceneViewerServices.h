#pragma once
// What picking and the mouse tools read of the viewer: the view of its current camera, the eye
// point, the scene point seen at a pixel and the scene objects under a pixel rectangle. The
// viewer widget answers from its camera and its last frame; tests inject their own answers.
//
// Plain C++: no Qt, no OpenGL.

#include <vector>

#include "views/scene/SceneCamera.h"
#include "views/scene/ScenePicking.h"

class ISceneViewerServices {
 public:
  virtual ~ISceneViewerServices() = default;
  // The view of the current camera on the viewer's viewport.
  virtual TSceneProjection CurrentProjection() const = 0;
  // The current camera's scene position.
  virtual TVec3d EyePoint() const = 0;
  // The scene point drawn at pixel (x, y) of the last frame, from its depth; over the
  // background the point on the far plane.
  virtual TVec3d PixelRayPoint(int x, int y) = 0;
  // The scene objects crossing the pixel rectangle, nearest first, at most maxHits.
  virtual std::vector<TPickHit> PickObjects(int x1, int y1, int x2, int y2, int maxHits) = 0;
};
