// The commander's lists of rooms for the room calculations, kept free of duplicates.

#include "core/NumberText.h"
#include "noise/model/SoundCommander.h"

void TSoundCommander::AddToSoundRoomsList(TRoom* Item) {
  if (Item == nullptr) return;
  try {
    ListAddUnique(SoundRooms, Item);
  } catch (...) {
    // The list stays as it was.
  }
}
