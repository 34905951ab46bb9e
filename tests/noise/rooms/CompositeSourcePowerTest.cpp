// The sound power of composite sources: from the level at the companion point through the area and
// insulation of the construction (a sound channel's cross-section and duct network), the 6 dB
// step of outward sources of SNiP rooms, the power per square metre of an area source, the
// maximum spectrum and the impulsive flag.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "noise/calculation/PointCalculation.h"
#include "noise/emission/DuctNetwork.h"
#include "noise/model/CalcContext.h"
#include "noise/model/ContributionFailures.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/rooms/CompositeSourcePower.h"
#include "noise/rooms/RoomsTestSupport.h"
#include "platform/HeadlessUserInteraction.h"
#include "world/bodies/PolygonBody.h"

using namespace roomstest;

namespace {

// One value of R in every band keeps the band arithmetic to a single number, so the expected
// powers in the tests can be worked out by hand.
TSoundWallIsolation Insulating(double R) {
  TSoundWallIsolation isolation;
  isolation.Koef.isOktav = true;
  isolation.Koef.OktavVals.fill(R);
  return isolation;
}

// A level of L in every band but the first, La from the bands, MaxLa spread above it.
TDayNightVals Level(double L, double spread = 0) {
  TDayNightVals level;
  level.Clear();
  for (TSoundVals* period : {&level.Day, &level.Night}) {
    period->Okt.fill(L);
    // Zero marks a band without level. It is set before CalcLa so that La belongs to the final
    // bands, and the spread is then added to that La.
    period->Okt[0] = 0;
    period->CalcLa();
    period->MaxLa = period->La + spread;
  }
  return level;
}

// The base case behind most expected values: 60 dB in the room, a window of 10 m² and R = 40 dB
// give 60 + 10 lg 10 - 40 = 30 dB, or 24 dB when the 6 dB step of an outward SNiP source is taken
// off. A test changes one of these inputs and the expected number follows from the same sum.
class CompositeSourcePower : public RoomAcousticsTest {
 protected:
  CompositeSourcePower() {
    wall = &Wall(0, 0, 10, 0);
    wall->Props.SoundProps.Isolation = Insulating(40);
    window = &AddGap(*wall, 5, 2, 0.1);  // 10 m²
    window->Props.SoundProps.Isolation = Insulating(40);
    // The shifts put the 5 by 2 m window at x from 2 to 7 and z from 0.5 to 2.5, so its centre is
    // (4.5, 0, 1.5), the point where WindowSource places its sources. UpdatePoints has to follow
    // the shifts.
    window->XShift = 2;
    window->ZShift = 0.5;
    window->UpdatePoints();
    inside = interiortest::AddPointSound(World(), {5, 2.5, 1});
    inside->ParentRoom = room;
    room->Sounds.push_back(inside);
    // The room method answers with the levels the test gives each source; a companion point is
    // calculated over the propagation's answers the test gives.
    answers.RoomLevels = [this](const TSoundObj& src, const TMicrofObj&, TCalcContext&) {
      // The map is searched by the source's address. A source the test gave no level answers with
      // zero in its bands instead of failing the lookup.
      const auto it = levels.find(&src);
      return it != levels.end() ? it->second : Level(0);
    };
    // The lambda reaches the member outdoors through this at the time of the call, so a test may
    // still replace its answers after the fixture is built.
    answers.Companion = [this](TMicrofObj& companion) { CalculateCompanionPoint(companion, outdoors); };
    levels[inside] = Level(60);
  }
  // A source on the window: outward (into the open air) or bringing outdoor sound in.
  TSoundObj& WindowSource(bool entering) {
    // Each call adds a further source on the same window, so a test can hold an outward and an
    // entering one side by side. The caller gets a reference to a source that the world's helper
    // created.
    TSoundObj* snd = interiortest::AddComplexSound(World(), *room, {4.5, 0, 1.5});
    snd->ParentRoomWall = wall;
    snd->ParentRWGap = window;
    // The listening point lies on the side the sound comes from: y = 2 is inside the room for an
    // outward source, y = -2 is in the open air for an entering one.
    snd->ComplexPoint = {4.5, entering ? -2 : 2, 1.5};
    if (entering) snd->ComplexRoom = room;
    snd->ComplexMicrof = std::make_unique<TMicrofObj>(&World());
    snd->ComplexMicrof->Coord = snd->ComplexPoint;
    // The companion's rooms mirror the direction. Outdoors it has no parent room and names the
    // room it serves as ComplexRoom; indoors it belongs to the room and ComplexRoom stays null.
    snd->ComplexMicrof->ParentRoom = entering ? nullptr : room;
    snd->ComplexMicrof->ComplexRoom = entering ? room : nullptr;
    return *snd;
  }

