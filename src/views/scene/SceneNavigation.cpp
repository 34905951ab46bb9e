#include "views/scene/SceneNavigation.h"

namespace scenenav {
namespace {

constexpr float kWheelFocalStep = 0.3f;
constexpr int kWheelCtrlSteps = 7;
constexpr double kRotationTick = 0.5;
constexpr float kKeypadFocalStep = 0.1f;
constexpr double kKeypadAngle = 3;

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

void TargetOver(TSceneCamera& camera, const TVector3f& scenePoint) {
  TSceneNode* target = camera.TargetObject();
  if (target == nullptr) return;
  const TVec3d t = target->AbsolutePosition();
  camera.MoveTarget({scenePoint.x - t.x, scenePoint.y - t.y, 0});
  camera.TransformationChanged();
}

}  // namespace scenenav
