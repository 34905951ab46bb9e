// Moving and turning a calculation point.

#include "core/CommonFunctions.h"
#include "noise/model/NoiseLib.h"

void TMicrofObj::Shift(const TXYZ& pShift) {
  MarkChanged();
  Coord = AddXYZ(Coord, pShift);
  // ParentPoint follows the move only while there is a parent body that is to be kept; otherwise
  // it stays where it was although Coord moves.
  if (ParentBody != nullptr && KeepParentBody) ParentPoint = AddXYZ(ParentPoint, pShift);
}

void TMicrofObj::RotateAroundPoint(double ang, const TXYZ& RotationPoint) {
  MarkChanged();
  Coord = RotatePointAround(Coord, RotationPoint, 0, 0, ang);
  ParentPoint = RotatePointAround(ParentPoint, RotationPoint, 0, 0, ang);
  // A normal is a direction, so it is turned about the origin; turning it about RotationPoint
  // would mix that point's offset into it.
  ParentNormal = RotatePointAround(ParentNormal, TXYZ{}, 0, 0, ang);
}

void TMicrofObj::WalkReferences(TReferenceWalk& walk) {
  // Once the walk answers true for ParentBody, the flag is dropped and a later Shift leaves
  // ParentPoint in place.
  if (walk.Field(ParentBody)) KeepParentBody = false;
  walk.Field(ParentRoom);
  walk.Field(ComplexRoom);
  walk.Field(ComplexSound);
  walk.Field(ParentFloor);
  walk.Field(ParentWall);
  walk.Field(ParentFace);
  walk.List(SoundsForCalc);
  for (auto* results : {&CalcResults, &PulseResults, &NoPulseResults})
    for (TSoundCalcResults& entry : *results) walk.Field(entry.Snd);
  for (TRejectResults& entry : RejectResults) walk.Field(entry.Snd);
}
