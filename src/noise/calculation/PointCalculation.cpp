#include "noise/calculation/PointCalculation.h"

#include <utility>
#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/PointSummation.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/PropagationEntry.h"
#include "noise/propagation/QuickEstimate.h"
#include "noise/rooms/IndoorPropagation.h"
#include "platform/UserInteraction.h"
#include "world/bodies/Room.h"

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

// A source's levels as the calculation asks them: the point holds the sum so far while it is
// asked (the outdoor propagation cuts the pieces of a line or an area against the point's
// running maximum), and the pending window events run after each source.
template <class Ask>
TSourceLevels LevelsAskedOf(TMicrofObj& mic, Ask ask) {
  return [&mic, ask](TSoundObj& snd, const TDayNightVals& sumSoFar) {
    mic.Lp = sumSoFar;
    const TDayNightVals levels = ask(snd);
    platform::ProcessMessages();
    return levels;
  };
}

}  // namespace

const TPointAnswers& DirectAnswers() {
  static const TPointAnswers direct{GetLossToTarget, AirReduce, RoomReduce};
  return direct;
}

void SumPointOutdoors(TMicrofObj& mic, TCalcContext& ctx, bool saveResults, const TPointAnswers& answers) {
  ClearSummation(mic);
  if (mic.Commander == nullptr) return;
  const TSoundCalcParams& params = mic.Commander->SoundParams;
  mic.Get_HeightToGround(params.UseReliefG);
  // Every collected source's distance and quick estimates, in the order of the collection.
  std::vector<TSourceEstimate> estimates;
  estimates.reserve(mic.SoundsForCalc.size());
  for (TSoundObj* snd : mic.SoundsForCalc) {
    ctx.State(*snd).GoodRoadPoints.clear();
    answers.Estimate(*snd, mic.Coord, ctx);
    const TSoundCalcState& state = ctx.State(*snd);
    estimates.push_back({snd, state.DistToTarget, state.LpDayToTarget, state.LpNightToTarget});
  }
  const TSourceLevels levelsOf =
      LevelsAskedOf(mic, [&](const TSoundObj& snd) { return answers.OutdoorLevels(snd, mic, ctx); });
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

  const TSourceLevels levelsOf =
      LevelsAskedOf(mic, [&](const TSoundObj& snd) { return answers.RoomLevels(snd, mic, ctx); });
  SumIntoPoint(mic, [&](TPointSums& sums) {
    SumInRoom(collected, levelsOf, mic.FlatFon, SummationRules(params, mic.TimeTip, saveResults), sums);
  });
}
