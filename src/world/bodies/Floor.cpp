// Storeys: levels, outline and inner perimeter, plan vertices, moves, level edits and the point
// queries (which also run on calculation tasks and only read).

#include "world/bodies/Floor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/CommonFunctions.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/FacadeSides.h"
#include "world/bodies/InteriorSupport.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/MeshIndex.h"
#include "world/bodies/Room.h"
#include "world/bodies/Wall.h"

namespace {

// Outline points nearer to each other than this become one plan vertex (AddFloorVertex).
constexpr double kPointTolerance = 0.001;
// Three points of the horizontal cutting plane at the room-floor level are this far apart.
constexpr double kCutPlaneArm = 10;

}  // namespace

TFloor::TFloor(TBody* fParentBody) : ParentBody(fParentBody) {
  Visible = true;
  IndexInGroup = -1;
}

// The loop fixes the order in which rooms die, which clearing the vector alone would not promise.
// The plan vertices go last, so they still exist while the rooms are destroyed.
TFloor::~TFloor() {
  // Rooms first (in list order), then the plan vertices.
  for (auto& room : Rooms) room.reset();
  Rooms.clear();
  FloorVerts.clear();
}

TWorld* TFloor::ParentWorld() const {
  return ParentBody != nullptr ? ParentBody->ParentWorld : nullptr;
}

double TFloor::BodyBottom() const {
  return ParentBody != nullptr ? ParentBody->BoundBox[0].z : 0;
}

// SetBoundBox puts the box's bottom FloorBaseDz below the outline, so adding it back gives the
// outline's own level: a box from 3.0 with a dz of 0.2 gives 3.2.
double TFloor::RoomFloorLevel() const {
  return BoundBox[0].z + FloorBaseDz;
}

void TFloor::CollectOwnedObjects(std::vector<const TWorldBasis*>& out, bool withMeshElements) const {
  for (const auto& room : Rooms) {
    out.push_back(room.get());
    room->CollectOwnedObjects(out, withMeshElements);
  }
  if (!withMeshElements) return;
  for (const auto& v : FloorVerts) out.push_back(v.get());
}

// ---- Outline ----

void TFloor::MakeFloor(double Z, double h, double dz) {
  // The three values are set before BuildOutline, which cuts at a level made from them and sizes
  // the box by the height. When there is no outline they stay set, but no room is made.
  FloorHeight = h;
  FloorBaseZ = Z;
  FloorBaseDz = dz;
  if (!BuildOutline()) return;
  const double level = BodyBottom() + Z + dz;
  std::unique_ptr<TRoom> room = NewRoom(InnerPerimeter, level, FloorHeight, "п1");
  AddRoom(std::move(room));
}

void TFloor::MakeFloor(double Z, double h) {
  MakeFloor(Z, h, 0);
}

void TFloor::ReMakeFloor() {
  BuildOutline();
}

// Cuts the body at the room-floor level and takes the first contour as the new outline: a body
// bottom of 10, a base of 3 and a dz of 0.2 cut at 13.2. Without a body or a contour it returns
// before changing anything, so the old outline stays.
bool TFloor::BuildOutline() {
  if (ParentBody == nullptr) return false;
  const double zf = BodyBottom() + FloorBaseZ + FloorBaseDz;
  const TAAXYZ contours =
      ParentBody->CutByPlane(TXYZ{0, 0, zf}, TXYZ{kCutPlaneArm, 0, zf}, TXYZ{0, kCutPlaneArm, zf});
  if (contours.empty()) return false;
  TAXYZ outline = contours.front();
  CleanPolygon(outline);
  std::vector<const TWorldBasis*> freed;
  for (const auto& v : FloorVerts) freed.push_back(v.get());
  // The old vertices are handed over while they still exist; DownBound, which only points at them,
  // is emptied before FloorVerts frees them.
  PurgeFromWorld(ParentWorld(), freed);
  DownBound.clear();
  FloorVerts.clear();
  TMeshVertexIndex index(std::vector<TMyVertex*>{});
  // A point that falls on an earlier vertex yields that same vertex, so DownBound may name a
  // vertex twice while FloorVerts owns it once.
  for (const TXYZ& p : outline) DownBound.push_back(AddFloorVertex(p, &index));
  SetBoundBox();
  return true;
}

