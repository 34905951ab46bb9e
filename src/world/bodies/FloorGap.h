#pragma once
// An opening in a floor or ceiling slab: a horizontal quadrilateral of four corners P0..P3
// inside the room, at the slab face in the room (Points) and at its other face (OutPoints). It
// is valid only with exactly four corners; the sizes and shifts read from the corners.

#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"
#include "noise/model/SoundValues.h"
#include "world/bodies/PropertyRecords.h"

class TRoomFloorWall;
class TRoom;

class TFloorGap : public TWorldBasis {
 public:
  // An opening of the slab with a copy of the building's common opening record and no corners.
  explicit TFloorGap(TRoomFloorWall* fRFW);
  const char* ClassName() const override { return "TFloorGap"; }
  // The sizes GapLength and GapWidth as properties read and written by name
  // (FloorGapProperties.cpp).
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& classInfo() const override { return StaticClassInfo(); }
  void WalkReferences(TReferenceWalk& walk) override;

  TRoomFloorWall* fRoomFloorWall = nullptr;
  TColor FaceColor = 0;
  TColor RibColor = 0;
  TGapProps Props;
  TAXYZ Points;
  TAXYZ OutPoints;

  TRoomFloorWall* RoomFloorWall() const { return fRoomFloorWall; }
  // Plan length P0-P1 and width P1-P2; 0 unless there are exactly four corners.
  double GapLength() const;
  double GapWidth() const;
  double GapSurface() const { return GapLength() * GapWidth(); }
  // First corner's plan offset from the room's first vertex; 0 unless there are four corners.
  double XShift() const;
  double YShift() const;
  // The writes of the sizes and shifts: ignored unless the moved corners stay in the room.
  void SetGapLength(double x);
  void SetGapWidth(double x);
  void SetXShift(double x);
  void SetYShift(double x);

  // Corners at the slab face in the room, outer corners at the other face.
  void UpdatePoints();
  void Recalc() { UpdatePoints(); }
  // The opening's insulation per band (Insulation.cpp).
  TOktavArray GetGapIsolation() const;
  // Even-odd test of the point in the corner polygon in plan.
  bool PointOnGap2D(const TXYZ& p) const;

  // Moves and turns with the room (no room check).
  void Shift(const TXYZ& shift);
  void Rotate(double ang, const TXYZ& rcentr);
  // Moves and turns by the user: refused when a corner would leave the room.
  void ManualShift(const TXYZ& shift);
  void ManualRotate(double ang);
  // A slab opening has no counterpart in the adjacent room.
  void MakeOppositeGap() {}

  void ChangeProps();
  void SetNoDefaultProps();
  void SetDefaultOrNoProps();

 private:
  TRoom* Room() const;
  bool CornersInRoom(const TAXYZ& corners) const;
};
