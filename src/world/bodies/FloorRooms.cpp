// Room editing at storey level: new rooms, cutting, replacing, merging, deleting and clearing.
// Every edit first takes an undo snapshot of the storey; every room freed goes through the
// world's purge path; sources and calculation points of a room that is replaced by others find
// their room again among the new ones.

#include <algorithm>
#include <string>
#include <utility>

#include "core/CommonFunctions.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/InteriorSupport.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"
#include "world/selection/WorldSelection.h"

namespace {

constexpr double kPointTolerance = 0.001;
// A piece of a cut room needs at least this many outline points (a closed triangle).
constexpr std::size_t kMinCutPiecePoints = 4;
// Mode of DoPolygons that joins two outlines into their outer outline.
constexpr std::uint8_t kJoinOutlines = 3;

// Makes the opening again on another wall at another shift, with its properties, and hands its
// insolation diagrams to the copy; an opening that does not fit there is told in the outcome of
// the edit, which goes on without it.
TGap* RemakeGap(TWorld* world, TRoomWall& target, const TGap& gap, double xShift, bool copyProps,
                TEditOutcome& outcome) {
  if (std::string misfit = target.OpeningMisfit(gap.GapWidth, gap.GapHeight, xShift, gap.ZShift);
      !misfit.empty()) {
    outcome.Note(std::move(misfit));
    return nullptr;
  }
  TGap* copy = target.MakeGap(gap.GapWidth, gap.GapHeight, xShift, gap.ZShift);
  if (copy == nullptr) return nullptr;
  if (copyProps) {
    copy->Props.Assign(gap.Props);
    // Its sizes fit the wall (MakeGap checked them); the properties may change its block size.
    copy->UpdatePoints();
  }
  RebindDiagrams(world, &gap, copy);
  return copy;
}

// The walls of the new room take over the properties and openings of the old room's walls they
// lie on; an opening the cut passes through is made on neither room.
void TakeOverWalls(TWorld* world, const TRoom& from, TRoom& to, TEditOutcome& outcome) {
  for (const auto& W : from.RoomWalls) {
    const TXYZ w1 = W->v1->pnt;
    const TXYZ w2 = W->v2->pnt;
    for (const auto& V : to.RoomWalls) {
      const TXYZ a = V->v1->pnt;
      const TXYZ b = V->v2->pnt;
      if (SamePoint2D(a, w1, kPointTolerance) && SamePoint2D(b, w2, kPointTolerance)) {
        V->Props.Assign(W->Props);
        for (const auto& gap : W->Gaps) RemakeGap(world, *V, *gap, gap->XShift, true, outcome);
        break;
      }
      if (SamePoint2D(a, w1, kPointTolerance) && W->PointOnWall2D(b, 0)) {
        V->Props.Assign(W->Props);
        const double length = Distance2D(a, b);
        for (const auto& gap : W->Gaps) {
          if (length > gap->XShift + gap->GapWidth) RemakeGap(world, *V, *gap, gap->XShift, true, outcome);
        }
      } else if (SamePoint2D(b, w2, kPointTolerance) && W->PointOnWall2D(a, 0)) {
        V->Props.Assign(W->Props);
        const double d = Distance2D(w1, a);
        for (const auto& gap : W->Gaps) {
          if (gap->XShift > d) RemakeGap(world, *V, *gap, gap->XShift - d, true, outcome);
        }
      }
    }
  }
}

}  // namespace

TRoom* TFloor::AddRoom(std::unique_ptr<TRoom> r) {
  if (r == nullptr) return nullptr;
  Rooms.push_back(std::move(r));
  AssignVertsToRooms();
  return Rooms.back().get();
}

std::unique_ptr<TRoom> TFloor::NewRoom(const TAXYZ& outline, double level, double height,
                                       const std::string& name) {
  auto room = std::make_unique<TRoom>(this);
  room->MakeRoomByArr(outline, level, height, name);
  return room;
}

void TFloor::MakeRoom(const TAXYZ& Poly) {
  SaveLastFloorGeometry();
  const std::string name = "пом. " + std::to_string(Rooms.size() + 1);
  AddRoom(NewRoom(Poly, RoomFloorLevel(), FloorHeight, name));
}

TEditOutcome TFloor::CutRoom(TRoom* r, TAXYZ CutLine) {
  if (r == nullptr || ParentBody == nullptr) return {false, {}};
  TAXYZ piece1;
  TAXYZ piece2;
  CutPolygonByPolyline(ParentBody->GlobalRoomWallProps.Width, r->Perimeter, CutLine, piece1, piece2);
  if (piece1.size() < kMinCutPiecePoints || piece2.size() < kMinCutPiecePoints) {
    return TEditOutcome::Refused("Неправильное разбиение!");
  }
  SaveLastFloorGeometry();
  TWorld* world = ParentWorld();
  const std::string secondName = "п" + std::to_string(Rooms.size() + 1);
  std::unique_ptr<TRoom> first = NewRoom(piece1, RoomFloorLevel(), FloorHeight, r->Name);
  std::unique_ptr<TRoom> second = NewRoom(piece2, RoomFloorLevel(), FloorHeight, secondName);
  TRoom* room1 = first.get();
  TRoom* room2 = second.get();
  AddRoom(std::move(first));
  AddRoom(std::move(second));
  TEditOutcome outcome;
  for (TRoom* room : {room1, room2}) {
    TakeOverWalls(world, *r, *room, outcome);
    room->Recalc();
  }
  if (world != nullptr) DeleteClassFromSelection(*world, r->ClassName());
  TRoomContents contents;
  contents.TakeFrom(*r);
  DeleteRoom(r, false);
  contents.Rehome();
  if (world != nullptr) world->ReBuildMirrors();
  return outcome;
}

