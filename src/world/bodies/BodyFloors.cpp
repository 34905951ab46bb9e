// The storeys of a building body: adding, filling, deleting, copying and updating them, and the
// child bodies in their rooms.

#include <algorithm>

#include "core/CommonFunctions.h"
#include "core/ObjectLists.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/Floor.h"
#include "world/bodies/InteriorSupport.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Room.h"

// Keeps a body's storeys as a stack, ordered bottom to top and linked through DownFloor and
// UpFloor, with each new base set at the top of the storey below. Storeys are added and deleted
// only at the upper end, and both operations finish by refreshing floors and rooms through
// UpdateFloors. Copying applies a geometry snapshot to the target storey, then duplicates point
// sources room by room. This overload drops the refusal text, so its caller sees just a null
// result.
TFloor* TBody::AddFloor(double floorH, double BaseDZ, const std::string& FloorName) {
  TEditOutcome outcome;
  return AddFloor(floorH, BaseDZ, FloorName, outcome);
}

TFloor* TBody::AddFloor(double floorH, double BaseDZ, const std::string& FloorName, TEditOutcome& outcome) {
  if (!Floors.empty()) {
    double top = BoundBox[0].z;
    for (const auto& floor : Floors) top += floor->FloorHeight + floor->FloorBaseDz;
    // An exact fit passes: in a box from 0 to 9 with two storeys of 3, top is 6 and a third of 3
    // reaches 9, while a BaseDZ of 0.1 makes 9.1 and is refused.
    if (top + floorH + BaseDZ > BoundBox[1].z) {
      outcome.Refuse("Новый этаж выше здания!\n\rОперация отменена!");
      return nullptr;
    }
  }
  auto floor = std::make_unique<TFloor>(this);
  TFloor* made = floor.get();
  made->Name = FloorName;
  double base = 0;
  if (!Floors.empty()) {
    TFloor* below = Floors.back().get();
    made->DownFloor = below;
    below->UpFloor = made;
    base = below->FloorBaseZ + below->FloorBaseDz + below->FloorHeight;
  }
  Floors.push_back(std::move(floor));
  made->MakeFloor(base, floorH, BaseDZ);
  UpdateFloors();
  return made;
}

void TBody::FillFloors(double floorH) {
  if (!(floorH > 0)) return;
  // The cast drops the remainder: a height of 10 with storeys of 3 gives 3. A body with room for
  // just one storey gets none.
  const int n = static_cast<int>((BoundBox[1].z - BoundBox[0].z) / floorH);
  if (n < 2) return;
  for (int i = 1; i <= n; ++i) {
    if (AddFloor(floorH, 0, std::to_string(i) + "-й этаж") == nullptr) return;
  }
}

bool TBody::DeleteFloor(TFloor* f) {
  if (!Owns(Floors, f) || f->UpFloor != nullptr) return false;
  // Runs from the back so that removing a room does not shift the indexes still to be visited.
  for (std::size_t i = f->Rooms.size(); i > 0; --i) f->DeleteRoom(f->Rooms[i - 1].get(), true);
  if (f->DownFloor != nullptr) f->DownFloor->UpFloor = nullptr;
  std::vector<const TWorldBasis*> freed{f};
  f->CollectOwnedObjects(freed);
  // The world must let go of the floor and the objects it owns while they still exist; the next
  // step destroys the floor.
  PurgeFromWorld(ParentWorld, freed);
  TakeOutOf(Floors, f).reset();
  UpdateFloors();
  return true;
}

void TBody::UpdateFloors() {
  for (const auto& floor : Floors) {
    floor->SetBoundBox();
    for (const auto& room : floor->Rooms) room->Recalc();
  }
}

void TBody::RemakeFloors() {
  if (BodyTip != kBodyBuilding) return;
  for (const auto& floor : Floors) floor->ReMakeFloor();
}

void TBody::AddBodiesInRooms() {
  for (const auto& floor : Floors) {
    for (const auto& room : floor->Rooms) room->AddInBodies();
  }
}

namespace {

// The floor level of a room: the height of the first point of its outline.
double RoomFloorZ(const TRoom& room) {
  return room.Perimeter.empty() ? room.Centroid.z : room.Perimeter.front().z;
}

// A copy of a point source of one room standing at the same height above the floor of another.
TSoundObj* CopyRoomSource(TWorld& world, const TSoundObj& source, TRoom& from, TRoom& to) {
  const TMyVertex* vertex = source.PointGeometry();
  if (vertex == nullptr) return nullptr;
  auto copy = std::make_unique<TSoundObj>(&world);
  copy->Assign(&source, false);
  copy->Name = source.Name + " копия";
  copy->ParentBody = to.ParentBody();
  copy->KeepParentBody = false;
  copy->ParentRoom = &to;
  copy->ParentFloor = to.ParentFloor;
  // Shifts both the attachment point and the source by the floor difference: from floor 3 to floor
  // 6, a source at 4.2 lands at 7.2.
  const double dz = RoomFloorZ(to) - RoomFloorZ(from);
  copy->ParentPoint = AddXYZ(source.ParentPoint, TXYZ{0, 0, dz});
  copy->ParentNormal = source.ParentNormal;
  copy->ParentDeltaShift = source.ParentDeltaShift;
  copy->Direction = source.Direction;
  copy->SetPointGeometry(TXYZ{vertex->pnt.x, vertex->pnt.y, vertex->pnt.z + dz});
  TSoundObj* added = world.SoundCommander->AddSoundToList(std::move(copy));
  if (added == nullptr) return nullptr;
  ListAddUnique(to.Sounds, added);
  world.AddSoundToScenes(added);
  return added;
}

}  // namespace

TEditOutcome TBody::CopyFloor(TFloor* SrcFloor, TFloor* Floor) {
  if (SrcFloor == nullptr || Floor == nullptr || SrcFloor == Floor) return {false, {}};
  TFloorGeometry snapshot = SrcFloor->MakeFloorGeometry();
  const double level = Floor->RoomFloorLevel();
  // Flattens the snapshot to the target's level, since its vertices still carry the source
  // storey's heights.
  for (TGeometryVert& v : snapshot.Verts) v.p.z = level;
  TEditOutcome outcome = Floor->RestoreFloorGeometry(snapshot);
  if (ParentWorld == nullptr || ParentWorld->SoundCommander == nullptr) return outcome;
  for (std::size_t i = 0; i < Floor->Rooms.size() && i < SrcFloor->Rooms.size(); ++i) {
    TRoom& from = *SrcFloor->Rooms[i];
    TRoom& to = *Floor->Rooms[i];
    // Iterates over a copy of the list, so changes to the room's Sounds during copying cannot
    // invalidate the loop.
    for (TSoundObj* source : std::vector<TSoundObj*>(from.Sounds))
      CopyRoomSource(*ParentWorld, *source, from, to);
  }
  return outcome;
}
