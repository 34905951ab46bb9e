#pragma once
// Coordinate grids of a world: the grid options (TNetOptions), which the world also holds for the
// grid it draws in the plan view, and the named, rotatable grids of the world's list Nets.

#include <string>

#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"

class TWorld;

// The light grey of a new grid, $C0C0C0.
inline constexpr TColor kDefaultNetColor = 12632256;

struct TNetOptions {
  // The grid's origin (its lower left corner) and its extent from there.
  TXYZ NetMin;
  TXYZ NetLen;
  // Distance of the main lines and of the secondary lines.
  TXYZ Step;
  TXYZ SubStep;
  TColor Color = 0;
  bool ShowDigits = false;
  bool ShowSubNet = false;
  bool ShowNet = false;
};

class TCoordNet : public TWorldBasis {
 public:
  // A visible grid at the zero point with that rotation (degrees): extent 100 by 100, main lines
  // every 20 m, secondary lines every 10 m, light grey, no labels and no secondary lines shown.
  TCoordNet(const TXYZ& fZeroPoint, double fAngle);
  const char* ClassName() const override { return "TCoordNet"; }

  // Turns the grid by val degrees.
  void RotateNet(double val);
  // Moves the grid's origin.
  void ShiftNet(const TXYZ& shift);

  std::string Name;
  // Rotation about the vertical, degrees.
  double NetAngle = 0;
  TNetOptions NetOptions;
  TWorld* ParentWorld = nullptr;
};
