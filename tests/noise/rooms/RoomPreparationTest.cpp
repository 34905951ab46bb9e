// The room preparation: the rooms that hold sound, each room's own power with the outdoor sound
// that RoomPressureDelta lets in, the loudest-first tracing through composite sources, and a
// preparation repeated without growing the rooms' powers.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "noise/emission/SourcePower.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/rooms/CompositeSourcePower.h"
#include "noise/rooms/RoomPreparation.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/InteriorFixtures.h"

namespace {

// Day and night levels with all the sound at 1000 Hz, so that La equals the band; MaxLa as given.
TDayNightVals At1k(double day, double night, double maxLa = 0) {
  TDayNightVals level;
  level.Clear();
  level.Day.Okt[5] = day;
  level.Night.Okt[5] = night;
  level.CalcLa();
  level.Day.MaxLa = maxLa;
  level.Night.MaxLa = maxLa;
  return level;
}
TDayNightVals At1k(double L) { return At1k(L, L); }

// Three rooms 3 x 5 m in a row along x on a storey of a building 20 x 10 m; the sources' powers
// and the composite sources' powers are the levels the test gives them.
struct PreparationWorld {
  PreparationWorld() {
    floor = interiortest::AddPlainFloor(*building.body, interiortest::Rect(0, 0, 20, 10), 0, 3);
    for (int i = 0; i < 3; ++i) {
      rooms.push_back(interiortest::AddRoom(*floor, interiortest::Rect(3.0 * i, 0, 3.0 * i + 3, 5),
                                            std::string(1, static_cast<char>('A' + i)), 3));
    }
    TSoundCommander& cmd = Commander();
    cmd.SoundPower = [this](TInitialSoundVals& data, bool) { return Given(data.Owner); };
    answers.RoomConstant = [this](TSoundCommander&, TRoom& room) {
      ++bpomCalls[&room];
      return TOktavArray{};
    };
    answers.CompositePower = [this](TSoundCommander&, TSoundObj& snd, bool withAir) {
      withAirAsked[&snd] = withAir;
      snd.Lw = Given(&snd);
      return snd.Lw;
    };
  }

  TSoundCommander& Commander() { return *building.world.SoundCommander; }
  TDayNightVals Given(const TSoundObj* snd) {
    const auto it = levels.find(snd);
    return it != levels.end() ? it->second : TDayNightVals{};
  }

  // An ordinary point source in the room with the power given.
  TSoundObj* Inside(TRoom* room, const TDayNightVals& power) {
    const TXYZ c = room->Centroid;
    TSoundObj* snd = interiortest::AddPointSound(building.world, {c.x, c.y, 1});
    snd->ParentRoom = room;
    room->Sounds.push_back(snd);
    levels[snd] = power;
    return snd;
  }
  // A composite source through the wall from room i into the neighbour j (j = i ± 1).
  TSoundObj* Through(int from, int to, double power) {
    TRoom* parent = rooms[from];
    const double wallX = 3.0 * std::max(from, to);
    const double dir = to > from ? 1 : -1;
    TSoundObj* snd = interiortest::AddComplexSound(building.world, *parent, {wallX, 2.5, 1.5});
    snd->ParentPoint = {wallX, 2.5, 1.5};
    snd->ParentNormal = {dir, 0, 0};
    snd->ParentDeltaShift = 0.5;
    snd->ComplexPoint = {wallX - dir * 1.5, 2.5, 1.5};
    snd->ComplexRoom = rooms[to];
    rooms[to]->InSounds.push_back(snd);
    levels[snd] = At1k(power);
    return snd;
  }
  // A composite source out of the room through its wall at y 0 (outward), or outdoor sound coming
  // in through it (air to room).
  TSoundObj* Facade(int room, bool entering, double power) {
    TRoom* parent = rooms[room];
    const double x = 3.0 * room + 1.5;
    TSoundObj* snd = interiortest::AddComplexSound(building.world, *parent, {x, 0, 1.5});
    snd->ParentPoint = {x, 0, 1.5};
    snd->ParentNormal = {0, entering ? 1.0 : -1.0, 0};
    snd->ParentDeltaShift = entering ? 1.0 : 0.6;
    snd->ComplexPoint = {x, entering ? -2.0 : 2.0, 1.5};
    if (entering) {
      snd->ComplexRoom = parent;
      parent->ComplexSounds.pop_back();
      parent->AirComplexSounds.push_back(snd);
    }
    levels[snd] = At1k(power);
    return snd;
  }