  // The outdoor source that the companion points of entering sources hear at `level` (the
  // propagation answers so), working in the periods timeTip, impulsive or not.
  TSoundObj& HearOutdoors(const TDayNightVals& level, int timeTip = 0, bool pulse = false) {
    // The source and its answers are set up on the first call; later calls change just the level,
    // the periods and the impulsive flag. A test that installs its own OutdoorLevels must
    // therefore do so after the first call, or it would be overwritten.
    if (outdoor == nullptr) {
      auto owned = std::make_unique<TSoundObj>(&World());
      owned->SetPointGeometry({4.5, -30, 1.5});
      // Ownership goes to the commander's list, and the fixture keeps a plain pointer for later
      // changes.
      outdoor = Commander().AddSoundToList(std::move(owned));
      Commander().SoundPower = [](TInitialSoundVals&, bool) { return Level(90); };
      outdoors.Estimate = [](const TSoundObj& src, const TXYZ&, TCalcContext& ctx) {
        // The distance fits the geometry: from y = -30 to the companion point at y = -2 is 28 m.
        ctx.State(src).DistToTarget = 28;
      };
      // The answer ignores the 90 dB power and returns outdoorLevel as it is at the time of the
      // call, so a later HearOutdoors takes effect without a new lambda. The recorded coordinates
      // show where the companion stood when it was calculated.
      outdoors.OutdoorLevels = [this](const TSoundObj&, const TMicrofObj& mic, const TDayNightVals&, TCalcContext&) {
        heardAt.push_back(mic.Coord);
        return outdoorLevel;
      };
    }
    outdoorLevel = level;
    outdoor->InitialData.TimeTip = timeTip;
    outdoor->InitialData.isPulse = pulse;
    return *outdoor;
  }

  TRoomWall* wall = nullptr;
  TGap* window = nullptr;
  TSoundObj* inside = nullptr;
  // Levels that the room method answers with, by source; a test adds an entry for each further
  // source it wants heard.
  std::map<const TSoundObj*, TDayNightVals> levels;
  TSoundObj* outdoor = nullptr;
  TDayNightVals outdoorLevel;
  std::vector<TXYZ> heardAt;
  // What the power asks of the rooms, and what a companion point's calculation asks outdoors.
  TRoomAnswers answers;
  TPointAnswers outdoors;
};

}  // namespace

// Outward by SNiP: 60 + 10 - 40 - 6 = 24 dB. By SP 254, and for entering sources by both methods,
// the step falls away and 30 dB remain.
TEST_F(CompositeSourcePower, OutwardAndEnteringSourcesByTheRoomsMethod) {
  const struct {
    const char* name;
    bool entering;
    int method;
    double expected;
  } cases[] = {
      {"outward, SNiP", false, 0, 24},
      {"outward, SP 254", false, 1, 30},
      {"outward, method 2 counts as SNiP", false, 2, 24},
      {"entering, SNiP", true, 0, 30},
      {"entering, SP 254", true, 1, 30},
  };
  for (const auto& c : cases) {
    room->SoundProps.CalcMethod = c.method;
    TSoundObj& snd = WindowSource(c.entering);
    if (c.entering) HearOutdoors(Level(60));
    const TDayNightVals power = GetComplexSoundLw(Commander(), snd, false, answers);
    EXPECT_NEAR(power.Day.Okt[5], c.expected, 1e-9) << c.name;
    EXPECT_NEAR(power.Night.Okt[3], c.expected, 1e-9) << c.name;
    EXPECT_EQ(power.Day.Okt[0], 0) << c.name << ": a band without level stays without";
    // Besides returning the power, the call leaves it in the source's Lw, the level it started
    // from in ComplexLp and the area it used in ComplexSurface.
    EXPECT_EQ(snd.Lw.Day.Okt, power.Day.Okt) << c.name;
    EXPECT_NEAR(snd.ComplexLp.Day.Okt[5], 60, 1e-9) << c.name;
    EXPECT_DOUBLE_EQ(snd.ComplexSurface, 10) << c.name;
  }
}

