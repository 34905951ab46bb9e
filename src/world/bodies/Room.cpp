// Rooms: creation and teardown, building from an outline, the outlines, the links with the
// facade walls and the recalculation every room operation ends with.

#include "world/bodies/Room.h"

#include <algorithm>
#include <cmath>

#include "core/CommonFunctions.h"
#include "core/ObjectLists.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/FacadeSides.h"
#include "world/bodies/Floor.h"
#include "world/bodies/InteriorSupport.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"
#include "world/bodies/Wall.h"

namespace {

// Corners closer than this on every axis are one corner.
constexpr double kCornerTolerance = 0.001;
// A room wall lies on a facade wall when both its ends are within the facade's thickness plus
// this much of the facade's line.
constexpr double kFacadeMatchMargin = 0.1;
// A room is long or flat when its length is more than this many times its height.
constexpr double kLongRoomRatio = 5;
// ... and flat when also its width is at least this many times its height.
constexpr double kFlatRoomRatio = 4;

}  // namespace

// The storey may be null: the room then keeps height 0 and the slabs' own properties. ParentFloor
// is set before the body runs, which ParentBody and ParentWorld below rely on.
TRoom::TRoom(TFloor* fParentFloor) : ParentFloor(fParentFloor) {
  Visible = true;
  IndexInGroup = -1;
  RoSr = 0.5;
  tip = 0;
  if (fParentFloor != nullptr) RoomHeight = fParentFloor->FloorHeight;
  RoomFloorWall = std::make_unique<TRoomFloorWall>(this);
  RoomFloorWall->isFloor = true;
  RoomUpWall = std::make_unique<TRoomFloorWall>(this);
  RoomUpWall->isFloor = false;
  if (const TBody* body = ParentBody()) {
    RoomFloorWall->Props.Assign(body->GlobalRoomFloorProps);
    RoomUpWall->Props.Assign(body->GlobalRoomUpFloorProps);
  }
  SoundProps.FlatTip = kRoomDefaultFlatTip;
  SoundProps.TerrTip = kRoomDefaultTerrTip;
  // The air temperature and humidity are copied once at creation, so a later change of the
  // commander's values does not reach the room through this code.
  if (const TWorld* world = ParentWorld(); world != nullptr && world->SoundCommander != nullptr) {
    SoundProps.Temperature = world->SoundCommander->SoundParams.Temperature;
    SoundProps.Humidity = world->SoundCommander->SoundParams.Humidity;
  }
  CalcPointHeight = 0;
  LightProps = DefaultRoomLightProps();
}

TRoom::~TRoom() {
  // The storey has already sent the room through the world's purge path when the world lives on;
  // here the links that still name the room are dropped (the world's teardown frees rooms without
  // a purge). Only objects their owners still hold are walked: the world's bodies and the
  // commander with its sources and points.
  if (TWorld* world = ParentWorld()) {
    TFreedObjects self({this});
    for (const auto& body : world->WBodyes) body->WalkReferences(self);
    if (TSoundCommander* commander = world->SoundCommander.get()) {
      commander->WalkReferences(self);
      for (const auto& sound : commander->Sounds) {
        sound->WalkReferences(self);
        if (sound->ComplexMicrof != nullptr) sound->ComplexMicrof->WalkReferences(self);
      }
      for (const auto& microf : commander->Microfs) microf->WalkReferences(self);
    }
  }
  // The walls hold plain pointers to the corners, so they are freed while the corners still exist.
  RoomWalls.clear();
  Verts.clear();
}

TBody* TRoom::ParentBody() const {
  return ParentFloor != nullptr ? ParentFloor->ParentBody : nullptr;
}

TWorld* TRoom::ParentWorld() const {
  const TBody* body = ParentBody();
  return body != nullptr ? body->ParentWorld : nullptr;
}

// A point that falls on an existing corner returns that corner with its coordinates unchanged.
// This is how neighbouring walls come to share one vertex, and how the closing point of an outline
// leads back to the first corner.
TMyVertex* TRoom::AddVertex(const TXYZ& pnt) {
  for (const auto& v : Verts) {
    if (SamePoint3D(v->pnt, pnt, kCornerTolerance)) return v.get();
  }
  Verts.push_back(std::make_unique<TMyVertex>(pnt, kVertexFree));
  return Verts.back().get();
}

