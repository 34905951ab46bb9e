// Room walls: geometry, openings, length and position edits, own properties.

#include "world/bodies/RoomWall.h"

#include <algorithm>

#include "core/CommonFunctions.h"
#include "core/ObjectLists.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/WindowDiagramms.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/InteriorSupport.h"
#include "world/bodies/Room.h"
#include "world/bodies/Wall.h"

namespace {

// Overruns of an opening up to this much are accepted.
constexpr double kOpeningOverrun = 0.001;
// A point test with no distance counts this one.
constexpr double kDefaultOnWallDistance = 0.001;
// Wall corners closer than this on every axis are the same corner.
constexpr double kCornerTolerance = 0.001;

}  // namespace

// The corners and ring links are set by whoever creates the wall, as CutWallByPoint does. Until
// then the methods that need corners return early.
TRoomWall::TRoomWall(TRoom* fParentRoom) : ParentRoom(fParentRoom) {
  Visible = true;
  IndexInGroup = -1;
  if (const TBody* body = ParentBody()) Props.Assign(body->GlobalRoomWallProps);
}

TRoomWall::~TRoomWall() = default;

TBody* TRoomWall::ParentBody() const {
  return ParentRoom != nullptr ? ParentRoom->ParentBody() : nullptr;
}

TWorld* TRoomWall::ParentWorld() const {
  return ParentRoom != nullptr ? ParentRoom->ParentWorld() : nullptr;
}

// The normal is the v1 to v2 direction turned left in plan: a wall from (0,0) to (4,0) gives
// (0,4,0), normalized to (0,1,0). Swapping the corners would flip it.
void TRoomWall::SetNormal() {
  if (v1 == nullptr || v2 == nullptr) return;
  Normal = TXYZ{v1->pnt.y - v2->pnt.y, v2->pnt.x - v1->pnt.x, 0};
  NormalizeVector(Normal);
}

void TRoomWall::Recalc() {
  if (v1 == nullptr || v2 == nullptr) return;
  SetNormal();
  WallLength = Distance2D(v1->pnt, v2->pnt);
  // A width other than the building's default marks the properties as the wall's own, and
  // SetDefaultOrNoProps then leaves them alone.
  if (const TBody* body = ParentBody(); body != nullptr && Props.Width != body->GlobalRoomWallProps.Width) {
    Props.NoDefault = true;
  }
  // Openings are placed by shifts from the wall's start, so their points must be derived again
  // once the corners have moved.
  for (const auto& gap : Gaps) gap->UpdatePoints();
}

// Gross area with the openings included: 5 m of wall in a room 2.7 m high gives 13.5.
double TRoomWall::GetSurface() const {
  if (v1 == nullptr || v2 == nullptr || ParentRoom == nullptr) return 0;
  return Distance2D(v1->pnt, v2->pnt) * ParentRoom->RoomHeight;
}

// An empty result means the opening fits, but it is also returned for an incomplete wall, so
// MakeGap checks the corners itself.
std::string TRoomWall::OpeningMisfit(double w, double h, double dxy, double dz) const {
  if (v1 == nullptr || v2 == nullptr || ParentRoom == nullptr) return {};
  const double L = Distance3D(v1->pnt, v2->pnt);
  const double H = ParentRoom->RoomHeight;
  // On a 4 m wall an opening 1.5 wide shifted by 2.6 ends at 4.1 and is refused as 0.1 too wide.
  // An overrun within the tolerance passes.
  if (dxy + w > L && dxy + w - L > kOpeningOverrun) {
    return "Ширина окна с учётом сдвига от начальной точки стены\n\rпревышает максимально возможную на " +
           FormatFloat("#.## м", std::abs(L - (dxy + w)));
  }
  if (dz + h > H && dz + h - H > kOpeningOverrun) {
    return "Высота окна с учётом высоты подоконника\n\rпревышает максимально возможную на " +
           FormatFloat("#.## м", std::abs(H - (dz + h)));
  }
  return {};
}