// With the window at R = 20 dB the first power is 60 + 10 - 20 - 6 = 44 dB. With the switch on,
// the area becomes the whole wall, 10 by 3 m, and the power is 60 + 14.77 - 6 - R, where R is
// asked of the wall itself. The second call on the same source shows that the area is determined
// anew.
TEST_F(CompositeSourcePower, TheWallsCompositeInsulationWhenItsSwitchIsOn) {
  window->Props.SoundProps.Isolation = Insulating(20);
  TSoundObj& snd = WindowSource(false);
  TDayNightVals power = GetComplexSoundLw(Commander(), snd, false, answers);
  EXPECT_NEAR(power.Day.Okt[5], 60 + 10 - 20 - 6, 1e-9) << "the window alone";
  wall->Props.SoundProps.UseFullIsolation = true;
  power = GetComplexSoundLw(Commander(), snd, false, answers);
  const double R = wall->GetWallIsolation()[5];
  EXPECT_NEAR(power.Day.Okt[5], 60 + 10 * std::log10(30.0) - R - 6, 1e-9) << "the whole wall";
  EXPECT_DOUBLE_EQ(snd.ComplexSurface, 30);
}

// The polygon measures 4 by 5 m, so 10 lg 20 = 13.01 dB come off the point source's 24 dB, leaving
// 10.99 dB per square metre.
TEST_F(CompositeSourcePower, AnAreaSourceHasItsPowerPerSquareMetre) {
  TSoundObj& point = WindowSource(false);
  const double pointPower = GetComplexSoundLw(Commander(), point, false, answers).Day.Okt[5];
  TSoundObj& area = WindowSource(false);
  TPolygonBody* polygon = World().AddPolygonBody({{0, 0, 0}, {4, 0, 0}, {4, 5, 0}, {0, 5, 0}, {0, 0, 0}},
                                                 kPolygonSoundSurface, MakeXYZ(0, 0, 1));
  ASSERT_NE(polygon, nullptr);
  area.GeomTip = kSoundArea;
  area.Geometry = polygon;
  EXPECT_NEAR(GetComplexSoundLw(Commander(), area, false, answers).Day.Okt[5], pointPower - 10 * std::log10(20.0), 1e-9);
  EXPECT_NEAR(10 * std::log10(20.0), 13.0, 0.05);
}

TEST_F(CompositeSourcePower, ASoundChannelTakesItsCrossSectionAndDuctNetworkWithoutStep) {
  TSoundObj& snd = WindowSource(false);
  snd.isSoundChannel = true;
  // For a channel ComplexSurface is an input, unlike the window sources above, where the call
  // fills it in. It has to be set before the power is asked for.
  snd.ComplexSurface = 0.5;
  // A branching whose main duct equals the branches: 10 lg(S / F1) = 12 dB from 63 Hz on.
  TNRazvetvlenie branching;
  // Fm is 15.85 and F1 + F2 = 1 + 14.85 gives the same, so the areas match and the ratio to F1 is
  // exactly 12 dB.
  branching.Fm = std::pow(10, 1.2);
  branching.F1 = 1;
  branching.F2 = std::pow(10, 1.2) - 1;
  snd.InitialData.Vent.Razvetvlenie.push_back(branching);
  // The network's value is checked by itself first, so a wrong duct value is not mistaken for an
  // error in the power.
  ASSERT_NEAR(GetVentset(snd.InitialData).Okt[5], 12, 1e-9);
  levels[inside] = Level(70);
  room->SoundProps.CalcMethod = 0;
  const TDayNightVals power = GetComplexSoundLw(Commander(), snd, false, answers);
  // 70 + 10 lg 0.5 - 12 = 70 - 3.01 - 12 = 54.99 dB: neither the window's 40 dB nor the 6 dB step
  // is taken off, although the room is a SNiP room.
  EXPECT_NEAR(power.Day.Okt[5], 54.99, 0.005);
  EXPECT_DOUBLE_EQ(snd.ComplexSurface, 0.5) << "the channel's own cross-section";

  // A zero cross-section has no logarithm. The result is empty, and the 54.99 dB left in Lw by the
  // call before must be cleared too.
  snd.ComplexSurface = 0;
  const TDayNightVals none = GetComplexSoundLw(Commander(), snd, false, answers);
  EXPECT_TRUE(none.Day.isempty);
  EXPECT_EQ(snd.Lw.Day.La, 0);
  EXPECT_EQ(snd.Lw.Day.Okt, TOktavArray{});
}

