#include "noise/calculation/PointCalculation.h"

#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/ContributionFailures.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/PointSummation.h"
#include "noise/model/PointSums.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/ErrorText.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"
#include "world/bodies/Room.h"

const TPointAnswers& DirectAnswers() {
  static const TPointAnswers direct;
  return direct;
}

void SumPointOutdoors(TMicrofObj& mic, TCalcContext& ctx, bool saveResults, const TPointAnswers& answers) {
  SumCollectedOutdoors(mic, ctx, saveResults, answers.Estimate, answers.OutdoorLevels);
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

  const TSourceLevels levelsOf =
      LevelsAskedOf([&](const TSoundObj& snd, const TDayNightVals&) { return answers.RoomLevels(snd, mic, ctx); });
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
    answers.PrepareRooms(commander);
    answers.AddOutdoorSoundToRooms(commander);
  }
  mic.CollectSources(ctx);
  if (mic.CalcFailed) return;
  if (mic.ParentRoom != nullptr) {
    if (!shared) answers.RoomConstant(commander, *mic.ParentRoom);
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

TCalcContext PointProtocolContext(const TMicrofObj& mic) {
  return TCalcContext(mic.ParentWorld != nullptr ? mic.ParentWorld->ExcelReport.get() : nullptr);
}

std::exception_ptr CalculatePointTaking(TMicrofObj& mic, TCalcContext& ctx, TContributionFailures& failures,
                                        const TCalculationTell& tell, const TPointAnswers& answers) {
  if (mic.Commander == nullptr) return nullptr;
  const TCalculationRunning running(*mic.Commander, &failures);
  const std::exception_ptr failure = CalculatePoint(mic, ctx, answers);
  ctx.CopyStatesToSources(*mic.Commander);
  TellCalculationMessages(ctx, tell);
  failures.TakePoint(mic, ctx);
  return failure;
}

std::exception_ptr CalculatePointAloneKeepingItsError(TMicrofObj& mic, const TCalculationTell& tell,
                                                      const TPointAnswers& answers) {
  if (mic.Calculating()) return nullptr;
  TContributionFailures failures;
  TCalcContext ctx = PointProtocolContext(mic);
  const std::exception_ptr failure = CalculatePointTaking(mic, ctx, failures, tell, answers);
  TellContributionFailures(failures, tell);
  return failure;
}

bool CalculatePointAlone(TMicrofObj& mic, const TCalculationTell& tell, const TPointAnswers& answers) {
  if (const std::exception_ptr failure = CalculatePointAloneKeepingItsError(mic, tell, answers))
    tell(PointFailureText(mic, failure));
  return mic.CalcFailed;
}

std::string PointFailureText(const TMicrofObj& mic, const std::exception_ptr& failure) {
  return "Ошибка расчёта точки «" + mic.Name + "»: " + platform::ErrorTextOf(failure) +
         "\nУровни в точке рассчитаны не полностью.";
}

void TellContributionFailures(const TContributionFailures& failures, const TCalculationTell& tell) {
  if (!failures.Empty()) tell(failures.Text());
}

void TellCalculationMessages(const TCalcContext& ctx, const TCalculationTell& tell) {
  for (const platform::ShownText& shown : ctx.Messages()) {
    if (shown.kind == platform::ShownText::Kind::Message) tell(shown.text);
  }
}
