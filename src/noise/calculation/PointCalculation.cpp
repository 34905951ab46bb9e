#include "noise/calculation/PointCalculation.h"

#include <utility>
#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/ContributionFailures.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/PointSummation.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/PropagationEntry.h"
#include "noise/propagation/QuickEstimate.h"
#include "noise/rooms/IndoorPropagation.h"
#include "noise/rooms/RoomConstantSnip.h"
#include "noise/rooms/RoomPreparation.h"
#include "platform/ErrorText.h"
#include "world/Architect.h"
#include "world/bodies/Room.h"

void TPointAnswers::AskEstimate(const TSoundObj& snd, const TXYZ& target, TCalcContext& ctx) const {
  if (Estimate) return Estimate(snd, target, ctx);
  GetLossToTarget(snd, target, ctx);
}

TDayNightVals TPointAnswers::AskOutdoorLevels(const TSoundObj& snd, const TMicrofObj& mic,
                                              const TDayNightVals& sumSoFar, TCalcContext& ctx) const {
  if (OutdoorLevels) return OutdoorLevels(snd, mic, sumSoFar, ctx);
  return AirReduce(snd, mic, sumSoFar, ctx);
}

TDayNightVals TPointAnswers::AskRoomLevels(const TSoundObj& snd, const TMicrofObj& mic, TCalcContext& ctx) const {
  if (RoomLevels) return RoomLevels(snd, mic, ctx);
  return RoomReduce(snd, mic, ctx);
}

void TPointAnswers::AskPrepareRooms(TSoundCommander& commander) const {
  if (PrepareRooms) return PrepareRooms(commander);
  GlobalInitSoundRooms(commander);
}

void TPointAnswers::AskAddOutdoorSoundToRooms(TSoundCommander& commander) const {
  if (AddOutdoorSoundToRooms) return AddOutdoorSoundToRooms(commander);
  PlusAirToSoundRoomsLw(commander);
}

void TPointAnswers::AskRoomConstant(TSoundCommander& commander, TRoom& room) const {
  if (RoomConstant) {
    RoomConstant(commander, room);
    return;
  }
  CalcBpom(commander, room);
}

const TPointAnswers& DirectAnswers() {
  static const TPointAnswers direct;
  return direct;
}

namespace {

// The point takes what a summation gave it.
void TakeSums(TMicrofObj& mic, TPointSums& sums) {
  mic.Lp = sums.Lp;
  mic.CalcResults = std::move(sums.CalcResults);
  mic.PulseResults = std::move(sums.PulseResults);
  mic.NoPulseResults = std::move(sums.NoPulseResults);
  mic.RejectResults = std::move(sums.RejectResults);
}

// Empties the point's result lists and its levels before a summation.
void ClearSummation(TMicrofObj& mic) {
  TPointSums none;
  none.Lp.Clear();
  TakeSums(mic, none);
}

// Runs a summation for the point: what it summed is the point's, also when it fails (the
// failure goes on to the point's boundary).
template <class Summation>
void SumIntoPoint(TMicrofObj& mic, Summation&& summation) {
  TPointSums sums;
  try {
    summation(sums);
  } catch (...) {
    TakeSums(mic, sums);
    throw;
  }
  TakeSums(mic, sums);
}

// A source's levels as the calculation asks them, ask(snd, sumSoFar) with the sum so far (the
// outdoor propagation cuts a source or the pieces of a line or an area against its running
// maximum); after each source the calculation stops when the person asked it to (the context's
// feedback).
template <class Ask>
TSourceLevels LevelsAskedOf(const TCalcContext& ctx, Ask ask) {
  return [&ctx, ask](TSoundObj& snd, const TDayNightVals& sumSoFar) {
    const TDayNightVals levels = ask(snd, sumSoFar);
    ctx.StopWhenAsked();
    return levels;
  };
}

}  // namespace

