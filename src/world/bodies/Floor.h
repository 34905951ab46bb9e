#pragma once
// A storey of a building body: its level fields, its plan vertices and outline, and the storeys
// below and above it. The body keeps its storeys bottom to top and owns them.
//
// Levels, with z0 the body's lowest z: base = z0 + FloorBaseZ; room floor = base + FloorBaseDz;
// top = room floor + FloorHeight; the storey above begins at this storey's top.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"

class TBody;
class TMyVertex;
class TRoom;

class TFloor : public TWorldBasis {
 public:
  explicit TFloor(TBody* fParentBody);
  ~TFloor() override;
  TFloor(const TFloor&) = delete;
  TFloor& operator=(const TFloor&) = delete;
  const char* ClassName() const override { return "TFloor"; }

  std::array<TXYZ, 2> BoundBox{};
  double FloorHeight = 0;
  double FloorBaseZ = 0;
  double FloorBaseDz = 0;
  std::string Name;
  TBody* ParentBody = nullptr;
  std::vector<std::unique_ptr<TMyVertex>> FloorVerts;
  // The outline at room-floor level as a closed ring (last entry the first vertex again).
  std::vector<TMyVertex*> DownBound;
  TFloor* DownFloor = nullptr;
  TFloor* UpFloor = nullptr;
  TAXYZ OuterPerimeter;
  TAXYZ InnerPerimeter;
  // The rooms, in creation order.
  std::vector<std::unique_ptr<TRoom>> Rooms;

  // Takes the room over and appends it to Rooms (nothing for none).
  TRoom* AddRoom(std::unique_ptr<TRoom> r);
  // p.z within the z range of BoundBox (both ends included) and PointInFloor2D.
  bool PointInFloor(const TXYZ& p) const;
  // p inside OuterPerimeter in plan.
  bool PointInFloor2D(const TXYZ& p) const;
  // Of the rooms that hold p, the one with the smallest floor area (the first on a tie); none
  // when no room holds it.
  TRoom* RoomOfPoint(const TXYZ& p) const;

  // The storey's own sub-objects, freed with it.
  void CollectOwnedObjects(std::vector<const TWorldBasis*>& out) const;
};
