#pragma once
// The room-acoustics operations the model asks of the commander: rebuilding the composite
// sources and the room levels, adding outdoor sound to the rooms, the power of a composite
// source, the acoustic constant of a room and the level a source of a room gives at a point of
// that room, the insulation rows of a composite source and the diffuseness of a room. They are computed by the room acoustics
// (noise/rooms), which install their own operations at the program's start
// (noise/rooms/RoomServices.h); the model reaches them only through this record, and tests
// install fakes.
//
// Without the room acoustics installed the model is one with no room calculation: a world whose
// sources all stand outdoors and none of which is composite is prepared and calculated as
// before, nothing being made for its rooms; any operation that needs the rooms (a source in a
// room or a composite source to prepare, a point inside a room, the power of a composite source)
// raises ERoomServicesUnavailable, which the calculation tells like any other failure, so that
// nothing is computed without the rooms' share.

#include <functional>
#include <stdexcept>

#include "noise/model/SoundValues.h"

class TSoundCommander;
class TSoundObj;
class TMicrofObj;
class TRoom;
class TCalcContext;

// The acoustic constant B of the room by its method, stored with the room's other acoustic
// characteristics in its SoundProps.
using TRoomConstantHook = std::function<TOktavArray(TSoundCommander& commander, TRoom& room)>;
// The day and night levels the source gives at the point inside its room; the working values go
// into the context.
using TRoomLevelHook = std::function<TDayNightVals(const TSoundObj& snd, const TMicrofObj& mic, TCalcContext& ctx)>;
// The power of a composite source.
using TComplexPowerHook = std::function<TDayNightVals(TSoundCommander& commander, TSoundObj& snd, bool WithAirSounds)>;
// The insulation rows of a composite source.
using TInsulationRowsHook = std::function<void(TSoundCommander& commander, const TSoundObj& snd)>;
// An operation on the whole commander (the preparations, the composite sources of a world).
using TCommanderRoomsHook = std::function<void(TSoundCommander& commander)>;

// Raised by an operation of the record while the room acoustics are not installed.
class ERoomServicesUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TRoomServices {
  // Rebuilds the composite sources and the room levels of the commander's world; UI thread only,
  // once before a calculation's tasks start (it writes the rooms and the composite sources).
  TCommanderRoomsHook GlobalInitSoundRooms;
  // Adds the sound that enters rooms from outdoor sources and traces the room levels again;
  // always right after GlobalInitSoundRooms, on the UI thread.
  TCommanderRoomsHook PlusAirToSoundRoomsLw;
  // The day and night power of the composite source snd (with the outdoor sound entering its
  // room when WithAirSounds).
  // Writes the source: the room preparation calls it on the UI thread, never a task.
  TComplexPowerHook GetComplexSoundLw;
  // The acoustic constant of a room; computed on the UI thread before the room's points or
  // composite sources are calculated, never inside a task (it writes the room's record).
  TRoomConstantHook CalcBpom;
  // The level of one source of a room at a point of that room; reads the world and writes only
  // the context, so tasks may call it.
  TRoomLevelHook RoomReduce;
  // The protocol rows of the construction a composite source passes through (callers test the
  // protocol switches).
  TInsulationRowsHook IsolationToExcel;
  // The diffuseness coefficient k of a room from its mean absorption coefficient α (the
  // protected room behind a facade point given by band).
  std::function<double(double AlfaMean)> KdifByAlfaMean;

  // The operations of a program without the room acoustics (see the head of this file).
  TRoomServices();
};

// The record every commander takes when it is made (TSoundCommander::RoomServices): the one
// installed last, else the one without the room acoustics.
const TRoomServices& InstalledRoomServices();
// Installs the record for the commanders made from now on and returns the one it replaces. Done
// at the program's start or in a test, never while a world is being calculated.
TRoomServices InstallRoomServices(TRoomServices services);
