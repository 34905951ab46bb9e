#include "noise/rooms/CompositeSourceCreation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/Predicates.h"
#include "core/VectorMath.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/rooms/SoundRoomsLists.h"
#include "platform/FailurePoints.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"
#include "world/queries/WorldQueries.h"

namespace {

// Where the ComplexPoint is looked for: from 2 m off the construction's inner face towards it in
// steps of 0.1 m. The steps are counted by an integer, so that rounding never adds one at the face.
constexpr double kComplexPointDepth = 2.0;
constexpr double kComplexPointStep = 0.1;
constexpr int kComplexPointSteps = 20;
// The fallback distance of a wall's ComplexPoint from its inner face, m.
constexpr double kNearFaceDistance = 0.1;
// Solid angle of radiation into half space, sr.
constexpr double kHalfSpaceTeta = 6.28;
// The distance of the source point from its construction in the bulk operations, m.
constexpr double kBulkDeltaShift = 0.1;

const char* const kNeighbourBuildingText = "Мешает смежное здание! Операция отменена!";
const char* const kInSlabText = "Точка источника попала в перекрытие. Операция отменена!";
const char* const kAirDuplicateText = "У этого проёма уже есть внешний комплексный источник!";
const char* const kDuplicateText = "У этого проёма уже есть комплексный источник!";

const char* const kCompositePrefix = "кИШ-";
const char* const kAirCompositePrefix = "вкИШ-";

TXYZ Up(double dz) {
  return TXYZ{0, 0, dz};
}

TXYZ Raised(TXYZ p, double dz) {
  p.z += dz;
  return p;
}

TXYZ Negated(TXYZ v) {
  NegateVector(v);
  return v;
}

// The first point base + (offset + k)·dir for k = 2, 1.9, ..., 0.1 that inside accepts.
template <typename Inside>
bool FirstPointInside(const TXYZ& base, const TXYZ& dir, double offset, Inside inside, TXYZ& found) {
  for (int i = 0; i < kComplexPointSteps; ++i) {
    const double k = kComplexPointDepth - kComplexPointStep * i;
    const TXYZ p = PointAlongDirection(base, dir, offset + k);
    if (inside(p)) {
      found = p;
      return true;
    }
  }
  return false;
}

// Everything a new composite source is made of.
struct TCompositePlan {
  TXYZ S;  // source point
  TXYZ P;  // ComplexPoint
  TXYZ M;  // ParentPoint, the centre of the construction's face
  TXYZ N;  // ParentNormal, from M towards S
  double d = 0;
  TRoom* parentRoom = nullptr;
  TRoom* complexRoom = nullptr;
  TRoomWall* wall = nullptr;
  TGap* gap = nullptr;
  TRoomFloorWall* slab = nullptr;
  TFloorGap* slabGap = nullptr;
  double length = 0;
  double width = 0;
  double height = 0;
  // Walls and slabs start from input variant 0.
  bool variantZero = false;
  // The companion point: its room, its kind, and its facade behind it when it stands outdoors.
  TRoom* companionRoom = nullptr;
  int companionTip = 0;
  TFace* companionFace = nullptr;
  TWall* companionWall = nullptr;
};

TBody* BuildingOf(const TRoom& room) {
  TBody* body = room.ParentBody();
  if (body == nullptr) throw std::runtime_error("a room outside a building");
  return body;
}

std::unique_ptr<TSoundObj> BuildSource(TSoundCommander& commander, const TCompositePlan& plan) {
  auto snd = std::make_unique<TSoundObj>(commander.ParentWorld);
  snd->isComplexSound = true;
  snd->GeomTip = kSoundPoint;
  snd->SetPointGeometry(plan.S);
  snd->ParentPoint = plan.M;
  snd->ParentNormal = plan.N;
  snd->ParentDeltaShift = plan.d;
  snd->UseDirection = true;
  snd->Direction = plan.N;
  // The diagram of windows and doors; a diagram without a data source keeps the source's own
  // default reference, as a project file reads it back.
  const TSourceProps ownSource = snd->InitialData.OktavDirectivity.Source;
  snd->InitialData.OktavDirectivity.Assign(commander.DefaultOktavGapDirectivity);
  if (snd->InitialData.OktavDirectivity.Source.SourceObj == nullptr) snd->InitialData.OktavDirectivity.Source = ownSource;
  snd->InitialData.Teta = kHalfSpaceTeta;
  snd->ComplexPoint = plan.P;
  snd->ParentRoom = plan.parentRoom;
  snd->ComplexRoom = plan.complexRoom;
  snd->ParentRoomWall = plan.wall;
  snd->ParentRWGap = plan.gap;
  snd->ParentRoomFloorWall = plan.slab;
  snd->ParentFloorGap = plan.slabGap;
  snd->ParentFloor = plan.parentRoom->ParentFloor;
  snd->ParentBody = snd->ParentFloor != nullptr ? snd->ParentFloor->ParentBody : nullptr;
  snd->InitialData.SrcLength = plan.length;
  snd->InitialData.SrcWidth = plan.width;
  snd->InitialData.SrcHeight = plan.height;
  if (plan.variantZero) snd->InitialData.InitialVariant = 0;
  snd->InitialData.GetSrcGabarit();
  if (plan.complexRoom == nullptr && snd->ParentBody != nullptr) {
    // Outward: the facade behind the source and its height above the ground.
    TXYZ crossing;
    snd->ParentBody->HasBackIntersect(plan.P, plan.S, crossing, snd->ParentFace, snd->ParentWall);
    snd->Get_HeightToGround(plan.S);
  }
  auto mic = std::make_unique<TMicrofObj>(commander.ParentWorld);
  mic->Coord = plan.P;
  mic->ComplexSound = snd.get();
  mic->ParentRoom = plan.companionRoom;
  mic->ComplexRoom = plan.complexRoom;
  mic->Tip = plan.companionTip;
  mic->ParentFace = plan.companionFace;
  mic->ParentWall = plan.companionWall;
  snd->ComplexMicrof = std::move(mic);
  return snd;
}

// A companion point outdoors: the outdoor kind of the room and the facade it faces, found along
// the segment from `from` to `to`.
void CompanionOutdoors(TCompositePlan& plan, const TBody& building, TRoom& room, bool fromInside,
                       const TXYZ& from, const TXYZ& to) {
  plan.companionRoom = nullptr;
  plan.companionTip = room.SoundProps.TerrTip;
  TXYZ crossing;
  if (fromInside) {
    building.HasBackIntersect(from, to, crossing, plan.companionFace, plan.companionWall);
  } else {
    building.HasFrontIntersect(from, to, crossing, plan.companionFace, plan.companionWall);
  }
}

void CompanionIndoors(TCompositePlan& plan, TRoom& holder) {
  plan.companionRoom = &holder;
  plan.companionTip = holder.SoundProps.FlatTip;
}

// Registers the source and names it; the opening operations number it by the count before the
// addition, the wall and slab operations by the count after it.
TSoundObj* AddNamed(TSoundCommander& commander, std::unique_ptr<TSoundObj> snd, bool countAfter) {
  const std::string prefix = snd->ComplexRoom != nullptr && snd->ComplexRoom == snd->ParentRoom
                                 ? kAirCompositePrefix
                                 : kCompositePrefix;
  const std::size_t before = commander.Sounds.size();
  TSoundObj* added = commander.AddSoundToList(std::move(snd));
  added->Name = prefix + std::to_string(countAfter ? commander.Sounds.size() : before);
  // The companion point is shown under its source's name, unless its maker named it (an entering
  // opening's point, numbered as the mode asks).
  TMicrofObj* companion = added->ComplexMicrof.get();
  if (companion != nullptr && companion->Name.rfind(kAirCompositePrefix, 0) != 0) companion->Name = added->Name;
  return added;
}

// Wall and slab: a second source on the same rooms and construction is made only when the
// command allows it (the person said so); else the outcome says one exists.
TCompositeOutcome MadeUnlessDuplicate(TSoundCommander& commander, const TCompositePlan& plan,
                                      bool duplicateAllowed) {
  TCompositeOutcome outcome;
  if (!duplicateAllowed && ComplexSoundExists(commander, plan.parentRoom, plan.complexRoom, plan.wall,
                                              nullptr, plan.slab, nullptr) != -1) {
    outcome.DuplicateFound = true;
    return outcome;
  }
  outcome.Source = AddNamed(commander, BuildSource(commander, plan), true);
  return outcome;
}

// How an opening operation behaves: the single command keeps its refusal for the command to
// tell, the bulk operations skip silently; an air-to-room companion point is numbered by the
// sources in the commander, or by the running count of the bulk call.
struct TOpeningMode {
  int companionNumber = 0;  // 0: the count of sources in the commander
  std::string* refusal = nullptr;  // none: quiet
};

void Refuse(const TOpeningMode& mode, const char* text) {
  if (mode.refusal != nullptr) *mode.refusal = text;
}

// A single command's opening operation, its refusal kept in the outcome.
template <typename Make>
TCompositeOutcome OpeningOutcome(Make make) {
  TCompositeOutcome outcome;
  outcome.Source = make(TOpeningMode{0, &outcome.Refusal});
  return outcome;
}

// The centre of an opening's face: along its bottom edge by half the width, raised by half the
// height.
TXYZ WindowCentre(const TGap& gap, const std::array<TXYZ, 4>& corners) {
  return Raised(PointAlongLine(corners[0], corners[1], gap.GapWidth / 2), gap.GapHeight / 2);
}

// The centre of a slab opening's corners: half way between the first and the third.
TXYZ SlabOpeningCentre(const TAXYZ& corners) {
  if (corners.size() != 4) throw std::runtime_error("a slab opening without its four corners");
  return PointAlongLine(corners[0], corners[2], Distance2D(corners[0], corners[2]) / 2);
}

// The outdoor point O of an air-to-room source must lie outside the own building with a free line
// from the source point S.
bool NeighbourInTheWay(const TWorld& world, TBody& building, const TXYZ& S, const TXYZ& O) {
  if (building.RoomOfPoint(O) != nullptr || building.FloorOfPoint(O) != nullptr) return true;
  TXYZ crossing;
  TBody* hit = nullptr;
  TFace* face = nullptr;
  return TWorldQueries(world).CheckBodyOnLine(S, O, crossing, hit, face) && hit != &building;
}

// An opening's air-to-room source: S at d inside the room from M, O 2 m beyond the outer face.
// slab/slabGap or wall/gap name the construction.
TSoundObj* AirOpeningSource(TSoundCommander& commander, TCompositePlan plan, double W, const TOpeningMode& mode) {
  TRoom& R0 = *plan.parentRoom;
  TBody& B = *BuildingOf(R0);
  plan.S = PointAlongDirection(plan.M, plan.N, plan.d);
  plan.P = PointAlongDirection(plan.M, plan.N, -(W + kComplexPointDepth));
  if (NeighbourInTheWay(*commander.ParentWorld, B, plan.S, plan.P)) {
    Refuse(mode, kNeighbourBuildingText);
    return nullptr;
  }
  if (ComplexSoundExists(commander, &R0, &R0, plan.wall, plan.gap, plan.slab, plan.slabGap) != -1) {
    Refuse(mode, kAirDuplicateText);
    return nullptr;
  }
  plan.complexRoom = &R0;
  CompanionOutdoors(plan, B, R0, true, plan.S, plan.P);
  auto snd = BuildSource(commander, plan);
  const std::size_t number = mode.companionNumber > 0 ? static_cast<std::size_t>(mode.companionNumber)
                                                      : commander.Sounds.size();
  snd->ComplexMicrof->Name = kAirCompositePrefix + std::to_string(number);
  return AddNamed(commander, std::move(snd), false);
}

// An opening's outward or room-to-room source: S at d beyond the outer face M, its ComplexPoint
// 2 m (or less, down to 0.1 m) inside the room from the inner face, W + k from M against N.
TSoundObj* OutOpeningSource(TSoundCommander& commander, TCompositePlan plan, double W, const TOpeningMode& mode) {
  TRoom& R0 = *plan.parentRoom;
  plan.S = PointAlongDirection(plan.M, plan.N, plan.d);
  TBody* body = nullptr;
  TFloor* floor = nullptr;
  TRoom* T = nullptr;
  TWorldQueries(*commander.ParentWorld).FindObjectsOfPoint(plan.S, body, floor, T);
  if (body != nullptr && T == nullptr) {
    Refuse(mode, kInSlabText);
    return nullptr;
  }
  if (ComplexSoundExists(commander, &R0, T, plan.wall, plan.gap, plan.slab, plan.slabGap) != -1) {
    Refuse(mode, kDuplicateText);
    return nullptr;
  }
  TFloor* storey = R0.ParentFloor;
  const auto inR0 = [&](const TXYZ& p) { return storey != nullptr && storey->RoomOfPoint(p) == &R0; };
  if (!FirstPointInside(plan.M, Negated(plan.N), W, inR0, plan.P)) plan.P = plan.M;
  plan.complexRoom = T;
  CompanionIndoors(plan, R0);
  return AddNamed(commander, BuildSource(commander, plan), false);
}

TCompositePlan GapPlan(TGap& gap, double d) {
  TCompositePlan plan;
  plan.d = d;
  plan.wall = gap.RoomWall;
  plan.gap = &gap;
  plan.parentRoom = gap.RoomWall->ParentRoom;
  plan.width = gap.GapWidth;
  plan.height = gap.GapHeight;
  return plan;
}

TSoundObj* GapSource(TSoundCommander& commander, TGap& gap, bool isFromRoom, double d, const TOpeningMode& mode) {
  if (gap.RoomWall == nullptr || gap.RoomWall->ParentRoom == nullptr) return nullptr;
  // The corners from the opening's sizes as they stand (their edits were checked by the sheet).
  gap.UpdatePoints();
  const TRoomWall& wall = *gap.RoomWall;
  TCompositePlan plan = GapPlan(gap, d);
  if (isFromRoom) {
    plan.M = WindowCentre(gap, gap.OutPoints);
    plan.N = Negated(wall.Normal);
    return OutOpeningSource(commander, plan, wall.Props.Width, mode);
  }
  plan.M = WindowCentre(gap, gap.Points);
  plan.N = wall.Normal;
  return AirOpeningSource(commander, plan, wall.Props.Width, mode);
}

TSoundObj* FloorGapSource(TSoundCommander& commander, TFloorGap& floorGap, bool isFromRoom, double d,
                          const TOpeningMode& mode) {
  TRoomFloorWall* slab = floorGap.fRoomFloorWall;
  if (slab == nullptr || slab->ParentRoom == nullptr) return nullptr;
  floorGap.Recalc();
  const bool ceiling = !slab->isFloor;
  TCompositePlan plan;
  plan.d = d;
  plan.slab = slab;
  plan.slabGap = &floorGap;
  plan.parentRoom = slab->ParentRoom;
  plan.width = floorGap.GapWidth();
  plan.height = floorGap.GapLength();
  const double W = slab->Props.Width;
  if (isFromRoom) {
    plan.M = SlabOpeningCentre(floorGap.OutPoints);
    plan.N = Up(ceiling ? 1 : -1);
    return OutOpeningSource(commander, plan, W, mode);
  }
  plan.M = SlabOpeningCentre(floorGap.Points);
  plan.N = Up(ceiling ? -1 : 1);
  return AirOpeningSource(commander, plan, W, mode);
}

// The slab of room that faces the slab RFW of the room below or above it.
TRoomFloorWall* FacingSlab(TRoom& room, const TRoomFloorWall& RFW) {
  return RFW.isFloor ? room.RoomUpWall.get() : room.RoomFloorWall.get();
}

// Makes a source on every window and door of the room's walls, in order, with the count made so
// far; the number made. A failure reaches the caller.
template <typename Make>
int ForEachOpening(TRoom* r, Make make) {
  int created = 0;
  if (r == nullptr) return created;
  for (const auto& wall : r->RoomWalls) {
    for (const auto& gap : wall->Gaps) {
      platform::FailurePoint(platform::TFailurePoint::CompositeOpening);
      if (make(*gap, created) != nullptr) ++created;
    }
  }
  return created;
}

}  // namespace

