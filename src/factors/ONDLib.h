#pragma once
// Air dispersion by OND-86: the world's manager of stack sources and calculation points with the
// wind options every point uses.

#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"

class TONDManager : public TWorldBasis {
 public:
  TONDManager();
  const char* ClassName() const override { return "TONDManager"; }

  bool UseWindDirection = false;
  bool UseWindSpeed = false;
  double WindSpeed = 0;
  TXYZ WindDirection;
};