TMyVertex* TRoom::FindVertex(TXYZ p, double delta) const {
  if (Verts.empty()) return nullptr;
  // The height of p is replaced by that of the first corner, so the caller may pass a point of any
  // height. This relies on the corners lying at one level, as MakeRoomByArr places them.
  p.z = Verts.front()->pnt.z;
  for (const auto& v : Verts) {
    if (SamePoint3D(v->pnt, p, delta)) return v.get();
  }
  return nullptr;
}

// The new wall is not yet part of the ring: Next and Prev are set only by CloseWallRing, which
// must run once the last wall is appended.
TRoomWall* TRoom::AppendWall(TMyVertex* a, TMyVertex* b) {
  auto wall = std::make_unique<TRoomWall>(this);
  wall->v1 = a;
  wall->v2 = b;
  wall->SetNormal();
  RoomWalls.push_back(std::move(wall));
  return RoomWalls.back().get();
}

void TRoom::CloseWallRing() {
  const std::size_t n = RoomWalls.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The remainder joins the last wall to the first: with four walls, i = 3 gives (3 + 1) % 4 =
    // 0. An empty list does nothing, and a single wall is linked to itself.
    RoomWalls[i]->Next = RoomWalls[(i + 1) % n].get();
    RoomWalls[(i + 1) % n]->Prev = RoomWalls[i].get();
  }
}

// Expects a room without walls, since walls are only appended. With fewer than two points the name
// and height are still set, but no wall is made and nothing is recalculated.
void TRoom::MakeRoomByArr(TAXYZ fPerimeter, double downH, double floorH, const std::string& rName) {
  Name = rName;
  RoomHeight = floorH;
  if (!IsPolygonCCW3D(fPerimeter)) ReversePoints(fPerimeter);
  if (fPerimeter.size() < 2) return;
  SetPointsZ(fPerimeter, downH);
  // The wall loop needs the first point repeated at the end: a square given as four points becomes
  // five and yields four walls. An outline that arrives closed is left alone, which avoids a wall
  // of no length.
  if (!SamePoint3D(fPerimeter.back(), fPerimeter.front(), kCornerTolerance))
    fPerimeter.push_back(fPerimeter.front());
  for (std::size_t i = 0; i + 1 < fPerimeter.size(); ++i) {
    TMyVertex* a = AddVertex(fPerimeter[i]);
    TMyVertex* b = AddVertex(fPerimeter[i + 1]);
    AppendWall(a, b);
  }
  CloseWallRing();
  AssignBodyWalls();
  TriangulatePolygonCopy(fPerimeter, RoomFloor);
  GetPerimeter();
  Recalc();
}

// Follows the Next links and not the list order, so it is right even before ReorderRoomWalls. The
// step count is capped at the number of walls, so a damaged ring cannot loop forever. Four walls
// give five points, the last repeating the first.
TAXYZ TRoom::WallOutline() const {
  if (RoomWalls.empty()) return {};
  TAXYZ outline;
  const TRoomWall* wall = RoomWalls.front().get();
  outline.push_back(wall->v1->pnt);
  for (std::size_t step = 0; step < RoomWalls.size() && wall != nullptr; ++step) {
    outline.push_back(wall->v2->pnt);
    wall = wall->Next;
  }
  return outline;
}

TAXYZ TRoom::GetPerimeter() {
  TAXYZ outline = WallOutline();
  // Without walls the stored Perimeter and OutPerimeter keep their former values.
  if (outline.empty()) return outline;
  Perimeter = outline;
  // Must follow the assignment above, because GetOutPerimeter reads the stored Perimeter.
  OutPerimeter = GetOutPerimeter();
  return outline;
}

TAXYZ TRoom::GetOutPerimeter() const {
  return OuterOutlineOf(Perimeter);
}

TAXYZ TRoom::OuterOutlineOf(const TAXYZ& outline) const {
  // The last wall in list order running from one point to the next gives the side's width.
  return OffsetRingSides(outline, false, [this](const TXYZ& from, const TXYZ& to) -> std::optional<double> {
    // Stays empty when no wall runs from one point to the other in this direction; a wall stored
    // the other way round does not count.
    std::optional<double> width;
    for (const auto& wall : RoomWalls) {
      if (SamePoint3D(wall->v1->pnt, from, kCornerTolerance) &&
          SamePoint3D(wall->v2->pnt, to, kCornerTolerance)) {
        width = wall->Props.Width;
      }
    }
    return width;
  });
}