TCompositeOutcome MakeRoomWallComplexSound(TSoundCommander& commander, TRoomWall* RW, bool isFromRoom,
                                           double DefDeltaShift, bool duplicateAllowed) {
  if (RW == nullptr) return {};
  TRoom& R0 = *RW->ParentRoom;
  TBody& B = *BuildingOf(R0);
  const double W = RW->Props.Width;
  const double H = R0.RoomHeight;
  const TXYZ Nw = RW->Normal;
  TCompositePlan plan;
  plan.d = DefDeltaShift;
  plan.variantZero = true;
  plan.parentRoom = &R0;
  plan.wall = RW;
  if (isFromRoom) {
    // From the middle of the outer face, the source outside; its ComplexPoint inside R0.
    plan.N = Negated(Nw);
    const TXYZ a = PointAlongDirection(RW->v1->pnt, plan.N, W);
    const TXYZ b = PointAlongDirection(RW->v2->pnt, plan.N, W);
    plan.M = Raised(PointAlongLine(a, b, Distance3D(a, b) / 2), H / 2);
    plan.S = PointAlongDirection(plan.M, plan.N, DefDeltaShift);
    plan.complexRoom = B.RoomOfPoint(plan.S);
    const auto inR0 = [&](const TXYZ& p) { return R0.PointInRoom(p, false, 0); };
    if (!FirstPointInside(plan.M, Nw, W, inR0, plan.P))
      plan.P = PointAlongDirection(plan.M, Nw, W + kNearFaceDistance);
    CompanionIndoors(plan, R0);
  } else {
    // From the middle of the inner face, the source inside R0; the sound comes from beyond.
    plan.N = Nw;
    const TXYZ& v1 = RW->v1->pnt;
    plan.M = Raised(PointAlongLine(v1, RW->v2->pnt, Distance3D(v1, RW->v2->pnt) / 2), H / 2);
    plan.S = PointAlongDirection(plan.M, plan.N, DefDeltaShift);
    plan.P = PointAlongDirection(plan.M, plan.N, -(W + kNearFaceDistance));
    TRoom* Q = B.RoomOfPoint(plan.P);
    if (Q == nullptr) {
      plan.P = PointAlongDirection(plan.M, plan.N, -(W + kComplexPointDepth));
      plan.complexRoom = &R0;
      CompanionOutdoors(plan, B, R0, false, plan.P, plan.S);
    } else {
      TRoomWall* facing = nullptr;
      for (const auto& w : Q->RoomWalls) {
        TXYZ crossing;
        if (SegmentsCrossInner2D(plan.S, plan.P, w->v1->pnt, w->v2->pnt, crossing)) {
          facing = w.get();
          break;
        }
      }
      if (facing == nullptr) return {};
      const auto inQ = [&](const TXYZ& p) { return Q->PointInRoom(p, false, 0); };
      if (!FirstPointInside(plan.M, Negated(plan.N), W, inQ, plan.P))
        plan.P = PointAlongDirection(plan.M, plan.N, -(W + kNearFaceDistance));
      plan.parentRoom = Q;
      plan.wall = facing;
      plan.complexRoom = &R0;
      CompanionIndoors(plan, *Q);
    }
  }
  plan.length = plan.wall->WallLength;
  plan.width = plan.wall->Props.Width;
  plan.height = plan.parentRoom->RoomHeight;
  return MadeUnlessDuplicate(commander, plan, duplicateAllowed);
}

