/*
 * Moves a camera around the target it looks at, and turns the camera node's data into matrices
 * that map between scene points and pixels. Navigation reads camera and target in absolute scene
 * coordinates and writes the result back to the node. A projection is a snapshot: its constructor
 * reads the node once, so a camera moved later needs a new projection. Points go to pixels through
 * the combined matrix and come back through its inverse.
 */
#include "views/scene/SceneCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The orbit keeps this far (radians) from the poles of the up direction, where the turn axis
// and the line of sight would meet.
constexpr double kPoleMargin = 0.025;

// A camera without a parent looks at the scene origin.
TVec3d TargetPosition(const TSceneNode& camera) {
  return camera.Parent() != nullptr ? camera.Parent()->AbsolutePosition() : TVec3d{};
}

// Up is stored in the parent's frame, so a rotated target also tilts the camera's up direction.
TVec3d AbsoluteUp(const TSceneNode& camera) {
  const TMatrix4d parent = camera.Parent() != nullptr ? camera.Parent()->AbsoluteMatrix() : TMatrix4d{};
  return Normalized(TransformVector(parent, ToVec3d(camera.Up())));
}

}  // namespace

// ---- Camera -------------------------------------------------------------------------------

TVec3d TSceneCamera::UpDirection() const {
  return AbsoluteUp(node_);
}

void TSceneCamera::SetFocalLength(float f) {
  node_.Camera().FocalLength = f <= 0 ? 1.0f : f;
}

double TSceneCamera::DistanceToTarget() const {
  return Length(AbsolutePosition() - TargetPosition(node_));
}

// A factor of 0.5 halves the distance; 0 puts the camera on its target, where no line is left to
// scale and later factors change nothing.
void TSceneCamera::AdjustDistanceToTarget(double factor) {
  const TVec3d target = TargetPosition(node_);
  SetAbsolutePosition(target + (AbsolutePosition() - target) * factor);
}

// Pitch is applied as an angle measured from the up direction, then the turn about that same
// direction, which leaves the pitch angle as it was.
void TSceneCamera::MoveAroundTarget(double pitchDelta, double turnDelta) {
  const TVec3d target = TargetPosition(node_);
  const TVec3d offset = AbsolutePosition() - target;
  const double dist = Length(offset);
  if (dist == 0) return;
  const TVec3d up = AbsoluteUp(node_);
  TVec3d toCamera = offset * (1.0 / dist);
  TVec3d right = Cross(up, toCamera);
  // Near a pole the cross product almost vanishes and gives no usable axis, so a fixed one stands
  // in.
  right = Length(right) < 1e-3 ? TVec3d{1, 0, 0} : Normalized(right);
  // The angle from the up direction to the camera, moved by the pitch and kept off the poles.
  double polar = std::acos(std::clamp(Dot(up, toCamera), -1.0, 1.0));
  // From 90 degrees a pitch of 10 gives 80; a pitch of 95 would give -5 and stops at 0.025
  // radians, about 1.4 degrees.
  polar = std::clamp(polar - DegToRad(pitchDelta), kPoleMargin, std::numbers::pi - kPoleMargin);
  toCamera = RotatedAbout(up, right, polar);
  toCamera = RotatedAbout(toCamera, up, DegToRad(turnDelta));
  SetAbsolutePosition(target + toCamera * dist);
}

// The sight line is taken into the parent's frame first, because the stored Up it rotates is
// expressed there.
void TSceneCamera::Roll(double degrees) {
  const TVec3d sight = Normalized(TargetPosition(node_) - AbsolutePosition());
  const TMatrix4d parent = node_.Parent() != nullptr ? node_.Parent()->AbsoluteMatrix() : TMatrix4d{};
  const TVec3d localSight = Normalized(TransformVector(Inverted(parent), sight));
  node_.SetUp(ToVector3f(RotatedAbout(ToVec3d(node_.Up()), localSight, DegToRad(degrees))));
}

void TSceneCamera::SetAbsolutePosition(const TVec3d& p) {
  node_.SetAbsolutePosition(p);
}

void TSceneCamera::MoveTarget(const TVec3d& delta) {
  TSceneNode* target = TargetObject();
  if (target == nullptr) return;
  target->SetAbsolutePosition(target->AbsolutePosition() + delta);
}

// Looking straight down with up along y, a move of 10, 5 pixels at ratio 0.1 gives (1, -0.5, 0). A
// zero normal skips the projection onto the plane.
TVec3d TSceneCamera::ScreenDeltaToVector(double dx, double dy, double ratio, const TVec3d& planeNormal) const {
  const TVec3d eye = AbsolutePosition();
  const TVec3d sight = Normalized(TargetPosition(node_) - eye);
  const TVec3d right = Normalized(Cross(sight, AbsoluteUp(node_)));
  const TVec3d up = Cross(right, sight);
  TVec3d v = (right * dx - up * dy) * ratio;
  const TVec3d n = Normalized(planeNormal);
  if (Length(n) > 0) v = v - n * Dot(v, n);
  return v;
}

void TSceneCamera::TransformationChanged() const {
  if (node_.Graph() != nullptr) node_.Graph()->NotifyChanged();
}

