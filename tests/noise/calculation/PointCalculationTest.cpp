// The summation at a point as the calculation runs it: the answers taken from the record a test
// hands it, else from the propagation itself, every estimate asked before any level, the levels
// asked on the point's running sum, and in a room the room's levels with a failure clearing them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "noise/calculation/PointCalculation.h"
#include "noise/calculation/PointGroupCalculation.h"
#include "noise/model/CalcContext.h"
#include "noise/model/ContributionFailures.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SummationTestSupport.h"
#include "noise/propagation/PropagationEntry.h"
#include "noise/propagation/QuickEstimate.h"
#include "noise/rooms/IndoorPropagation.h"
#include "platform/Feedback.h"
#include "platform/HeadlessUserInteraction.h"
#include "support/ThePerson.h"
#include "world/Architect.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/Floor.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/Room.h"

using namespace sumtest;

namespace {

// The fixture's answers, each call written down.
class PointCalculation : public SummationTest {
 protected:
  // The fixture's paths as a record of answers, each call written down.
  TPointAnswers RecordedAnswers() {
    TPointAnswers answers;
    answers.Estimate = [this](const TSoundObj& snd, const TXYZ&, TCalcContext& ctx) {
      calls.push_back("estimate " + snd.Name);
      const TFakePath& path = paths.at(&snd);
      TSoundCalcState& state = ctx.State(snd);
      state.DistToTarget = path.distance;
      state.LpDayToTarget = path.dayEstimate;
      state.LpNightToTarget = path.nightEstimate;
    };
    answers.OutdoorLevels = [this](const TSoundObj& snd, const TMicrofObj&, const TDayNightVals& sumSoFar,
                                   TCalcContext&) {
      calls.push_back("levels " + snd.Name);
      runningDayMax.push_back(sumSoFar.Day.MaxLa);
      const TFakePath& path = paths.at(&snd);
      if (path.fails) throw std::runtime_error("propagation failed");
      return path.levels;
    };
    answers.RoomLevels = [this](const TSoundObj& snd, const TMicrofObj&, TCalcContext&) {
      calls.push_back("room levels " + snd.Name);
      const TFakePath& path = paths.at(&snd);
      if (path.fails) throw std::runtime_error("room method failed");
      return path.levels;
    };
    return answers;
  }

  // The point calculated alone with a teller that keeps what it is told, and a person at the desk
  // who sees whatever else would be shown.
  struct TToldAlone {
    bool failed = false;
    std::vector<std::string> told;
    std::vector<platform::ShownText> shownPastTheTeller;
  };
  static TToldAlone CalculateAloneListening(TMicrofObj& mic, const TPointAnswers& answers) {
    auto person = std::make_unique<platform::HeadlessUserInteraction>();
    const platform::HeadlessUserInteraction& shown = *person;
    const platform::ScopedUserInteraction scope(std::move(person));
    TToldAlone outcome;
    testsupport::TellingInto<> command(outcome.told);
    outcome.failed = CalculatePointAlone(mic, command, answers);
    outcome.shownPastTheTeller = shown.Shown();
    return outcome;
  }