void TFloor::AddRooms(TRoom* OldRoom, const TAXYZ& Perimeter1, const TAXYZ& Perimeter2,
                      const std::string& Name1, const std::string& Name2) {
  if (OldRoom == nullptr) return;
  SaveLastFloorGeometry();
  const double level = !OldRoom->Perimeter.empty() ? OldRoom->Perimeter.front().z : RoomFloorLevel();
  TRoomContents contents;
  contents.TakeFrom(*OldRoom);
  FreeRoom(OldRoom, false);
  AddRoom(NewRoom(Perimeter1, level, FloorHeight, Name1));
  AddRoom(NewRoom(Perimeter2, level, FloorHeight, Name2));
  contents.Rehome();
}

TRoom* TFloor::SplitRooms(TRoom* Room1, TRoom* Room2, TEditOutcome& outcome) {
  if (Room1 == nullptr || Room2 == nullptr || Room1 == Room2) {
    outcome.done = false;
    return nullptr;
  }
  TAXYZ outline1 = Room1->GetPerimeter();
  TAXYZ outline2 = Room2->GetPerimeter();
  TAXYZ joined = DoPolygons(outline1, outline2, kJoinOutlines);
  if (joined.empty()) {
    outcome.Refuse("Помещения не имеют общих стен!\n\rОперация отменена!");
    return nullptr;
  }
  SaveLastFloorGeometry();
  CleanPolygon(joined);
  TWorld* world = ParentWorld();
  std::unique_ptr<TRoom> made = NewRoom(joined, RoomFloorLevel(), FloorHeight, Room1->Name);
  TRoom* merged = made.get();
  AddRoom(std::move(made));
  for (const auto& V : merged->RoomWalls) {
    const TRoomWall* match = nullptr;
    for (const TRoom* source : {Room1, Room2}) {
      for (const auto& W : source->RoomWalls) {
        if (SamePoint2D(V->v1->pnt, W->v1->pnt, kPointTolerance) &&
            SamePoint2D(V->v2->pnt, W->v2->pnt, kPointTolerance)) {
          match = W.get();
          break;
        }
      }
      if (match != nullptr) break;
    }
    if (match == nullptr) continue;
    V->Props.Assign(match->Props);
    // The openings start again from the building's common opening record.
    for (const auto& gap : match->Gaps) RemakeGap(world, *V, *gap, gap->XShift, false, outcome);
  }
  merged->Simplify();
  TRoomContents contents;
  contents.TakeFrom(*Room1);
  contents.TakeFrom(*Room2);
  DeleteRoom(Room1, false);
  DeleteRoom(Room2, false);
  contents.Rehome();
  return merged;
}

void TFloor::DeleteRoom(TRoom* r, bool preSaveGeometry) {
  if (r == nullptr) return;
  if (preSaveGeometry) SaveLastFloorGeometry();
  FreeRoom(r, true);
}

void TFloor::ClearFloor() {
  for (std::size_t i = Rooms.size(); i > 0; --i) DeleteRoom(Rooms[i - 1].get(), true);
  Rooms.clear();
  const double level = BodyBottom() + FloorBaseZ + FloorBaseDz;
  AddRoom(NewRoom(InnerPerimeter, level, FloorHeight, "весь этаж"));
}

void TFloor::DoClearFloor() {
  SaveLastFloorGeometry();
  ClearFloor();
}

void TFloor::FreeRoom(TRoom* r, bool deleteContents) {
  const auto listed = [this, r] {
    return std::find_if(Rooms.begin(), Rooms.end(), [r](const auto& room) { return room.get() == r; });
  };
  if (r == nullptr || listed() == Rooms.end()) return;
  // The room stays listed until everything has let go of it, so that the deletes below find it
  // and take their objects out of its lists.
  if (TWorld* world = ParentWorld()) {
    const auto deleteSounds = [world](const std::vector<TSoundObj*>& list) {
      const std::vector<TSoundObj*> copy = list;
      for (auto s = copy.rbegin(); s != copy.rend(); ++s) world->DeleteSoundObj(*s);
    };
    if (deleteContents) {
      deleteSounds(r->Sounds);
      const std::vector<TMicrofObj*> microfs = r->Microfs;
      for (auto m = microfs.rbegin(); m != microfs.rend(); ++m) world->DeleteMicrofObj(*m);
    }
    deleteSounds(r->ComplexSounds);
    deleteSounds(r->InSounds);
    deleteSounds(r->AirComplexSounds);
    if (r->Selected) {
      DeleteFromSelection(*world, r);
      DeleteClassFromSelection(*world, "TGap");
      DeleteClassFromSelection(*world, "TRoomWall");
      DeleteClassFromSelection(*world, "TMyVertex");
    }
    // Everything the room owns leaves the selection, the history, the views and every link by
    // identity; the insolation diagrams of its windows go with them.
    std::vector<const TWorldBasis*> freed{r};
    r->CollectOwnedObjects(freed);
    world->ForgetObjects(freed);
  }
  const auto it = listed();
  if (it == Rooms.end()) return;
  std::unique_ptr<TRoom> owned = std::move(*it);
  Rooms.erase(it);
  owned.reset();
}
