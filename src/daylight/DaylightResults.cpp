#include "daylight/DaylightResults.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "core/WorldBasis.h"
#include "world/Architect.h"
#include "world/PurgeListener.h"
#include "world/bodies/Room.h"

namespace {

class TWorldDaylight final : public IPurgeListener {
 public:
  explicit TWorldDaylight(TWorld& world) { world.AddPurgeListener(this); }

  std::unordered_map<TRoom*, std::vector<TGapRays>> Rooms;
  TGapRaysSelection Selection;

  void ObjectsPurged(const TFreedObjects& freed) override;
  void WorldClosing(const TWorld& world) override;
};

// The records of every world that has any, until the world closes.
std::map<const TWorld*, std::unique_ptr<TWorldDaylight>>& Worlds() {
  static std::map<const TWorld*, std::unique_ptr<TWorldDaylight>> worlds;
  return worlds;
}

TWorldDaylight& DaylightOf(TWorld& world) {
  std::unique_ptr<TWorldDaylight>& daylight = Worlds()[&world];
  if (daylight == nullptr) daylight = std::make_unique<TWorldDaylight>(world);
  return *daylight;
}

TWorldDaylight* FindDaylightOf(const TWorld* world) {
  const auto found = Worlds().find(world);
  return found == Worlds().end() ? nullptr : found->second.get();
}

void TWorldDaylight::ObjectsPurged(const TFreedObjects& freed) {
  const auto refersToFreed = [&freed](const TGapRays& rays) { return RefersToFreed(rays, freed); };
  for (auto it = Rooms.begin(); it != Rooms.end();) {
    TRoom* room = it->first;
    if (freed.Has(room)) {
      it = Rooms.erase(it);
    } else if (std::any_of(it->second.begin(), it->second.end(), refersToFreed)) {
      // Daylight results that saw an object going away are no longer those of this model.
      room->ClearDaylightResults();
      it = Rooms.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(Selection.RaysArray,
                [&refersToFreed](const TGapRaysSelection::TEntry& e) { return refersToFreed(e.Rays); });
}

void TWorldDaylight::WorldClosing(const TWorld& world) {
  Worlds().erase(&world);
}

}  // namespace

std::vector<TGapRays>& HorizCuts(TRoom& room) {
  TWorld* world = room.ParentWorld();
  if (world == nullptr) throw std::logic_error("daylight records of a room outside a world");
  return DaylightOf(*world).Rooms[&room];
}

const std::vector<TGapRays>& HorizCuts(const TRoom& room) {
  static const std::vector<TGapRays> none;
  TWorldDaylight* daylight = FindDaylightOf(room.ParentWorld());
  if (daylight == nullptr) return none;
  const auto found = daylight->Rooms.find(const_cast<TRoom*>(&room));
  return found == daylight->Rooms.end() ? none : found->second;
}

void ClearRoomDaylight(TRoom& room) {
  room.ClearDaylightResults();
  // Looked for in every world: a room cut off from its storey no longer names its world, and a
  // calculation that failed for that reason must not leave the records of before.
  for (auto& [world, daylight] : Worlds()) daylight->Rooms.erase(&room);
}

TGapRaysSelection& RaysSelection(TWorld& world) {
  return DaylightOf(world).Selection;
}