// Returns null without a message when the opening does not fit. The wall owns the result, and the
// pointer stays valid while the list grows, because the list holds unique pointers.
TGap* TRoomWall::MakeGap(double w, double h, double dxy, double dz) {
  if (v1 == nullptr || v2 == nullptr || ParentRoom == nullptr) return nullptr;
  if (!OpeningMisfit(w, h, dxy, dz).empty()) return nullptr;
  auto gap = std::make_unique<TGap>(this);
  gap->GapHeight = h;
  gap->GapWidth = w;
  gap->XShift = dxy;
  gap->ZShift = dz;
  gap->UpdatePoints();
  Gaps.push_back(std::move(gap));
  return Gaps.back().get();
}

// Checks the fit first to pass the reason to the caller. Null without a refusal means the wall has
// no corners or no room.
TGap* TRoomWall::MakeGap(double w, double h, double dxy, double dz, TEditOutcome& outcome) {
  if (std::string misfit = OpeningMisfit(w, h, dxy, dz); !misfit.empty()) {
    outcome.Refuse(std::move(misfit));
    return nullptr;
  }
  return MakeGap(w, h, dxy, dz);
}

// Makes one opening over the whole wall, only when the wall has none yet. The height is the
// storey's but is checked against RoomHeight, so a taller storey ends as a refusal in the outcome.
TEditOutcome TRoomWall::MakeWallGap() {
  TEditOutcome outcome;
  if (!Gaps.empty() || v1 == nullptr || v2 == nullptr || ParentRoom == nullptr ||
      ParentRoom->ParentFloor == nullptr) {
    return outcome;
  }
  MakeGap(Distance2D(v1->pnt, v2->pnt), ParentRoom->ParentFloor->FloorHeight, 0, 0, outcome);
  if (TWorld* world = ParentWorld()) world->ReDrawMirrors();
  return outcome;
}

// Everything that refers to the opening goes first: composite sources, insolation diagrams, then
// the world's references. The opening is freed last, since the earlier steps still compare against
// its pointer.
bool TRoomWall::DeleteGap(TGap* Gap) {
  if (!Owns(Gaps, Gap)) return false;
  if (ParentRoom != nullptr) {
    DeleteRoomComplexSounds(*ParentRoom, [Gap](const TSoundObj& s) { return s.ParentRWGap == Gap; });
  }
  TWorld* world = ParentWorld();
  if (IWindowDiagramms* diagramms = world != nullptr ? world->WindowDiagramms() : nullptr) {
    // Counting down keeps the remaining indexes valid while diagrams are deleted.
    for (int i = diagramms->DiagrammsCount() - 1; i >= 0; --i) {
      TWorldBasis* diagram = diagramms->GetDiagramm(i);
      if (diagram != nullptr && diagramms->WindowOf(*diagram) == Gap) world->DeleteMeanSolarDiagramm(diagram);
    }
  }
  PurgeFromWorld(world, {Gap});
  TakeOutOf(Gaps, Gap).reset();
  return true;
}

// Expects the wanted length already in WallLength and moves only v2 to reach it. With corners 4 m
// apart, 5 puts v2 five metres from v1, and 3 pulls it back by one.
void TRoomWall::ChangeLength() {
  if (v1 == nullptr || v2 == nullptr || ParentRoom == nullptr) return;
  const double d = Distance2D(v1->pnt, v2->pnt);
  if (d == WallLength) return;
  const TXYZ newEnd = WallLength > d ? PointAlongLine(v1->pnt, v2->pnt, WallLength)
                                     : PointAlongLine(v2->pnt, v1->pnt, d - WallLength);
  // ChangeVertex refuses when an opening would no longer fit; the field then returns to the real
  // length.
  if (!ParentRoom->ChangeVertex(v2, newEnd)) WallLength = d;
}

