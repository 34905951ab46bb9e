#pragma once
// Cameras of the scene and the projection of a camera onto a viewport.
//
// A camera is a Camera node whose parent is its target: moving the target moves the camera with
// it, and the camera always looks at its target's position, with the node's Up as its up
// direction. TSceneCamera gives a camera node the operations navigation needs; TSceneProjection
// is the view and projection of a camera for a viewport of a given size, with the conversions
// between scene points and viewer pixels (x to the right, y down from the top left corner, depth
// 0 at the near plane and 1 at the far plane).
//
// The perspective camera's vertical field of view follows from its focal length f and the
// smaller viewport side s: 2 atan(s / (2 f)); the view grows with the viewport, one pixel
// subtending the same angle at any size. The orthographic camera shows the 20-unit scene cube
// across the smaller viewport side at focal length 2.5, and a visible extent inversely
// proportional to the focal length. An image rendered larger than the viewport keeps the view:
// its pixel scale (image width / viewport width) divides the per-pixel angle or extent.
//
// Plain C++: no Qt, no OpenGL.

#include "views/scene/SceneGraph.h"
#include "views/scene/SceneMath.h"

class TSceneCamera {
 public:
  // The camera node (kind Camera); its parent is the target.
  explicit TSceneCamera(TSceneNode& camera) : node_(camera) {}

  TSceneNode& Node() const { return node_; }
  TSceneNode* TargetObject() const { return node_.Parent(); }

  float FocalLength() const { return node_.Camera().FocalLength; }
  // A focal length of 0 or less becomes 1.
  void SetFocalLength(float f);
  // Scene distance between the camera and its target.
  double DistanceToTarget() const;
  // Puts the camera factor times its distance from the target, on the same line.
  void AdjustDistanceToTarget(double factor);
  // Moves the camera around its target: pitchDelta degrees up or down over the target (kept
  // short of the poles of the up direction) and turnDelta degrees about the up direction; the
  // distance stays.
  void MoveAroundTarget(double pitchDelta, double turnDelta);
  // Turns the camera's up direction about its line of sight.
  void Roll(double degrees);
  TVec3d AbsolutePosition() const { return node_.AbsolutePosition(); }
  void SetAbsolutePosition(const TVec3d& p);
  // The camera's up direction in the scene, a unit vector.
  TVec3d UpDirection() const;
  // Moves the target (and with it the camera) by delta scene units.
  void MoveTarget(const TVec3d& delta);
  // A mouse movement of dx, dy pixels as a scene vector in the plane with that normal: the
  // camera's right and up directions projected onto the plane, times ratio scene units per
  // pixel (dy grows downwards, so it moves against the up direction).
  TVec3d ScreenDeltaToVector(double dx, double dy, double ratio, const TVec3d& planeNormal) const;
  // Tells the scene that the camera moved (the viewer draws a new frame).
  void TransformationChanged() const;

 private:
  TSceneNode& node_;
};

class TSceneProjection {
 public:
  // The view of the camera on a viewport of width x height pixels; pixelScale is the render
  // resolution over the screen's (1 on screen, image width / viewport width for an enlarged
  // image).
  TSceneProjection(const TSceneNode& camera, int width, int height, double pixelScale = 1);
  // The part (x0, y0, width, height) of that view, in the view's pixels, as a view of its own:
  // the tiles of an image larger than the framebuffer.
  TSceneProjection Tile(int x0, int y0, int tileWidth, int tileHeight) const;

  // The size of this view in pixels (a tile's own size for a tile).
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The whole view a tile belongs to, and the tile's top left pixel in it (0, 0 for a view that
  // is no tile).
  int FullWidth() const { return fullWidth_; }
  int FullHeight() const { return fullHeight_; }
  int TileLeft() const { return tileLeft_; }
  int TileTop() const { return tileTop_; }
  double PixelScale() const { return pixelScale_; }
  const TMatrix4d& View() const { return view_; }
  const TMatrix4d& Projection() const { return projection_; }
  bool IsOrthogonal() const { return orthogonal_; }
  TVec3d EyePosition() const { return eye_; }
  // Field of view of a perspective camera across the smaller viewport side, degrees.
  double FieldOfView() const;

  // The pixel (x, y) and depth of a scene point; w of the clip position <= 0 (behind the
  // camera) gives false.
  bool SceneToScreen(const TVec3d& p, TVec3d& screen) const;
  // The scene point at pixel (x, y) and depth.
  TVec3d ScreenToScene(double x, double y, double depth) const;
  // Where the line of sight through pixel (x, y) meets the plane z = planeZ; false when it runs
  // parallel to it.
  bool ScreenToPlaneZ(double x, double y, double planeZ, TVec3d& point) const;

  // Clip coordinates of a scene point, before the division by w.
  std::array<double, 4> Clip(const TVec3d& p) const;
  // Pixel position of a point in normalised device coordinates.
  TVec3d NdcToScreen(double x, double y, double z) const;

 private:
  TSceneProjection() = default;
  void SetFrustum(double left, double right, double bottom, double top);

  int width_ = 1;
  int height_ = 1;
  int fullWidth_ = 1;
  int fullHeight_ = 1;
  int tileLeft_ = 0;
  int tileTop_ = 0;
  double pixelScale_ = 1;
  bool orthogonal_ = false;
  double near_ = 0.1;
  double far_ = 1000;
  double focal_ = 1;
  // The frustum's extent at the near plane (perspective) or the view volume's (orthogonal).
  double left_ = -1;
  double right_ = 1;
  double bottom_ = -1;
  double top_ = 1;
  TVec3d eye_;
  TMatrix4d view_;
  TMatrix4d projection_;
  TMatrix4d viewProjection_;
  TMatrix4d inverse_;
};

// The focal length at which the orthographic camera shows the 20-unit scene cube across the
// smaller viewport side.
inline constexpr double kOrthoReferenceFocal = 2.5;
inline constexpr double kSceneCubeSide = 20;