TEST_F(CompositeSourcePower, WhichSourcesOfTheRoomAreHeard) {
  TRoom* neighbour = interiortest::AddRoom(*floor, interiortest::Rect(10, 0, 20, 5), "Склад", 3);
  TSoundObj* hidden = interiortest::AddPointSound(World(), {1, 1, 1});
  hidden->Visible = false;
  room->Sounds.push_back(hidden);
  TSoundObj* fromNeighbour = interiortest::AddPointSound(World(), {9, 1, 1});
  TSoundObj* disabledIn = interiortest::AddPointSound(World(), {9, 2, 1});
  disabledIn->Disabled = true;
  room->InSounds = {fromNeighbour, disabledIn};
  TSoundObj* air = interiortest::AddPointSound(World(), {1, 0, 1});
  room->AirComplexSounds = {air};
  // The hidden and the disabled source get 60 dB as well, so counting one of them by mistake would
  // show: three sources give 28.77 dB where two give 27.01 dB.
  for (TSoundObj* s : {hidden, fromNeighbour, disabledIn, air}) levels[s] = Level(60);
  const double one = 60 + 10 - 40 - 6;
  const double two = one + 10 * std::log10(2.0);
  const double three = one + 10 * std::log10(3.0);

  TSoundObj& outdoors = WindowSource(false);
  EXPECT_NEAR(GetComplexSoundLw(Commander(), outdoors, true, answers).Day.Okt[5], two, 1e-9)
      << "into the open air: the room's own and entering sources, never the outdoor sound";
  TSoundObj& intoRoom = WindowSource(false);
  // The source now radiates into the neighbour while its companion stays in the first room. The
  // SNiP step still applies, as the expected values are built on the same 24 dB.
  intoRoom.ComplexRoom = neighbour;
  EXPECT_NEAR(GetComplexSoundLw(Commander(), intoRoom, false, answers).Day.Okt[5], two, 1e-9);
  EXPECT_NEAR(GetComplexSoundLw(Commander(), intoRoom, true, answers).Day.Okt[5], three, 1e-9)
      << "into a neighbouring room it carries the outdoor sound that entered";
}

TEST_F(CompositeSourcePower, WithoutCompanionPointATemporaryOneStandsAtTheComplexPoint) {
  TSoundObj& snd = WindowSource(false);
  snd.ComplexMicrof.reset();
  TXYZ heardCoord;
  const TRoom* heardRoom = nullptr;
  // Replaces the fixture's answer to catch the point that the power passes in. The coordinates are
  // copied during the call because the temporary point need not outlive it.
  answers.RoomLevels = [&](const TSoundObj&, const TMicrofObj& mic, TCalcContext&) {
    heardCoord = mic.Coord;
    heardRoom = mic.ParentRoom;
    return Level(60);
  };
  EXPECT_NEAR(GetComplexSoundLw(Commander(), snd, false, answers).Day.Okt[5], 24, 1e-9);
  EXPECT_EQ(heardCoord, snd.ComplexPoint);
  EXPECT_EQ(heardRoom, room);
}

