#pragma once
// The rules of the summation at a calculation point, over what the calculation answered for each
// source: outdoors the distance limit, the order nearest first, the sources switched off, the
// level-difference cut and the running sum with its lists; in a room the running sum of the
// room's sources; then the background. They read nothing but their arguments and the sources'
// own switches, power and kind (Visible, Disabled, Lw, InitialData.isPulse): the point's
// calculation (NoiseLibSummation.cpp) asks the propagation or the room acoustics for each answer
// and hands it in, and a test gives the answers as data.

#include <functional>
#include <vector>

#include "noise/model/NoiseLib.h"
#include "noise/model/SoundValues.h"

class TSoundObj;
struct TSoundCalcParams;

// What the quick estimate answered for one collected source at the point.
struct TSourceEstimate {
  TSoundObj* Snd = nullptr;
  // DistToTarget, m.
  double Distance = 0;
  // LpDayToTarget and LpNightToTarget: rough estimates of the source's maximum A-levels there.
  double DayEstimate = 0;
  double NightEstimate = 0;
};

// The day and night levels the source gives at the point. Asked once for each source summed, in
// the order of the sum, with the sum so far: the outdoor propagation drops the pieces of a line or
// an area that lie too far below it. A failure passes on to the caller of the summation.
using TSourceLevels = std::function<TDayNightVals(TSoundObj& snd, const TDayNightVals& sumSoFar)>;

// The parameters and the point's settings the rules read.
struct TSummationRules {
  // The background is added at the end.
  bool UseFon = false;
  // MaxLa keeps the greatest single value instead of adding by energy.
  bool DoGrowMax = false;
  // Outdoors: sources farther away are dropped; 0 or less, no limit.
  double DistanceUpLimit = 0;
  // Outdoors: a source estimated more than this below the running maximum is cut; 0 or less, none.
  double LmaxDiff = 0;
  // The point's periods (TimeTip): which of the differences cuts.
  int TimeTip = 0;
  // The contribution lists are filled; without it only the levels are summed.
  bool SaveResults = true;
};

TSummationRules SummationRules(const TSoundCalcParams& params, int pointTimeTip, bool saveResults);

// What a summation gives the point: its levels and its lists.
struct TPointSums {
  TDayNightVals Lp;
  std::vector<TSoundCalcResults> CalcResults;
  std::vector<TSoundCalcResults> PulseResults;
  std::vector<TSoundCalcResults> NoPulseResults;
  std::vector<TRejectResults> RejectResults;
};

// The outdoor summation of the collected sources, in the order they were collected, with their
// estimates. No source: the background alone (when it is used). Otherwise the sources beyond
// DistanceUpLimit are dropped, the rest taken nearest first (ties in collection order), a source
// hidden or switched off skipped, one cut by the level difference listed in RejectResults
// (reason 4) and not asked for its levels, every other one asked and added; then the background
// with its equivalent levels as maxima, and La from the bands. A failure of `levelsOf` leaves in
// `sums` what was summed before it and passes on.
void SumOutdoors(const std::vector<TSourceEstimate>& estimates, const TSourceLevels& levelsOf,
                 const TDayNightVals& background, const TSummationRules& rules, TPointSums& sums);

// The summation in a room of `sources` in the order given: a source hidden or switched off is
// skipped; none left: the background alone (when it is used). No distance limit, no order, no
// cut. A failure of `levelsOf` clears the levels (a room's level is never shown in part), keeps
// the entries listed before it and passes on.
void SumInRoom(const std::vector<TSoundObj*>& sources, const TSourceLevels& levelsOf,
               const TDayNightVals& background, const TSummationRules& rules, TPointSums& sums);
