// Pushing a body's common property records down to its facade walls and to the room walls, slabs
// and openings of its storeys.

#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"
#include "world/bodies/Wall.h"

namespace {

// The scheme of every apply operation: the common record is refreshed by name, then copied with
// NoDefault false into every target that still follows it (each target refreshed after), and the
// common record's own NoDefault is restored at the end, whatever happens on the way.
template <typename Record, typename WalkTargets>
void ApplyCommonRecord(Record& common, WalkTargets walkTargets) {
  const bool ownFlag = common.NoDefault;
  common.NoDefault = false;
  struct RestoreFlag {
    Record& record;
    bool flag;
    ~RestoreFlag() { record.NoDefault = flag; }
  } restore{common, ownFlag};
  walkTargets([&common](Record& target) {
    if (target.NoDefault) return false;
    target.Assign(common);
    return true;
  });
}

}  // namespace

void TBody::ApplyGlobalWallProps() {
  GlobalWallProps.OnFasadMaterialNameChange();
  if (Walls.empty()) return;
  ApplyCommonRecord(GlobalWallProps, [this](auto take) {
    for (const auto& wall : Walls) take(wall->Props);
  });
  for (const auto& floor : Floors) floor->UpdateGeometry();
}

namespace {

// Every room of every storey, storeys and rooms in order.
template <typename Visit>
void ForEachRoom(const TBody& body, Visit visit) {
  for (const auto& floor : body.Floors) {
    for (const auto& room : floor->Rooms) visit(*room);
  }
}

}  // namespace

void TBody::ApplyGlobalGapProps() {
  GlobalGapProps.OnTauNameChangeAll();
  ApplyCommonRecord(GlobalGapProps, [this](auto take) {
    ForEachRoom(*this, [&take](TRoom& room) {
      for (const auto& wall : room.RoomWalls) {
        for (const auto& gap : wall->Gaps) {
          if (take(gap->Props)) gap->UpdatePoints();
        }
      }
      for (const TRoomFloorWall* slab : {room.RoomFloorWall.get(), room.RoomUpWall.get()}) {
        if (slab == nullptr) continue;
        for (const auto& gap : slab->Gaps) {
          if (take(gap->Props)) gap->Recalc();
        }
      }
    });
  });
}

void TBody::ApplyGlobalRoomWallProps() {
  GlobalRoomWallProps.OnFasadMaterialNameChange();
  ApplyCommonRecord(GlobalRoomWallProps, [this](auto take) {
    ForEachRoom(*this, [&take](TRoom& room) {
      for (const auto& wall : room.RoomWalls) {
        if (take(wall->Props)) wall->Recalc();
      }
    });
  });
}

void TBody::ApplyGlobalRoomFloorProps() {
  GlobalRoomFloorProps.OnFasadMaterialNameChange();
  ApplyCommonRecord(GlobalRoomFloorProps, [this](auto take) {
    ForEachRoom(*this, [&take](TRoom& room) {
      if (room.RoomFloorWall != nullptr) take(room.RoomFloorWall->Props);
    });
  });
}

void TBody::ApplyGlobalRoomUpFloorProps() {
  GlobalRoomUpFloorProps.OnFasadMaterialNameChange();
  ApplyCommonRecord(GlobalRoomUpFloorProps, [this](auto take) {
    ForEachRoom(*this, [&take](TRoom& room) {
      if (room.RoomUpWall != nullptr) take(room.RoomUpWall->Props);
    });
  });
}