// The room's maximum lies 10 dB above its La, and the source passes the same spread on: 24 + 10 =
// 34 dB per band in the maximum spectrum. The band without level stays at zero and does not become
// 10, and MaxLa is the La of that spectrum.
TEST_F(CompositeSourcePower, ImpulsiveSourcesAndTheMaximumSpectrum) {
  TSoundObj& snd = WindowSource(false);
  levels[inside] = Level(60, 10);
  inside->InitialData.isPulse = true;
  const TDayNightVals power = GetComplexSoundLw(Commander(), snd, false, answers);
  EXPECT_TRUE(snd.InitialData.isPulse);
  EXPECT_EQ(snd.InitialData.TimeTip, 0);
  EXPECT_NEAR(power.Day.MaxLa - power.Day.La, 10, 1e-9);
  EXPECT_NEAR(snd.InitialData.MaxSpectr.Day.Okt[5], 24 + 10, 1e-9);
  EXPECT_EQ(snd.InitialData.MaxSpectr.Day.Okt[0], 0);
  EXPECT_NEAR(power.Day.MaxLa, snd.InitialData.MaxSpectr.Day.La, 1e-12);

  // An entering source takes the companion point's impulsive results and periods.
  TSoundObj& entering = WindowSource(true);
  HearOutdoors(Level(60), 2, true);
  GetComplexSoundLw(Commander(), entering, false, answers);
  EXPECT_TRUE(entering.InitialData.isPulse);
  EXPECT_EQ(entering.InitialData.TimeTip, 2);
  EXPECT_EQ(entering.ComplexMicrof->Coord, entering.ComplexPoint);
}

// The companion point of an entering source is calculated where it stands: the power follows
// from the level the outdoor sources give there, with no room preparation for that point.
TEST_F(CompositeSourcePower, AnEnteringSourceTakesThePowerOfTheLevelCalculatedAtItsCompanion) {
  // This answer fails the test if it is called at all.
  outdoors.PrepareRooms = [](TSoundCommander&) {
    ADD_FAILURE() << "the rooms are not prepared for a composite source's point";
  };
  TSoundObj& entering = WindowSource(true);
  entering.ComplexMicrof->Coord = {0, 0, 0};
  entering.ComplexMicrof->Lp = Level(99);  // a stale level is not taken
  // Two levels in turn on the same source, giving 25 and 35 dB, show that the companion is
  // calculated again on each call. It has been moved to the origin beforehand, so the call must
  // also bring it back to ComplexPoint.
  for (const double heard : {55.0, 65.0}) {
    HearOutdoors(Level(heard));
    heardAt.clear();
    const TDayNightVals power = GetComplexSoundLw(Commander(), entering, false, answers);
    EXPECT_NEAR(power.Day.Okt[5], heard + 10 - 40, 1e-9);
    EXPECT_NEAR(entering.ComplexLp.Night.Okt[5], heard, 1e-9);
    EXPECT_NEAR(entering.ComplexMicrof->Lp.Day.Okt[5], heard, 1e-9);
    EXPECT_EQ(heardAt, (std::vector<TXYZ>{entering.ComplexPoint})) << "heard at the companion's place";
    EXPECT_FALSE(entering.ComplexMicrof->CalcFailed);
  }
  EXPECT_FALSE(entering.InitialData.isPulse);
  EXPECT_EQ(entering.InitialData.TimeTip, 0);
}

// The sources whose contribution failed at an entering source's companion stay on the companion
// and go to the failures of the running calculation, the outermost one's when they nest; nothing
// is shown by the power itself.
TEST_F(CompositeSourcePower, TheCompanionsFailedContributionsGoToTheRunningCalculation) {
  TSoundObj& entering = WindowSource(true);
  entering.Name = "окно";
  entering.ComplexMicrof->Name = "КИ-1";
  TSoundObj& street = HearOutdoors(Level(60));
  street.Name = "улица";
  // Installed after HearOutdoors, whose first call sets its own answer. The source reports its
  // failure through the context and still returns a level, so the calculation goes on.
  outdoors.OutdoorLevels = [](const TSoundObj& src, const TMicrofObj&, const TDayNightVals&, TCalcContext& ctx) {
    ctx.ContributionFailed(src);
    return Level(0);
  };
  const std::string told = std::string(kFailedContributionsMessage) + "\nРТ «КИ-1»: улица";
  enum class Running { None, OwnFailures, NestedInOneWithFailures };
  const struct {
    const char* name;
    Running running;
    std::string collected;
  } cases[] = {
      {"no calculation running", Running::None, ""},
      {"a calculation with its failures", Running::OwnFailures, told},
      {"an inner calculation without failures", Running::NestedInOneWithFailures, told},
  };
  for (const auto& c : cases) {
    auto person = std::make_unique<platform::HeadlessUserInteraction>();
    // The reference is taken before the move; the object then lives in scope until the end of the
    // case, so it can still be read after the power is calculated.
    const platform::HeadlessUserInteraction& shown = *person;
    const platform::ScopedUserInteraction scope(std::move(person));
    // Declared outside the inner block, so the collector outlives the running calculations that
    // point to it.
    TContributionFailures failures;
    {
      std::optional<TCalculationRunning> outer;
      std::optional<TCalculationRunning> inner;
      if (c.running != Running::None) outer.emplace(Commander(), &failures);
      // The inner calculation brings no collector, so the failures must reach the outer one's. At
      // the end of the block inner is destroyed before outer.
      if (c.running == Running::NestedInOneWithFailures) inner.emplace(Commander());
      GetComplexSoundLw(Commander(), entering, false, answers);
    }
    EXPECT_EQ(failures.Empty() ? "" : failures.Text(), c.collected) << c.name;
    // The same companion serves all three cases, and one name each time shows that the list is
    // started afresh and not added to.
    EXPECT_EQ(entering.ComplexMicrof->FailedSources, std::vector<std::string>{"улица"}) << c.name;
    EXPECT_TRUE(entering.ComplexMicrof->HasTroubles) << c.name;
    EXPECT_TRUE(shown.Shown().empty()) << c.name << ": the power shows nothing";
    EXPECT_EQ(Commander().RunningCalculationFailures(), nullptr) << c.name << ": the collector is given back";
  }
}

