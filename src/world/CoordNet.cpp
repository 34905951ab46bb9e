/*
 * Sets up a coordinate grid with default spacing and lets it be turned and moved.
 */
#include "world/CoordNet.h"

#include "core/VectorMath.h"

namespace {

constexpr double kNewNetExtent = 100;
constexpr double kNewNetStep = 20;
constexpr double kNewNetSubStep = 10;

}  // namespace

TCoordNet::TCoordNet(const TXYZ& fZeroPoint, double fAngle) : NetAngle(fAngle) {
  Visible = true;
  WBAlfaBlend = 1;
  NetOptions.NetMin = fZeroPoint;
  NetOptions.NetLen = MakeXYZ(kNewNetExtent, kNewNetExtent, fZeroPoint.z);
  NetOptions.Step = MakeXYZ(kNewNetStep, kNewNetStep, 0);
  NetOptions.SubStep = MakeXYZ(kNewNetSubStep, kNewNetSubStep, 0);
  NetOptions.Color = kDefaultNetColor;
  NetOptions.ShowDigits = false;
  NetOptions.ShowSubNet = false;
  NetOptions.ShowNet = true;
}

// The angle is not wrapped: 350 plus 20 gives 370.
void TCoordNet::RotateNet(double val) {
  NetAngle += val;
}

// NetLen is measured from NetMin, so moving the origin carries the whole grid along.
void TCoordNet::ShiftNet(const TXYZ& shift) {
  NetOptions.NetMin = AddXYZ(NetOptions.NetMin, shift);
}
