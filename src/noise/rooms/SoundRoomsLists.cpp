/*
 * Maintains a commander's room lists and searches its sources by their links. Rooms are compared
 * by pointer throughout, so two rooms with equal contents remain different.
 */
#include "noise/rooms/SoundRoomsLists.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "core/NumberText.h"
#include "core/ObjectLists.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"

void AddToCalcSoundRooms(TSoundCommander& commander, TRoom* Item) {
  if (Item == nullptr) return;
  ListAddUnique(commander.CalcSoundRooms, Item);
}

// Climbs from each listed room to its building and then empties all rooms there, including those
// not in SoundRooms. A room without a floor or building is passed over, even its own InSounds.
void ClearInSounds(TSoundCommander& commander) {
  std::vector<TBody*> buildings;
  for (const TRoom* room : commander.SoundRooms) {
    TBody* building = room != nullptr && room->ParentFloor != nullptr ? room->ParentFloor->ParentBody : nullptr;
    if (building == nullptr || std::find(buildings.begin(), buildings.end(), building) != buildings.end()) continue;
    buildings.push_back(building);
    for (const auto& floor : building->Floors) {
      for (const auto& each : floor->Rooms) each->InSounds.clear();
    }
  }
}

int ComplexSoundExists(const TSoundCommander& commander, const TRoom* ParentRoom, const TRoom* ComplexRoom,
                       const TRoomWall* ParentRW, const TGap* ParentGap, const TRoomFloorWall* ParentFloorWall,
                       const TFloorGap* ParentFGap) {
  const auto& Sounds = commander.Sounds;
  for (std::size_t i = 0; i < Sounds.size(); ++i) {
    const TSoundObj& snd = *Sounds[i];
    // Ordinary sources outside rooms are left out before the comparison, because their empty links
    // could otherwise match a query in which all six links are null.
    if (!snd.isComplexSound && snd.ParentRoom == nullptr) continue;
    if (snd.ParentRoom == ParentRoom && snd.ComplexRoom == ComplexRoom && snd.ParentRoomWall == ParentRW &&
        snd.ParentRWGap == ParentGap && snd.ParentRoomFloorWall == ParentFloorWall && snd.ParentFloorGap == ParentFGap)
      return static_cast<int>(i);
  }
  return -1;
}