// A companion whose calculation fails gives no power: a level summed in part would make it too low.
// The error names the companion and its source and keeps its cause.
TEST_F(CompositeSourcePower, ACompanionThatFailsGivesNoPowerAndNamesItsSource) {
  TSoundObj& entering = WindowSource(true);
  entering.Name = "окно";
  entering.ComplexMicrof->Name = "КИ-1";
  HearOutdoors(Level(60));
  GetComplexSoundLw(Commander(), entering, false, answers);
  ASSERT_GT(entering.Lw.Day.La, 0) << "a power before the failure";
  // The return type is spelled out because a lambda that only throws would be deduced as returning
  // void and would not fit an answer that gives levels.
  outdoors.OutdoorLevels = [](const TSoundObj&, const TMicrofObj&, const TDayNightVals&, TCalcContext&) -> TDayNightVals {
    throw std::runtime_error("нет ответа");
  };
  try {
    GetComplexSoundLw(Commander(), entering, false, answers);
    // Reached only if the call returns normally, so a missing exception fails the test.
    ADD_FAILURE() << "the power of a failed companion was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "расчётная точка «КИ-1» комплексного источника «окно» не рассчитана: нет ответа");
  }
  EXPECT_TRUE(entering.ComplexMicrof->CalcFailed);
  // The exception must not leave the companion marked as being calculated.
  EXPECT_FALSE(entering.ComplexMicrof->Calculating()) << "the companion's calculation has ended";
  EXPECT_EQ(entering.Lw.Day.La, 0) << "no power kept from before";
  EXPECT_EQ(entering.Lw.Night.La, 0);
}

// The refusals differ in what they leave behind. An ordinary source keeps its Lw of 50 dB, while a
// composite source with bad geometry has it cleared.
TEST_F(CompositeSourcePower, WhatHasNoPower) {
  TSoundObj& ordinary = *inside;
  ordinary.Lw = Level(50);
  EXPECT_TRUE(GetComplexSoundLw(Commander(), ordinary, false, answers).Day.isempty);
  EXPECT_NEAR(ordinary.Lw.Day.Okt[5], 50, 1e-12) << "not a composite source: nothing changes";

  TSoundObj& bad = WindowSource(false);
  bad.BadGeometry = true;
  bad.Lw = Level(50);
  EXPECT_TRUE(GetComplexSoundLw(Commander(), bad, false, answers).Day.isempty);
  EXPECT_EQ(bad.Lw.Day.La, 0);

  TSoundObj& entering = WindowSource(true);
  // Unlike an outward source, an entering one gets no temporary companion: without its own it has
  // no power, and an impulsive flag left from before is taken back.
  entering.ComplexMicrof.reset();
  entering.InitialData.isPulse = true;
  EXPECT_TRUE(GetComplexSoundLw(Commander(), entering, false, answers).Day.isempty);
  EXPECT_FALSE(entering.InitialData.isPulse);
}
