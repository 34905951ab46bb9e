#pragma once
// The calculation point of a world: a position where levels are calculated, with the body it may
// be attached to and the room it stands in. The world's commander owns the points.

#include <string>

#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"
#include "noise/model/SoundValues.h"

class TWorld;
class TBody;
class TRoom;

class TMicrofObj : public TWorldBasis {
 public:
  explicit TMicrofObj(TWorld* fParentWorld);
  const char* ClassName() const override { return "TMicrofObj"; }

  TWorld* ParentWorld = nullptr;
  std::string Name;
  TXYZ Coord;
  TBody* ParentBody = nullptr;
  bool KeepParentBody = false;
  // For a point on a facade: the point of the facade it stands off and the facade's outward unit
  // normal there.
  TXYZ ParentPoint;
  TXYZ ParentNormal;
  TRoom* ParentRoom = nullptr;
  // The summed day and night levels.
  TDayNightVals Lp;

  // Moves the point; a point kept on its body moves its facade point too (MicrofMoves.cpp).
  void Shift(const TXYZ& pShift);
  // Turns the point by ang degrees about the vertical axis through RotationPoint, its facade
  // normal with it.
  void RotateAroundPoint(double ang, const TXYZ& RotationPoint);
};
