#pragma once
// A room of a storey: a prism standing on a closed plan outline at the storey's room-floor level,
// with its walls along the outline (a ring of TRoomWall), its floor and ceiling slabs, its corner
// vertices, its acoustic state and daylight type, and the lists of the noise objects inside it.
//
// The room owns its corners, walls and slabs (and through them every opening); the sources,
// calculation points, composite sources and child bodies it lists are references. The storey
// frees rooms only after sending them through the world's purge path (TFloor::FreeRooms).
//
// The point queries (PointInRoom, PointInRoom2D) also run on the worker tasks of the parallel
// point calculation: they only read the room.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"
#include "world/bodies/RoomLightProps.h"
#include "noise/model/AcousticProps.h"

class TFloor;
class TBody;
class TWorld;
class TMyVertex;
class TRoomWall;
class TRoomFloorWall;
class TGap;
class TSoundObj;
class TMicrofObj;

// Calculation-point kinds a new room starts with: the room side and the outdoor side.
inline constexpr int kRoomDefaultFlatTip = 9;
inline constexpr int kRoomDefaultTerrTip = 1;

// Shape groups of a room (SoundProps.RoomGeomType).
inline constexpr int kRoomProportionate = 0;
inline constexpr int kRoomFlat = 1;
inline constexpr int kRoomLong = 2;

class TRoom : public TWorldBasis {
 public:
  // An empty room of the storey at the storey's height, with both slabs.
  explicit TRoom(TFloor* fParentFloor);
  ~TRoom() override;
  TRoom(const TRoom&) = delete;
  TRoom& operator=(const TRoom&) = delete;
  const char* ClassName() const override { return "TRoom"; }
  // The storey and the lists of sources, points and bodies in the room; a room whose last
  // source goes leaves the commander's list of rooms with sources.
  void WalkReferences(TReferenceWalk& walk) override;

  std::string Name;
  double RoomSurface = 0;
  std::uint8_t tip = 0;
  double RoSr = 0.5;
  double RoomHeight = 0;
  double avgRoomLength = 0;
  double avgRoomWidth = 0;
  bool UserDefinedCalcPoint = false;
  double CalcPointHeight = 0;
  TRoomLightProps LightProps;
  // The room's daylight factor, %, when KEOCalculated; 0 otherwise.
  double GlobalKEO = 0;
  // Whether GlobalKEO holds the factor of a completed daylight calculation: false before one and
  // after one that failed or was refused.
  bool KEOCalculated = false;
  // Why the last daylight calculation refused the room (its windows and the facades whose table
  // values are not known); empty otherwise.
  std::string KEORefusal;
  TXYZ Centroid;
  TXYZ CalcPoint;
  TFloor* ParentFloor = nullptr;
  TASimpleTr RoomFloor;
  std::unique_ptr<TRoomFloorWall> RoomFloorWall;
  std::unique_ptr<TRoomFloorWall> RoomUpWall;
  // The outline at floor level, counter-clockwise and closed; and the outline moved outwards by
  // each wall's thickness.
  TAXYZ Perimeter;
  TAXYZ OutPerimeter;
  std::vector<std::unique_ptr<TMyVertex>> Verts;
  // The walls in ring order (ReorderRoomWalls restores that order from the ring).
  std::vector<std::unique_ptr<TRoomWall>> RoomWalls;
  TASimpleTr HorizRays;
  TASimpleTr VertRays;
  TRoomSoundProps SoundProps;
  std::vector<TSoundObj*> Sounds;
  std::vector<TMicrofObj*> Microfs;
  // Composite sources leading out of the room, leading into it from other rooms, and bringing
  // outdoor sound into it.
  std::vector<TSoundObj*> ComplexSounds;
  std::vector<TSoundObj*> InSounds;
  std::vector<TSoundObj*> AirComplexSounds;
  std::vector<TBody*> Bodies;

  TBody* ParentBody() const;
  TWorld* ParentWorld() const;

  // ---- Building (Room.cpp) ----
  void MakeRoomByArr(TAXYZ fPerimeter, double downH, double floorH, const std::string& rName);
  TMyVertex* AddVertex(const TXYZ& pnt);
  // The first corner within delta of p (taken at the corners' height) on every axis.
  TMyVertex* FindVertex(TXYZ p, double delta) const;
  // The outline from the walls, stored in Perimeter (OutPerimeter refreshed); empty without walls.
  TAXYZ GetPerimeter();
  TAXYZ GetOutPerimeter() const;
  void AssignBodyWalls();
  void Recalc();
  void ReorderRoomWalls();
  // Links the walls of RoomWalls into a ring in list order.
  void CloseWallRing();
  // The room's own sub-objects (corners, walls, slabs, openings), freed with it (the mesh elements
  // only when asked).
  void CollectOwnedObjects(std::vector<const TWorldBasis*>& out, bool withMeshElements = true) const;

  // ---- Editing (RoomEdit.cpp) ----
  void Simplify();
  bool ChangeVertex(TMyVertex* v, const TXYZ& NewCoord);
  void DeleteVertex(TMyVertex* v);
  TRoomWall* CutWallByPoint(const TXYZ& p, TRoomWall* rw);
  void ChangeRoomHeight(const std::string& StrNewHeight);
  int GapsCount() const;

  // ---- Queries (RoomQueries.cpp); read only ----
  double FloorLevel() const;
  bool PointInRoom2D(const TXYZ& p, bool useOutPerimeter) const;
  bool PointInRoom(const TXYZ& p, bool useOutPerimeter, double HeightDelta) const;
  TRoomWall* FindNearestRoomWall(TXYZ p, TXYZ& secp) const;
  TRoomWall* FindNearestRoomWall(const TXYZ& StartP, TXYZ p, TXYZ& secp) const;
  TRoomWall* FindRoomWallOnDistance(TXYZ p, double dist) const;
  TGap* FindGapOnDistance(const TXYZ& p, double dist, TRoomWall* fRoomWall) const;
  bool IsSoundChild(const TRoom* SrcRoom) const;
  void AddInBodies();

  // ---- Daylight results (the calculation: daylight/RoomDaylight.h) ----
  // Leaves the room not calculated: no rays or refusal, GlobalKEO 0 (its window records are the
  // daylight calculation's, daylight/DaylightResults.h).
  void ClearDaylightResults();

  // ---- Moving (RoomMoves.cpp) ----
  void ShiftRoom(const TXYZ& shift);
  // Turns about the vertical axis through the body's centre, or through the room's centroid.
  void RotateRoom(double ang);
  void RotateRoomAroundSelf(double ang);
  void RotateRoomAround(double ang, const TXYZ& centre);

 private:
  // The outline walked along the wall ring (empty without walls), and that outline moved out.
  TAXYZ WallOutline() const;
  TAXYZ OuterOutlineOf(const TAXYZ& outline) const;
  TRoomWall* AppendWall(TMyVertex* a, TMyVertex* b);
  void UpdateSlabWidths();
  void UpdateGeomType();
};