TAXYZ TFloor::GetPerimeter() const {
  TAXYZ outline;
  outline.reserve(DownBound.size());
  for (const TMyVertex* v : DownBound) outline.push_back(v->pnt);
  return outline;
}

TAXYZ TFloor::GetInnerPerimeter() const {
  if (ParentBody == nullptr) return {};
  TAXYZ outline = GetPerimeter();
  if (!IsPolygonCCW3D(outline)) ReversePoints(outline);
  // The last facade segment in the body's order on which a side lies gives the side's width.
  const TFacadeSides facades(*ParentBody);
  // A side with no facade wall under it reports no width rather than a width of zero.
  TAXYZ inner =
      OffsetRingSides(outline, true, [&facades](const TXYZ& from, const TXYZ& to) -> std::optional<double> {
        if (const TWall* wall = facades.LastWallUnder(from, to)) return wall->Props.Width;
        return std::nullopt;
      });
  if (inner.empty()) return inner;
  LargestLoopOfPolygon(inner);
  return inner;
}

// Must follow every change of the vertices, the height or the dz, since the point queries read the
// box and the perimeters kept here. Vertices at 3.2 with a dz of 0.2 and a height of 3 give a box
// from 3.0 to 6.2. With fewer than two vertices the former values stay.
void TFloor::SetBoundBox() {
  if (FloorVerts.size() < 2) return;
  TXYZ min = FloorVerts.front()->pnt;
  TXYZ max = min;
  for (const auto& v : FloorVerts) GrowBox(min, max, v->pnt);
  const double lowest = min.z;
  min.z = lowest - FloorBaseDz;
  max.z = lowest + FloorHeight;
  BoundBox = {min, max};
  OuterPerimeter = GetPerimeter();
  InnerPerimeter = GetInnerPerimeter();
}

void TFloor::UpdateGeometry() {
  SetBoundBox();
  for (const auto& room : Rooms) room->Recalc();
}

// With an index given, only the index is searched, so it must already hold the vertices a new
// point could coincide with. The vertices are held by pointer, so their addresses survive the
// list's growth.
TMyVertex* TFloor::AddFloorVertex(const TXYZ& pnt, TMeshVertexIndex* index) {
  if (index != nullptr) {
    if (TMyVertex* found = index->Find(pnt, kPointTolerance)) return found;
  } else {
    for (const auto& v : FloorVerts) {
      if (SamePoint3D(v->pnt, pnt, kPointTolerance)) return v.get();
    }
  }
  FloorVerts.push_back(std::make_unique<TMyVertex>(pnt, kVertexFree));
  if (index != nullptr) index->Add(FloorVerts.back().get());
  return FloorVerts.back().get();
}

// ---- Moves and level edits ----

void TFloor::ShiftFloor(const TXYZ& shift) {
  for (const auto& v : FloorVerts) v->pnt = AddXYZ(v->pnt, shift);
  SetBoundBox();
  for (const auto& room : Rooms) room->ShiftRoom(shift);
  // Read after SetBoundBox, so this is the storey's new top. The body is only ever raised here,
  // never lowered.
  if (ParentBody != nullptr && BoundBox[1].z > ParentBody->BoundBox[1].z) {
    ParentBody->BodyHeight = BoundBox[1].z - BodyBottom();
    // Raised to the storey's top: only a lower building is refused, so there is nothing to tell.
    ParentBody->ChangeBodyHeight();
  }
}

void TFloor::RotateFloor(double ang) {
  if (ParentBody != nullptr) RotateFloorAround(ang, ParentBody->BoundCentr);
}

void TFloor::RotateFloorAround(double ang, const TXYZ& centre) {
  const TXYZ axis = centre;  // the centre may be a field of the body, which moves meanwhile
  for (const auto& v : FloorVerts) v->pnt = RotatePointAround(v->pnt, axis, 0, 0, ang);
  SetBoundBox();
  for (const auto& room : Rooms) room->RotateRoomAround(ang, axis);
}

void TFloor::ChangeBazeDz() {
  // The box was still built with the former dz, so its height less FloorHeight gives that dz back:
  // 6.2 - 3.0 - 3 = 0.2. A negative new value is refused by restoring it. A new 0.5 shifts the
  // outline by 0.3, while the box's bottom stays at 3.0.
  const double old = BoundBox[1].z - BoundBox[0].z - FloorHeight;
  if (FloorBaseDz < 0) {
    FloorBaseDz = old;
    return;
  }
  ShiftFloor(TXYZ{0, 0, FloorBaseDz - old});
  LiftUpperFloors();
  if (ParentBody != nullptr) ParentBody->UpdateFloors();
}