  std::vector<std::string> CalcRoomNames() {
    std::vector<std::string> names;
    for (const TRoom* room : Commander().CalcSoundRooms) names.push_back(room->Name);
    return names;
  }
  void Prepare() {
    GlobalInitSoundRooms(Commander(), answers);
    PlusAirToSoundRoomsLw(Commander(), answers);
  }

  interiortest::BuildingWorld building{20, 10, 12};
  TFloor* floor = nullptr;
  std::vector<TRoom*> rooms;
  std::map<const TSoundObj*, TDayNightVals> levels;
  std::map<const TRoom*, int> bpomCalls;
  std::map<const TSoundObj*, bool> withAirAsked;
  // The rooms' constants and the composite sources' powers the preparation asks: the test's.
  TRoomAnswers answers;
};

class RoomPreparation : public ::testing::Test, public PreparationWorld {};

TEST_F(RoomPreparation, SoundRoomsHoldTheRoomsOfOrdinaryAndAirToRoomSourcesOnce) {
  Facade(2, true, 50);
  Inside(rooms[1], At1k(60));
  Inside(rooms[2], At1k(60));
  Through(0, 1, 40);  // a composite source between rooms does not list its room
  Facade(0, false, 40);
  TSoundObj* hidden = Inside(rooms[1], At1k(60));
  hidden->Visible = false;  // visibility is not consulted
  RefreshSoundRooms(Commander());
  EXPECT_EQ(Commander().SoundRooms, (std::vector<TRoom*>{rooms[2], rooms[1]}));
}

TEST_F(RoomPreparation, LoudestFirstTracing) {
  struct Case {
    const char* name;
    std::vector<double> own;  // 0: no source in the room
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"A 70, B 50, C silent", {70, 50, 0}, {"A", "B", "C"}},
      {"C loudest", {0, 50, 70}, {"C", "B", "A"}},
      {"equal rooms: the earlier goes first", {60, 60, 0}, {"A", "B", "C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreparationWorld world;
    for (int i = 0; i < 3; ++i) {
      if (c.own[i] > 0) world.Inside(world.rooms[i], At1k(c.own[i]));
    }
    TSoundObj* ab = world.Through(0, 1, 45);
    TSoundObj* ba = world.Through(1, 0, 45);
    TSoundObj* bc = world.Through(1, 2, 45);
    TSoundObj* cb = world.Through(2, 1, 45);
    GlobalInitSoundRooms(world.Commander(), world.answers);
    EXPECT_EQ(world.CalcRoomNames(), c.order);
    PlusAirToSoundRoomsLw(world.Commander(), world.answers);
    EXPECT_EQ(world.CalcRoomNames(), c.order);
    // Sound flows only along the processing order.
    const auto position = [&](int room) {
      const auto& order = world.Commander().CalcSoundRooms;
      return std::find(order.begin(), order.end(), world.rooms[room]) - order.begin();
    };
    EXPECT_EQ(ab->Disabled, position(0) > position(1));
    EXPECT_EQ(ba->Disabled, position(1) > position(0));
    EXPECT_EQ(bc->Disabled, position(1) > position(2));
    EXPECT_EQ(cb->Disabled, position(2) > position(1));
  }
}

TEST_F(RoomPreparation, PowerPassedIntoTheQuieterRoomsAllLw) {
  Inside(rooms[0], At1k(70));
  Through(0, 1, 45);
  Through(1, 0, 45);
  GlobalInitSoundRooms(Commander(), answers);
  EXPECT_DOUBLE_EQ(rooms[0]->SoundProps.AllLw.Day.La, 70);
  EXPECT_NEAR(rooms[1]->SoundProps.AllLw.Day.La, 45, 1e-9);
  EXPECT_EQ(rooms[1]->SoundProps.OwnLw.Day.La, 0);
  EXPECT_EQ(bpomCalls[rooms[1]], 1);  // the room reached gets its constant
}

TEST_F(RoomPreparation, AllRoomsSilentLeaveTheFirstRoomAlone) {
  Inside(rooms[1], At1k(0));
  Inside(rooms[0], At1k(0));
  Through(1, 0, 45);
  GlobalInitSoundRooms(Commander(), answers);
  EXPECT_EQ(CalcRoomNames(), std::vector<std::string>{"B"});
}

TEST_F(RoomPreparation, WithoutRoomSourcesAndCompositeSourcesBothListsAreEmpty) {
  interiortest::AddPointSound(building.world, {30, 30, 1});
  Commander().CalcSoundRooms.push_back(rooms[0]);  // left from before
  Prepare();
  EXPECT_TRUE(Commander().SoundRooms.empty());
  EXPECT_TRUE(Commander().CalcSoundRooms.empty());
}

TEST_F(RoomPreparation, OwnPowerSkipsHiddenSwitchedOffAndBadSources) {
  Inside(rooms[0], At1k(60));
  Inside(rooms[0], At1k(80))->Visible = false;
  Inside(rooms[0], At1k(80))->Disabled = true;
  Inside(rooms[0], At1k(80))->BadGeometry = true;
  TSoundObj* pulse = Inside(rooms[0], At1k(60));
  pulse->InitialData.isPulse = true;
  TSoundObj* out = Facade(0, false, 40);
  InitRoomOwnLw(Commander(), *rooms[0], false, answers);
  EXPECT_NEAR(rooms[0]->SoundProps.OwnLw.Day.La, 63.0103, 1e-3);
  EXPECT_TRUE(rooms[0]->SoundProps.IsPulse);
  EXPECT_NEAR(rooms[0]->SoundProps.AllLw.Day.La, rooms[0]->SoundProps.OwnLw.Day.La, 1e-12);
  EXPECT_TRUE(out->InitialData.isPulse);  // the room's composite sources carry its impulsiveness
  EXPECT_FALSE(out->BadGeometry);
}

TEST_F(RoomPreparation, AirToRoomSourcesAcceptedByRoomPressureDelta) {
  struct Case {
    const char* name;
    double delta;
    double air;  // 0: both La absent
    bool disabled;
  };
  // The room's own day 80 and night 0 combine to 80 dB.
  const Case cases[] = {
      {"45 dB under 80 - 30", 30, 45, true},
      {"55 dB counts", 30, 55, false},
      {"both La absent", 30, 0, true},
      {"delta 0: a quiet one counts", 0, 45, false},
      {"delta 0: even an absent one", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreparationWorld world;
    world.Commander().SoundParams.RoomPressureDelta = c.delta;
    world.Inside(world.rooms[0], At1k(80, 0));
    TSoundObj* air = world.Facade(0, true, c.air);
    world.Prepare();
    EXPECT_EQ(air->Disabled, c.disabled);
    EXPECT_FALSE(world.withAirAsked[air]);
  }
}

TEST_F(RoomPreparation, OutdoorSoundIsPassedOnButNotRadiatedBackOutdoors) {
  TSoundObj* air = Facade(0, true, 60);
  TSoundObj* out = Facade(0, false, 40);
  TSoundObj* ab = Through(0, 1, 40);
  TSoundObj* bOut = Facade(1, false, 30);
  Prepare();
  EXPECT_EQ(CalcRoomNames(), (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(air->Disabled);
  EXPECT_TRUE(out->Disabled);
  EXPECT_FALSE(ab->Disabled);
  EXPECT_TRUE(withAirAsked[ab]);
  EXPECT_NEAR(rooms[1]->SoundProps.AllLw.Day.La, 40, 1e-9);
  EXPECT_FALSE(bOut->Disabled);  // B's sound came from a room, not straight from outdoors
}

TEST_F(RoomPreparation, GrowMaxKeepsTheLargestMaximum) {
  for (const bool grow : {false, true}) {
    SCOPED_TRACE(grow);
    PreparationWorld world;
    world.Commander().SoundParams.DoGrowMax = grow;
    world.Inside(world.rooms[0], At1k(60, 60, 70));
    world.Inside(world.rooms[0], At1k(60, 60, 70));
    GlobalInitSoundRooms(world.Commander(), world.answers);
    EXPECT_NEAR(world.rooms[0]->SoundProps.OwnLw.Day.MaxLa, grow ? 70 : 73.0103, 1e-3);
  }
}

// Without the creation of composite sources nothing reset the rooms' powers, and a room that only
// the second tracing reaches added the incoming power onto that of the previous preparation.
TEST_F(RoomPreparation, RepeatedPreparationsGiveTheSamePowers) {
  Commander().SoundParams.ManualCreateComplexSounds = true;
  Facade(0, true, 60);
  Through(0, 1, 45);
  Prepare();
  const double first = rooms[1]->SoundProps.AllLw.Day.La;
  std::vector<bool> disabled;
  for (const auto& snd : Commander().Sounds) disabled.push_back(snd->Disabled);
  Prepare();
  EXPECT_NEAR(first, 45, 1e-9);
  EXPECT_EQ(rooms[1]->SoundProps.AllLw.Day.La, first);
  for (std::size_t i = 0; i < disabled.size(); ++i) EXPECT_EQ(Commander().Sounds[i]->Disabled, disabled[i]);
}

TEST_F(RoomPreparation, OlderLinkedOrderingPassesPowerWithoutDisablingTheWayBack) {
  Inside(rooms[1], At1k(70));
  Inside(rooms[0], At1k(50));
  TSoundObj* ab = Through(0, 1, 45);
  TSoundObj* ba = Through(1, 0, 45);
  ab->Visible = false;  // no visibility test here
  for (TRoom* room : {rooms[0], rooms[1]}) InitRoomOwnLw(Commander(), *room, false, answers);
  std::vector<TRoom*> linked{rooms[0], rooms[1]};
  GetLinkedRoomsLw(Commander(), linked, answers);
  EXPECT_EQ(linked, (std::vector<TRoom*>{rooms[1], rooms[0]}));
  EXPECT_TRUE(ab->Disabled);
  EXPECT_FALSE(ba->Disabled);
  // B passed 45 into A, and A its 45 back into B.
  EXPECT_NEAR(rooms[0]->SoundProps.AllLw.Day.La, EnergySum(50, 45), 1e-9);
  EXPECT_NEAR(rooms[1]->SoundProps.AllLw.Day.La, EnergySum(70, 45), 1e-9);

  std::vector<TRoom*> single{rooms[1]};
  GetLinkedRoomsLw(Commander(), single, answers);
  EXPECT_NEAR(rooms[0]->SoundProps.AllLw.Day.La, EnergySum(EnergySum(50, 45), 45), 1e-9);
}

TEST_F(RoomPreparation, ThePreparationCreatesTheMissingCompositeSourcesOfWindows) {
  for (const bool manual : {false, true}) {
    SCOPED_TRACE(manual);
    PreparationWorld world;
    world.Commander().SoundParams.ManualCreateComplexSounds = manual;
    world.Inside(world.rooms[0], At1k(70));
    interiortest::WallAlong(*world.rooms[0], {0, 0, 0}, {3, 0, 0})->MakeGap(1, 1, 1, 1);
    world.Prepare();
    std::vector<std::string> names;
    for (const auto& snd : world.Commander().Sounds) names.push_back(snd->Name.substr(0, snd->Name.find('-')));
    const std::vector<std::string> expected =
        manual ? std::vector<std::string>{"none"} : std::vector<std::string>{"none", "вкИШ", "кИШ"};
    EXPECT_EQ(names, expected);
    if (manual) continue;
    // The new outward source took part in the tracing: it got its power from A.
    EXPECT_FALSE(world.Commander().Sounds[2]->Disabled);
    EXPECT_EQ(world.withAirAsked.count(world.Commander().Sounds[2].get()), 1u);
  }
}

// Worlds without sound in rooms skip the full run; they end as the full run would leave them.
TEST_F(RoomPreparation, AWorldWithoutRoomSoundEndsWithEmptyListsAndResetRooms) {
  struct Case {
    const char* name;
    bool window;
    bool manual;
  };
  const Case cases[] = {{"rooms without windows", false, false}, {"windows, created by hand", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreparationWorld world;
    world.Commander().SoundParams.ManualCreateComplexSounds = c.manual;
    if (c.window) interiortest::WallAlong(*world.rooms[0], {0, 0, 0}, {3, 0, 0})->MakeGap(1, 1, 1, 1);
    interiortest::AddPointSound(world.building.world, {30, 30, 1});
    TRoomSoundProps& props = world.rooms[0]->SoundProps;
    props.OwnLw = At1k(60);
    props.AllLw = At1k(60);
    props.IsPulse = true;
    world.Commander().SoundRooms = {world.rooms[0]};
    world.Commander().CalcSoundRooms = {world.rooms[1]};
    // A machine standing in the room, linked to the building.
    TBody* machine = world.building.world.AddBody(bodytest::MakeBuilding(1, 1, 2, 2, 0, 1), false);
    bodytest::MakeChild(*world.building.body, *machine, true);
    world.Prepare();
    EXPECT_TRUE(world.Commander().SoundRooms.empty());
    EXPECT_TRUE(world.Commander().CalcSoundRooms.empty());
    EXPECT_EQ(props.OwnLw.Day.La, 0);
    EXPECT_EQ(props.AllLw.Day.La, 0);
    EXPECT_FALSE(props.IsPulse);
    EXPECT_EQ(world.Commander().Sounds.size(), 1u);
    // The room method of the points reads the bodies in the room, collected here for its tasks.
    EXPECT_EQ(world.rooms[0]->Bodies, std::vector<TBody*>{machine});
    EXPECT_EQ(machine->ParentRoom, world.rooms[0]);
  }
}

// Without a test's answers the preparation computes each room's constant and each composite
// source's power itself.
TEST_F(RoomPreparation, WithoutATestsAnswersThePreparationComputesTheConstantsAndPowers) {
  Inside(rooms[0], At1k(70));
  TSoundObj* ab = Through(0, 1, 45);
  for (TRoom* room : rooms) room->SoundProps.Kdiff.fill(-1);
  GlobalInitSoundRooms(Commander());
  EXPECT_EQ(CalcRoomNames(), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(bpomCalls.empty()) << "the test's answers are not asked";
  EXPECT_TRUE(withAirAsked.empty());
  EXPECT_GE(rooms[0]->SoundProps.Kdiff[5], 1) << "the room's acoustics are computed";
  EXPECT_GE(rooms[1]->SoundProps.Kdiff[5], 1) << "so are those of the room the tracing reached";
  EXPECT_EQ(rooms[2]->SoundProps.Kdiff[5], -1) << "a room without sound is left alone";
  const TDayNightVals power = ab->Lw;
  EXPECT_GT(power.Day.La, 0) << "the composite source carries A's sound";
  EXPECT_EQ(power.Day.Okt, GetComplexSoundLw(Commander(), *ab, false).Day.Okt);
  EXPECT_NEAR(rooms[1]->SoundProps.AllLw.Day.La, power.Day.La, 1e-9);
}

// A composite source's power is the rooms' own, unchanged by the corrections of the other kinds
// (operating hours, impulsiveness), and the rooms are prepared first only when asked.
TEST_F(RoomPreparation, ACompositeSourcesPowerIsTheRoomsPowerPreparedOnlyWhenAsked) {
  Inside(rooms[0], At1k(70));
  TSoundObj* out = Facade(0, false, 40);
  out->InitialData.DayHours = 1;  // no operating-time correction
  out->InitialData.Teta = 0;
  TDayNightVals lw = EmissionSoundPower(out->InitialData, false);
  EXPECT_TRUE(Commander().CalcSoundRooms.empty()) << "nothing prepared";
  const TDayNightVals unprepared = GetComplexSoundLw(Commander(), *out, true);
  EXPECT_EQ(lw.Day.Okt, unprepared.Day.Okt);
  EXPECT_EQ(lw.Day.La, unprepared.Day.La);
  EXPECT_EQ(lw.Night.MaxLa, unprepared.Night.MaxLa);
  lw = EmissionSoundPower(out->InitialData, true);
  EXPECT_EQ(CalcRoomNames(), std::vector<std::string>{"A"});
  EXPECT_DOUBLE_EQ(rooms[0]->SoundProps.AllLw.Day.La, 70);
  const TDayNightVals prepared = GetComplexSoundLw(Commander(), *out, true);
  EXPECT_GT(prepared.Day.La, 0);
  EXPECT_EQ(lw.Day.Okt, prepared.Day.Okt);
  EXPECT_EQ(lw.Night.La, prepared.Night.La);
  EXPECT_EQ(out->InitialData.Teta, 0) << "no ordinary source's solid angle given";
}

TEST_F(RoomPreparation, OlderSimpleInitialisationPassesNothingBetweenRooms) {
  Inside(rooms[0], At1k(70));
  Inside(rooms[1], At1k(80))->Visible = false;
  TSoundObj* ab = Through(0, 1, 45);
  RefreshSoundRooms(Commander());
  SimpleInitSoundRooms(Commander(), answers);
  EXPECT_EQ(CalcRoomNames(), std::vector<std::string>{"A"});
  EXPECT_TRUE(rooms[1]->InSounds.empty());
  ASSERT_EQ(withAirAsked.count(ab), 1u);
  EXPECT_FALSE(withAirAsked[ab]);
  EXPECT_DOUBLE_EQ(rooms[0]->SoundProps.AllLw.Day.La, 70);
  EXPECT_EQ(rooms[1]->SoundProps.AllLw.Day.La, 0);
}

TEST_F(RoomPreparation, OlderInitialisationReachesTheRoomsWaveByWaveAndOrdersThemLoudestFirst) {
  Inside(rooms[0], At1k(70));
  TSoundObj* ab = Through(0, 1, 45);
  Through(1, 0, 45);
  Through(1, 2, 45);
  TSoundObj* cb = Through(2, 1, 45);
  RefreshSoundRooms(Commander());
  InitSoundRooms(Commander(), answers);
  EXPECT_EQ(CalcRoomNames(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_FALSE(ab->Disabled);
  EXPECT_TRUE(cb->Disabled);
  EXPECT_NEAR(rooms[2]->SoundProps.AllLw.Day.La, 45, 1e-9);

  building.body->Visible = false;  // rooms of hidden buildings are left out
  InitSoundRooms(Commander(), answers);
  EXPECT_TRUE(Commander().CalcSoundRooms.empty());
}

}  // namespace