// Moves the wall parallel to itself, its corners sliding along the lines of the neighbouring
// walls. In a 4 by 3 room, shifting the wall from (0,0) to (4,0) by 0.5 puts its corners at
// (0,0.5) and (4,0.5) and shortens both sides to 2.5.
void TRoomWall::ShiftByNormal(double ShiftVal) {
  if (v1 == nullptr || v2 == nullptr || Prev == nullptr || Next == nullptr) return;
  const TXYZ A = PointAlongDirection(v1->pnt, Normal, ShiftVal);
  const TXYZ B = PointAlongDirection(v2->pnt, Normal, ShiftVal);
  TXYZ P;
  TXYZ Q;
  if (!LinesIntersection2D(A, B, Prev->v1->pnt, Prev->v2->pnt, P)) return;
  if (!LinesIntersection2D(A, B, Next->v1->pnt, Next->v2->pnt, Q)) return;
  // A neighbour must not shrink to a point: in that room a shift of 3 is refused. No corner has
  // been written yet, so a refusal leaves the room as it was.
  if (SamePoint3D(P, Prev->v1->pnt, kCornerTolerance) || SamePoint3D(Q, Next->v2->pnt, kCornerTolerance))
    return;
  v1->pnt = P;
  v2->pnt = Q;
  Recalc();
  Prev->Recalc();
  Next->Recalc();
  if (ParentRoom == nullptr) return;
  const auto moveSources = [this](const std::vector<TSoundObj*>& list, double along) {
    for (TSoundObj* sound : list) {
      if (sound->ParentRoomWall != this) continue;
      // A copy is normalized and scaled, so the source keeps its own Direction and moves by
      // exactly the wall's shift.
      TXYZ direction = sound->Direction;
      NormalizeVector(direction);
      ScaleXYZ(direction, along);
      sound->ShiftSound(direction, true);
    }
  };
  // The two lists take opposite signs. For a source facing against Normal, say (0,-1,0) with
  // Normal (0,1,0), a shift of 0.5 scales its direction by -0.5 and moves it by (0,0.5,0), along
  // with the wall.
  moveSources(ParentRoom->ComplexSounds, -ShiftVal);
  moveSources(ParentRoom->AirComplexSounds, ShiftVal);
  ParentRoom->Recalc();
}

// Accepts both sides of the wall, with delta inclusive. The height of p is ignored, and points
// classed as neither beside nor on the segment are rejected even when they lie within delta of an
// end.
bool TRoomWall::PointOnWall2D(const TXYZ& p, double delta) const {
  if (v1 == nullptr || v2 == nullptr) return false;
  if (delta == 0) delta = kDefaultOnWallDistance;
  const TXYZ q{p.x, p.y, v1->pnt.z};
  const std::uint8_t cls = PointToSegmentClass2D(v1->pnt, v2->pnt, q);
  if (cls != kSegmentClassLeft && cls != kSegmentClassRight && cls != kSegmentClassOn) return false;
  const double distance = DistanceToSegment3D(v1->pnt, v2->pnt, q);
  return distance >= 0 && distance <= delta;
}

// The limit is exclusive here and zero has no default, so a LeftDistance of 0 accepts nothing, not
// even a point on the wall.
bool TRoomWall::PointOnWallOrLeft2D(const TXYZ& p, double LeftDistance) const {
  if (v1 == nullptr || v2 == nullptr) return false;
  const TXYZ q{p.x, p.y, v1->pnt.z};
  const std::uint8_t cls = PointToSegmentClass2D(v1->pnt, v2->pnt, q);
  if (cls != kSegmentClassLeft && cls != kSegmentClassOn) return false;
  const double distance = DistanceToSegment3D(v1->pnt, v2->pnt, q);
  return distance >= 0 && distance < LeftDistance;
}

void TRoomWall::ChangeProps() {
  Props.OnFasadMaterialNameChange();
  SetNoDefaultProps();
}

void TRoomWall::SetNoDefaultProps() {
  Props.NoDefault = true;
}

// Does nothing for a wall with its own properties. The width of the linked body wall is set after
// the building defaults so that it prevails over them.
void TRoomWall::SetDefaultOrNoProps() {
  if (Props.NoDefault) return;
  if (const TBody* body = ParentBody()) Props.Assign(body->GlobalRoomWallProps);
  if (BodyWall != nullptr) Props.Width = BodyWall->Props.Width;
  if (ParentRoom != nullptr) ParentRoom->Recalc();
}

// Appends to the list without clearing it and leaves out the wall itself. Callers that free a wall
// add it themselves and purge the whole list first.
void TRoomWall::CollectOwnedObjects(std::vector<const TWorldBasis*>& out) const {
  for (const auto& gap : Gaps) out.push_back(gap.get());
}

// A new reference field needs a line here, or the walk does not reach it. The openings are owned
// and are reported by CollectOwnedObjects instead.
void TRoomWall::WalkReferences(TReferenceWalk& walk) {
  walk.Field(v1);
  walk.Field(v2);
  walk.Field(ParentRoom);
  walk.Field(BodyWall);
  walk.Field(Prev);
  walk.Field(Next);
  walk.Field(Mirror);
}