void TRoom::AssignBodyWalls() {
  const TBody* body = ParentBody();
  if (body == nullptr || ParentFloor == nullptr) return;
  // Each side of the storey's outline with the facade wall it lies on (the last such wall).
  struct TSide {
    TXYZ a;
    TXYZ b;
    TWall* facade;
  };
  std::vector<TSide> sides;
  const TAXYZ outline = ParentFloor->GetPerimeter();
  const TFacadeSides facades(*body);
  for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
    if (TWall* facade = facades.LastWallUnder(outline[i], outline[i + 1]))
      sides.push_back({outline[i], outline[i + 1], facade});
  }
  for (const auto& roomWall : RoomWalls) {
    // The normal is taken afresh from the present corners, whether or not a facade is found below.
    roomWall->SetNormal();
    const TXYZ p1 = roomWall->v1->pnt;
    const TXYZ p2 = roomWall->v2->pnt;
    for (const TSide& side : sides) {
      // Both ends are projected on the side's line, which gives their distances from the facade
      // and, halfway between, the point tested for lying on it.
      const TXYZ q1 = ProjectPointToLine3D(side.a, side.b, p1);
      const TXYZ q2 = ProjectPointToLine3D(side.a, side.b, p2);
      const TXYZ middle{(q1.x + q2.x) / 2, (q1.y + q2.y) / 2, (q1.z + q2.z) / 2};
      const double reach = side.facade->Props.Width + kFacadeMatchMargin;
      // With a facade 0.5 thick the reach is 0.6, so a wall with both ends 0.55 away matches and
      // one with an end 0.7 away does not. The test of the middle rejects a wall that lies in line
      // with the facade but beyond its extent.
      if (Distance2D(p1, q1) < reach && Distance2D(p2, q2) < reach && side.facade->PointOnWall(middle)) {
        roomWall->BodyWall = side.facade;
        roomWall->Props.Width = side.facade->Props.Width;
        // The first matching side in outline order wins. A wall that matches none keeps the link
        // and width it had.
        break;
      }
    }
  }
}

// Brings all derived values of the room up to date. The order matters: wall widths come before the
// outer outline that uses them, the outline before area, triangles and centroid, and the area
// before the average width, from which the shape group is chosen last.
void TRoom::Recalc() {
  AssignBodyWalls();
  GetPerimeter();
  RoomSurface = PolygonArea(Perimeter);
  TriangulatePolygonCopy(Perimeter, RoomFloor);
  if (Perimeter.size() > 1) {
    TXYZ sum;
    // The closing point repeats the first corner and is left out of the mean. The result is the
    // average of the corners, not the centre of the area: a 4 by 3 rectangle gives (2, 1.5), but
    // one more corner in the middle of its lower side moves it to (2, 1.2).
    const std::size_t corners = Perimeter.size() - 1;
    for (std::size_t i = 0; i < corners; ++i) sum = AddXYZ(sum, Perimeter[i]);
    Centroid = TXYZ{sum.x / corners, sum.y / corners, sum.z / corners};
  }
  // A point the user placed is kept only while it still lies inside the outline; otherwise the
  // point falls back to the centroid.
  if (!UserDefinedCalcPoint || !PointInPolygonByTriangles(Perimeter, CalcPoint)) CalcPoint = Centroid;

  const TBody* body = ParentBody();
  const TRoomWall* longest = nullptr;
  for (const auto& wall : RoomWalls) {
    if (!wall->Props.NoDefault && wall->BodyWall != nullptr) wall->Props.Width = wall->BodyWall->Props.Width;
    wall->Recalc();
    if (longest == nullptr || wall->WallLength > longest->WallLength) longest = wall.get();
  }
  if (longest != nullptr && longest->WallLength > 0) {
    avgRoomLength = longest->WallLength;
    // The width is that of a rectangle with the same area and the longest wall as its length: 24
    // square metres with a longest wall of 6 give 4.
    avgRoomWidth = RoomSurface / avgRoomLength;
  } else {
    // Without a wall of positive length the room counts as a square of the same area.
    avgRoomLength = avgRoomWidth = std::sqrt(RoomSurface);
  }
  // A body is reached only through the storey, so this check also ensures the ParentFloor that
  // UpdateSlabWidths uses unchecked.
  if (body != nullptr) UpdateSlabWidths();
  UpdateGeomType();
}