// ---- Projection ---------------------------------------------------------------------------

TSceneProjection::TSceneProjection(const TSceneNode& camera, int width, int height, double pixelScale)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      fullWidth_(width_),
      fullHeight_(height_),
      pixelScale_(pixelScale > 0 ? pixelScale : 1) {
  const TCameraData& data = camera.Camera();
  orthogonal_ = data.Style == TCameraStyle::Orthogonal;
  focal_ = data.FocalLength > 0 ? data.FocalLength : 1;
  far_ = data.DepthOfView > 0 ? data.DepthOfView : 1000;
  near_ = data.NearPlaneBias > 0 ? data.NearPlaneBias : 1;
  // The near plane must stay in front of the far plane, or the projection matrix degenerates.
  if (near_ >= far_) near_ = far_ / 1000;
  eye_ = camera.AbsolutePosition();
  view_ = LookAtMatrix(eye_, TargetPosition(camera), AbsoluteUp(camera));
  // Screen pixels of the view (an enlarged image covers the same view with more pixels).
  const double w = width_ / pixelScale_;
  const double h = height_ / pixelScale_;
  if (orthogonal_) {
    // At focal length 2.5 an 800 x 600 view gets 20 / 600 units per pixel, so 20 units fill its
    // height; focal length 5 shows 10.
    const double unitsPerPixel = kSceneCubeSide * kOrthoReferenceFocal / focal_ / std::min(w, h);
    SetFrustum(-w / 2 * unitsPerPixel, w / 2 * unitsPerPixel, -h / 2 * unitsPerPixel, h / 2 * unitsPerPixel);
  } else {
    const double perPixel = near_ / focal_;
    SetFrustum(-w / 2 * perPixel, w / 2 * perPixel, -h / 2 * perPixel, h / 2 * perPixel);
  }
}

// The projection kind, near and far distances and view matrix must be set before this call, since
// all three matrices are rebuilt from them.
void TSceneProjection::SetFrustum(double left, double right, double bottom, double top) {
  left_ = left;
  right_ = right;
  bottom_ = bottom;
  top_ = top;
  projection_ = orthogonal_ ? OrthoMatrix(left, right, bottom, top, near_, far_)
                            : FrustumMatrix(left, right, bottom, top, near_, far_);
  viewProjection_ = projection_ * view_;
  inverse_ = Inverted(viewProjection_);
}

// Rows count down from the top, so y offsets are subtracted from top_. With left_ -1, right_ 1 and
// width 100, a tile at x0 50 of width 50 spans 0 to 1. Offsets add up, so a tile of a tile keeps
// its place in the full view.
TSceneProjection TSceneProjection::Tile(int x0, int y0, int tileWidth, int tileHeight) const {
  TSceneProjection tile = *this;
  tile.width_ = std::max(tileWidth, 1);
  tile.height_ = std::max(tileHeight, 1);
  tile.tileLeft_ = tileLeft_ + x0;
  tile.tileTop_ = tileTop_ + y0;
  const double sx = (right_ - left_) / width_;
  const double sy = (top_ - bottom_) / height_;
  tile.SetFrustum(left_ + sx * x0, left_ + sx * (x0 + tile.width_), top_ - sy * (y0 + tile.height_), top_ - sy * y0);
  return tile;
}

double TSceneProjection::FieldOfView() const {
  return RadToDeg(2 * std::atan(std::min(right_ - left_, top_ - bottom_) / 2 / near_));
}

std::array<double, 4> TSceneProjection::Clip(const TVec3d& p) const {
  return TransformHomogeneous(viewProjection_, p);
}

TVec3d TSceneProjection::NdcToScreen(double x, double y, double z) const {
  return TVec3d{(x + 1) / 2 * width_, (1 - y) / 2 * height_, (z + 1) / 2};
}

// Points outside the viewport still give true; on false, screen is left unchanged.
bool TSceneProjection::SceneToScreen(const TVec3d& p, TVec3d& screen) const {
  const std::array<double, 4> c = Clip(p);
  if (c[3] <= 0) return false;
  screen = NdcToScreen(c[0] / c[3], c[1] / c[3], c[2] / c[3]);
  return true;
}

// Undoes NdcToScreen, then the view and projection. Perspective depth is not linear: with near 1
// and far 1000, depth 0.5 lies only about 2 units from the eye.
TVec3d TSceneProjection::ScreenToScene(double x, double y, double depth) const {
  const TVec3d ndc{x / width_ * 2 - 1, 1 - y / height_ * 2, depth * 2 - 1};
  return TransformPoint(inverse_, ndc);
}

// The factor t is not limited to 0..1, so the point may lie before the near plane or beyond the
// far one.
bool TSceneProjection::ScreenToPlaneZ(double x, double y, double planeZ, TVec3d& point) const {
  const TVec3d a = ScreenToScene(x, y, 0);
  const TVec3d b = ScreenToScene(x, y, 1);
  const double dz = b.z - a.z;
  if (std::fabs(dz) < 1e-12) return false;
  const double t = (planeZ - a.z) / dz;
  point = a + (b - a) * t;
  return true;
}
