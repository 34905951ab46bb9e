#pragma once
// What the main window's camera commands (bookmarks, the last view of a world, the full extent)
// ask of a scene window: its camera as a camera record, the camera set from one, and both
// cameras set to the world's full extent. The scene window implements it; tests give fakes.
//
// Plain C++: no Qt.

#include "core/GeometryTypes.h"

class ISceneCameraView {
 public:
  virtual ~ISceneCameraView() = default;
  // Plan mode, focal length, and the scene positions of the camera and of its target.
  virtual TGLSCameraPosition CameraPosition() const = 0;
  // The current camera takes the record's focal length and camera position, its target object
  // the target position.
  virtual void ApplyCameraPosition(const TGLSCameraPosition& position) = 0;
  // The perspective camera takes extent3D and the plan camera extent2D, with its roll angle 0.
  virtual void ApplyFullExtent(const TGLSCameraPosition& extent3D, const TGLSCameraPosition& extent2D) = 0;
  // The cameras take the records as ApplyFullExtent does, then each is brought to the distance
  // (or the plan camera to the focal length) at which the world's bounds fill the window; the
  // records take the cameras so placed.
  virtual void FitFullExtent(TGLSCameraPosition& extent3D, TGLSCameraPosition& extent2D) = 0;
};