  std::vector<std::string> calls;
  std::vector<double> runningDayMax;
};

TEST_F(PointCalculation, OutdoorsEveryEstimateIsAskedFirstThenTheLevelsOnTheRunningSum) {
  AddSource("far", Levels(50, 40, 60, 50), 30);
  AddSource("near", Levels(60, 50, 70, 65), 5);
  TMicrofObj& mic = AddPoint();
  TCalcContext ctx;
  ctx.InitCalcParams(Params());
  mic.FillSoundsForCalc(ctx);
  SumPointOutdoors(mic, ctx, true, RecordedAnswers());
  EXPECT_EQ(calls, (std::vector<std::string>{"estimate far", "estimate near", "levels near", "levels far"}));
  EXPECT_EQ(runningDayMax, (std::vector<double>{0, 70}));
  EXPECT_NEAR(mic.Lp.Day.MaxLa, 10 * std::log10(1e7 + 1e6), 1e-9) << "the point holds the whole sum";
  EXPECT_EQ(Names(mic.CalcResults), (std::vector<std::string>{"near", "far"}));
}

TEST_F(PointCalculation, OutdoorsAFailingAnswerKeepsWhatWasSummedAndPassesOn) {
  AddSource("near", Levels(60, 50), 5);
  paths[&AddSource("far", Levels(50, 40), 30)].fails = true;
  TMicrofObj& mic = AddPoint();
  mic.CalcResults.resize(7);
  TCalcContext ctx;
  ctx.InitCalcParams(Params());
  mic.FillSoundsForCalc(ctx);
  EXPECT_THROW(SumPointOutdoors(mic, ctx, true, RecordedAnswers()), std::runtime_error);
  EXPECT_EQ(Names(mic.CalcResults), (std::vector<std::string>{"near"})) << "the earlier lists are replaced";
  EXPECT_DOUBLE_EQ(mic.Lp.Day.Okt[4], 60);
}

// A point in a room hears the room's sources by the room's levels; a failure clears the levels.
TEST_F(PointCalculation, InARoomTheRoomsLevelsAreAskedAndAFailureClearsThem) {
  TBody* house = bodytest::AddBuilding(world, 100, 100, 110, 110, 0, 5);
  TFloor* floor = interiortest::AddPlainFloor(*house, interiortest::Rect(100, 100, 110, 110), 0, 3);
  TRoom* room = interiortest::AddRoom(*floor, interiortest::Rect(100, 100, 110, 110), "room");
  const struct {
    const char* name;
    bool secondFails;
    std::vector<std::string> heard;
    double dayBand;
  } cases[] = {
      {"both answer", false, {"own", "entering"}, 10 * std::log10(2e6)},
      {"the second fails", true, {"own"}, 0},
  };
  for (const auto& c : cases) {
    room->Sounds.clear();
    room->InSounds.clear();
    calls.clear();
    for (auto [name, list] : {std::pair{"own", &room->Sounds}, std::pair{"entering", &room->InSounds}}) {
      TSoundObj* snd = interiortest::AddPointSound(world, MakeXYZ(105, 105, 1));
      snd->Name = name;
      list->push_back(snd);
      paths[snd].levels = Levels(60, 50);
      paths[snd].fails = c.secondFails && list == &room->InSounds;
    }
    TMicrofObj& mic = AddPoint(MakeXYZ(104, 104, 1.5));
    mic.ParentRoom = room;
    TCalcContext ctx;
    ctx.InitCalcParams(Params());
    if (c.secondFails) {
      EXPECT_THROW(SumPointInRoom(mic, ctx, true, RecordedAnswers()), std::runtime_error) << c.name;
    } else {
      SumPointInRoom(mic, ctx, true, RecordedAnswers());
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"room levels own", "room levels entering"})) << c.name;
    EXPECT_EQ(Names(mic.CalcResults), c.heard) << c.name;
    EXPECT_NEAR(mic.Lp.Day.Okt[4], c.dayBand, 1e-9) << c.name;
  }
}

// A point calculated alone tells what it met through the command's teller only, in order: the
// context's messages, then the sources whose contribution failed; what it told the point keeps.
TEST_F(PointCalculation, APointAloneTellsThroughTheTellerOnlyMessagesFirstThenTheFailedSources) {
  const struct {
    const char* name;
    bool message;
    bool contributionFails;
  } cases[] = {
      {"nothing to tell", false, false},
      {"a message", true, false},
      {"a failed contribution", false, true},
      {"both", true, true},
  };
  for (const auto& c : cases) {
    TSoundObj& snd = AddSource(std::string("source ") + c.name, Levels(60, 50), 5);
    TPointAnswers answers = RecordedAnswers();
    answers.OutdoorLevels = [&](const TSoundObj& s, const TMicrofObj&, const TDayNightVals&, TCalcContext& ctx) {
      if (&s != &snd) return TDayNightVals{};
      if (c.message) ctx.Message("an answer's note");
      if (c.contributionFails) ctx.ContributionFailed(s);
      return paths.at(&s).levels;
    };
    TMicrofObj& mic = AddPoint();
    mic.Name = c.name;
    const TToldAlone outcome = CalculateAloneListening(mic, answers);
    std::vector<std::string> expected;
    if (c.message) expected.push_back("an answer's note");
    if (c.contributionFails) {
      expected.push_back(std::string(kFailedContributionsMessage) + "\nРТ «" + c.name + "»: " + snd.Name);
    }
    EXPECT_FALSE(outcome.failed) << c.name;
    EXPECT_EQ(outcome.told, expected) << c.name;
    EXPECT_TRUE(outcome.shownPastTheTeller.empty()) << c.name << ": nothing shown past the teller";
    EXPECT_EQ(mic.FailedSources.size(), c.contributionFails ? 1u : 0u) << c.name;
    EXPECT_EQ(mic.HasTroubles, c.contributionFails) << c.name;
    snd.Visible = false;
  }
}

