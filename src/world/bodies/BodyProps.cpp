// Pushing a body's common property records down to its walls (and, with the building interior,
// to its room walls, slabs and openings).

#include "world/bodies/Body.h"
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
}

// A body keeps openings, room walls and slabs only in the rooms of its storeys; until a storey
// has rooms these operations have no target beyond the common record itself.

void TBody::ApplyGlobalGapProps() {
  GlobalGapProps.OnTauNameChangeAll();
  ApplyCommonRecord(GlobalGapProps, [](auto) {});
}

void TBody::ApplyGlobalRoomWallProps() {
  GlobalRoomWallProps.OnFasadMaterialNameChange();
  ApplyCommonRecord(GlobalRoomWallProps, [](auto) {});
}

void TBody::ApplyGlobalRoomFloorProps() {
  GlobalRoomFloorProps.OnFasadMaterialNameChange();
  ApplyCommonRecord(GlobalRoomFloorProps, [](auto) {});
}

void TBody::ApplyGlobalRoomUpFloorProps() {
  GlobalRoomUpFloorProps.OnFasadMaterialNameChange();
  ApplyCommonRecord(GlobalRoomUpFloorProps, [](auto) {});
}
