#pragma once
// A storey of a building body: its level fields, its plan vertices and outline, its rooms, the
// storeys below and above it, and its undo history. The body keeps its storeys bottom to top and
// owns them; the storey owns its plan vertices and its rooms.
//
// Levels, with z0 the body's lowest z: base = z0 + FloorBaseZ; room floor = base + FloorBaseDz;
// top = room floor + FloorHeight; the storey above begins at this storey's top.
//
// The class spans several units: levels, outline, moves and queries in Floor.cpp, room editing
// at storey level in FloorRooms.cpp, snapshots in FloorSnapshots.cpp. Every room the storey
// frees goes through the world's purge path first (FreeRoom).

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/EditOutcome.h"
#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"

class TBody;
class TWorld;
class TMyVertex;
class TMeshVertexIndex;
class TRoom;
class TRoomWall;
struct TFloorGeometry;

class TFloor : public TWorldBasis {
 public:
  explicit TFloor(TBody* fParentBody);
  ~TFloor() override;
  TFloor(const TFloor&) = delete;
  TFloor& operator=(const TFloor&) = delete;
  const char* ClassName() const override { return "TFloor"; }
  // The body, the storeys below and above and the outline's vertices.
  void WalkReferences(TReferenceWalk& walk) override;

  // x and y over the plan vertices; z from the base level to the top.
  std::array<TXYZ, 2> BoundBox{};
  double FloorHeight = 0;
  double FloorBaseZ = 0;
  double FloorBaseDz = 0;
  std::string Name;
  TBody* ParentBody = nullptr;
  std::vector<std::unique_ptr<TMyVertex>> FloorVerts;
  // The outline at room-floor level as a closed ring (last entry the first vertex again).
  std::vector<TMyVertex*> DownBound;
  std::vector<std::unique_ptr<TRoom>> Rooms;
  TFloor* DownFloor = nullptr;
  TFloor* UpFloor = nullptr;
  TAXYZ OuterPerimeter;
  TAXYZ InnerPerimeter;
  // Undo snapshots, oldest first, at most kGeometryHistoryDepth.
  std::vector<TFloorGeometry> FloorGeometryHistory;

  TWorld* ParentWorld() const;
  // The lowest z of the body (z0).
  double BodyBottom() const;
  // The room-floor level: the box's lower z plus the base thickness.
  double RoomFloorLevel() const;

  // ---- Levels and outline (Floor.cpp) ----
  // Levels, outline (the body's section at the room-floor level) and a first room "п1" over the
  // inner perimeter; without a section the storey has no outline and no room.
  void MakeFloor(double Z, double h, double dz);
  void MakeFloor(double Z, double h);
  // The outline again from the body's mesh; the rooms stay as they are.
  void ReMakeFloor();
  void SetBoundBox();
  void UpdateGeometry();
  TAXYZ GetPerimeter() const;
  // The outline moved inwards by the thickness of the facade walls; empty on failure.
  TAXYZ GetInnerPerimeter() const;
  // The storey's first vertex within 0.001 m of the point on every axis, or a new one. An outline
  // laid down from empty passes an index of the vertices, which finds the same vertex without a
  // walk over them and takes in the new one.
  TMyVertex* AddFloorVertex(const TXYZ& pnt, TMeshVertexIndex* index = nullptr);

  // ---- Moves and level edits (Floor.cpp) ----
  void ShiftFloor(const TXYZ& shift);
  // Turns about the vertical axis through the body's centre, or through the given point.
  void RotateFloor(double ang);
  void RotateFloorAround(double ang, const TXYZ& centre);
  // Apply an edited base thickness (a negative one is set back), room height or base level; the
  // storeys above follow.
  void ChangeBazeDz();
  void ChangeHeight();
  void ChangeBaze();

  // ---- Queries (Floor.cpp); read only ----
  bool PointInFloor(const TXYZ& p) const;
  bool PointInFloor2D(const TXYZ& p) const;
  const TRoom* RoomOfPoint(const TXYZ& p) const;
  TRoom* RoomOfPoint(const TXYZ& p) { return const_cast<TRoom*>(std::as_const(*this).RoomOfPoint(p)); }
  int FindNearestWallSecPoint(TXYZ p, TXYZ& WallSecP, TXYZ& WallNormal, double MaxRadius,
                              int OnlyWallIDX) const;

  // ---- Rooms (FloorRooms.cpp) ----
  // Takes the room over and appends it to Rooms (nothing for none).
  TRoom* AddRoom(std::unique_ptr<TRoom> r);
  // A new room of the storey (not yet listed) over the outline at the level.
  std::unique_ptr<TRoom> NewRoom(const TAXYZ& outline, double level, double height, const std::string& name);
  void MakeRoom(const TAXYZ& Poly);
  // Parts the room along the line into two; a line that does not part it is refused.
  TEditOutcome CutRoom(TRoom* r, TAXYZ CutLine);
  void AddRooms(TRoom* OldRoom, const TAXYZ& Perimeter1, const TAXYZ& Perimeter2, const std::string& Name1,
                const std::string& Name2);
  // The two rooms joined into one; rooms without a common wall are refused in the outcome.
  TRoom* SplitRooms(TRoom* Room1, TRoom* Room2, TEditOutcome& outcome);
  void DeleteRoom(TRoom* r, bool preSaveGeometry);
  void ClearFloor();
  // ClearFloor with the storey's geometry kept for undo (the command asks first).
  void DoClearFloor();
  // Rooms are made with their own vertices; these have nothing to do.
  void AssignVertsToRooms() {}
  void DeleteFreeVerts() {}
  TRoomWall* CutWallPyPoint(const TXYZ& /*p*/, TRoomWall* /*rw*/) { return nullptr; }

  // ---- Snapshots (FloorSnapshots.cpp) ----
  TFloorGeometry MakeFloorGeometry() const;
  // The storey rebuilt from the snapshot; the outcome notes the openings that do not fit their
  // walls (left out) and the rooms that could not be built (counted), in the order they arose.
  TEditOutcome RestoreFloorGeometry(const TFloorGeometry& fg);
  void SaveLastFloorGeometry();
  // The storey as it was before its last edit, with what the rebuilding noted.
  TEditOutcome UndoLastFloorGeometry();

  // The storey's own sub-objects (vertices, rooms and everything in them), freed with it (the mesh elements
  // only when asked).
  void CollectOwnedObjects(std::vector<const TWorldBasis*>& out, bool withMeshElements = true) const;

  // Takes the room out of Rooms, sends it with everything it owns through the world's purge path
  // and frees it. Its composite sources are deleted through the world; with deleteContents its
  // sources and calculation points too (otherwise the caller has taken them out of its lists).
  void FreeRoom(TRoom* r, bool deleteContents);

 private:
  // The section of the body at the room-floor level becomes the outline; false without one.
  bool BuildOutline();
  // The storey above starts at this storey's top and comes to its level.
  void LiftUpperFloors();
};
