// The calculation at a point over the answers it is handed: the collection of sources, the
// route of the summation (the estimates, the levels asked on the point's running sum; the rules
// themselves are held by PointSummationTest.cpp over answers given as data), the backgrounds the
// point keeps, the derived periods of a composite source's point, the exceedance test, failures,
// and what a calculation must not do to the saved model.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "noise/model/SummationTestSupport.h"
#include "noise/propagation/PropagationEntry.h"
#include "platform/HeadlessUserInteraction.h"
#include "platform/ScriptedUserInteraction.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/Floor.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/Room.h"

using namespace sumtest;

namespace {

using Summation = SummationTest;

// The window events the person's desk lets run when a calculation asks whether to stop, once
// asking for the point to be calculated again, as a window refilled on its activation would if
// nothing held it.
class EventsThatRecalculate : public platform::ScriptedUserInteraction {
 public:
  std::function<void()> once;
  void ProcessMessages() override {
    if (auto asked = std::exchange(once, {})) asked();
  }
};

// No window can ask for a point to be calculated while its calculation runs (the shell's gate of
// long work holds the person's input meanwhile). Asked all the same from inside it, whichever step
// of the calculation it comes in, the point never sums a second time into the lists the first is
// filling: the calculation fails and says so, naming the point.
TEST_F(Summation, APointAskedToCalculateWhileItCalculatesFailsNamingItself) {
  AddSource("ИШ-1", Levels(60, 50), 5);
  AddSource("ИШ-2", Levels(55, 45), 20);
  TMicrofObj& mic = AddPoint();
  mic.Name = "РТ-7";
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE(step);
    auto events = std::make_unique<EventsThatRecalculate>();
    EventsThatRecalculate* shown = events.get();
    const platform::ScopedUserInteraction scope(std::move(events));
    // The events come at the step-th time the calculation asks.
    std::function<void()> later = [this, &mic] { Calculate(mic); };
    for (int i = 0; i < step; ++i) later = [shown, later] { shown->once = later; };
    shown->once = later;
    EXPECT_TRUE(Calculate(mic)) << "failed";
    EXPECT_FALSE(mic.Calculating());
    ASSERT_EQ(shown->Messages().size(), 1u);
    EXPECT_NE(shown->Messages()[0].find("расчёт точки «РТ-7» начат во время её же расчёта"), std::string::npos)
        << shown->Messages()[0];
  }
}