void SumPointOutdoors(TMicrofObj& mic, TCalcContext& ctx, bool saveResults, const TPointAnswers& answers) {
  ClearSummation(mic);
  if (mic.Commander == nullptr) return;
  const TSoundCalcParams& params = mic.Commander->SoundParams;
  mic.Get_HeightToGround(params.UseReliefG);
  // Every source's distance and quick estimates first, in the order of the collection.
  std::vector<TSourceEstimate> estimates;
  estimates.reserve(mic.SoundsForCalc.size());
  for (TSoundObj* snd : mic.SoundsForCalc) {
    ctx.State(*snd).GoodRoadPoints.clear();
    answers.AskEstimate(*snd, mic.Coord, ctx);
    const TSoundCalcState& state = ctx.State(*snd);
    estimates.push_back({snd, state.DistToTarget, state.LpDayToTarget, state.LpNightToTarget});
  }
  const TSourceLevels levelsOf = LevelsAskedOf(ctx, [&](const TSoundObj& snd, const TDayNightVals& sumSoFar) {
    return answers.AskOutdoorLevels(snd, mic, sumSoFar, ctx);
  });
  SumIntoPoint(mic, [&](TPointSums& sums) {
    SumOutdoors(estimates, levelsOf, mic.TerrFon, SummationRules(params, mic.TimeTip, saveResults), sums);
  });
}

void SumPointInRoom(TMicrofObj& mic, TCalcContext& ctx, bool saveResults, const TPointAnswers& answers) {
  ClearSummation(mic);
  if (mic.ParentRoom == nullptr || mic.Commander == nullptr) return;
  const TSoundCalcParams& params = mic.Commander->SoundParams;
  // The room's own sources and the composite sources entering it; the summation leaves out the
  // ones hidden or switched off: a Disabled source is left out of calculations, the room's own
  // sources too (the room's power leaves them out the same way).
  std::vector<TSoundObj*> collected;
  const auto collect = [&](const std::vector<TSoundObj*>& list) {
    for (TSoundObj* snd : list) {
      if (snd != nullptr && !ctx.LeftOut(*snd)) collected.push_back(snd);
    }
  };
  collect(mic.ParentRoom->Sounds);
  collect(mic.ParentRoom->InSounds);
  collect(mic.ParentRoom->AirComplexSounds);

  const TSourceLevels levelsOf = LevelsAskedOf(
      ctx, [&](const TSoundObj& snd, const TDayNightVals&) { return answers.AskRoomLevels(snd, mic, ctx); });
  SumIntoPoint(mic, [&](TPointSums& sums) {
    SumInRoom(collected, levelsOf, mic.FlatFon, SummationRules(params, mic.TimeTip, saveResults), sums);
  });
}

namespace {

// The steps of a point's calculation inside its boundary (CalculatePoint).
void CalculatePointSteps(TMicrofObj& mic, TCalcContext& ctx, const TPointAnswers& answers) {
  TSoundCommander& commander = *mic.Commander;
  const bool shared = ctx.SharedPreparationDone();
  mic.PrepareOwnValues();
  if (!shared && mic.ComplexRoom == nullptr) {
    answers.AskPrepareRooms(commander);
    answers.AskAddOutdoorSoundToRooms(commander);
  }
  mic.CollectSources(ctx);
  if (mic.CalcFailed) return;
  if (mic.ParentRoom != nullptr) {
    if (!shared) answers.AskRoomConstant(commander, *mic.ParentRoom);
    SumPointInRoom(mic, ctx, true, answers);
  } else {
    SumPointOutdoors(mic, ctx, true, answers);
    if (mic.CalcFailed) return;
    mic.FinishOutdoorSum(ctx);
  }
  if (mic.CalcFailed) return;
  mic.FinishCalculation(ctx);
}

}  // namespace

