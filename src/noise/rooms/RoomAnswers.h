#pragma once
// What the room acoustics ask while they prepare the rooms and compute composite sources: a
// room's acoustic constant (CalcBpom), a composite source's power (GetComplexSoundLw), the level
// a source of a room gives at a point of that room (RoomReduce) and the calculation of a
// composite source's companion point (CalculateCompanionPoint of the calculation). A test's seam:
// each member a test leaves empty is the direct call, and the program hands none.

#include <functional>

#include "noise/model/SoundValues.h"

class TCalcContext;
class TMicrofObj;
class TRoom;
class TSoundCommander;
class TSoundObj;

struct TRoomAnswers {
  std::function<TOktavArray(TSoundCommander& commander, TRoom& room)> RoomConstant;
  std::function<TDayNightVals(TSoundCommander& commander, TSoundObj& snd, bool WithAirSounds)> CompositePower;
  std::function<TDayNightVals(const TSoundObj& snd, const TMicrofObj& mic, TCalcContext& ctx)> RoomLevels;
  std::function<void(TMicrofObj& companion)> Companion;

  // Each asks the test's answer when it gave one, else calls the room acoustics or the
  // calculation. A composite source's power computed here asks this same record in turn.
  TOktavArray AskRoomConstant(TSoundCommander& commander, TRoom& room) const;
  TDayNightVals AskCompositePower(TSoundCommander& commander, TSoundObj& snd, bool WithAirSounds) const;
  TDayNightVals AskRoomLevels(const TSoundObj& snd, const TMicrofObj& mic, TCalcContext& ctx) const;
  void AskCompanion(TMicrofObj& companion) const;
};

// The record without a test's answers: the program's.
const TRoomAnswers& DirectRoomAnswers();
