// What the sources at a calculation point would have to give up: the required reduction of every
// source, band by band, for the territory and for the protected room behind the facade; and the
// orders in which the point's result lists are shown.
//
// The required reduction of source i in band b for a period, with L the sources' levels at the
// point, P the permissible level and n the sources heard in that period:
//   no source more than 10 dB louder in the band:  R = L_i - P + 10 lg sim
//     (sim: the sources within 10 dB of L_i, itself included);
//   otherwise:                                     R = L_i - P + 10 lg m + 5,  m = n - hi - a'
//     (hi: the sources more than 10 dB louder; a': the sources at least A below the norm, where
//     A = 10 lg a + 5 and a counts the sources at least 10 dB below it; 5 dB when a is 0);
// 10 lg of a count below 1 is left out. The protected room takes the levels less the room's
// insulation and its own permissible levels.

#include <cmath>
#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/ExchangeSort.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"

namespace {

// Below this many decibels under its norm a source counts as quiet in the band.
constexpr double kQuietMargin = 10;
// Within this many decibels two sources count as equally loud; beyond it one is the louder.
constexpr double kEqualLoudness = 10;
// The step added when louder sources dominate the band, dB.
constexpr double kDominatedStep = 5;

// 10 lg count, or 0 for a count below 1.
double TenLgCount(int count) {
  return count > 0 ? 10 * std::log10(static_cast<double>(count)) : 0;
}

// The period (day or night) of a level record.
using TPeriod = TSoundVals TDayNightVals::*;

// The permissible levels of a kind of point for the period.
const TSoundVals& NormOf(const TNMicrofTips& kind, TPeriod period) {
  return period == &TDayNightVals::Day ? kind.Day : kind.Night;
}

// The counts of one band within the sources heard in a period.
struct TBandCounts {
  int louder = 0;          // hi: more than 10 dB louder than the source in hand
  int alike = 0;           // sim: within 10 dB of it
  int quietOutdoors = 0;   // a': at least A below the territory's norm
  int quietIndoors = 0;    // c': at least C below the protected room's norm
};

// The required reduction of a level L against the norm P with the counts: see the unit's head.
double Reduction(double L, double P, int heard, int louder, int alike, int quiet) {
  if (L <= 0) return 0;
  if (louder == 0) return L - P + TenLgCount(alike);
  return L - P + TenLgCount(heard - louder - quiet) + kDominatedStep;
}

// The reductions of entry i for one period (the entries heard in that period are `heard`).
void ReducePeriod(const std::vector<const TSoundCalcResults*>& heard, TSoundCalcResults& entry, const TSoundVals& G,
                  const TSoundVals& PT, const TSoundVals& PF, const TOktavArray& FI, TPeriod period) {
  const int n = static_cast<int>(heard.size());
  const TSoundVals& Li = entry.Lp.*period;
  TSoundVals& terr = entry.ReduceTerr.*period;
  TSoundVals& flat = entry.ReduceFlat.*period;
  for (int b = 0; b < kOktavCount; ++b) {
    int quietOut = 0;
    int quietIn = 0;
    for (const TSoundCalcResults* j : heard) {
      const double Ljb = (j->Lp.*period).Okt[b];
      if (PT.Okt[b] - Ljb >= kQuietMargin) ++quietOut;
      if (PF.Okt[b] - Ljb + FI[b] >= kQuietMargin) ++quietIn;
    }
    const double A = TenLgCount(quietOut) + kDominatedStep;
    const double C = TenLgCount(quietIn) + kDominatedStep;
    TBandCounts counts;
    for (const TSoundCalcResults* j : heard) {
      const double Ljb = (j->Lp.*period).Okt[b];
      if (PT.Okt[b] - Ljb >= A) ++counts.quietOutdoors;
      if (PF.Okt[b] - Ljb + FI[b] >= C) ++counts.quietIndoors;
      if (Ljb <= 0) continue;
      const double difference = Ljb - Li.Okt[b];
      if (difference > kEqualLoudness) {
        ++counts.louder;
      } else if (difference >= -kEqualLoudness) {
        ++counts.alike;
      }
    }
    terr.Okt[b] = Reduction(Li.Okt[b], PT.Okt[b], n, counts.louder, counts.alike, counts.quietOutdoors);
    flat.Okt[b] = Reduction(G.Okt[b], PF.Okt[b], n, counts.louder, counts.alike, counts.quietIndoors);
  }
}

// The collection number of the entry's source: the calculation's own, else the one the last
// calculation on the UI thread left on the source.
int FillIndexOf(const TSoundCalcResults& entry, const TCalcContext* ctx) {
  if (entry.Snd == nullptr) return 0;
  if (ctx != nullptr) {
    if (const TSoundCalcState* state = ctx->FindState(*entry.Snd)) return state->FillIndex;
  }
  return entry.Snd->CalcState.FillIndex;
}

}  // namespace

void TMicrofObj::FindReduction(std::vector<TSoundCalcResults>& Results) const {
  for (TSoundCalcResults& entry : Results) {
    if (entry.Lp.Day.La <= 0 && entry.Lp.Night.La <= 0) continue;
    // The source's level in the protected room.
    TDayNightVals G = entry.Lp;
    G.MinusToOktNoZero(FlatIsolation.Okt);
    for (TPeriod period : {&TDayNightVals::Day, &TDayNightVals::Night}) {
      std::vector<const TSoundCalcResults*> heard;
      for (const TSoundCalcResults& j : Results) {
        if ((j.Lp.*period).La > 0) heard.push_back(&j);
      }
      ReducePeriod(heard, entry, G.*period, NormOf(PDUTerr, period), NormOf(PDUFlat, period), FlatIsolation.Okt, period);
    }
  }
}

void TMicrofObj::Sort(std::vector<TSoundCalcResults>& Results, std::uint8_t SortByField, bool isDesc,
                      const TCalcContext* ctx) {
  switch (SortByField) {
    case 0:
      if (Commander != nullptr && (ctx == nullptr || !ctx->SharedPreparationDone())) Commander->ResetGroupsIDs();
      ExchangeSort(Results, [ctx](const TSoundCalcResults& r) { return FillIndexOf(r, ctx); }, isDesc);
      break;
    case 1:
      ExchangeSort(Results, [](const TSoundCalcResults& r) { return r.Lp.Day.La; }, isDesc);
      break;
    case 2:
      ExchangeSort(Results, [](const TSoundCalcResults& r) { return r.Lp.Night.La; }, isDesc);
      break;
    default:
      break;
  }
}

void TMicrofObj::MainSortResults(std::vector<TSoundCalcResults>& Results, const TCalcContext* ctx) {
  // Sort types 0 to 5 of the result lists; 6 and 7 (by name) do not apply to them.
  constexpr int kLastResultSortType = 5;
  unsigned char field = 0;
  bool isDesc = true;
  if (SortType > kLastResultSortType || !SortTypeToSortArgs(SortType, field, isDesc)) return;
  Sort(Results, field, isDesc, ctx);
}

void TMicrofObj::MainSort(const TCalcContext* ctx) {
  MainSortResults(CalcResults, ctx);
}

void TMicrofObj::SortResultsForGrid(int flag, std::vector<TSoundCalcResults>& Results) {
  if (flag != 0 && flag != 1) return;
  ExchangeSort(
      Results, [flag](const TSoundCalcResults& r) { return flag == 0 ? r.Lp.Day.La : r.Lp.Night.La; }, false);
}