// A point alone whose calculation ends on an error tells it after what the calculation had to
// tell before it, naming the point and the cause; the point is marked, its partial levels too
// low to judge.
TEST_F(PointCalculation, APointAloneThatFailsTellsItsErrorLastAndIsMarked) {
  TSoundObj& snd = AddSource("источник", Levels(60, 50), 5);
  const std::string failedText = "Ошибка расчёта точки «Т»: ";
  const std::string partial = "\nУровни в точке рассчитаны не полностью.";
  const struct {
    const char* name;
    bool roomsFail;
    bool levelsFail;
    std::vector<std::string> told;
  } cases[] = {
      {"the rooms' preparation fails", true, false, {failedText + "нет помещений" + partial}},
      {"a source's levels fail after a note", false, true,
       {"an answer's note", failedText + "нет рельефа" + partial}},
      {"nothing fails", false, false, {"an answer's note"}},
  };
  for (const auto& c : cases) {
    TPointAnswers answers = RecordedAnswers();
    answers.PrepareRooms = [&c](TSoundCommander&) {
      if (c.roomsFail) throw std::runtime_error("нет помещений");
    };
    answers.OutdoorLevels = [&](const TSoundObj& s, const TMicrofObj&, const TDayNightVals&, TCalcContext& ctx) {
      ctx.Message("an answer's note");
      if (c.levelsFail) throw std::runtime_error("нет рельефа");
      return paths.at(&s).levels;
    };
    TMicrofObj& mic = AddPoint();
    mic.Name = "Т";
    mic.PDUTerr = Norm(100, 100, 100);
    const TToldAlone outcome = CalculateAloneListening(mic, answers);
    const bool fails = c.roomsFail || c.levelsFail;
    EXPECT_EQ(outcome.failed, fails) << c.name;
    EXPECT_EQ(outcome.told, c.told) << c.name;
    EXPECT_TRUE(outcome.shownPastTheTeller.empty()) << c.name << ": nothing shown past the teller";
    EXPECT_EQ(mic.HasTroubles, fails) << c.name << ": no level exceeds its limit";
  }
  (void)snd;
}

