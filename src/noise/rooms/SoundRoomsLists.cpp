// The commander's lists of rooms for the room calculations, kept free of duplicates, the
// emptying of the rooms' incoming lists and the look-up of an existing composite source.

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

void TSoundCommander::AddToSoundRoomsList(TRoom* Item) {
  if (Item == nullptr) return;
  ListAddUnique(SoundRooms, Item);
}

void TSoundCommander::AddToCalcSoundRooms(TRoom* Item) {
  if (Item == nullptr) return;
  ListAddUnique(CalcSoundRooms, Item);
}

void TSoundCommander::ClearInSounds() {
  std::vector<TBody*> buildings;
  for (const TRoom* room : SoundRooms) {
    TBody* building = room != nullptr && room->ParentFloor != nullptr ? room->ParentFloor->ParentBody : nullptr;
    if (building == nullptr || std::find(buildings.begin(), buildings.end(), building) != buildings.end()) continue;
    buildings.push_back(building);
    for (const auto& floor : building->Floors) {
      for (const auto& each : floor->Rooms) each->InSounds.clear();
    }
  }
}

int TSoundCommander::ComplexSoundExists(const TRoom* ParentRoom, const TRoom* ComplexRoom, const TRoomWall* ParentRW,
                                        const TGap* ParentGap, const TRoomFloorWall* ParentFloorWall,
                                        const TFloorGap* ParentFGap) const {
  for (std::size_t i = 0; i < Sounds.size(); ++i) {
    const TSoundObj& snd = *Sounds[i];
    if (!snd.isComplexSound && snd.ParentRoom == nullptr) continue;
    if (snd.ParentRoom == ParentRoom && snd.ComplexRoom == ComplexRoom && snd.ParentRoomWall == ParentRW &&
        snd.ParentRWGap == ParentGap && snd.ParentRoomFloorWall == ParentFloorWall && snd.ParentFloorGap == ParentFGap)
      return static_cast<int>(i);
  }
  return -1;
}
