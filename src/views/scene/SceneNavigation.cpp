#include "views/scene/SceneNavigation.h"

#include <algorithm>
#include <cmath>

namespace scenenav {
namespace {

constexpr float kWheelFocalStep = 0.3f;
constexpr int kWheelCtrlSteps = 7;
constexpr double kRotationTick = 0.5;
constexpr float kKeypadFocalStep = 0.1f;
constexpr double kKeypadAngle = 3;
// A fitted perspective camera keeps at least this far (scene units) in front of the box's
// nearest corner.
constexpr double kFitNearGap = 1;

std::array<TVec3d, 8> Corners(const TSceneBox& box) {
  std::array<TVec3d, 8> corners;
  for (int i = 0; i < 8; ++i)
    corners[static_cast<std::size_t>(i)] = {(i & 1) != 0 ? box.Max.x : box.Min.x, (i & 2) != 0 ? box.Max.y : box.Min.y,
                                            (i & 4) != 0 ? box.Max.z : box.Min.z};
  return corners;
}

// How far along the unit direction towards the eye the camera must stand from the target for
// every corner to lie within halfWidth and halfHeight pixels of the viewport's middle: a corner
// at the depth e before it is |x| f / e pixels off the middle.
double PerspectiveDistance(const TSceneCamera& camera, const TSceneBox& box, const TVec3d& target,
                           const TVec3d& towardsEye, const TVec3d& right, const TVec3d& up, double halfWidth,
                           double halfHeight) {
  const double f = camera.FocalLength();
  double needed = 0;
  for (const TVec3d& corner : Corners(box)) {
    const TVec3d q = corner - target;
    const double along = Dot(q, towardsEye);
    needed = std::max({needed, along + std::fabs(Dot(q, right)) * f / halfWidth,
                       along + std::fabs(Dot(q, up)) * f / halfHeight, along + kFitNearGap});
  }
  return needed;
}

void PlaceAt(TSceneCamera& camera, TSceneNode& targetNode, const TVec3d& target, const TVec3d& towardsEye,
             double distance) {
  targetNode.SetAbsolutePosition(target);
  camera.SetAbsolutePosition(target + towardsEye * distance);
}

}  // namespace

void Zoom(TSceneCamera& camera, bool is2D, double percent) {
  if (is2D) {
    const float f = camera.FocalLength();
    camera.SetFocalLength(f + f * static_cast<float>(percent) / 100);
  } else {
    camera.AdjustDistanceToTarget(1 - percent / 100);
  }
  camera.TransformationChanged();
}

void Wheel(TSceneCamera& camera, bool is2D, int delta, bool ctrl) {
  if (delta == 0) return;
  const bool away = delta > 0;
  if (is2D) {
    const float step = kWheelFocalStep * static_cast<float>(ctrl ? kWheelCtrlSteps : 1);
    camera.SetFocalLength(camera.FocalLength() + (away ? step : -step));
  } else {
    camera.AdjustDistanceToTarget(away ? kStepCloser : kStepFarther);
  }
  camera.TransformationChanged();
}

void RotateTick(TSceneCamera& camera, bool is2D, bool left) {
  if (is2D) return;
  camera.MoveAroundTarget(0, left ? kRotationTick : -kRotationTick);
  camera.TransformationChanged();
}

bool KeypadCamera(TSceneCamera& camera, bool is2D, char key) {
  if (is2D) {
    switch (key) {
      case '+': camera.SetFocalLength(camera.FocalLength() + kKeypadFocalStep); break;
      case '-': camera.SetFocalLength(camera.FocalLength() - kKeypadFocalStep); break;
      case '2': camera.MoveTarget({0, 1, 0}); break;
      case '4': camera.MoveTarget({1, 0, 0}); break;
      case '6': camera.MoveTarget({-1, 0, 0}); break;
      case '8': camera.MoveTarget({0, -1, 0}); break;
      default: return false;
    }
  } else {
    switch (key) {
      case '+': camera.AdjustDistanceToTarget(kStepCloser); break;
      case '-': camera.AdjustDistanceToTarget(kStepFarther); break;
      case '2': camera.MoveAroundTarget(kKeypadAngle, 0); break;
      case '8': camera.MoveAroundTarget(-kKeypadAngle, 0); break;
      case '4': camera.MoveAroundTarget(0, -kKeypadAngle); break;
      case '6': camera.MoveAroundTarget(0, kKeypadAngle); break;
      default: return false;
    }
  }
  camera.TransformationChanged();
  return true;
}

void FitBox(TSceneCamera& camera, const TSceneBox& box, int width, int height) {
  TSceneNode* targetNode = camera.TargetObject();
  if (targetNode == nullptr) return;
  const TVec3d offset = camera.AbsolutePosition() - targetNode->AbsolutePosition();
  if (Length(offset) == 0) return;
  const TVec3d towardsEye = Normalized(offset);
  const TVec3d sight = towardsEye * -1;
  const TVec3d right = Normalized(Cross(sight, camera.UpDirection()));
  const TVec3d up = Cross(right, sight);
  if (Length(right) == 0) return;
  const double halfWidth = kFitFill * std::max(width, 1) / 2;
  const double halfHeight = kFitFill * std::max(height, 1) / 2;
  const TVec3d centre = (box.Min + box.Max) * 0.5;
  if (camera.Node().Camera().Style == TCameraStyle::Orthogonal) {
    // The scene units per pixel the box needs across and upwards; seen without perspective its
    // middle stands in the viewport's middle.
    double needed = 0;
    for (const TVec3d& corner : Corners(box)) {
      const TVec3d q = corner - centre;
      needed = std::max({needed, std::fabs(Dot(q, right)) / halfWidth, std::fabs(Dot(q, up)) / halfHeight});
    }
    targetNode->SetAbsolutePosition(centre);
    if (needed > 0)
      camera.SetFocalLength(static_cast<float>(kSceneCubeSide * kOrthoReferenceFocal /
                                               (std::min(std::max(width, 1), std::max(height, 1)) * needed)));
    camera.SetAbsolutePosition(centre + offset);
    camera.TransformationChanged();
    return;
  }
  // In perspective the target goes to the box's middle and the camera to the distance at which
  // the box reaches the margin on its widest side (the near half of the box looks larger than the
  // far half, so the other sides keep more room).
  PlaceAt(camera, *targetNode, centre, towardsEye,
          PerspectiveDistance(camera, box, centre, towardsEye, right, up, halfWidth, halfHeight));
  camera.TransformationChanged();
}

void TargetOver(TSceneCamera& camera, const TVector3f& scenePoint) {
  TSceneNode* target = camera.TargetObject();
  if (target == nullptr) return;
  const TVec3d t = target->AbsolutePosition();
  camera.MoveTarget({scenePoint.x - t.x, scenePoint.y - t.y, 0});
  camera.TransformationChanged();
}

}  // namespace scenenav
