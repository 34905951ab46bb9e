// Pushing the world's default property records down to every body that follows them.

#include "world/Architect.h"
#include "world/bodies/Body.h"

namespace {

// The world default is refreshed by name, then copied whole into the common record of every body
// that follows it, and that body pushes it on to its own objects.
template <typename Record, typename BodyRecord, typename BodyApply>
void ApplyWorldDefault(const std::vector<std::unique_ptr<TBody>>& bodies, const Record& worldDefault,
                       BodyRecord bodyRecord, BodyApply bodyApply) {
  for (const auto& body : bodies) {
    Record& record = bodyRecord(*body);
    if (record.NoDefault) continue;
    record.Assign(worldDefault);
    bodyApply(*body);
  }
}

}  // namespace

void TWorld::ApplyGlobalWallProps() {
  DefWallProps.OnFasadMaterialNameChange();
  ApplyWorldDefault(
      WBodyes, DefWallProps, [](TBody& b) -> TWallProps& { return b.GlobalWallProps; },
      [](TBody& b) { b.ApplyGlobalWallProps(); });
}

void TWorld::ApplyGlobalGapProps() {
  DefGapProps.OnTauNameChangeAll();
  ApplyWorldDefault(
      WBodyes, DefGapProps, [](TBody& b) -> TGapProps& { return b.GlobalGapProps; },
      [](TBody& b) { b.ApplyGlobalGapProps(); });
}

void TWorld::ApplyGlobalRoomWallProps() {
  DefRoomWallProps.OnFasadMaterialNameChange();
  ApplyWorldDefault(
      WBodyes, DefRoomWallProps, [](TBody& b) -> TRoomWallProps& { return b.GlobalRoomWallProps; },
      [](TBody& b) { b.ApplyGlobalRoomWallProps(); });
}

void TWorld::ApplyGlobalRoomFloorProps() {
  DefRoomFloorProps.OnFasadMaterialNameChange();
  ApplyWorldDefault(
      WBodyes, DefRoomFloorProps, [](TBody& b) -> TRoomWallProps& { return b.GlobalRoomFloorProps; },
      [](TBody& b) { b.ApplyGlobalRoomFloorProps(); });
}

void TWorld::ApplyGlobalRoomUpFloorProps() {
  DefRoomUpFloorProps.OnFasadMaterialNameChange();
  ApplyWorldDefault(
      WBodyes, DefRoomUpFloorProps, [](TBody& b) -> TRoomWallProps& { return b.GlobalRoomUpFloorProps; },
      [](TBody& b) { b.ApplyGlobalRoomUpFloorProps(); });
}
