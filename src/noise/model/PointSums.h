#pragma once
// How a calculation point takes what a summation (PointSummation.h) gave it, and how the
// summation asks a source's levels of the point: used by the calculation of a point
// (noise/calculation/PointCalculation.cpp) and by the model's summations through the slots
// (NoiseLibSummation.cpp) alike.

#include <utility>
#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/PointSummation.h"
#include "noise/model/SoundCommander.h"
#include "platform/UserInteraction.h"

// The point takes what a summation gave it.
inline void TakeSums(TMicrofObj& mic, TPointSums& sums) {
  mic.Lp = sums.Lp;
  mic.CalcResults = std::move(sums.CalcResults);
  mic.PulseResults = std::move(sums.PulseResults);
  mic.NoPulseResults = std::move(sums.NoPulseResults);
  mic.RejectResults = std::move(sums.RejectResults);
}

// Empties the point's result lists and its levels before a summation.
inline void ClearSummation(TMicrofObj& mic) {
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
// maximum); the pending window events run after each source.
template <class Ask>
TSourceLevels LevelsAskedOf(Ask ask) {
  return [ask](TSoundObj& snd, const TDayNightVals& sumSoFar) {
    const TDayNightVals levels = ask(snd, sumSoFar);
    platform::ProcessMessages();
    return levels;
  };
}

// The outdoor summation of the point's collected sources (SoundsForCalc) into its levels and
// lists: every source's distance and quick estimates asked first (estimate(snd, at, ctx)), in the
// order of the collection, then each source's levels (levels(snd, mic, sumSoFar, ctx)) by the summation's
// rules. The calculation asks its answers, a composite source's companion point the commander's
// slots.
template <class Estimate, class Levels>
void SumCollectedOutdoors(TMicrofObj& mic, TCalcContext& ctx, bool saveResults, const Estimate& estimate,
                          const Levels& levels) {
  ClearSummation(mic);
  if (mic.Commander == nullptr) return;
  const TSoundCalcParams& params = mic.Commander->SoundParams;
  mic.Get_HeightToGround(params.UseReliefG);
  std::vector<TSourceEstimate> estimates;
  estimates.reserve(mic.SoundsForCalc.size());
  for (TSoundObj* snd : mic.SoundsForCalc) {
    ctx.State(*snd).GoodRoadPoints.clear();
    estimate(*snd, mic.Coord, ctx);
    const TSoundCalcState& state = ctx.State(*snd);
    estimates.push_back({snd, state.DistToTarget, state.LpDayToTarget, state.LpNightToTarget});
  }
  const TSourceLevels levelsOf = LevelsAskedOf(
      [&](const TSoundObj& snd, const TDayNightVals& sumSoFar) { return levels(snd, mic, sumSoFar, ctx); });
  SumIntoPoint(mic, [&](TPointSums& sums) {
    SumOutdoors(estimates, levelsOf, mic.TerrFon, SummationRules(params, mic.TimeTip, saveResults), sums);
  });
}
