#pragma once
// A wall of a room: a straight piece of the room's outline between two of the room's corner
// vertices, with its windows and doors (TGap, owned), its thickness and surface properties, and
// its links in the room's wall ring. The room owns its walls and keeps the ring (Prev, Next).
//
// Walls and their openings are freed only by the room and storey operations, which send them
// through the world's purge path first.

#include <memory>
#include <string>
#include <vector>

#include "core/EditOutcome.h"
#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"
#include "noise/model/SoundValues.h"
#include "world/bodies/PropertyRecords.h"

class TMyVertex;
class TWall;
class TRoom;
class TGap;
class TBody;
class TWorld;

class TRoomWall : public TWorldBasis {
 public:
  // A wall of the room with a copy of the building's common room-wall record.
  explicit TRoomWall(TRoom* fParentRoom);
  ~TRoomWall() override;
  TRoomWall(const TRoomWall&) = delete;
  TRoomWall& operator=(const TRoomWall&) = delete;
  const char* ClassName() const override { return "TRoomWall"; }
  // Its corners, room, facade wall, neighbours in the ring and the wall across.
  void WalkReferences(TReferenceWalk& walk) override;

  // Start and end corner: vertices of the room's own list.
  TMyVertex* v1 = nullptr;
  TMyVertex* v2 = nullptr;
  // Unit plan normal to the left of v1->v2 (into the room for a counter-clockwise outline).
  TXYZ Normal;
  double WallLength = 0;
  TRoom* ParentRoom = nullptr;
  // The facade wall this wall lies on, or none; set by the room.
  TWall* BodyWall = nullptr;
  std::vector<std::unique_ptr<TGap>> Gaps;
  TRoomWall* Prev = nullptr;
  TRoomWall* Next = nullptr;
  // The matching wall of the adjacent room, or none.
  TRoomWall* Mirror = nullptr;
  TRoomWallProps Props;

  // The building and its world through the room and storey (null when a link is missing).
  TBody* ParentBody() const;
  TWorld* ParentWorld() const;

  void SetNormal();
  // Normal and length; the own-properties flag when the thickness differs from the common
  // record's; the corners of every opening.
  void Recalc();
  // Plan length times the room's height; 0 without both corners.
  double GetSurface() const;
  // Composite insulation of the wall with its openings, per band (Insulation.cpp).
  TOktavArray GetWallIsolation() const;

  // Why an opening of width w and height h at the shift dxy from v1 and the sill height dz does
  // not fit the wall (the text the person reads), or an empty text when it fits.
  std::string OpeningMisfit(double w, double h, double dxy, double dz) const;
  // A new opening of those sizes, or none when it does not fit the wall (OpeningMisfit says why);
  // the second form refuses in the outcome the command tells.
  TGap* MakeGap(double w, double h, double dxy, double dz);
  TGap* MakeGap(double w, double h, double dxy, double dz, TEditOutcome& outcome);
  // A window over the whole wall when the wall has no opening yet; refused when it does not fit.
  TEditOutcome MakeWallGap();
  // Deletes an opening of this wall with its composite sources and insolation diagrams.
  bool DeleteGap(TGap* Gap);
  // Applies an edited WallLength by moving v2 along the wall.
  void ChangeLength();
  // Moves the wall parallel to itself, its neighbours following.
  void ShiftByNormal(double ShiftVal);
  // The point lies on the wall within delta (0 counts as 0.001).
  bool PointOnWall2D(const TXYZ& p, double delta) const;
  // The point lies on the wall or to its left, nearer than LeftDistance.
  bool PointOnWallOrLeft2D(const TXYZ& p, double LeftDistance) const;

  void ChangeProps();
  void SetNoDefaultProps();
  void SetDefaultOrNoProps();

  // The openings, freed with the wall.
  void CollectOwnedObjects(std::vector<const TWorldBasis*>& out) const;
};