// The collection rules, each one on its own.
TEST_F(Summation, TheCollectionLeavesOutWhatThePointDoesNotHear) {
  TSoundsGroup& root = *Commander().RootSoundsGroup();
  TBody* house = bodytest::AddBuilding(world, 100, 100, 110, 110, 0, 5);
  TFloor* floor = interiortest::AddPlainFloor(*house, interiortest::Rect(100, 100, 110, 110), 0, 3);
  TRoom* room = interiortest::AddRoom(*floor, interiortest::Rect(100, 100, 105, 110), "room");
  TRoom* fed = interiortest::AddRoom(*floor, interiortest::Rect(105, 100, 110, 110), "fed");

  struct Case {
    const char* name;
    std::function<void(TSoundObj&, TMicrofObj&)> setup;
    bool heard;
  };
  const std::vector<Case> cases = {
      {"a plain source", [](TSoundObj&, TMicrofObj&) {}, true},
      {"in a hidden group",
       [&](TSoundObj& s, TMicrofObj&) {
         TSoundsGroup* g = root.NewChildGroup("hidden");
         g->AddSoundToGroup(&s, false);
         g->Visible = false;
       },
       false},
      {"on a hidden body",
       [&](TSoundObj& s, TMicrofObj&) {
         s.ParentBody = house;
         s.KeepParentBody = true;
         house->Visible = false;
       },
       false},
      {"on a hidden body it does not follow",
       [&](TSoundObj& s, TMicrofObj&) {
         s.ParentBody = house;
         house->Visible = false;
       },
       true},
      {"hidden", [](TSoundObj& s, TMicrofObj&) { s.Visible = false; }, false},
      {"of broken geometry", [](TSoundObj& s, TMicrofObj&) { s.BadGeometry = true; }, false},
      {"in a room", [&](TSoundObj& s, TMicrofObj&) { s.ParentRoom = room; }, false},
      {"night-only at a day-only point",
       [](TSoundObj& s, TMicrofObj& m) {
         s.InitialData.TimeTip = 2;
         m.TimeTip = 1;
       },
       false},
      {"day-only at a night-only point",
       [](TSoundObj& s, TMicrofObj& m) {
         s.InitialData.TimeTip = 1;
         m.TimeTip = 2;
       },
       false},
      {"night-only at a day-only point without UseTimeTipKill",
       [this](TSoundObj& s, TMicrofObj& m) {
         s.InitialData.TimeTip = 2;
         m.TimeTip = 1;
         Params().UseTimeTipKill = false;
       },
       true},
      {"without power", [this](TSoundObj& s, TMicrofObj&) { powers[&s] = Levels(0, 0); }, false},
      {"without power with UseZeroSounds",
       [this](TSoundObj& s, TMicrofObj&) {
         powers[&s] = Levels(0, 0);
         Params().UseZeroSounds = true;
       },
       true},
      {"not above LwMinimum", [this](TSoundObj&, TMicrofObj&) { Params().LwMinimum = powers.begin()->second.Day.La; },
       false},
      {"above LwMinimum", [this](TSoundObj&, TMicrofObj&) { Params().LwMinimum = 50; }, true},
      {"composite, radiating outdoors", [](TSoundObj& s, TMicrofObj&) { s.isComplexSound = true; }, true},
      {"composite, feeding a room",
       [&](TSoundObj& s, TMicrofObj&) {
         s.isComplexSound = true;
         s.ComplexRoom = fed;
       },
       false},
      {"composite, in the room the point's own composite source feeds",
       [&](TSoundObj& s, TMicrofObj& m) {
         s.isComplexSound = true;
         s.ParentRoom = fed;
         m.ComplexRoom = fed;
       },
       false},
      {"composite without power", [](TSoundObj& s, TMicrofObj&) {
         s.isComplexSound = true;
         s.Lw.Clear();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Params() = TSoundCalcParams();
    house->Visible = true;
    powers.clear();
    TSoundObj& snd = AddSource(c.name, Levels(60, 50));
    snd.Lw = Levels(90, 80);  // a composite source keeps the power its room gave it
    TMicrofObj& mic = AddPoint();
    c.setup(snd, mic);
    Calculate(mic);
    const bool heard = std::find(mic.SoundsForCalc.begin(), mic.SoundsForCalc.end(), &snd) != mic.SoundsForCalc.end();
    EXPECT_EQ(heard, c.heard);
    snd.Visible = false;  // out of the way of the next case
    snd.Disabled = true;
  }
}

TEST_F(Summation, TheCollectionNumbersTheSourcesItTakesInTreeOrder) {
  TSoundsGroup& root = *Commander().RootSoundsGroup();
  TSoundsGroup* first = root.NewChildGroup("first");
  TSoundsGroup* second = root.NewChildGroup("second");
  TSoundObj& b = AddSource("b", Levels(60, 50), 10, second);
  TSoundObj& skipped = AddSource("skipped", Levels(60, 50), 10, first);
  TSoundObj& a = AddSource("a", Levels(60, 50), 10, first);
  skipped.Visible = false;
  TMicrofObj& mic = AddPoint();
  TCalcContext ctx;
  mic.FillSoundsForCalc(ctx);
  EXPECT_EQ(mic.SoundsForCalc, (std::vector<TSoundObj*>{&a, &b}));
  EXPECT_EQ(ctx.State(a).FillIndex, 1);
  EXPECT_EQ(ctx.State(b).FillIndex, 2);
  EXPECT_EQ(ctx.FindState(skipped), nullptr) << "a source left out gets no number";
}

TEST_F(Summation, ACompositeSourcesPointTakesItsPeriodsFromItsSources) {
  TBody* house = bodytest::AddBuilding(world, 100, 100, 110, 110, 0, 5);
  TFloor* floor = interiortest::AddPlainFloor(*house, interiortest::Rect(100, 100, 110, 110), 0, 3);
  TRoom* fed = interiortest::AddRoom(*floor, interiortest::Rect(100, 100, 110, 110), "fed");
  Params().UseTimeTipKill = false;
  const struct {
    std::vector<int> kinds;
    int expected;
  } cases[] = {{{0, 1}, 0}, {{1}, 1}, {{2}, 2}, {{1, 2}, 0}, {{1, 1}, 1}};
  for (const auto& c : cases) {
    std::vector<TSoundObj*> added;
    for (const int kind : c.kinds) {
      TSoundObj& snd = AddSource("s", Levels(60, 50));
      snd.InitialData.TimeTip = kind;
      added.push_back(&snd);
    }
    TMicrofObj& mic = AddPoint();
    mic.ComplexRoom = fed;
    mic.TimeTip = 0;
    Calculate(mic);
    EXPECT_EQ(mic.TimeTip, c.expected);
    EXPECT_EQ(roomPreparations, 0) << "a composite source's point does not prepare the rooms";
    for (TSoundObj* snd : added) snd->Visible = false;
  }
}

TEST_F(Summation, AnOrdinaryPointPreparesTheRoomsFirst) {
  TMicrofObj& mic = AddPoint();
  Calculate(mic);
  EXPECT_EQ(roomPreparations, 1);
  EXPECT_EQ(airPreparations, 1);
  EXPECT_FALSE(Commander().CalculationRunning());
}

TEST_F(Summation, TheWorldIsMarkedCalculatingWhileThePointIsCalculated) {
  TSoundObj& snd = AddSource("a", Levels(60, 50));
  bool running = false;
  auto real = answers.OutdoorLevels;
  answers.OutdoorLevels = [&](const TSoundObj& s, const TMicrofObj& m, const TDayNightVals& sumSoFar, TCalcContext& ctx) {
    running = Commander().CalculationRunning();
    return real(s, m, sumSoFar, ctx);
  };
  Calculate(AddPoint());
  EXPECT_TRUE(running);
  EXPECT_FALSE(Commander().CalculationRunning());
  (void)snd;
}

// Whether the result exceeds the norms: both periods whatever TimeTip, every band, norm 0.
TEST_F(Summation, ExceedanceOfAnyLevelInEitherPeriod) {
  struct Case {
    const char* name;
    std::function<void(TDayNightVals&, TNMicrofTips&)> change;
    bool troubles;
  };
  const std::vector<Case> cases = {
      {"all below", [](TDayNightVals&, TNMicrofTips&) {}, false},
      {"a night band over its norm", [](TDayNightVals& L, TNMicrofTips&) { L.Night.Okt[6] = 61; }, true},
      {"31.5 Hz counts", [](TDayNightVals& L, TNMicrofTips&) { L.Day.Okt[0] = 61; }, true},
      {"a norm of 0 is exceeded by any positive level",
       [](TDayNightVals& L, TNMicrofTips& P) {
         P.Day.Okt[8] = 0;
         L.Day.Okt[8] = 0.5;
       },
       true},
      {"the night maximum", [](TDayNightVals& L, TNMicrofTips&) { L.Night.MaxLa = 61; }, true},
      {"equal is not over", [](TDayNightVals& L, TNMicrofTips&) { L.Day.La = 60; }, false},
  };
  for (const Case& c : cases) {
    TMicrofObj& mic = AddPoint();
    mic.TimeTip = 1;  // a day-only point is tested by night too
    mic.Lp = Levels(50, 50);
    mic.PDUTerr = Norm(1, 60, 60);
    c.change(mic.Lp, mic.PDUTerr);
    EXPECT_EQ(mic.FindTroubles(), c.troubles) << c.name;
  }
}

TEST_F(Summation, TheProtectedRoomDecidesTheExceedanceOfAFacadePoint) {
  TMicrofObj& mic = AddPoint();
  mic.useBarier = true;
  mic.Lp = Levels(80, 80);
  mic.LpFlat = Levels(30, 30);
  mic.PDUTerr = Norm(1, 60, 60);
  mic.PDUFlat = Norm(9, 40, 40);
  EXPECT_FALSE(mic.FindTroubles());
  mic.useBarier = false;
  EXPECT_TRUE(mic.FindTroubles());
}

// The person's background maximum is kept: the summation works on a copy.
TEST_F(Summation, TheBackgroundMaximumEnteredIsKept) {
  Params().UseFon = true;
  AddSource("a", Levels(50, 40, 60, 50));
  TMicrofObj& mic = AddPoint();
  mic.TerrFon = Levels(45, 35, 80, 70);
  Calculate(mic);
  EXPECT_DOUBLE_EQ(mic.TerrFon.Day.MaxLa, 80);
  EXPECT_DOUBLE_EQ(mic.TerrFon.Night.MaxLa, 70);
  // The sum takes the background's equivalent level as its maximum, as always.
  EXPECT_NEAR(mic.Lp.Day.MaxLa, 10 * std::log10(std::pow(10, 6.0) + std::pow(10, mic.TerrFon.Day.La / 10)), 1e-9);
}

// Zero-power composite sources and sources of broken geometry are left out of the point that
// asks so, and of no other; nothing is switched off for good.
TEST_F(Summation, NoPrintZeroComplexSoundsLeavesSourcesOutOfThatPointOnly) {
  Params().UseZeroSounds = true;
  TSoundObj& silent = AddSource("silent", Levels(0, 0));
  silent.isComplexSound = true;
  silent.Lw.Clear();
  AddSource("loud", Levels(60, 50));
  TMicrofObj& asking = AddPoint();
  asking.NoPrintZeroComplexSounds = true;
  TMicrofObj& other = AddPoint();
  Calculate(asking);
  EXPECT_EQ(Names(asking.CalcResults), (std::vector<std::string>{"loud"}));
  EXPECT_FALSE(silent.Disabled) << "the person's switch stays as it was";
  Calculate(other);
  EXPECT_EQ(Names(other.CalcResults), (std::vector<std::string>{"silent", "loud"}));

  // Once it has power, the asking point hears it again.
  silent.Lw = Levels(80, 70);
  Calculate(asking);
  EXPECT_EQ(Names(asking.CalcResults), (std::vector<std::string>{"silent", "loud"}));
}

// A group of many points holds each point's results: the lists keep no spare room they grew by,
// after a first calculation and after a later one that takes fewer sources.
TEST_F(Summation, ThePointsListsHoldTheirEntriesWithoutSpareRoom) {
  Params().LmaxDiff = 10;
  std::vector<TSoundObj*> sources;
  for (int k = 0; k < 37; ++k) {
    TSoundObj& snd = AddSource("s" + std::to_string(k), Levels(60, 50), 5 + k);
    snd.InitialData.isPulse = k % 3 == 0;
    // Every fourth source is estimated far below the running maximum: cut.
    if (k % 4 == 3) paths[&snd].dayEstimate = paths[&snd].nightEstimate = -40;
    sources.push_back(&snd);
  }
  TMicrofObj& mic = AddPoint();
  const auto expectTight = [&mic](std::size_t taken) {
    EXPECT_EQ(mic.SoundsForCalc.size(), taken);
    EXPECT_FALSE(mic.CalcResults.empty());
    EXPECT_FALSE(mic.PulseResults.empty());
    EXPECT_FALSE(mic.RejectResults.empty());
    EXPECT_EQ(mic.CalcResults.capacity(), mic.CalcResults.size());
    EXPECT_EQ(mic.PulseResults.capacity(), mic.PulseResults.size());
    EXPECT_EQ(mic.NoPulseResults.capacity(), mic.NoPulseResults.size());
    EXPECT_EQ(mic.RejectResults.capacity(), mic.RejectResults.size());
    EXPECT_EQ(mic.SoundsForCalc.capacity(), mic.SoundsForCalc.size());
  };
  Calculate(mic);
  ASSERT_FALSE(mic.CalcFailed);
  EXPECT_EQ(mic.CalcResults.size() + mic.RejectResults.size(), sources.size());
  expectTight(sources.size());
  for (std::size_t k = 0; k < sources.size(); k += 2) sources[k]->Disabled = true;
  Calculate(mic);
  ASSERT_FALSE(mic.CalcFailed);
  expectTight(sources.size() / 2);
}

TEST_F(Summation, AFailedCalculationKeepsWhatWasSummedAndIsMarked) {
  TSoundObj& first = AddSource("first", Levels(60, 50), 5);
  TSoundObj& broken = AddSource("broken", Levels(60, 50), 10);
  AddSource("last", Levels(60, 50), 15);
  paths[&broken].fails = true;
  TMicrofObj& mic = AddPoint();
  mic.PDUTerr = Norm(1, 10, 10);
  mic.HasTroubles = false;
  Calculate(mic);
  EXPECT_TRUE(mic.CalcFailed);
  EXPECT_EQ(Names(mic.CalcResults), (std::vector<std::string>{"first"}));
  EXPECT_NEAR(mic.Lp.Day.Okt[3], 60, 1e-9) << "the partial sum stays";
  EXPECT_TRUE(mic.HasTroubles) << "a partial level cannot be judged: the point is shown with troubles";
  EXPECT_EQ(mic.CalcResults[0].ReduceTerr.Day.Okt[3], 0) << "no reductions after a failure";

  paths[&broken].fails = false;
  Calculate(mic);
  EXPECT_FALSE(mic.CalcFailed) << "the next calculation clears the mark";
  EXPECT_EQ(mic.CalcResults.size(), 3u);
  (void)first;
}

TEST_F(Summation, AFailingRoomPreparationFailsThePoint) {
  answers.PrepareRooms = [](TSoundCommander&) { throw std::runtime_error("rooms"); };
  AddSource("a", Levels(60, 50));
  TMicrofObj& mic = AddPoint();
  Calculate(mic);
  EXPECT_TRUE(mic.CalcFailed);
  EXPECT_TRUE(mic.CalcResults.empty());
}

TEST_F(Summation, AUiCalculationLeavesItsWorkingValuesOnTheSources) {
  TSoundObj& snd = AddSource("a", Levels(60, 50), 42);
  Calculate(AddPoint());
  EXPECT_DOUBLE_EQ(snd.CalcState.DistToTarget, 42);
  EXPECT_EQ(snd.CalcState.FillIndex, 1);

  // A calculation whose shared preparation is done only reads the sources.
  TMicrofObj& mic = AddPoint();
  paths[&snd].distance = 7;
  TCalcContext run;
  run.InitCalcParams(Params());
  TCalcContext task = TCalcContext::TaskOfRun(run);
  const int preparedBefore = roomPreparations;
  CalculatePoint(mic, task, answers);
  EXPECT_DOUBLE_EQ(snd.CalcState.DistToTarget, 42);
  EXPECT_DOUBLE_EQ(task.State(snd).DistToTarget, 7);
  EXPECT_EQ(roomPreparations, preparedBefore);
  EXPECT_EQ(mic.CalcResults.size(), 1u);
}

// The route of the summation over the answers: every collected source is estimated first, in
// the order of the collection, then propagated nearest first with the sum so far (the propagation
// cuts a source or the pieces of a line or an area against its running maximum).
TEST_F(Summation, ThePointAsksEveryEstimateFirstThenTheLevelsOnItsRunningSum) {
  AddSource("far", Levels(50, 40, 60, 50), 30);
  AddSource("near", Levels(60, 50, 70, 65), 5);
  std::vector<std::string> calls;
  std::vector<double> runningDayMax;
  const TLossToTargetHook estimate = answers.Estimate;
  answers.Estimate = [&](const TSoundObj& s, const TXYZ& at, TCalcContext& ctx) {
    calls.push_back("estimate " + s.Name);
    estimate(s, at, ctx);
  };
  const TAirReduceHook levels = answers.OutdoorLevels;
  answers.OutdoorLevels = [&](const TSoundObj& s, const TMicrofObj& m, const TDayNightVals& sumSoFar, TCalcContext& ctx) {
    calls.push_back("levels " + s.Name);
    runningDayMax.push_back(sumSoFar.Day.MaxLa);
    return levels(s, m, sumSoFar, ctx);
  };
  TMicrofObj& mic = AddPoint();
  Calculate(mic);
  ASSERT_FALSE(mic.CalcFailed);
  EXPECT_EQ(calls, (std::vector<std::string>{"estimate far", "estimate near", "levels near", "levels far"}));
  EXPECT_EQ(runningDayMax, (std::vector<double>{0, 70}));
  EXPECT_NEAR(mic.Lp.Day.MaxLa, 10 * std::log10(1e7 + 1e6), 1e-9)
      << "the point holds the whole sum at the end";
}

}  // namespace

namespace {

// A point inside a room: the room's own sources and the composite sources entering it, by the
// room method (here the levels the test gives each source).
class RoomSummation : public SummationTest {
 protected:
  RoomSummation() {
    house = bodytest::AddBuilding(world, 100, 100, 110, 110, 0, 5);
    floor = interiortest::AddPlainFloor(*house, interiortest::Rect(100, 100, 110, 110), 0, 3);
    room = interiortest::AddRoom(*floor, interiortest::Rect(100, 100, 110, 110), "room");
    answers.RoomLevels = [this](const TSoundObj& snd, const TMicrofObj&, TCalcContext&) {
      return roomLevels.at(&snd);
    };
    answers.RoomConstant = [this](TSoundCommander&, TRoom& r) {
      constants.push_back(&r);
      return TOktavArray{};
    };
  }
  // A source of the room's own list, or entering it (from another room or from outdoors).
  TSoundObj& RoomSource(const std::string& name, std::vector<TSoundObj*>& list, double level) {
    TSoundObj* snd = interiortest::AddPointSound(world, MakeXYZ(105, 105, 1));
    snd->Name = name;
    list.push_back(snd);
    roomLevels[snd] = Levels(level, level - 10);
    return *snd;
  }
  TMicrofObj& IndoorPoint() {
    TMicrofObj& mic = AddPoint(MakeXYZ(104, 104, 1.5));
    mic.ParentRoom = room;
    return mic;
  }

  TBody* house = nullptr;
  TFloor* floor = nullptr;
  TRoom* room = nullptr;
  std::map<const TSoundObj*, TDayNightVals> roomLevels;
  std::vector<TRoom*> constants;
};

TEST_F(RoomSummation, OwnAndEnteringSourcesAddAndNothingIsRejected) {
  Params().LmaxDiff = 10;
  RoomSource("own", room->Sounds, 60);
  RoomSource("from next door", room->InSounds, 60).isComplexSound = true;
  TSoundObj& air = RoomSource("from outdoors", room->AirComplexSounds, 40);
  air.isComplexSound = true;
  air.InitialData.isPulse = true;
  TMicrofObj& mic = IndoorPoint();
  Calculate(mic);
  EXPECT_EQ(Names(mic.CalcResults), (std::vector<std::string>{"own", "from next door", "from outdoors"}));
  EXPECT_EQ(Names(mic.PulseResults), (std::vector<std::string>{"from outdoors"}));
  EXPECT_TRUE(mic.RejectResults.empty()) << "no level-difference cut indoors";
  EXPECT_NEAR(mic.Lp.Day.Okt[4], 10 * std::log10(2e6 + 1e4), 1e-9);
  EXPECT_EQ(constants, (std::vector<TRoom*>{room})) << "the room's constant first";
  EXPECT_TRUE(mic.SoundsForCalc.empty()) << "an indoor point collects no outdoor sources";
}

// Disabled means left out of calculations, for the room's own sources as for entering ones.
TEST_F(RoomSummation, DisabledSourcesOfTheRoomDoNotCount) {
  const struct {
    const char* name;
    int list;  // 0 own, 1 from another room, 2 from outdoors
    bool disabled;
    bool visible;
    bool heard;
  } cases[] = {
      {"own", 0, false, true, true},       {"own, disabled", 0, true, true, false},
      {"own, hidden", 0, false, false, false}, {"entering, disabled", 1, true, true, false},
      {"entering", 1, false, true, true},   {"from outdoors, disabled", 2, true, true, false},
  };
  for (const auto& c : cases) {
    room->Sounds.clear();
    room->InSounds.clear();
    room->AirComplexSounds.clear();
    std::vector<TSoundObj*>* lists[] = {&room->Sounds, &room->InSounds, &room->AirComplexSounds};
    TSoundObj& snd = RoomSource(c.name, *lists[c.list], 60);
    snd.Disabled = c.disabled;
    snd.Visible = c.visible;
    TMicrofObj& mic = IndoorPoint();
    Calculate(mic);
    EXPECT_EQ(mic.CalcResults.size(), c.heard ? 1u : 0u) << c.name;
  }
}

TEST_F(RoomSummation, AFailureClearsTheRoomLevelsAndMarksThePoint) {
  RoomSource("good", room->Sounds, 60);
  TSoundObj& bad = RoomSource("bad", room->Sounds, 60);
  answers.RoomLevels = [&](const TSoundObj& snd, const TMicrofObj&, TCalcContext&) {
    if (&snd == &bad) throw std::runtime_error("room method");
    return roomLevels.at(&snd);
  };
  TMicrofObj& mic = IndoorPoint();
  Calculate(mic);
  EXPECT_TRUE(mic.CalcFailed);
  EXPECT_EQ(mic.Lp.Day.Okt[4], 0);
  EXPECT_EQ(Names(mic.CalcResults), (std::vector<std::string>{"good"}));
}

TEST_F(RoomSummation, TheRoomBackgroundMaximumEnteredIsKept) {
  Params().UseFon = true;
  RoomSource("own", room->Sounds, 50);
  TMicrofObj& mic = IndoorPoint();
  mic.FlatFon = Levels(40, 30, 75, 65);
  Calculate(mic);
  EXPECT_DOUBLE_EQ(mic.FlatFon.Day.MaxLa, 75);
  EXPECT_DOUBLE_EQ(mic.FlatFon.Night.MaxLa, 65);
  EXPECT_NEAR(mic.Lp.Day.MaxLa,
              10 * std::log10(std::pow(10, roomLevels.begin()->second.Day.MaxLa / 10) + std::pow(10, mic.FlatFon.Day.La / 10)),
              1e-9);
}

TEST_F(RoomSummation, ThePointInARoomIsNeverEvaluatedBehindAFacade) {
  RoomSource("own", room->Sounds, 60);
  TMicrofObj& mic = IndoorPoint();
  mic.useBarier = true;
  mic.Sbar = 2;
  mic.LpFlat = Levels(1, 1);
  Calculate(mic);
  EXPECT_EQ(mic.LpFlat.Day.Okt[4], 1) << "the protected room is left as it was";
}

}  // namespace

namespace {

// A small real scene end to end: the propagation, the emission and the room preparation called
// directly.
TEST(SummationEndToEnd, APointHearsTheSourcesOfARealScene) {
  TWorld world;
  TSoundCommander& commander = *world.SoundCommander;
  world.AddSimpleRelief(MakeXYZ(-100, -100, 0), MakeXYZ(100, 100, 0));
  bodytest::AddBuilding(world, 10, -5, 20, 5, 0, 8);
  std::vector<TSoundObj*> sources;
  for (const TXYZ& at : {MakeXYZ(-20, 0, 1), MakeXYZ(40, 0, 1), MakeXYZ(0, 30, 2)}) {
    auto owned = std::make_unique<TSoundObj>(&world);
    owned->SetPointGeometry(at);
    TSoundObj* snd = commander.AddSoundToList(std::move(owned));
    sources.push_back(snd);
  }
  // Measured sources of known power.
  commander.SoundPower = [](TInitialSoundVals&, bool) { return Levels(90, 80); };
  auto owned = std::make_unique<TMicrofObj>(&world);
  owned->Coord = MakeXYZ(0, 0, 1.5);
  owned->TerrFon.Clear();
  TMicrofObj& mic = *commander.AddMicrofToList(std::move(owned));
  CalculatePointAlone(mic, testsupport::ThePerson());
  ASSERT_FALSE(mic.CalcFailed);
  ASSERT_EQ(mic.CalcResults.size(), 3u);
  EXPECT_EQ(mic.CalcResults[0].Snd, sources[0]) << "as collected";

  // The sum of what the propagation gives each source there, nearest first.
  TCalcContext ctx;
  ctx.InitCalcParams(commander.SoundParams);
  TDayNightVals expected;
  expected.Clear();
  for (TSoundObj* snd : {sources[0], sources[2], sources[1]})
    expected.EnSum(AirReduce(*snd, mic, TDayNightVals{}, ctx), false);
  expected.CalcLa();
  for (int b = 0; b < kOktavCount; ++b) EXPECT_NEAR(mic.Lp.Day.Okt[b], expected.Day.Okt[b], 1e-9) << b;
  EXPECT_NEAR(mic.Lp.Night.La, expected.Night.La, 1e-9);
  EXPECT_GT(mic.Lp.Day.La, 0);
  EXPECT_LT(mic.CalcResults[1].Lp.Day.La, mic.CalcResults[0].Lp.Day.La) << "the far source behind the house is quieter";
  EXPECT_NEAR(sources[0]->CalcState.DistToTarget, std::sqrt(400.25), 1e-9) << "the working values are left for the views";
}

}  // namespace
