// The rules of the summation at a point over the answers given for each source, as data: sources
// of their own outside any world, the distances and estimates the quick estimate would give, and
// the levels the propagation or the room method would give, with no commander and no slot.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "noise/model/PointSummation.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SummationTestSupport.h"

using sumtest::Levels;

namespace {

std::vector<std::string> Names(const std::vector<TSoundCalcResults>& results) {
  std::vector<std::string> names;
  for (const TSoundCalcResults& r : results) names.push_back(r.Snd != nullptr ? r.Snd->Name : "?");
  return names;
}

TDayNightVals Nothing() {
  TDayNightVals none;
  none.Clear();
  return none;
}

// Where a point sums: outdoors over the estimates, or in its room over the sources in order.
enum class Where { Outdoors, InRoom };

class PointSummationRules : public ::testing::Test {
 protected:
  // A source of power 90/80 dB that gives `levels` at the point, `distance` away, estimated at
  // the maxima of its levels.
  TSoundObj& Source(const std::string& name, const TDayNightVals& levels, double distance = 10) {
    TSoundObj& snd = *owned.emplace_back(std::make_unique<TSoundObj>(nullptr));
    snd.Name = name;
    snd.Lw = Levels(90, 80);
    answers[&snd] = levels;
    estimates.push_back({&snd, distance, levels.Day.MaxLa, levels.Night.MaxLa});
    return snd;
  }
  TSourceEstimate& EstimateOf(const TSoundObj& snd) {
    for (TSourceEstimate& e : estimates) {
      if (e.Snd == &snd) return e;
    }
    throw std::logic_error("no such source");
  }

  // The answers as the test gives them; the sources asked and the sums they were asked with, in
  // order; `failing` raises when asked.
  TSourceLevels LevelsOf() {
    return [this](TSoundObj& snd, const TDayNightVals& sumSoFar) {
      asked.push_back(snd.Name);
      sumsSeen.push_back(sumSoFar);
      if (&snd == failing) throw std::runtime_error("propagation failed");
      return answers.at(&snd);
    };
  }

  void SumInto(TPointSums& sums, Where where, const TSummationRules& rules,
               const TDayNightVals& background = Nothing()) {
    if (where == Where::Outdoors) {
      SumOutdoors(estimates, LevelsOf(), background, rules, sums);
      return;
    }
    std::vector<TSoundObj*> sources;
    for (const auto& snd : owned) sources.push_back(snd.get());
    SumInRoom(sources, LevelsOf(), background, rules, sums);
  }
  TPointSums Sum(Where where, const TSummationRules& rules, const TDayNightVals& background = Nothing()) {
    TPointSums sums;
    SumInto(sums, where, rules, background);
    return sums;
  }
  TPointSums Outdoors(const TSummationRules& rules, const TDayNightVals& background = Nothing()) {
    return Sum(Where::Outdoors, rules, background);
  }

  // A new case: no sources, nothing asked.
  void Reset() {
    estimates.clear();
    answers.clear();
    asked.clear();
    sumsSeen.clear();
    failing = nullptr;
    owned.clear();
  }

