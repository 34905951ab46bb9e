#pragma once
// The calculation at a calculation point, as the commands and the group runs start it: the
// point's own values, the rooms prepared, the sources collected, the summation over what the
// propagation (outdoors) or the room acoustics (in the point's room) answer for each source, then
// the protected room, the reductions and the orders. The propagation and the room acoustics are
// called directly; a test hands a record of answers of its own instead. The calculation tells
// nothing itself: a point calculated alone hands its messages to the command's teller.

#include <exception>
#include <functional>
#include <string>

#include "noise/model/PropagationServices.h"
#include "noise/model/RoomServicesHook.h"
#include "noise/propagation/PropagationEntry.h"
#include "noise/propagation/QuickEstimate.h"
#include "noise/rooms/IndoorPropagation.h"
#include "noise/rooms/RoomConstantSnip.h"
#include "noise/rooms/RoomPreparation.h"

class TMicrofObj;
class TCalcContext;
class TContributionFailures;

// Shows one message of a calculation to the person; the command that started it gives it.
using TCalculationTell = std::function<void(const std::string& message)>;

// What the calculation asks for a point: the distance and quick estimates of each source
// (GetLossToTarget of the propagation), the levels outdoors (AirReduce), the levels in the
// point's room (RoomReduce of the room acoustics), and the rooms' preparation before a point
// calculated alone (GlobalInitSoundRooms, PlusAirToSoundRoomsLw, CalcBpom). Each starts as the
// direct call; a test replaces the ones it fakes. Never installed anywhere: the calculation takes
// it as an argument.
struct TPointAnswers {
  TLossToTargetHook Estimate = GetLossToTarget;
  TAirReduceHook OutdoorLevels = AirReduce;
  TRoomLevelHook RoomLevels = RoomReduce;
  TCommanderRoomsHook PrepareRooms = GlobalInitSoundRooms;
  TCommanderRoomsHook AddOutdoorSoundToRooms = PlusAirToSoundRoomsLw;
  TRoomConstantHook RoomConstant = CalcBpom;
};

// The propagation's and the room acoustics' own answers.
const TPointAnswers& DirectAnswers();

// The outdoor summation of the point's SoundsForCalc into its Lp: every source's estimate in the
// order of the collection, then the levels nearest first by the rules (distance limit,
// level-difference cut, background); with saveResults the contribution lists are filled. Each
// source's levels are asked with the sum so far. What was summed stays on the point when an
// answer fails; the failure reaches the caller.
void SumPointOutdoors(TMicrofObj& mic, TCalcContext& ctx, bool saveResults,
                      const TPointAnswers& answers = DirectAnswers());
// The summation of the point's room (its own sources, the entering composite sources, those the
// context leaves out skipped) into Lp with the room background FlatFon. A failure clears Lp and
// reaches the caller.
void SumPointInRoom(TMicrofObj& mic, TCalcContext& ctx, bool saveResults,
                    const TPointAnswers& answers = DirectAnswers());

// Everything the point shows, in `ctx`: the rooms prepared (unless the point serves a composite
// source) and the sources prepared, both only without the context's SharedPreparationDone, the
// sources collected, the levels summed outdoors or in the point's room (with the room's constant
// first), the protected room, the reductions, the orders and HasTroubles. Reads the world, the
// commander, the sources and the rooms, writes only the point and the context once the shared
// preparation is done, so a task of a group run may call it. The boundary of the point's
// calculation (TMicrofObj::RunCalculation): an error ends it where it stands and marks the point
// (MarkCalcFailed); nothing is raised, the error is given back (none when the calculation ended
// well). A point already being calculated is left to that calculation.
std::exception_ptr CalculatePoint(TMicrofObj& mic, TCalcContext& ctx, const TPointAnswers& answers = DirectAnswers());

// The context of a point calculated on the UI thread: it writes the world's protocol.
TCalcContext PointProtocolContext(const TMicrofObj& mic);

// The point calculated in `ctx` on the UI thread with its world marked calculating (nothing
// without its commander): the working values copied onto the sources, the context's messages handed to
// `tell`, the sources whose contribution failed taken into `failures` (the point marked) for the
// caller to tell once with those of other points. Gives back the error that ended the calculation
// (none when it ended well or the point was not calculated).
std::exception_ptr CalculatePointTaking(TMicrofObj& mic, TCalcContext& ctx, TContributionFailures& failures,
                                        const TCalculationTell& tell, const TPointAnswers& answers);

// One point calculated alone on the UI thread, as its commands do: the world marked calculating,
// a context writing the world's protocol, the working values copied onto the sources at the end;
// the context's messages, the sources whose contribution failed (the point's FailedSources),
// then the error that ended the calculation (PointFailureText), handed to `tell`. Returns
// whether the calculation failed (CalcFailed).
bool CalculatePointAlone(TMicrofObj& mic, const TCalculationTell& tell,
                         const TPointAnswers& answers = DirectAnswers());
// The same, but the error that ended the calculation is given back (none when it ended well, or
// when the point was not calculated) instead of told: for a command over many points, which
// tells the failed points once (TFailedPoints of PointGroupCalculation.h).
std::exception_ptr CalculatePointAloneKeepingItsError(TMicrofObj& mic, const TCalculationTell& tell,
                                                      const TPointAnswers& answers = DirectAnswers());

// What the person is told of a point whose calculation ended on `failure`: the point, the cause,
// and that the levels shown are partial.
std::string PointFailureText(const TMicrofObj& mic, const std::exception_ptr& failure);

// The messages a context collected, handed to the teller in order.
void TellCalculationMessages(const TCalcContext& ctx, const TCalculationTell& tell);
// The message of the sources whose contribution failed, once, when any did.
void TellContributionFailures(const TContributionFailures& failures, const TCalculationTell& tell);
