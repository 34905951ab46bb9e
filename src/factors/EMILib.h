#pragma once
// The electromagnetic field of antennas: the world's manager of antennas and EMI calculation
// points.

#include "core/WorldBasis.h"

class TWorld;

class TEmiManager : public TWorldBasis {
 public:
  TEmiManager();
  const char* ClassName() const override { return "TEmiManager"; }

  // Bodies between an antenna and a point cut the field.
  bool UseShielding = true;
  // The world, used for the line-of-sight query.
  TWorld* Owner = nullptr;
};
