#pragma once
// A window or door in a room wall: a vertical rectangle placed on the wall by its shift from
// the wall's start corner (XShift) and its sill height (ZShift), with its corners on the room
// side (Points) and on the other face of the wall (OutPoints), and its opening properties.

#include <array>

#include "core/EditOutcome.h"
#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"
#include "noise/model/SoundValues.h"
#include "world/bodies/PropertyRecords.h"

class TRoomWall;

class TGap : public TWorldBasis {
 public:
  // An opening of the wall with a copy of the building's common opening record; its corners
  // are set by the first UpdatePoints.
  explicit TGap(TRoomWall* fWall);
  const char* ClassName() const override { return "TGap"; }
  void WalkReferences(TReferenceWalk& walk) override;

  bool isDoor = false;
  double GapHeight = 0;
  double GapWidth = 0;
  double XShift = 0;
  double ZShift = 0;
  // Azimuth of the opening, degrees 0..360.
  double AngFromNorth = 0;
  // Corners on the room side: lower first, lower second, upper second, upper first.
  std::array<TXYZ, 4> Points{};
  // The same corners on the other face of the wall.
  std::array<TXYZ, 4> OutPoints{};
  TRoomWall* RoomWall = nullptr;
  TColor FaceColor = 0;
  TColor RibColor = 0;
  TGapProps Props;
  bool pointsSet = false;

  double GapSurface() const { return GapHeight * GapWidth; }

  // Corners, azimuth and block size from the sizes and shifts.
  void UpdatePoints();
  // Checks edited sizes and shifts against the wall (a refused edit is taken back and the
  // outcome says why), then UpdatePoints.
  TEditOutcome Recalc();
  // The opening's insulation per band (Insulation.cpp).
  TOktavArray GetGapIsolation() const;
  // The point lies within delta of the opening's bottom edge in plan.
  bool PointOnGap2D(const TXYZ& p, double delta) const;
  // Makes the matching opening in the wall of the adjacent room; refused when it does not fit
  // that wall.
  TEditOutcome MakeOppositeGap();

  // Property edits end with Recalc, whose outcome they return.
  TEditOutcome ChangeProps();
  TEditOutcome SetNoDefaultProps();
  TEditOutcome SetDefaultOrNoProps();
};
