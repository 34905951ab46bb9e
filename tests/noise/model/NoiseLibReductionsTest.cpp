// The required reductions of the sources at a point and the orders of its result lists.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SummationTestSupport.h"

using namespace sumtest;

namespace {

// Index of the 1000 Hz band in Okt, the one band Entry fills; the others stay 0 and so need no
// reduction.
constexpr int k1000 = 5;

// A contribution of L dB in the 1000 Hz band by day and by night (La L as well).
TSoundCalcResults Entry(double L) {
  // InUse and a nonzero La make the entry count in FindReduction. The reductions are cleared
  // because skipped entries keep what they held before.
  TSoundCalcResults entry;
  entry.InUse = true;
  entry.Lp.Clear();
  for (TSoundVals* period : {&entry.Lp.Day, &entry.Lp.Night}) {
    period->Okt[k1000] = L;
    period->La = L;
  }
  entry.ReduceTerr.Clear();
  entry.ReduceFlat.Clear();
  return entry;
}

using Reductions = SummationTest;

// A lone source needs its level less the norm, 60 - 55 = 5, and this may be negative: 45 - 55 =
// -10. Sources of equal level each need 10 lg n more, so two need 5 + 3.0103 and three 5 + 4.7712.
// Beside 70 dB, a source of 50 dB needs nothing and does not raise the 15 dB of the louder one.
TEST_F(Reductions, EachSourceNeedsWhatBringsThePointToItsNorm) {
  const struct {
    const char* name;
    std::vector<double> levels;
    std::vector<double> expected;
  } cases[] = {
      {"one source over the norm", {60}, {5}},
      {"two alike share the excess", {60, 60}, {8.0103, 8.0103}},
      {"a quiet one beside a dominant one", {70, 50}, {15, 0}},
      {"a source under the norm has a margin", {45}, {-10}},
      {"three alike", {60, 60, 60}, {9.7712, 9.7712, 9.7712}},
  };
  for (const auto& c : cases) {
    TMicrofObj& mic = AddPoint();
    mic.PDUTerr = Norm(1, 55, 55);
    mic.PDUFlat = Norm(9, 55, 55);
    mic.FlatIsolation.Clear();
    std::vector<TSoundCalcResults> results;
    for (const double L : c.levels) results.push_back(Entry(L));
    // Writes the reductions into the entries passed in, day and night separately.
    mic.FindReduction(results);
    for (std::size_t i = 0; i < results.size(); ++i) {
      EXPECT_NEAR(results[i].ReduceTerr.Day.Okt[k1000], c.expected[i], 1e-4) << c.name << ' ' << i;
      EXPECT_NEAR(results[i].ReduceTerr.Night.Okt[k1000], c.expected[i], 1e-4) << c.name << ' ' << i;
      EXPECT_EQ(results[i].ReduceTerr.Day.Okt[2], 0) << c.name << ": a band without level needs nothing";
      EXPECT_EQ(results[i].ReduceTerr.Day.La, 0) << "only the bands are written";
    }
  }
}

TEST_F(Reductions, TheProtectedRoomTakesTheLevelsLessItsInsulation) {
  TMicrofObj& mic = AddPoint();
  mic.PDUTerr = Norm(1, 55, 55);
  mic.PDUFlat = Norm(9, 30, 25);
  mic.FlatIsolation.Clear();
  // The insulation lowers the level for the room norm alone: the territory still needs 60 - 55 =
  // 5, while the room needs 10 by day and 15 by night.
  mic.FlatIsolation.Okt[k1000] = 20;
  std::vector<TSoundCalcResults> results = {Entry(60)};
  mic.FindReduction(results);
  EXPECT_NEAR(results[0].ReduceTerr.Day.Okt[k1000], 5, 1e-9);
  EXPECT_NEAR(results[0].ReduceFlat.Day.Okt[k1000], 60 - 20 - 30, 1e-9);
  EXPECT_NEAR(results[0].ReduceFlat.Night.Okt[k1000], 60 - 20 - 25, 1e-9);
}

TEST_F(Reductions, EntriesWithoutLevelKeepTheirClearedReductions) {
  TMicrofObj& mic = AddPoint();
  mic.PDUTerr = Norm(1, 55, 55);
  std::vector<TSoundCalcResults> results = {Entry(60), Entry(0)};
  // La decides whether an entry is heard. Although this band is louder than the 60 dB of the first
  // entry, the first still gets the 5 dB of a lone source.
  results[1].Lp.Day.Okt[k1000] = 70;  // bands, but no La in either period
  mic.FindReduction(results);
  EXPECT_EQ(results[1].ReduceTerr.Day.Okt[k1000], 0);
  EXPECT_NEAR(results[0].ReduceTerr.Day.Okt[k1000], 5, 1e-9) << "nor is it heard by the others";
}

TEST_F(Reductions, TheDayAndTheNightCountTheirOwnSources) {
  TMicrofObj& mic = AddPoint();
  mic.PDUTerr = Norm(1, 55, 55);
  std::vector<TSoundCalcResults> results = {Entry(60), Entry(60)};
  // The number of sources is taken per period: two by day give 5 + 3.01 dB, one by night gives 5
  // dB.
  results[1].Lp.Night.La = 0;  // heard by day only
  results[1].Lp.Night.Okt[k1000] = 0;
  mic.FindReduction(results);
  EXPECT_NEAR(results[0].ReduceTerr.Day.Okt[k1000], 5 + 10 * std::log10(2.0), 1e-9);
  EXPECT_NEAR(results[0].ReduceTerr.Night.Okt[k1000], 5, 1e-9);
}

// The orders of the result lists, equal keys where the exchange procedure puts them.
TEST_F(Reductions, TheResultListsFollowTheSortType) {
  TMicrofObj& mic = AddPoint();
  std::vector<TSoundCalcResults> base;
  const struct {
    const char* name;
    int fillIndex;
    double day;
    double night;
  } sources[] = {{"a", 3, 50, 40}, {"b", 1, 60, 30}, {"c", 4, 50, 45}, {"d", 2, 60, 30}};
  for (const auto& s : sources) {
    TSoundObj& snd = AddSource(s.name, Levels(0, 0));
    // The numbers put the sources in the order b, d, a, c, unlike the order of the list, so that
    // type 0 has to sort.
    snd.CalcState.FillIndex = s.fillIndex;
    TSoundCalcResults entry = Entry(0);
    entry.Snd = &snd;
    entry.Lp.Day.La = s.day;
    entry.Lp.Night.La = s.night;
    base.push_back(entry);
  }
  const struct {
    int sortType;
    std::vector<std::string> order;
  } cases[] = {
      {0, {"b", "d", "a", "c"}},  // as collected
      {1, {"c", "a", "d", "b"}},  // reversed
      {2, {"b", "d", "c", "a"}},  // loudest by day first; the two 50s exchanged on the way
      {3, {"a", "c", "b", "d"}},  // quietest by day first
      {4, {"c", "a", "b", "d"}},  // loudest by night first
      {5, {"b", "d", "a", "c"}},  // quietest by night first
      {6, {"a", "b", "c", "d"}},  // not an order of result lists
      {-1, {"a", "b", "c", "d"}},
  };
  for (const auto& c : cases) {
    mic.SortType = c.sortType;
    // Each case starts again from the unsorted list; sorting the previous result would place the
    // ties differently.
    mic.CalcResults = base;
    mic.MainSort();
    EXPECT_EQ(Names(mic.CalcResults), c.order) << c.sortType;
    std::vector<TSoundCalcResults> other = base;
    // Sorts a list handed in by the point's SortType and must agree with MainSort, which sorts the
    // point's own list.
    mic.MainSortResults(other);
    EXPECT_EQ(Names(other), c.order) << c.sortType;
  }
}

TEST_F(Reductions, TheCollectionNumbersOfACalculationComeFromItsContext) {
  TMicrofObj& mic = AddPoint();
  TSoundObj& a = AddSource("a", Levels(0, 0));
  TSoundObj& b = AddSource("b", Levels(0, 0));
  a.CalcState.FillIndex = 1;
  b.CalcState.FillIndex = 2;
  TCalcContext ctx;
  // The context holds the opposite numbers to those in the sources, which shows which of the two a
  // sort reads.
  ctx.State(a).FillIndex = 2;
  ctx.State(b).FillIndex = 1;
  std::vector<TSoundCalcResults> results = {Entry(0), Entry(0)};
  results[0].Snd = &a;
  results[1].Snd = &b;
  mic.Sort(results, 0, true, &ctx);
  EXPECT_EQ(Names(results), (std::vector<std::string>{"b", "a"}));
  // Without a context the numbers stored in the sources apply, and the same list turns round
  // again.
  mic.Sort(results, 0, true);
  EXPECT_EQ(Names(results), (std::vector<std::string>{"a", "b"}));
}

TEST_F(Reductions, TheGridOrderIsLoudestFirstAndLeavesEqualLevelsAlone) {
  std::vector<TSoundCalcResults> results;
  for (const char* name : {"x", "y", "z"}) {
    TSoundCalcResults entry = Entry(0);
    entry.Snd = &AddSource(name, Levels(0, 0));
    results.push_back(entry);
  }
  results[1].Lp.Day.La = 70;
  results[2].Lp.Day.La = 60;
  // Copied before any sorting, since SortResultsForGrid reorders the list it is given.
  std::vector<TSoundCalcResults> byNight = results;
  TMicrofObj::SortResultsForGrid(1, byNight);
  EXPECT_EQ(Names(byNight), (std::vector<std::string>{"x", "y", "z"})) << "all night levels are 0";
  std::vector<TSoundCalcResults> other = results;
  // Mode 2 leaves x, y, z in place although their day levels differ, so it does not sort by day.
  TMicrofObj::SortResultsForGrid(2, other);
  EXPECT_EQ(Names(other), (std::vector<std::string>{"x", "y", "z"}));
  // Mode 0 sorts by day: 70, 60, 0 gives y, z, x.
  TMicrofObj::SortResultsForGrid(0, results);
  EXPECT_EQ(Names(results), (std::vector<std::string>{"y", "z", "x"}));
}

}  // namespace
