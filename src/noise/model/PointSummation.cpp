// The rules of the summation at a calculation point over each source's answer (see the header).

#include "noise/model/PointSummation.h"

#include <algorithm>

#include "noise/model/SoundCalcParams.h"
#include "noise/model/SoundObj.h"

namespace {

// The kinds of periods of a point (TimeTip).
constexpr int kDayAndNight = 0;
constexpr int kDayOnly = 1;
constexpr int kNightOnly = 2;

// The reason a source cut by the level difference is listed with.
constexpr int kCutByLevelDifference = 4;

// A background set whose maxima are its equivalent levels, as the summation adds it. A copy: the
// point keeps the maxima the person entered.
TDayNightVals BackgroundForSum(const TDayNightVals& fon) {
  TDayNightVals copy = fon;
  copy.Day.MaxLa = copy.Day.La;
  copy.Night.MaxLa = copy.Night.La;
  return copy;
}

// Empties the lists and the levels before a summation.
void ClearSums(TPointSums& sums) {
  sums.CalcResults.clear();
  sums.PulseResults.clear();
  sums.NoPulseResults.clear();
  sums.RejectResults.clear();
  sums.Lp.Clear();
}

// The levels without sources: the background when it is used, else nothing.
void BackgroundOnly(TPointSums& sums, const TDayNightVals& fon, const TSummationRules& rules) {
  if (!rules.UseFon) return;
  sums.Lp = fon;
  sums.Lp.LaToMax();
}

// The end of a summation: the background added when it is used, then La from the bands.
void FinishSum(TPointSums& sums, const TDayNightVals& fon, const TSummationRules& rules) {
  if (rules.UseFon) sums.Lp.EnSum(BackgroundForSum(fon), rules.DoGrowMax);
  sums.Lp.CalcLa();
}

// Whether the level-difference rule cuts a source whose estimates lie so far below the running
// maximum, for the point's periods.
bool CutByLevelDifference(const TDayNightVals& running, const TSourceEstimate& estimate,
                          const TSummationRules& rules) {
  const bool dayCut = running.Day.MaxLa - estimate.DayEstimate > rules.LmaxDiff;
  const bool nightCut = running.Night.MaxLa - estimate.NightEstimate > rules.LmaxDiff;
  switch (rules.TimeTip) {
    case kDayAndNight:
      return dayCut && nightCut;
    case kDayOnly:
      return dayCut;
    case kNightOnly:
      return nightCut;
    default:
      return false;
  }
}

// The entry of a source cut by the level difference: its power, no levels.
TRejectResults RejectEntry(TSoundObj& snd) {
  TRejectResults rejected;
  rejected.Snd = &snd;
  rejected.Lw = snd.Lw;
  rejected.Lp.Clear();
  rejected.Lp.RejectReason = kCutByLevelDifference;
  return rejected;
}

// A filled contribution entry of the point's lists.
TSoundCalcResults ResultEntry(TSoundObj& snd, const TDayNightVals& levels) {
  TSoundCalcResults entry;
  entry.InUse = true;
  entry.Snd = &snd;
  entry.Lw = snd.Lw;
  entry.Lp = levels;
  entry.ReduceTerr.Clear();
  entry.ReduceFlat.Clear();
  return entry;
}

// Asks the source's levels and adds them to the running sum and, with SaveResults, its entry to
// the contribution lists (the impulsive sources' list or the others').
void AddContribution(TPointSums& sums, TSoundObj& snd, const TSourceLevels& levelsOf,
                     const TSummationRules& rules) {
  const TDayNightVals levels = levelsOf(snd, sums.Lp);
  sums.Lp.EnSum(levels, rules.DoGrowMax);
  if (!rules.SaveResults) return;
  const TSoundCalcResults entry = ResultEntry(snd, levels);
  sums.CalcResults.push_back(entry);
  (snd.InitialData.isPulse ? sums.PulseResults : sums.NoPulseResults).push_back(entry);
}

// Hidden and switched-off sources are left out of the sum.
bool Summed(const TSoundObj& snd) {
  return snd.Visible && !snd.Disabled;
}

}  // namespace

TSummationRules SummationRules(const TSoundCalcParams& params, int pointTimeTip, bool saveResults) {
  TSummationRules rules;
  rules.UseFon = params.UseFon;
  rules.DoGrowMax = params.DoGrowMax;
  rules.DistanceUpLimit = params.DistanceUpLimit;
  rules.LmaxDiff = params.LmaxDiff;
  rules.TimeTip = pointTimeTip;
  rules.SaveResults = saveResults;
  return rules;
}

void SumOutdoors(const std::vector<TSourceEstimate>& estimates, const TSourceLevels& levelsOf,
                 const TDayNightVals& background, const TSummationRules& rules, TPointSums& sums) {
  ClearSums(sums);
  if (estimates.empty()) {
    BackgroundOnly(sums, background, rules);
    return;
  }
  std::vector<TSourceEstimate> work;
  work.reserve(estimates.size());
  for (const TSourceEstimate& estimate : estimates) {
    if (rules.DistanceUpLimit > 0 && estimate.Distance > rules.DistanceUpLimit) continue;
    work.push_back(estimate);
  }
  // Nearest first, so that the running maximum grows early. Stable, ties in collection order:
  // the cut below depends on the order, and the order must not depend on chance.
  std::stable_sort(work.begin(), work.end(), [](const TSourceEstimate& a, const TSourceEstimate& b) {
    return a.Distance < b.Distance;
  });

  for (const TSourceEstimate& estimate : work) {
    TSoundObj& snd = *estimate.Snd;
    if (!Summed(snd)) continue;
    if (rules.LmaxDiff > 0 && CutByLevelDifference(sums.Lp, estimate, rules)) {
      sums.RejectResults.push_back(RejectEntry(snd));
      continue;
    }
    AddContribution(sums, snd, levelsOf, rules);
  }
  FinishSum(sums, background, rules);
}

void SumInRoom(const std::vector<TSoundObj*>& sources, const TSourceLevels& levelsOf,
               const TDayNightVals& background, const TSummationRules& rules, TPointSums& sums) {
  ClearSums(sums);
  std::vector<TSoundObj*> summed;
  for (TSoundObj* snd : sources) {
    if (Summed(*snd)) summed.push_back(snd);
  }
  if (summed.empty()) {
    BackgroundOnly(sums, background, rules);
    return;
  }
  try {
    for (TSoundObj* snd : summed) AddContribution(sums, *snd, levelsOf, rules);
    FinishSum(sums, background, rules);
  } catch (...) {
    // A room's level is never shown in part: the levels are cleared before the failure goes on
    // to the point's boundary.
    sums.Lp.Clear();
    throw;
  }
}