// The companion point of a composite source that a calculation's room preparation calculates
// hands the sources whose contribution failed there to that calculation, which tells them in its
// one message with its own points': a point alone and both runs of a group.
TEST_F(PointCalculation, TheCompanionsFailedContributionsAreToldOnceByTheCalculationThatPreparedThem) {
  const TSoundObj& street = AddSource("улица", Levels(60, 50), 5);
  // The companion hears through a propagation that fails on the street.
  TPointAnswers companionHears;
  companionHears.Estimate = [](const TSoundObj& src, const TXYZ&, TCalcContext& ctx) {
    ctx.State(src).DistToTarget = 5;
  };
  companionHears.OutdoorLevels = [](const TSoundObj& src, const TMicrofObj&, const TDayNightVals&, TCalcContext& ctx) {
    ctx.ContributionFailed(src);
    return TDayNightVals{};
  };
  TMicrofObj companion(&world);
  companion.Name = "КИ-1";
  companion.Coord = MakeXYZ(0, 2, 1.5);
  TPointAnswers answers = RecordedAnswers();
  answers.PrepareRooms = [&](TSoundCommander&) { CalculateCompanionPoint(companion, companionHears); };

  TMicrofsGroup* group = Commander().RootMicrofsGroup()->AddChildGroup<TMicrofsGroup>(&Commander());
  Commander().MicrofGroups.push_back(group);
  group->GroupID = static_cast<int>(Commander().MicrofGroups.size()) - 1;
  auto owned = std::make_unique<TMicrofObj>(&world);
  owned->Name = "Т1";
  owned->Coord = MakeXYZ(0, 0, 1.5);
  owned->GroupID = group->GroupID;  // filed into the group as it is listed
  TMicrofObj& mic = *Commander().AddMicrofToList(std::move(owned));

  using TRun = std::function<void(platform::IFeedback&)>;
  const struct {
    const char* name;
    TRun run;
  } cases[] = {
      {"a point alone", [&](platform::IFeedback& tell) { CalculatePointAlone(mic, tell, answers); }},
      {"a group", [&](platform::IFeedback& tell) { RecalculatePointGroup(*group, tell, answers); }},
      {"a group on tasks",
       [&](platform::IFeedback& tell) { RecalculatePointGroupOnTasks(*group, tell, answers); }},
  };
  for (const auto& c : cases) {
    auto person = std::make_unique<platform::HeadlessUserInteraction>();
    const platform::HeadlessUserInteraction& shown = *person;
    const platform::ScopedUserInteraction scope(std::move(person));
    std::vector<std::string> told;
    testsupport::TellingInto<> command(told);
    c.run(command);
    EXPECT_EQ(told, std::vector<std::string>{std::string(kFailedContributionsMessage) + "\nРТ «КИ-1»: " + street.Name})
        << c.name;
    EXPECT_TRUE(shown.Shown().empty()) << c.name << ": nothing shown past the teller";
    EXPECT_TRUE(companion.HasTroubles) << c.name;
    EXPECT_FALSE(mic.HasTroubles) << c.name << ": the point itself heard the street";
    EXPECT_FALSE(mic.CalcFailed) << c.name;
  }
}

// A stop the person asks for between the sources of a point leaves the point with no level ("—")
// rather than one summed in part and tells nothing; a group's run ends there, the points after it
// keeping the levels they had.
TEST_F(PointCalculation, AStopBetweenSourcesLeavesThePointWithoutLevelsAndEndsTheGroupThere) {
  AddSource("far", Levels(50, 40), 30);
  AddSource("near", Levels(60, 50), 5);
  TMicrofObj& first = AddPoint();
  TMicrofObj& second = AddPoint(MakeXYZ(3, 0, 1.5));
  platform::HeadlessFeedback calm;
  ASSERT_FALSE(CalculatePointAlone(second, calm, answers));
  const TDayNightVals before = second.Lp;
  ASSERT_GT(before.Day.La, 0);

  // Asked while the sources are collected (the first checks) and after each source's level.
  for (const int stopAt : {1, 2, 4, 5}) {
    SCOPED_TRACE(stopAt);
    platform::HeadlessFeedback stopping;
    stopping.StopAtCheck(stopAt);
    EXPECT_FALSE(CalculatePointAlone(first, stopping, answers)) << "a stop is no failure";
    EXPECT_FALSE(first.Calculated) << "shown as no level";
    EXPECT_FALSE(first.CalcFailed);
    EXPECT_EQ(first.Lp.Day.La, 0);
    EXPECT_TRUE(first.CalcResults.empty());
    EXPECT_FALSE(first.Calculating());
    EXPECT_TRUE(stopping.Shown().empty()) << "nothing told";
  }

  // In a group the stop comes after the first point's first source.
  platform::HeadlessFeedback stopping;
  const auto propagate = answers.OutdoorLevels;
  answers.OutdoorLevels = [&](const TSoundObj& snd, const TMicrofObj& mic, const TDayNightVals& sumSoFar,
                              TCalcContext& ctx) {
    if (&mic == &first) stopping.StopAtCheck(stopping.StopChecks() + 1);
    return propagate(snd, mic, sumSoFar, ctx);
  };
  EXPECT_EQ(RecalculatePointGroup(*Commander().RootMicrofsGroup(), stopping, answers), 0) << "no point failed";
  EXPECT_FALSE(first.Calculated);
  EXPECT_EQ(second.Lp.Day.La, before.Day.La) << "the point after the stop keeps its levels";
  EXPECT_TRUE(second.Calculated);
  EXPECT_TRUE(stopping.Shown().empty());
}

