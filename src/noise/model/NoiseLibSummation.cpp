// The calculation at a calculation point: the order of its steps, the collection of the sources
// that reach it, the outdoor summation nearest first with the distance limit and the
// level-difference cut, the summation inside the point's room, and the exceedance test.
//
// Every write of a calculation goes to the point and to its context: the working values of the
// sources (FillIndex, distances, estimates, equivalent points) are the context's, and the
// backgrounds are copied before their maxima are levelled for the summation, so the point keeps
// what the person entered.

#include <algorithm>
#include <exception>
#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/ContributionFailures.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Room.h"

namespace {

// The kinds of periods of a point and a source (TimeTip).
constexpr int kDayAndNight = 0;
constexpr int kDayOnly = 1;
constexpr int kNightOnly = 2;

// A background set whose maxima are its equivalent levels, as the summation adds it. A copy: the
// point keeps the maxima the person entered.
TDayNightVals BackgroundForSum(const TDayNightVals& fon) {
  TDayNightVals copy = fon;
  copy.Day.MaxLa = copy.Day.La;
  copy.Night.MaxLa = copy.Night.La;
  return copy;
}

// Zero powers (without UseZeroSounds) and powers not above LwMinimum are left out.
bool PowerTooLow(const TSoundObj& snd, const TSoundCalcParams& params) {
  const double maximum = snd.Lw.Maximorum();
  if (!params.UseZeroSounds && maximum <= 0) return true;
  return params.LwMinimum > 0 && params.LwMinimum >= maximum;
}

// A day-only point does not hear night-only sources, and the reverse, when UseTimeTipKill is set.
bool KilledByPeriod(const TSoundObj& snd, int pointTimeTip, const TSoundCalcParams& params) {
  if (!params.UseTimeTipKill) return false;
  const int sourceTimeTip = snd.InitialData.TimeTip;
  return (pointTimeTip == kDayOnly && sourceTimeTip == kNightOnly) ||
         (pointTimeTip == kNightOnly && sourceTimeTip == kDayOnly);
}

// Whether the level-difference rule cuts a source whose estimates lie so far below the running
// maximum, for the point's periods.
bool CutByLevelDifference(const TDayNightVals& running, const TSoundCalcState& estimate, int pointTimeTip,
                          double LmaxDiff) {
  const bool dayCut = running.Day.MaxLa - estimate.LpDayToTarget > LmaxDiff;
  const bool nightCut = running.Night.MaxLa - estimate.LpNightToTarget > LmaxDiff;
  switch (pointTimeTip) {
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

// Empties the point's result lists and its levels before a summation.
void ClearSummation(TMicrofObj& mic) {
  mic.CalcResults.clear();
  mic.PulseResults.clear();
  mic.NoPulseResults.clear();
  mic.RejectResults.clear();
  mic.Lp.Clear();
}

// Adds one source's levels to the point's running sum and, with saveresults, its entry to the
// contribution lists (the impulsive sources' list or the others').
void AddContribution(TMicrofObj& mic, TSoundObj& snd, const TDayNightVals& levels, bool saveresults,
                     bool doGrowMax) {
  platform::ProcessMessages();
  mic.Lp.EnSum(levels, doGrowMax);
  if (!saveresults) return;
  const TSoundCalcResults entry = ResultEntry(snd, levels);
  mic.CalcResults.push_back(entry);
  (snd.InitialData.isPulse ? mic.PulseResults : mic.NoPulseResults).push_back(entry);
}

// The point's lists as they stand after its calculation, without the spare room they grew by: a
// group of many points holds their results and nothing more.
void FitResultLists(TMicrofObj& mic) {
  mic.CalcResults.shrink_to_fit();
  mic.PulseResults.shrink_to_fit();
  mic.NoPulseResults.shrink_to_fit();
  mic.RejectResults.shrink_to_fit();
  mic.SoundsForCalc.shrink_to_fit();
}

// The point's levels without sources: the background when it is used, else nothing.
void BackgroundOnly(TMicrofObj& mic, const TDayNightVals& fon, const TSoundCalcParams& params) {
  if (!params.UseFon) return;
  mic.Lp = fon;
  mic.Lp.LaToMax();
}

// The end of a summation: the background added when it is used, then La from the bands.
void FinishSum(TMicrofObj& mic, const TDayNightVals& fon, const TSoundCalcParams& params) {
  if (params.UseFon) mic.Lp.EnSum(BackgroundForSum(fon), params.DoGrowMax);
  mic.Lp.CalcLa();
}

// The point's periods from the sources that contribute to a composite source's companion point:
// both when some source works day and night, or when sources of both single periods meet.
int TimeTipOfContributions(const std::vector<TSoundCalcResults>& results) {
  int counts[3] = {0, 0, 0};
  for (const TSoundCalcResults& entry : results) {
    const int tip = entry.Snd != nullptr ? entry.Snd->InitialData.TimeTip : -1;
    if (tip >= kDayAndNight && tip <= kNightOnly) ++counts[tip];
  }
  if (counts[kDayAndNight] > 0) return kDayAndNight;
  if (counts[kDayOnly] == 0) return kNightOnly;
  if (counts[kNightOnly] == 0) return kDayOnly;
  return kDayAndNight;
}

// One period of a result against its permissible levels: La, MaxLa or any band above.
bool PeriodExceeds(const TSoundVals& level, const TSoundVals& permissible) {
  if (level.La > permissible.La || level.MaxLa > permissible.MaxLa) return true;
  for (int b = 0; b < kOktavCount; ++b) {
    if (level.Okt[b] > permissible.Okt[b]) return true;
  }
  return false;
}

}  // namespace

void TMicrofObj::CalcSound() {
  TContributionFailures failures;
  CalcSound(failures);
  failures.Show();
}

void TMicrofObj::CalcSound(TContributionFailures& failures) {
  if (Commander == nullptr || calculating_) return;
  TCalculationRunning running(*Commander);
  TCalcContext ctx(ParentWorld != nullptr ? ParentWorld->ExcelReport.get() : nullptr);
  CalcSound(ctx);
  ctx.CopyStatesToSources(*Commander);
  ctx.ShowMessages();
  failures.TakePoint(*this, ctx);
}

void TMicrofObj::CalcSound(TCalcContext& ctx) {
  // Asked again from the window events the running calculation lets through: that one gives the
  // results. A second one inside it would sum into the lists the first is filling.
  if (calculating_) return;
  struct TRunning {
    bool& flag;
    explicit TRunning(bool& f) : flag(f) { flag = true; }
    ~TRunning() { flag = false; }
  } running(calculating_);
  CalcFailed = false;
  FailedSources.clear();
  if (Commander == nullptr) return;
  try {
    if (!ctx.SharedPreparationDone()) {
      ctx.InitCalcParams(Commander->SoundParams);
      if (ParentWorld != nullptr && ParentWorld->Relief != nullptr) ParentWorld->Relief->Visible = true;
    }
    CalculatePoint(ctx);
  } catch (...) {
    // What was summed stays; the later steps do not run.
    CalcFailed = true;
  }
  FitResultLists(*this);
  // A failed calculation's partial levels are shown too, marked by CalcFailed.
  Calculated = true;
}

void TMicrofObj::CalculatePoint(TCalcContext& ctx) {
  Lp.Clear();
  FlatIsolation.Clear();
  Get_HeightToGround(false);
  GetPDU();
  TerrFon.CalcLa();
  TerrFon.LaToMax();
  FlatFon.CalcLa();
  FlatFon.LaToMax();

  if (!ctx.SharedPreparationDone() && ComplexRoom == nullptr) {
    Commander->RoomServices.GlobalInitSoundRooms(*Commander);
    Commander->RoomServices.PlusAirToSoundRoomsLw(*Commander);
  }

  // Composite sources without power and sources of broken geometry are left out of this point's
  // collection only: the sources keep the person's Disabled mark as it is.
  ctx.ClearLeftOut();
  if (NoPrintZeroComplexSounds) {
    for (const auto& snd : Commander->Sounds) {
      const bool silentComplex = snd->isComplexSound && snd->Lw.Day.La <= 0 && snd->Lw.Night.La <= 0;
      if (silentComplex || snd->BadGeometry) ctx.LeaveOut(*snd);
    }
  }

  FillSoundsForCalc(ctx);
  if (CalcFailed) return;
  if (ParentRoom != nullptr) {
    if (!ctx.SharedPreparationDone()) Commander->RoomServices.CalcBpom(*Commander, *ParentRoom);
    MassCalcRoomSound(true, ctx);
  } else {
    MassCalcSound(true, ctx);
    if (CalcFailed) return;
    if (ComplexRoom != nullptr) TimeTip = TimeTipOfContributions(CalcResults);
    if (useBarier) CalcFlat(0, ctx);
  }
  if (CalcFailed) return;

  FindReduction(CalcResults);
  FindReduction(PulseResults);
  FindReduction(NoPulseResults);
  MainSort(&ctx);
  MainSortResults(PulseResults, &ctx);
  MainSortResults(NoPulseResults, &ctx);
  HasTroubles = FindTroubles();
}

bool TMicrofObj::FindTroubles() const {
  if (!FailedSources.empty()) return true;
  const TDayNightVals& L = useBarier ? LpFlat : Lp;
  const TNMicrofTips& P = useBarier ? PDUFlat : PDUTerr;
  return PeriodExceeds(L.Day, P.Day) || PeriodExceeds(L.Night, P.Night);
}

void TMicrofObj::FillSoundsForCalc(TCalcContext& ctx) {
  SoundsForCalc.clear();
  if (ParentRoom != nullptr || Commander == nullptr) return;
  const TSoundCalcParams& params = Commander->SoundParams;
  // The shown groups and their usable sources in tree order, numbered in a context of their
  // own: this point numbers only the sources it takes.
  TCalcContext walk;
  std::vector<const TWorldBasis*> active;
  Commander->CollectActiveSounds(active, walk);
  int number = 0;
  for (const TWorldBasis* item : active) {
    platform::ProcessMessages();
    const auto* listed = dynamic_cast<const TSoundObj*>(item);
    if (listed == nullptr || ctx.LeftOut(*listed) || KilledByPeriod(*listed, TimeTip, params)) continue;
    // One of the commander's own sources, reached through the point's non-const commander.
    auto& snd = const_cast<TSoundObj&>(*listed);
    if (snd.isComplexSound) {
      if (snd.ComplexRoom != nullptr) continue;
      if (ComplexRoom != nullptr && snd.ParentRoom == ComplexRoom) continue;
    } else {
      if (snd.ParentRoom != nullptr) continue;
      if (!ctx.SharedPreparationDone()) snd.PrepareForCalc();
    }
    if (PowerTooLow(snd, params)) continue;
    ctx.State(snd).FillIndex = ++number;
    SoundsForCalc.push_back(&snd);
  }
}

void TMicrofObj::MassCalcSound(bool saveresults, TCalcContext& ctx) {
  ClearSummation(*this);
  if (Commander == nullptr) return;
  const TSoundCalcParams& params = Commander->SoundParams;
  const TPropagationServices& propagation = Commander->Propagation;
  Get_HeightToGround(params.UseReliefG);
  if (SoundsForCalc.empty()) {
    BackgroundOnly(*this, TerrFon, params);
    return;
  }

  // Distances and quick estimates; the sources beyond the distance limit are dropped.
  std::vector<TSoundObj*> work;
  work.reserve(SoundsForCalc.size());
  for (TSoundObj* snd : SoundsForCalc) {
    ctx.State(*snd).GoodRoadPoints.clear();
    propagation.GetLossToTarget(*snd, Coord, ctx);
    const double distance = ctx.State(*snd).DistToTarget;
    if (params.DistanceUpLimit > 0 && distance > params.DistanceUpLimit) continue;
    work.push_back(snd);
  }
  // Nearest first, so that the running maximum grows early. Stable, ties in collection order:
  // the cut below depends on the order, and the order must not depend on chance.
  std::stable_sort(work.begin(), work.end(), [&ctx](const TSoundObj* a, const TSoundObj* b) {
    return ctx.State(*a).DistToTarget < ctx.State(*b).DistToTarget;
  });

  for (TSoundObj* snd : work) {
    if (!snd->Visible || snd->Disabled) continue;
    if (params.LmaxDiff > 0 && CutByLevelDifference(Lp, ctx.State(*snd), TimeTip, params.LmaxDiff)) {
      TRejectResults rejected;
      rejected.Snd = snd;
      rejected.Lw = snd->Lw;
      rejected.Lp.Clear();
      rejected.Lp.RejectReason = 4;
      RejectResults.push_back(rejected);
      continue;
    }
    AddContribution(*this, *snd, propagation.AirReduce(*snd, *this, ctx), saveresults, params.DoGrowMax);
  }
  FinishSum(*this, TerrFon, params);
}

void TMicrofObj::MassCalcRoomSound(bool saveresults, TCalcContext& ctx) {
  ClearSummation(*this);
  if (ParentRoom == nullptr || Commander == nullptr) return;
  const TSoundCalcParams& params = Commander->SoundParams;
  // The room's own sources and the composite sources entering it, each when it is shown and
  // not switched off: a Disabled source is left out of calculations, the room's own sources
  // too (the room's power leaves them out the same way).
  std::vector<TSoundObj*> collected;
  const auto collect = [&](const std::vector<TSoundObj*>& list) {
    for (TSoundObj* snd : list) {
      if (snd != nullptr && snd->Visible && !snd->Disabled && !ctx.LeftOut(*snd)) collected.push_back(snd);
    }
  };
  collect(ParentRoom->Sounds);
  collect(ParentRoom->InSounds);
  collect(ParentRoom->AirComplexSounds);

  if (collected.empty()) {
    BackgroundOnly(*this, FlatFon, params);
    return;
  }
  try {
    for (TSoundObj* snd : collected) {
      AddContribution(*this, *snd, Commander->RoomServices.RoomReduce(*snd, *this, ctx), saveresults,
                      params.DoGrowMax);
    }
    FinishSum(*this, FlatFon, params);
  } catch (...) {
    // A room's level is never shown in part: the levels are cleared before the failure goes on
    // to the point's boundary.
    Lp.Clear();
    throw;
  }
}
