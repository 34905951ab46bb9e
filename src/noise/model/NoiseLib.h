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
  TRoom* ParentRoom = nullptr;
  // The summed day and night levels.
  TDayNightVals Lp;
};