void TFloor::ChangeHeight() {
  UpdateGeometry();
  LiftUpperFloors();
  if (ParentBody != nullptr) ParentBody->UpdateFloors();
}

void TFloor::ChangeBaze() {
  // Each storey from this one up comes to its base level, then hands its top to the next.
  TFloor* floor = this;
  // The count of storeys bounds the walk, so it ends even if the UpFloor links form a ring.
  // Without a body only this storey moves.
  const std::size_t bound = ParentBody != nullptr ? ParentBody->Floors.size() : 1;
  for (std::size_t step = 0; step < bound && floor != nullptr; ++step) {
    // The shift is the wanted base less the present one: with the body's bottom at 10, a box from
    // 13.0 and a base of 3.5 it is 0.5. The storey above then gets its base from the box as moved.
    floor->ShiftFloor(TXYZ{0, 0, floor->FloorBaseZ - (floor->BoundBox[0].z - floor->BodyBottom())});
    if (floor->UpFloor != nullptr) floor->UpFloor->FloorBaseZ = floor->BoundBox[1].z - floor->BodyBottom();
    floor = floor->UpFloor;
  }
}

// Works downwards too: the storey above takes this one's top as its base, whether that rose or
// fell, and ChangeBaze carries it on up.
void TFloor::LiftUpperFloors() {
  if (UpFloor == nullptr) return;
  UpFloor->FloorBaseZ = BoundBox[1].z - BodyBottom();
  UpFloor->ChangeBaze();
}

// ---- Queries ----

bool TFloor::PointInFloor(const TXYZ& p) const {
  return p.z >= BoundBox[0].z && p.z <= BoundBox[1].z && PointInFloor2D(p);
}

bool TFloor::PointInFloor2D(const TXYZ& p) const {
  return !OuterPerimeter.empty() && PointInPolygon2D(OuterPerimeter, p);
}

// Where several rooms hold the point, the one with the smallest surface wins, and the earlier in
// the list among equals; null when none does.
const TRoom* TFloor::RoomOfPoint(const TXYZ& p) const {
  const TRoom* best = nullptr;
  for (const auto& room : Rooms) {
    if (!room->PointInRoom(p, false, 0)) continue;
    if (best == nullptr || room->RoomSurface < best->RoomSurface) best = room.get();
  }
  return best;
}

// Returns the number of the nearest outline side, running from point i to point i + 1, or -1 with
// the outputs untouched. Only sides strictly nearer than MaxRadius count, and the first wins a
// tie. An OnlyWallIDX other than -1 limits the search to that side.
int TFloor::FindNearestWallSecPoint(TXYZ p, TXYZ& WallSecP, TXYZ& WallNormal, double MaxRadius,
                                    int OnlyWallIDX) const {
  if (OuterPerimeter.size() < 2) return -1;
  // Brought to the outline's height, so that the point's own height does not add to the distance.
  p.z = OuterPerimeter.front().z;
  int found = -1;
  double best = MaxRadius;
  for (int i = 0; i + 1 < static_cast<int>(OuterPerimeter.size()); ++i) {
    if (OnlyWallIDX != -1 && i != OnlyWallIDX) continue;
    const double d = DistanceToSegment3D(OuterPerimeter[i], OuterPerimeter[i + 1], p);
    if (d >= 0 && d < best) {
      best = d;
      found = i;
    }
  }
  if (found < 0) return -1;
  WallSecP = ClosestPointOnSegment3D(OuterPerimeter[found], OuterPerimeter[found + 1], p);
  WallNormal = RightNormal2D(OuterPerimeter[found], OuterPerimeter[found + 1]);
  return found;
}

// Passes on the pointers to the body, the neighbouring storeys and the outline's vertices; the
// owning lists, Rooms and FloorVerts, are not walked here.
void TFloor::WalkReferences(TReferenceWalk& walk) {
  walk.Field(ParentBody);
  walk.Field(DownFloor);
  walk.Field(UpFloor);
  walk.List(DownBound);
}
