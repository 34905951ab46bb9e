// A calculation point's own steps of its calculation, which CalculatePoint of the calculation
// folder runs between the answers it asks: the point's boundary, its own values, the collection
// of the sources that reach it, the finishing sorts and the exceedance test. CalculatePoint and
// CalculateCompanionPoint (noise/calculation/PointCalculation.h) run them in this order.
//
// Every write of a calculation goes to the point and to its context: the working values of the
// sources (FillIndex, distances, estimates, equivalent points) are the context's, and the
// backgrounds are copied before their maxima are levelled for the summation, so the point keeps
// what the person entered.

#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/LongWork.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Room.h"

namespace {

// The kinds of periods of a point and a source (TimeTip).
constexpr int kDayAndNight = 0;
constexpr int kDayOnly = 1;
constexpr int kNightOnly = 2;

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

// The point's lists as they stand after its calculation, without the spare room they grew by: a
// group of many points holds their results and nothing more.
void FitResultLists(TMicrofObj& mic) {
  mic.CalcResults.shrink_to_fit();
  mic.PulseResults.shrink_to_fit();
  mic.NoPulseResults.shrink_to_fit();
  mic.RejectResults.shrink_to_fit();
  mic.SoundsForCalc.shrink_to_fit();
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

bool TMicrofObj::BeginCalculation() {
  // No window can start a calculation while one runs (the shell's gate of long work); one begun
  // inside the point's own calculation would sum into the lists it is filling.
  if (calculating_) throw std::logic_error("расчёт точки «" + Name + "» начат во время её же расчёта");
  CalcFailed = false;
  FailedSources.clear();
  if (Commander == nullptr) return false;
  calculating_ = true;
  return true;
}

std::exception_ptr TMicrofObj::RunCalculation(TCalcContext& ctx, const std::function<void()>& steps) {
  if (!BeginCalculation()) return nullptr;
  std::exception_ptr failure;
  bool stopped = false;
  try {
    if (!ctx.SharedPreparationDone()) {
      ctx.InitCalcParams(Commander->SoundParams);
      if (ParentWorld != nullptr && ParentWorld->Relief != nullptr) ParentWorld->Relief->Visible = true;
    }
    steps();
  } catch (const platform::WorkStopped&) {
    stopped = true;
    failure = std::current_exception();
  } catch (...) {
    // What was summed stays; the later steps do not run.
    MarkCalcFailed();
    failure = std::current_exception();
  }
  EndCalculation(stopped);
  return failure;
}

void TMicrofObj::EndCalculation(bool stopped) {
  calculating_ = false;
  if (stopped) {
    // A calculation the person stopped leaves no level half summed: the point shows none.
    ForgetLevels();
    return;
  }
  FitResultLists(*this);
  // A failed calculation's partial levels are shown too, marked by CalcFailed.
  Calculated = true;
}

void TMicrofObj::ForgetLevels() {
  Lp.Clear();
  CalcResults.clear();
  PulseResults.clear();
  NoPulseResults.clear();
  FailedSources.clear();
  HasTroubles = false;
  Calculated = false;
}

void TMicrofObj::PrepareOwnValues() {
  Lp.Clear();
  FlatIsolation.Clear();
  Get_HeightToGround(false);
  GetPDU();
  TerrFon.CalcLa();
  TerrFon.LaToMax();
  FlatFon.CalcLa();
  FlatFon.LaToMax();
}

void TMicrofObj::CollectSources(TCalcContext& ctx) {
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
}

void TMicrofObj::FinishOutdoorSum(TCalcContext& ctx) {
  if (ComplexRoom != nullptr) TimeTip = TimeTipOfContributions(CalcResults);
  if (useBarier) CalcFlat(0, ctx);
}

void TMicrofObj::FinishCalculation(TCalcContext& ctx) {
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
    ctx.StopWhenAsked();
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
