#pragma once
// The calculation at a calculation point, as the commands and the group runs start it: the
// point's own values, the rooms prepared, the sources collected, the summation over what the
// propagation (outdoors) or the room acoustics (in the point's room) answer for each source, then
// the protected room, the reductions and the orders; and a composite source's companion point,
// which the rooms' preparation calculates for the source's power. The propagation and the room
// acoustics are called directly; a test hands a record of answers of its own instead. The
// calculation reaches no window itself: a point calculated on the UI thread tells its messages
// to the feedback of the command that started it, and lets the window events run through it
// between sources.

#include <exception>
#include <functional>
#include <string>

#include "core/GeometryTypes.h"
#include "noise/model/SoundValues.h"
#include "platform/Feedback.h"

class TMicrofObj;
class TCalcContext;
class TContributionFailures;
class TRoom;
class TSoundCommander;
class TSoundObj;

// The day and night levels one source gives at a point outdoors, cut against SumSoFar, the
// levels summed at the point before it (AirReduce).
using TAirReduceHook = std::function<TDayNightVals(const TSoundObj& Snd, const TMicrofObj& Mic,
                                                   const TDayNightVals& SumSoFar, TCalcContext& Context)>;
// The distance and quick estimates of a source at a target, into the context's record of the
// source (GetLossToTarget).
using TLossToTargetHook = std::function<void(const TSoundObj& Snd, const TXYZ& Target, TCalcContext& Context)>;
// The day and night levels a source of a room gives at a point of that room (RoomReduce).
using TRoomLevelHook = std::function<TDayNightVals(const TSoundObj& snd, const TMicrofObj& mic, TCalcContext& ctx)>;
// An operation on the whole commander: the rooms' preparation (GlobalInitSoundRooms,
// PlusAirToSoundRoomsLw).
using TCommanderRoomsHook = std::function<void(TSoundCommander& commander)>;
// A room's acoustic constant (CalcBpom).
using TRoomConstantHook = std::function<TOktavArray(TSoundCommander& commander, TRoom& room)>;

// What a calculation of points or field nodes asks: the distance and quick estimates of each
// source (GetLossToTarget of the propagation), the levels outdoors (AirReduce), the levels in the
// point's room (RoomReduce of the room acoustics), and the rooms' preparation before the points
// (GlobalInitSoundRooms, PlusAirToSoundRoomsLw, CalcBpom). A test's seam: each member a test
// leaves empty is the direct call, and the program hands none, so every call of a calculation is
// a call of the propagation or the room acoustics themselves.
struct TPointAnswers {
  TLossToTargetHook Estimate;
  TAirReduceHook OutdoorLevels;
  TRoomLevelHook RoomLevels;
  TCommanderRoomsHook PrepareRooms;
  TCommanderRoomsHook AddOutdoorSoundToRooms;
  TRoomConstantHook RoomConstant;

  // Each asks the test's answer when it gave one, else calls the propagation or the rooms.
  void AskEstimate(const TSoundObj& snd, const TXYZ& target, TCalcContext& ctx) const;
  TDayNightVals AskOutdoorLevels(const TSoundObj& snd, const TMicrofObj& mic, const TDayNightVals& sumSoFar,
                                 TCalcContext& ctx) const;
  TDayNightVals AskRoomLevels(const TSoundObj& snd, const TMicrofObj& mic, TCalcContext& ctx) const;
  void AskPrepareRooms(TSoundCommander& commander) const;
  void AskAddOutdoorSoundToRooms(TSoundCommander& commander) const;
  void AskRoomConstant(TSoundCommander& commander, TRoom& room) const;
};

// The record without a test's answers: the program's.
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

// The context of a point calculated on the UI thread: it writes the world's protocol and lets the
// window events run through the feedback (none: they wait for the end).
TCalcContext PointProtocolContext(const TMicrofObj& mic, platform::IFeedback* feedback);

// The point calculated in `ctx` on the UI thread with its world marked calculating (nothing
// without its commander): the working values copied onto the sources, the context's messages told
// to the feedback, the sources whose contribution failed taken into `failures` (the point marked)
// for the caller to tell once with those of other points. The companion points calculated
// meanwhile are asked the stop through the feedback too. Gives back the error that ended the
// calculation (none when it ended well or the point was not calculated; platform::WorkStopped
// when the person stopped it).
std::exception_ptr CalculatePointTaking(TMicrofObj& mic, TCalcContext& ctx, TContributionFailures& failures,
                                        platform::IFeedback& feedback, const TPointAnswers& answers);

// One point calculated alone on the UI thread, as its commands do: the world marked calculating,
// a context writing the world's protocol, the working values copied onto the sources at the end;
// the context's messages, the sources whose contribution failed (the point's FailedSources),
// then the error that ended the calculation (PointFailureText), told to the feedback of the
// command, which is asked between sources whether the person wants it stopped (a stop is told
// nothing: the point shows no level). Returns whether the calculation failed (CalcFailed).
bool CalculatePointAlone(TMicrofObj& mic, platform::IFeedback& feedback,
                         const TPointAnswers& answers = DirectAnswers());
// The same, but the error that ended the calculation is given back (none when it ended well, or
// when the point was not calculated) instead of told: for a command over many points, which
// tells the failed points once (TFailedPoints of PointGroupCalculation.h).
std::exception_ptr CalculatePointAloneKeepingItsError(TMicrofObj& mic, platform::IFeedback& feedback,
                                                      const TPointAnswers& answers = DirectAnswers());

// A composite source's companion point, calculated for the source's power in the middle of the
// rooms' preparation (noise/rooms/CompositeSourcePower.cpp): its own values, the sources
// collected, the outdoor sum, its periods and protected room, the reductions and orders; the
// rooms are not prepared again for it. It tells nothing: the sources whose contribution failed
// stay on it (FailedSources, HasTroubles) and go to the failures of the running calculation
// (TCalculationRunning of the command's calculation), and it stops as the running calculation's
// feedback asks (none when no calculation that gave one runs: a source's power asked by a sheet
// or by the reading never stops). A calculation that failed or stopped raises its error again: a
// level summed only in part would make the power too low.
void CalculateCompanionPoint(TMicrofObj& companion, const TPointAnswers& answers = DirectAnswers());

// The name of a point's calculation as a long work of the person's («Расчёт точки «РТ-1»»).
std::string PointCalculationWork(const TMicrofObj& mic);

// What the person is told of a point whose calculation ended on `failure`: the point, the cause,
// and that the levels shown are partial.
std::string PointFailureText(const TMicrofObj& mic, const std::exception_ptr& failure);

// The messages a context collected, told to the feedback in order.
void TellCalculationMessages(const TCalcContext& ctx, platform::IFeedback& feedback);
// The message of the sources whose contribution failed, once, when any did.
void TellContributionFailures(const TContributionFailures& failures, platform::IFeedback& feedback);