// The feedback of the command that started the calculation is asked whether the person wants it
// stopped: on the UI thread after each source of a point, never inside a task of a group's run,
// and nothing reaches the desk's own services.
TEST_F(PointCalculation, TheStopIsAskedOfTheCommandsFeedbackBetweenSourcesNeverInATask) {
  AddSource("far", Levels(50, 40), 30);
  AddSource("near", Levels(60, 50), 5);
  AddPoint();
  AddPoint(MakeXYZ(3, 0, 1.5));
  platform::HeadlessFeedback command;
  std::vector<int> checksAtEachSource;
  std::mutex checksMutex;
  answers.OutdoorLevels = [&](const TSoundObj& snd, const TMicrofObj&, const TDayNightVals&, TCalcContext&) {
    const std::lock_guard<std::mutex> lock(checksMutex);
    checksAtEachSource.push_back(command.StopChecks());
    return paths.at(&snd).levels;
  };
  auto person = std::make_unique<platform::HeadlessUserInteraction>();
  const platform::HeadlessUserInteraction& desk = *person;
  const platform::ScopedUserInteraction scope(std::move(person));

  ASSERT_FALSE(CalculatePointAlone(*Commander().Microfs.front(), command, answers));
  ASSERT_EQ(checksAtEachSource.size(), 2u);
  EXPECT_GT(checksAtEachSource[0], 0) << "asked while the sources were collected";
  EXPECT_GT(checksAtEachSource[1], checksAtEachSource[0]) << "and after the first source";
  EXPECT_GT(command.StopChecks(), checksAtEachSource[1]) << "and after the last";

  checksAtEachSource.clear();
  ASSERT_EQ(RecalculatePointGroupOnTasks(*Commander().RootMicrofsGroup(), command, answers), 0);
  ASSERT_EQ(checksAtEachSource.size(), 4u);
  EXPECT_EQ(std::count(checksAtEachSource.begin(), checksAtEachSource.end(), checksAtEachSource[0]), 4)
      << "no task asked";
  EXPECT_EQ(command.StopChecks(), checksAtEachSource[0]);
  EXPECT_TRUE(desk.Shown().empty());
  EXPECT_TRUE(command.Shown().empty());
}

// Without a test's answers the calculation asks the propagation itself: the point hears what the
// propagation gives when it is asked through a record that only hands each call on.
TEST_F(PointCalculation, WithoutATestsAnswersThePropagationIsAskedItself) {
  AddSource("И1", Levels(0, 0), 20);
  TMicrofObj& mic = AddPoint();
  Params().UseFon = false;
  TCalcContext direct;
  ASSERT_EQ(CalculatePoint(mic, direct), nullptr);
  const TDayNightVals heard = mic.Lp;
  EXPECT_GT(heard.Day.La, 0) << "the source is heard";
  EXPECT_EQ(roomPreparations, 0) << "the fixture's answers are not asked";

  int asked = 0;
  TPointAnswers handedOn;
  handedOn.Estimate = [&asked](const TSoundObj& snd, const TXYZ& at, TCalcContext& ctx) {
    ++asked;
    GetLossToTarget(snd, at, ctx);
  };
  handedOn.OutdoorLevels = [&asked](const TSoundObj& snd, const TMicrofObj& at, const TDayNightVals& sumSoFar,
                                    TCalcContext& ctx) {
    ++asked;
    return AirReduce(snd, at, sumSoFar, ctx);
  };
  TCalcContext again;
  ASSERT_EQ(CalculatePoint(mic, again, handedOn), nullptr);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(mic.Lp.Day.Okt, heard.Day.Okt);
  EXPECT_EQ(mic.Lp.Day.La, heard.Day.La);
  EXPECT_EQ(mic.Lp.Night.MaxLa, heard.Night.MaxLa);
}

}  // namespace