void TRoom::UpdateSlabWidths() {
  const TBody* body = ParentBody();
  if (!RoomFloorWall->Props.NoDefault) RoomFloorWall->Props.Width = ParentFloor->FloorBaseDz;
  if (RoomUpWall->Props.NoDefault) return;
  if (ParentFloor->UpFloor != nullptr) {
    // The ceiling of this room is the base slab of the storey above, so its thickness comes from
    // there.
    RoomUpWall->Props.Width = ParentFloor->UpFloor->FloorBaseDz;
    return;
  }
  // With no storey above, the ceiling slab fills the space up to the top of the body: a top at
  // 9.3, a floor at 6 and a height of 3 leave 0.3. A ceiling above the body's top gives a negative
  // value, and the body's general wall width is used instead.
  const double above = body->BoundBox[1].z - (Centroid.z + RoomHeight);
  RoomUpWall->Props.Width = above < 0 ? body->GlobalWallProps.Width : above;
}

void TRoom::UpdateGeomType() {
  SoundProps.RoomGeomType = kRoomProportionate;
  // Keeps the divisions below from a zero height; such a room stays proportionate.
  if (RoomHeight == 0 || avgRoomLength == 0 || avgRoomWidth == 0) return;
  // At height 3, a length of 15 gives exactly 5 and stays proportionate. A length of 20 passes,
  // and then a width of 12 (ratio 4) makes the room flat while 9 (ratio 3) makes it long.
  if (avgRoomLength / RoomHeight > kLongRoomRatio) {
    SoundProps.RoomGeomType = avgRoomWidth / RoomHeight >= kFlatRoomRatio ? kRoomFlat : kRoomLong;
  }
}

void TRoom::ReorderRoomWalls() {
  if (RoomWalls.empty()) return;
  std::vector<std::unique_ptr<TRoomWall>> ordered;
  const TRoomWall* first = RoomWalls.front().get();
  const TRoomWall* wall = first;
  const std::size_t count = RoomWalls.size();
  for (std::size_t step = 0; step < count && wall != nullptr; ++step) {
    auto it =
        std::find_if(RoomWalls.begin(), RoomWalls.end(), [wall](const auto& w) { return w.get() == wall; });
    if (it == RoomWalls.end()) break;
    // Only ownership moves, so the wall stays at its address: the ring links remain valid, and
    // wall can still be followed after the emptied slot is erased.
    ordered.push_back(std::move(*it));
    RoomWalls.erase(it);
    wall = wall->Next;
    if (wall == first) break;
  }
  // Walls that are no longer in the ring keep their place after it (none in a sound ring).
  for (auto& rest : RoomWalls) ordered.push_back(std::move(rest));
  RoomWalls = std::move(ordered);
}

void TRoom::CollectOwnedObjects(std::vector<const TWorldBasis*>& out, bool withMeshElements) const {
  for (const auto& wall : RoomWalls) {
    // Each wall is listed ahead of what it owns itself, and the slabs below follow the same order.
    out.push_back(wall.get());
    wall->CollectOwnedObjects(out);
  }
  for (const TRoomFloorWall* slab : {RoomFloorWall.get(), RoomUpWall.get()}) {
    if (slab == nullptr) continue;
    out.push_back(slab);
    slab->CollectOwnedObjects(out);
  }
  if (!withMeshElements) return;
  for (const auto& v : Verts) out.push_back(v.get());
}

void TRoom::ClearDaylightResults() {
  GlobalKEO = 0;
  KEOCalculated = false;
  KEORefusal.clear();
  HorizRays.clear();
  VertRays.clear();
}

void TRoom::WalkReferences(TReferenceWalk& walk) {
  walk.Field(ParentFloor);
  // The commander's list is searched only when the walk reports true for Sounds and no source is
  // left, so a room that still has sources stays listed there.
  if (walk.List(Sounds) && Sounds.empty()) {
    const TWorld* world = ParentWorld();
    if (world != nullptr && world->SoundCommander != nullptr) ListRemoveAll(world->SoundCommander->SoundRooms, this);
  }
  walk.List(Microfs);
  walk.List(ComplexSounds);
  walk.List(InSounds);
  walk.List(AirComplexSounds);
  walk.List(Bodies);
}