std::exception_ptr CalculatePoint(TMicrofObj& mic, TCalcContext& ctx, const TPointAnswers& answers) {
  return mic.RunCalculation(ctx, [&] { CalculatePointSteps(mic, ctx, answers); });
}

void CalculateCompanionPoint(TMicrofObj& companion, const TPointAnswers& answers) {
  if (companion.Commander == nullptr) return;
  TSoundCommander& commander = *companion.Commander;
  const TCalculationRunning running(commander);
  TCalcContext ctx = PointProtocolContext(companion, commander.RunningCalculationFeedback());
  // The companion stands outdoors for its composite source's room, which is being prepared: the
  // rooms are not prepared again for it.
  const std::exception_ptr failure = companion.RunCalculation(ctx, [&] {
    companion.PrepareOwnValues();
    companion.CollectSources(ctx);
    SumPointOutdoors(companion, ctx, true, answers);
    companion.FinishOutdoorSum(ctx);
    companion.FinishCalculation(ctx);
  });
  ctx.CopyStatesToSources(commander);
  // The command whose calculation runs tells the failed contributions with its own. The context
  // collects no messages: it runs on the UI thread under no task scope.
  TakeFailedSources(companion, ctx.FailedContributions());
  if (TContributionFailures* failures = commander.RunningCalculationFailures())
    failures->ListPoint(companion, companion.FailedSources);
  if (failure) std::rethrow_exception(failure);
}

TCalcContext PointProtocolContext(const TMicrofObj& mic, platform::IFeedback* feedback) {
  return TCalcContext(mic.ParentWorld != nullptr ? mic.ParentWorld->ExcelReport.get() : nullptr, feedback);
}

std::exception_ptr CalculatePointTaking(TMicrofObj& mic, TCalcContext& ctx, TContributionFailures& failures,
                                        platform::IFeedback& feedback, const TPointAnswers& answers) {
  if (mic.Commander == nullptr) return nullptr;
  const TCalculationRunning running(*mic.Commander, &failures, &feedback);
  const std::exception_ptr failure = CalculatePoint(mic, ctx, answers);
  ctx.CopyStatesToSources(*mic.Commander);
  TellCalculationMessages(ctx, feedback);
  failures.TakePoint(mic, ctx);
  return failure;
}

std::exception_ptr CalculatePointAloneKeepingItsError(TMicrofObj& mic, platform::IFeedback& feedback,
                                                      const TPointAnswers& answers) {
  TContributionFailures failures;
  TCalcContext ctx = PointProtocolContext(mic, &feedback);
  const std::exception_ptr failure = CalculatePointTaking(mic, ctx, failures, feedback, answers);
  TellContributionFailures(failures, feedback);
  return failure;
}

bool CalculatePointAlone(TMicrofObj& mic, platform::IFeedback& feedback, const TPointAnswers& answers) {
  const std::exception_ptr failure = CalculatePointAloneKeepingItsError(mic, feedback, answers);
  // A stop the person asked for is no failure: the point shows no level.
  if (failure && !platform::IsWorkStopped(failure)) feedback.Tell(PointFailureText(mic, failure));
  return mic.CalcFailed;
}

std::string PointCalculationWork(const TMicrofObj& mic) {
  return "Расчёт точки «" + mic.Name + "»";
}

std::string PointFailureText(const TMicrofObj& mic, const std::exception_ptr& failure) {
  return "Ошибка расчёта точки «" + mic.Name + "»: " + platform::ErrorTextOf(failure) +
         "\nУровни в точке рассчитаны не полностью.";
}

void TellContributionFailures(const TContributionFailures& failures, platform::IFeedback& feedback) {
  if (!failures.Empty()) feedback.Tell(failures.Text());
}

void TellCalculationMessages(const TCalcContext& ctx, platform::IFeedback& feedback) {
  for (const platform::ShownText& shown : ctx.Messages()) {
    if (shown.kind == platform::ShownText::Kind::Message) feedback.Tell(shown.text);
  }
}
