#pragma once
// The room-acoustics operations the model asks of the commander: rebuilding the composite
// sources and the room levels, adding outdoor sound to the rooms, the power of a composite
// source. They are computed by the room acoustics (noise/rooms), which install them into the
// commander's RoomServices; the model reaches them only through this record. Until they are
// installed every operation raises ERoomServicesUnavailable, so that a caller's guard ends its
// operation instead of going on with a made-up power. Tests install fakes.
//
// The room-acoustics units add the further operations they offer the model (the acoustic
// constant of a room, the level a source gives at a point of its room, the insulation rows of a
// composite source ...) to this same record, each with an "unavailable" default.

#include <functional>
#include <stdexcept>

#include "noise/model/SoundValues.h"

class TSoundCommander;
class TSoundObj;

class ERoomServicesUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TRoomServices {
  // Rebuilds the composite sources and the room levels of the commander's world.
  std::function<void(TSoundCommander& commander)> GlobalInitSoundRooms;
  // Adds the sound that enters rooms from outdoor sources and traces the room levels again.
  std::function<void(TSoundCommander& commander)> PlusAirToSoundRoomsLw;
  // The day and night power of the composite source snd (with the outdoor sound entering its
  // room when WithAirSounds).
  std::function<TDayNightVals(TSoundCommander& commander, TSoundObj& snd, bool WithAirSounds)> GetComplexSoundLw;

  // Every operation raises ERoomServicesUnavailable.
  TRoomServices();
};
