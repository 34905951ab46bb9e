#pragma once
// The room-acoustics operations the model asks of the commander: rebuilding the composite
// sources and the room levels, adding outdoor sound to the rooms, the power of a composite
// source, the acoustic constant of a room and the level a source of a room gives at a point of
// that room, and the insulation rows of a composite source. They are computed by the room
// acoustics (noise/rooms), which provide the defaults (PrepareSoundRooms,
// AddOutdoorSoundToRooms, RoomAcousticConstant, RoomLevelOfSource, CompositeSourcePower,
// CompositeInsulationRows); the model reaches them only through this record, and tests install
// fakes.
//
// The room-acoustics units add the further operations they offer the model to this same record.

#include <functional>

#include "noise/model/SoundValues.h"

class TSoundCommander;
class TSoundObj;
class TMicrofObj;
class TRoom;
class TCalcContext;

// The acoustic constant B of the room by its method, stored with the room's other acoustic
// characteristics in its SoundProps (TSoundCommander::CalcBpom, noise/rooms).
using TRoomConstantHook = std::function<TOktavArray(TSoundCommander& commander, TRoom& room)>;
// The day and night levels the source gives at the point inside its room; the working values go
// into the context (TSoundObj::RoomReduce, noise/rooms).
using TRoomLevelHook = std::function<TDayNightVals(const TSoundObj& snd, const TMicrofObj& mic, TCalcContext& ctx)>;

// The power of a composite source (TSoundCommander::GetComplexSoundLw, noise/rooms).
using TComplexPowerHook = std::function<TDayNightVals(TSoundCommander& commander, TSoundObj& snd, bool WithAirSounds)>;
// The insulation rows of a composite source (TSoundCommander::IsolationToExcel, noise/rooms).
using TInsulationRowsHook = std::function<void(TSoundCommander& commander, const TSoundObj& snd)>;

// The defaults: commander.GlobalInitSoundRooms(), commander.PlusAirToSoundRoomsLw(),
// commander.CalcBpom(room), snd.RoomReduce(mic, ctx), commander.GetComplexSoundLw(snd,
// WithAirSounds) and commander.IsolationToExcel(snd).
void PrepareSoundRooms(TSoundCommander& commander);
void AddOutdoorSoundToRooms(TSoundCommander& commander);
TOktavArray RoomAcousticConstant(TSoundCommander& commander, TRoom& room);
TDayNightVals RoomLevelOfSource(const TSoundObj& snd, const TMicrofObj& mic, TCalcContext& ctx);
TDayNightVals CompositeSourcePower(TSoundCommander& commander, TSoundObj& snd, bool WithAirSounds);
void CompositeInsulationRows(TSoundCommander& commander, const TSoundObj& snd);
// The diffuseness coefficient k of a room from its mean absorption coefficient
// (noise/rooms/RoomConstantSnip.cpp).
double GetKdifByAlfaMean(double AlfaMean);

struct TRoomServices {
  // Rebuilds the composite sources and the room levels of the commander's world; UI thread only,
  // once before a calculation's tasks start (it writes the rooms and the composite sources).
  std::function<void(TSoundCommander& commander)> GlobalInitSoundRooms;
  // Adds the sound that enters rooms from outdoor sources and traces the room levels again;
  // always right after GlobalInitSoundRooms, on the UI thread.
  std::function<void(TSoundCommander& commander)> PlusAirToSoundRoomsLw;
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

  // The room acoustics' own operations.
  TRoomServices();
};