TCompositeOutcome MakeRoomFloorWallComplexSound(TSoundCommander& commander, TRoomFloorWall* RFW,
                                                bool isFromRoom, double DefDeltaShift,
                                                bool duplicateAllowed) {
  if (RFW == nullptr) return {};
  TRoom& R0 = *RFW->ParentRoom;
  TBody& B = *BuildingOf(R0);
  const double W = RFW->Props.Width;
  const double H = R0.RoomHeight;
  const TXYZ C = R0.Centroid;
  const bool ceiling = !RFW->isFloor;
  // The ComplexPoint lies 2 m from the slab's face in the room, or 0.1 m under the other slab
  // of a room not higher than 2 m.
  const auto depth = [W](double roomHeight) {
    return roomHeight > kComplexPointDepth ? W + kComplexPointDepth : W + roomHeight - kComplexPointStep;
  };
  TCompositePlan plan;
  plan.d = DefDeltaShift;
  plan.variantZero = true;
  plan.parentRoom = &R0;
  plan.slab = RFW;
  if (isFromRoom) {
    plan.N = Up(ceiling ? 1 : -1);
    plan.M = ceiling ? Raised(C, W + H) : Raised(C, -W);
    plan.S = PointAlongDirection(plan.M, plan.N, DefDeltaShift);
    plan.complexRoom = B.RoomOfPoint(plan.S);
    plan.P = PointAlongDirection(plan.M, plan.N, -depth(H));
    CompanionIndoors(plan, R0);
  } else {
    plan.N = Up(ceiling ? -1 : 1);
    plan.M = ceiling ? Raised(C, H) : C;
    plan.S = PointAlongDirection(plan.M, plan.N, DefDeltaShift);
    plan.P = PointAlongDirection(plan.M, plan.N, -(W + kNearFaceDistance));
    TRoom* Q = B.RoomOfPoint(plan.P);
    if (Q == nullptr) {
      plan.P = PointAlongDirection(plan.M, plan.N, -(W + kComplexPointDepth));
      plan.complexRoom = &R0;
      CompanionOutdoors(plan, B, R0, false, plan.P, plan.S);
    } else {
      plan.P = PointAlongDirection(plan.M, plan.N, -depth(Q->RoomHeight));
      plan.parentRoom = Q;
      plan.slab = FacingSlab(*Q, *RFW);
      plan.complexRoom = &R0;
      CompanionIndoors(plan, *Q);
    }
  }
  TRoom& slabRoom = *plan.slab->ParentRoom;
  plan.length = std::sqrt(slabRoom.RoomSurface);
  plan.width = plan.slab->Props.Width;
  plan.height = std::sqrt(slabRoom.RoomSurface);
  return MadeUnlessDuplicate(commander, plan, duplicateAllowed);
}

