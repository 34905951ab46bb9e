/*
 * Lets the room acoustics be asked through one record: each Ask method uses its function if one is
 * set and otherwise calls the real calculation.
 */
#include "noise/rooms/RoomAnswers.h"

#include "noise/calculation/PointCalculation.h"
#include "noise/rooms/CompositeSourcePower.h"
#include "noise/rooms/IndoorPropagation.h"
#include "noise/rooms/RoomConstantSnip.h"

TOktavArray TRoomAnswers::AskRoomConstant(TSoundCommander& commander, TRoom& room) const {
  if (RoomConstant) return RoomConstant(commander, room);
  return CalcBpom(commander, room);
}

TDayNightVals TRoomAnswers::AskCompositePower(TSoundCommander& commander, TSoundObj& snd, bool WithAirSounds) const {
  if (CompositePower) return CompositePower(commander, snd, WithAirSounds);
  // Passing *this keeps replaced answers in force for the questions asked while the power is
  // computed.
  return GetComplexSoundLw(commander, snd, WithAirSounds, *this);
}

TDayNightVals TRoomAnswers::AskRoomLevels(const TSoundObj& snd, const TMicrofObj& mic, TCalcContext& ctx) const {
  if (RoomLevels) return RoomLevels(snd, mic, ctx);
  return RoomReduce(snd, mic, ctx);
}

void TRoomAnswers::AskCompanion(TMicrofObj& companion) const {
  if (Companion) return Companion(companion);
  CalculateCompanionPoint(companion);
}

const TRoomAnswers& DirectRoomAnswers() {
  // One shared constant record, built at the first call; its reference stays valid until the
  // program ends.
  static const TRoomAnswers direct;
  return direct;
}