  std::vector<std::unique_ptr<TSoundObj>> owned;
  std::vector<TSourceEstimate> estimates;
  std::map<const TSoundObj*, TDayNightVals> answers;
  std::vector<std::string> asked;
  std::vector<TDayNightVals> sumsSeen;
  const TSoundObj* failing = nullptr;
};

constexpr Where kBoth[] = {Where::Outdoors, Where::InRoom};

// No source to sum: the background as it stands, its maxima raised to the equivalent levels (when
// it is used). Sources to sum that are all dropped or switched off outdoors still make a sum, to
// which the background is added with its equivalent levels as maxima; in a room the sources left
// after the switches decide.
TEST_F(PointSummationRules, WithoutSourcesThereIsTheBackgroundOrNothing) {
  enum class Only { None, FarAway, SwitchedOff };
  const struct {
    const char* name;
    Where where;
    bool useFon;
    double backgroundMax;  // the maxima entered, day and night
    Only source;
    bool maximaKept;  // the sum's maxima: the background's entered ones, else its equivalent levels
  } cases[] = {
      {"outdoors, maxima below La", Where::Outdoors, true, 10, Only::None, false},
      {"outdoors, maxima above La", Where::Outdoors, true, 90, Only::None, true},
      {"outdoors without the background", Where::Outdoors, false, 90, Only::None, false},
      {"outdoors, the one source beyond the limit", Where::Outdoors, true, 90, Only::FarAway, false},
      {"in a room, maxima below La", Where::InRoom, true, 10, Only::None, false},
      {"in a room without the background", Where::InRoom, false, 90, Only::None, false},
      {"in a room whose one source is switched off", Where::InRoom, true, 90, Only::SwitchedOff, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    if (c.source == Only::FarAway) Source("far", Levels(60, 50), 500);
    if (c.source == Only::SwitchedOff) Source("off", Levels(60, 50)).Disabled = true;
    TSummationRules rules;
    rules.UseFon = c.useFon;
    rules.DistanceUpLimit = 100;
    const TDayNightVals background = Levels(40, 30, c.backgroundMax, c.backgroundMax);
    TPointSums sums;
    EXPECT_NO_THROW(sums = Sum(c.where, rules, background));
    if (c.useFon) {
      EXPECT_EQ(sums.Lp.Day.Okt, background.Day.Okt);
      EXPECT_DOUBLE_EQ(sums.Lp.Day.La, background.Day.La);
      EXPECT_DOUBLE_EQ(sums.Lp.Night.MaxLa, c.maximaKept ? c.backgroundMax : background.Night.La);
    } else {
      EXPECT_EQ(sums.Lp.Day.La, 0);
      EXPECT_EQ(sums.Lp.Night.La, 0);
      EXPECT_EQ(sums.Lp.Night.MaxLa, 0);
      EXPECT_EQ(sums.Lp.Day.Okt[3], 0);
    }
    EXPECT_TRUE(sums.CalcResults.empty());
    EXPECT_TRUE(asked.empty());
  }
}

TEST_F(PointSummationRules, TheDistanceLimitDropsFarSourcesAndZeroMeansNoLimit) {
  Source("near", Levels(60, 50), 100);
  Source("far", Levels(60, 50), 300);
  const struct {
    double limit;
    std::vector<std::string> heard;
  } cases[] = {{0, {"near", "far"}}, {-1, {"near", "far"}}, {200, {"near"}}, {300, {"near", "far"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    asked.clear();
    TSummationRules rules;
    rules.DistanceUpLimit = c.limit;
    const TPointSums sums = Outdoors(rules);
    EXPECT_EQ(Names(sums.CalcResults), c.heard);
    EXPECT_EQ(asked, c.heard) << "a source beyond the limit is not propagated";
    EXPECT_TRUE(sums.RejectResults.empty());
  }
}

TEST_F(PointSummationRules, SourcesAreSummedNearestFirstWithTiesInCollectionOrder) {
  const struct {
    std::vector<double> distances;  // of a, b, c as collected
    std::vector<std::string> order;
  } cases[] = {
      {{30, 10, 20}, {"b", "c", "a"}},
      {{20, 20, 20}, {"a", "b", "c"}},
      {{20, 10, 20}, {"b", "a", "c"}},
      {{5, 20, 20}, {"a", "b", "c"}},
  };
  for (const auto& c : cases) {
    Reset();
    for (std::size_t k = 0; k < c.distances.size(); ++k)
      Source(std::string(1, static_cast<char>('a' + k)), Levels(60, 50), c.distances[k]);
    const TPointSums sums = Outdoors(TSummationRules{});
    EXPECT_EQ(asked, c.order);
    EXPECT_EQ(Names(sums.CalcResults), c.order);
  }
}

TEST_F(PointSummationRules, SourcesAtEqualDistancesGiveTheSameResultInAnyOrder) {
  TSummationRules rules;
  rules.LmaxDiff = 10;
  std::vector<TDayNightVals> results;
  for (const bool reversed : {false, true}) {
    Reset();
    std::vector<std::string> names = {"p", "q", "r"};
    if (reversed) std::reverse(names.begin(), names.end());
    for (const std::string& name : names) Source(name, Levels(60, 55), 20);
    const TPointSums sums = Outdoors(rules);
    EXPECT_TRUE(sums.RejectResults.empty());
    EXPECT_EQ(Names(sums.CalcResults), names) << "ties stay in the order of collection";
    results.push_back(sums.Lp);
  }
  EXPECT_EQ(results[0].Day.Okt, results[1].Day.Okt);
  EXPECT_EQ(results[0].Night.MaxLa, results[1].Night.MaxLa);
}

// The propagation cuts the pieces of a line or an area against the running maximum: each source
// is asked with what was summed before it, outdoors and in a room.
TEST_F(PointSummationRules, EachSourceIsAskedWithTheSumSoFar) {
  for (const Where where : kBoth) {
    Reset();
    Source("first", Levels(60, 50, 70, 65), 5);
    Source("second", Levels(40, 30), 10);
    Source("third", Levels(40, 30), 15);
    const TPointSums sums = Sum(where, TSummationRules{});
    ASSERT_EQ(sumsSeen.size(), 3u);
    EXPECT_EQ(sumsSeen[0].Day.MaxLa, 0) << "nothing before the first";
    EXPECT_EQ(sumsSeen[1].Day.MaxLa, 70);
    EXPECT_EQ(sumsSeen[1].Night.MaxLa, 65);
    EXPECT_EQ(sumsSeen[1].Day.Okt, answers.at(owned[0].get()).Day.Okt);
    EXPECT_GT(sumsSeen[2].Day.Okt[4], sumsSeen[1].Day.Okt[4]) << "the second is in the sum the third sees";
    EXPECT_EQ(sums.CalcResults.size(), 3u);
  }
}

TEST_F(PointSummationRules, TheLevelDifferenceCutFollowsThePointsPeriods) {
  // The near source brings the running maximum to its maxima; the far one is estimated `dayBelow`
  // and `nightBelow` dB below them.
  const struct {
    const char* name;
    double lmaxDiff;
    int timeTip;
    double dayBelow;
    double nightBelow;
    bool cut;
  } cases[] = {
      {"both periods, only the day far below", 10, 0, 12, 8, false},
      {"day only, the day far below", 10, 1, 12, 8, true},
      {"night only, the day far below", 10, 2, 12, 8, false},
      {"both periods, both far below", 10, 0, 12, 12, true},
      {"night only, the night far below", 10, 2, 8, 12, true},
      {"day only, the night far below", 10, 1, 8, 12, false},
      {"another period kind never cuts", 10, 3, 30, 30, false},
      {"exactly LmaxDiff below is kept", 10, 1, 10, 10, false},
      {"LmaxDiff 0 cuts nothing", 0, 0, 30, 30, false},
      {"a negative LmaxDiff cuts nothing", -5, 0, 30, 30, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    const TDayNightVals nearLevels = Levels(70, 60);
    Source("near", nearLevels, 5);
    TSoundObj& far = Source("far", Levels(50, 45), 50);
    far.Lw = Levels(85, 75);
    EstimateOf(far).DayEstimate = nearLevels.Day.MaxLa - c.dayBelow;
    EstimateOf(far).NightEstimate = nearLevels.Night.MaxLa - c.nightBelow;
    TSummationRules rules;
    rules.LmaxDiff = c.lmaxDiff;
    rules.TimeTip = c.timeTip;
    const TPointSums sums = Outdoors(rules);
    if (c.cut) {
      ASSERT_EQ(sums.RejectResults.size(), 1u);
      EXPECT_EQ(sums.RejectResults[0].Snd, &far);
      EXPECT_EQ(sums.RejectResults[0].Lp.RejectReason, 4);
      EXPECT_EQ(sums.RejectResults[0].Lp.Day.La, 0);
      EXPECT_EQ(sums.RejectResults[0].Lw.Day.Okt, far.Lw.Day.Okt);
      EXPECT_EQ(Names(sums.CalcResults), (std::vector<std::string>{"near"}));
      EXPECT_EQ(asked, (std::vector<std::string>{"near"})) << "a cut source is not propagated";
    } else {
      EXPECT_TRUE(sums.RejectResults.empty());
      EXPECT_EQ(sums.CalcResults.size(), 2u);
    }
  }
}

// The running maximum starts at 0: the nearest source is cut only when its own estimate lies
// more than LmaxDiff below 0 dB.
TEST_F(PointSummationRules, TheNearestSourceIsCutOnlyBelowZero) {
  TSoundObj& quiet = Source("quiet", Levels(30, 30), 5);
  TSummationRules rules;
  rules.LmaxDiff = 10;
  for (const double estimate : {-9.0, -11.0}) {
    SCOPED_TRACE(estimate);
    EstimateOf(quiet).DayEstimate = EstimateOf(quiet).NightEstimate = estimate;
    const TPointSums sums = Outdoors(rules);
    EXPECT_EQ(sums.RejectResults.size(), estimate < -10 ? 1u : 0u);
  }
}

// A source hidden or switched off is skipped before the cut: listed nowhere, not asked. Pulse
// sources are listed among all contributions and among the pulse ones, the others among the
// steady ones.
TEST_F(PointSummationRules, SwitchedOffSourcesAreInNeitherListAndPulseSourcesInBoth) {
  for (const Where where : kBoth) {
    Reset();
    TSoundObj& off = Source("off", Levels(60, 50));
    off.Disabled = true;
    TSoundObj& hidden = Source("hidden", Levels(60, 50));
    hidden.Visible = false;
    // Estimated far below: the cut would list it, were it not skipped first.
    TSoundObj& quietOff = Source("quiet, off", Levels(10, 10), 30);
    quietOff.Disabled = true;
    EstimateOf(quietOff).DayEstimate = EstimateOf(quietOff).NightEstimate = -100;
    TSoundObj& pulse = Source("pulse", Levels(60, 50));
    pulse.InitialData.isPulse = true;
    pulse.Lw = Levels(95, 85);
    Source("steady", Levels(55, 45));
    TSummationRules rules;
    rules.LmaxDiff = 10;
    const TPointSums sums = Sum(where, rules);
    EXPECT_EQ(Names(sums.CalcResults), (std::vector<std::string>{"pulse", "steady"}));
    EXPECT_EQ(Names(sums.PulseResults), (std::vector<std::string>{"pulse"}));
    EXPECT_EQ(Names(sums.NoPulseResults), (std::vector<std::string>{"steady"}));
    EXPECT_TRUE(sums.RejectResults.empty());
    EXPECT_EQ(asked, (std::vector<std::string>{"pulse", "steady"}));
    // An entry holds the source's power and its levels at the point.
    const TSoundCalcResults& entry = sums.PulseResults.at(0);
    EXPECT_TRUE(entry.InUse);
    EXPECT_EQ(entry.Lw.Day.Okt, pulse.Lw.Day.Okt);
    EXPECT_EQ(entry.Lp.Night.Okt, answers.at(&pulse).Night.Okt);
    EXPECT_EQ(entry.ReduceTerr.Day.Okt[3], 0);
  }
}

TEST_F(PointSummationRules, MaximaAddByEnergyOrTheGreatestWins) {
  for (const Where where : kBoth) {
    for (const bool grow : {true, false}) {
      SCOPED_TRACE(grow);
      Reset();
      Source("a", Levels(60, 50, 70, 70));
      Source("b", Levels(60, 50, 70, 70));
      TSummationRules rules;
      rules.DoGrowMax = grow;
      const TPointSums sums = Sum(where, rules);
      EXPECT_NEAR(sums.Lp.Day.MaxLa, grow ? 70 : 73.0103, 1e-4);
      EXPECT_NEAR(sums.Lp.Night.MaxLa, grow ? 70 : 73.0103, 1e-4);
      EXPECT_NEAR(sums.Lp.Day.Okt[4], 63.0103, 1e-4) << "bands always add by energy";
      EXPECT_NEAR(sums.Lp.Day.La, Levels(63.0103, 0).Day.La, 1e-3) << "La from the summed bands";
    }
  }
}

TEST_F(PointSummationRules, WithoutSaveResultsOnlyTheLevelsAreSummed) {
  for (const Where where : kBoth) {
    Reset();
    Source("a", Levels(60, 50)).InitialData.isPulse = true;
    Source("b", Levels(60, 50));
    TSummationRules rules;
    rules.SaveResults = false;
    const TPointSums sums = Sum(where, rules);
    EXPECT_TRUE(sums.CalcResults.empty());
    EXPECT_TRUE(sums.PulseResults.empty());
    EXPECT_TRUE(sums.NoPulseResults.empty());
    EXPECT_NEAR(sums.Lp.Day.Okt[2], 60 + 10 * std::log10(2.0), 1e-9);
  }
}

// The background is added at the end with its equivalent levels as maxima, in either place.
TEST_F(PointSummationRules, TheBackgroundIsAddedWithItsEquivalentLevelsAsMaxima) {
  for (const Where where : kBoth) {
    for (const bool useFon : {true, false}) {
      SCOPED_TRACE(useFon);
      Reset();
      Source("a", Levels(50, 40, 60, 50));
      const TDayNightVals background = Levels(45, 35, 80, 70);
      TSummationRules rules;
      rules.UseFon = useFon;
      const TPointSums sums = Sum(where, rules, background);
      const double expectedMax =
          useFon ? 10 * std::log10(std::pow(10, 6.0) + std::pow(10, background.Day.La / 10)) : 60;
      EXPECT_NEAR(sums.Lp.Day.MaxLa, expectedMax, 1e-9);
      EXPECT_NEAR(sums.Lp.Night.Okt[5], useFon ? 10 * std::log10(1e4 + std::pow(10, 3.5)) : 40, 1e-9);
    }
  }
}

// A failing answer ends the summation: outdoors what was summed before it stays; in a room the
// levels are cleared and the entries listed before it stay.
TEST_F(PointSummationRules, AFailingAnswerKeepsWhatWasSummedOrClearsTheRoomsLevels) {
  for (const Where where : kBoth) {
    Reset();
    Source("first", Levels(60, 50), 5);
    failing = &Source("broken", Levels(60, 50), 10);
    Source("last", Levels(60, 50), 15);
    TPointSums sums;
    sums.CalcResults.push_back({});  // whatever stood before is replaced
    bool passedOn = false;
    try {
      SumInto(sums, where, TSummationRules{});
    } catch (const std::runtime_error&) {
      passedOn = true;
    }
    EXPECT_TRUE(passedOn) << "the failure passes on";
    EXPECT_EQ(Names(sums.CalcResults), (std::vector<std::string>{"first"}));
    EXPECT_NEAR(sums.Lp.Day.Okt[3], where == Where::Outdoors ? 60 : 0, 1e-9);
    EXPECT_EQ(asked.back(), "broken") << "nothing is asked after the failure";
  }
}

// In a room every source counts in the order given: no distance limit, no order by distance, no
// cut, whatever the rules say of them.
TEST_F(PointSummationRules, InARoomNothingIsDroppedReorderedOrCut) {
  Source("far", Levels(60, 50), 500);
  Source("quiet", Levels(10, 10), 300);
  Source("near", Levels(60, 50), 1);
  for (TSourceEstimate& e : estimates) e.DayEstimate = e.NightEstimate = -100;
  TSummationRules rules;
  rules.DistanceUpLimit = 50;
  rules.LmaxDiff = 10;
  rules.TimeTip = 0;
  const TPointSums sums = Sum(Where::InRoom, rules);
  EXPECT_EQ(asked, (std::vector<std::string>{"far", "quiet", "near"}));
  EXPECT_EQ(Names(sums.CalcResults), (std::vector<std::string>{"far", "quiet", "near"}));
  EXPECT_TRUE(sums.RejectResults.empty());
}

}  // namespace