TCompositeOutcome MakeGapComplexSound(TSoundCommander& commander, TGap* Gap, bool isFromRoom,
                                      double DefDeltaShift) {
  if (Gap == nullptr) return {};
  return OpeningOutcome(
      [&](const TOpeningMode& mode) { return GapSource(commander, *Gap, isFromRoom, DefDeltaShift, mode); });
}

TCompositeOutcome MakeFloorGapComplexSound(TSoundCommander& commander, TFloorGap* FloorGap, bool isFromRoom,
                                           double DefDeltaShift) {
  if (FloorGap == nullptr) return {};
  return OpeningOutcome([&](const TOpeningMode& mode) {
    return FloorGapSource(commander, *FloorGap, isFromRoom, DefDeltaShift, mode);
  });
}

int MakeRoomComplexSounds(TSoundCommander& commander, TRoom* r) {
  return ForEachOpening(r, [&commander](TGap& gap, int) {
    return GapSource(commander, gap, true, kBulkDeltaShift, TOpeningMode{});
  });
}

int MakeRoomAirComplexSounds(TSoundCommander& commander, TRoom* r, bool /*CalcSound*/) {
  return ForEachOpening(r, [&commander](TGap& gap, int created) {
    return GapSource(commander, gap, false, kBulkDeltaShift, TOpeningMode{created + 1});
  });
}

void MakeFloorComplexSounds(TSoundCommander& commander, TFloor* f) {
  if (f == nullptr) return;
  for (const auto& room : f->Rooms) {
    MakeRoomAirComplexSounds(commander, room.get(), false);
    MakeRoomComplexSounds(commander, room.get());
    room->SoundProps.OwnLw.Clear();
    room->SoundProps.AllLw.Clear();
  }
}

void MakeBodyComplexSounds(TSoundCommander& commander, TBody* b) {
  if (b == nullptr) return;
  for (const auto& floor : b->Floors) MakeFloorComplexSounds(commander, floor.get());
}

void MakeAllComplexSounds(TSoundCommander& commander) {
  const auto& Sounds = commander.Sounds;
  if (commander.SoundParams.ManualCreateComplexSounds || Sounds.empty() || commander.ParentWorld == nullptr) return;
  const bool allComposite = std::all_of(Sounds.begin(), Sounds.end(), [](const auto& s) { return s->isComplexSound; });
  if (allComposite) return;
  for (const auto& body : commander.ParentWorld->WBodyes) MakeBodyComplexSounds(commander, body.get());
}
