// A point group recalculated on parallel tasks gives, at every point, the results of the same
// group recalculated one point after another, bit for bit and list orders included: a street
// block with tens of sources and points, sources at equal distances from a point, the
// level-difference cut on, a facade point with its protected room and a point in a room.

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Predicates.h"
#include "noise/calculation/PointCalculation.h"
#include "noise/calculation/PointGroupCalculation.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/PropagationHooks.h"
#include "noise/propagation/StreetBlockFixture.h"
#include "platform/HeadlessUserInteraction.h"
#include "platform/UserInteraction.h"
#include "support/ThePerson.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"

namespace {

// Everything a point shows, as exact text of the doubles' bits.
std::string Bits(double v) {
  std::ostringstream out;
  out << std::hexfloat << v;
  return out.str();
}
void Append(std::string& out, const TSoundVals& v) {
  for (double b : v.Okt) out += Bits(b) + ',';
  out += Bits(v.La) + ',' + Bits(v.MaxLa) + ';';
}
void Append(std::string& out, const TDayNightVals& v) {
  Append(out, v.Day);
  Append(out, v.Night);
}
void Append(std::string& out, const std::vector<TSoundCalcResults>& results) {
  for (const TSoundCalcResults& r : results) {
    out += r.Snd != nullptr ? r.Snd->Name : "?";
    out += ':';
    Append(out, r.Lp);
    Append(out, r.ReduceTerr);
    Append(out, r.ReduceFlat);
  }
  out += '|';
}
std::string Results(const TMicrofObj& mic) {
  std::string out = mic.Name + (mic.CalcFailed ? " failed " : " ") + (mic.HasTroubles ? "troubles " : "");
  Append(out, mic.Lp);
  Append(out, mic.LpFlat);
  Append(out, mic.FlatIsolation);
  Append(out, mic.NeedableFlatIsolation);
  Append(out, mic.CalcResults);
  Append(out, mic.PulseResults);
  Append(out, mic.NoPulseResults);
  for (const TRejectResults& r : mic.RejectResults) out += r.Snd->Name + ',';
  out += '|';
  for (const std::string& name : mic.FailedSources) out += name + ',';
  return out;
}

// The street block with its extras.
struct TGroupScene {
  TGroupScene() : block(5, 4) {
    TSoundCommander& commander = *block.world.SoundCommander;
    commander.SoundPower = [](TInitialSoundVals& data, bool) { return data.Owner->Lw; };
    commander.SoundParams.LmaxDiff = 15;
    commander.SoundParams.UseFon = true;
    // Quieter and impulsive sources among the loud ones, so that the cut and the lists have work.
    for (std::size_t i = 0; i < block.sources.size(); ++i) {
      TSoundObj& snd = *block.sources[i];
      snd.Name = "s" + std::to_string(i);
      if (i % 3 == 1) {
        snd.Lw.Day.Okt.fill(60);
        snd.Lw.Night.Okt.fill(50);
        snd.Lw.CalcLa();
      }
      snd.InitialData.isPulse = i % 4 == 2;
    }
    // Two sources the same distance from a point between them.
    TSoundObj& left = block.AddSource(MakeXYZ(100, -15, 1.5));
    TSoundObj& right = block.AddSource(MakeXYZ(120, -15, 1.5));
    left.Name = "left";
    right.Name = "right";
    between = &block.AddReceiver(MakeXYZ(110, -15, 1.5));
    for (std::size_t i = 0; i < block.receivers.size(); ++i) {
      block.receivers[i]->Name = "p" + std::to_string(i);
      block.receivers[i]->TerrFon = proptestBackground();
    }
    // The point between them stands for a protected room behind a facade.
    TMicrofObj& facade = *between;
    facade.useBarier = true;
    facade.Sbar = 2;
    facade.Bpom = 25;
    facade.Vpom = 60;
    facade.Kdif = 1;
    facade.Barier.Okt.fill(28);
    facade.Barier.La = 28;
    AddRoomWithSourceAndPoint();
  }

  static TDayNightVals proptestBackground() {
    TDayNightVals fon;
    fon.Clear();
    fon.Day.Okt.fill(35);
    fon.Night.Okt.fill(25);
    fon.CalcLa();
    return fon;
  }

  // A room on the ground storey of the first building, with a machine in it and a point.
  void AddRoomWithSourceAndPoint() {
    TBody& house = *block.world.WBodyes.at(1);
    const TXYZ low = house.BoundBox[0];
    TFloor* floor = interiortest::AddPlainFloor(house, interiortest::Rect(low.x, low.y, low.x + 12, low.y + 10), 0, 3);
    TRoom* room = interiortest::AddRoom(*floor, interiortest::Rect(low.x + 1, low.y + 1, low.x + 9, low.y + 8), "цех", 3);
    for (const auto& wall : room->RoomWalls) {
      wall->Props.SoundProps.Absorption.Koef.isOktav = true;
      wall->Props.SoundProps.Absorption.Koef.OktavVals.fill(0.15);
    }
    room->RoomFloorWall->Props.SoundProps.Absorption.Koef.isOktav = true;
    room->RoomFloorWall->Props.SoundProps.Absorption.Koef.OktavVals.fill(0.2);
    room->RoomUpWall->Props.SoundProps.Absorption.Koef.isOktav = true;
    room->RoomUpWall->Props.SoundProps.Absorption.Koef.OktavVals.fill(0.3);
    TSoundObj& machine = block.AddSource(MakeXYZ(low.x + 3, low.y + 3, 1));
    machine.Name = "machine";
    machine.SetRoom();
    TMicrofObj& inside = block.AddReceiver(MakeXYZ(low.x + 6, low.y + 5, 1.5));
    inside.Name = "inside";
    inside.SetRoom();
    indoor = &inside;
  }

  proptest::TStreetBlock block;
  TMicrofObj* between = nullptr;
  TMicrofObj* indoor = nullptr;
};

TEST(MicrofsGroupParallel, TheThreadedRecalculationEqualsTheSerialOneBitForBit) {
  TGroupScene scene;
  ASSERT_NE(scene.indoor->ParentRoom, nullptr) << "the scene has a point in a room";
  TMicrofsGroup& group = *scene.block.world.SoundCommander->RootMicrofsGroup();
  ASSERT_GE(group.Items.size(), 20u);

  ASSERT_EQ(RecalculatePointGroup(group, testsupport::ThePerson()), 0);
  std::vector<std::string> serial;
  for (const TMicrofObj* mic : scene.block.receivers) serial.push_back(Results(*mic));
  // Something to compare: levels, cut sources and the protected room.
  EXPECT_GT(scene.indoor->Lp.Day.La, 0);
  EXPECT_GT(scene.between->LpFlat.Day.La, 0);
  EXPECT_EQ(scene.between->CalcResults.size() + scene.between->RejectResults.size(), scene.block.sources.size() - 1)
      << "every source but the machine in the room, summed or cut";
  std::size_t rejected = 0;
  for (const TMicrofObj* mic : scene.block.receivers) rejected += mic->RejectResults.size();
  EXPECT_GT(rejected, 0u) << "the level-difference cut has cut something";

  for (TMicrofObj* mic : scene.block.receivers) {
    mic->Lp.Clear();
    mic->CalcResults.clear();
  }
  std::vector<std::pair<double, int>> leftOnSources;
  for (const TSoundObj* snd : scene.block.sources) leftOnSources.emplace_back(snd->CalcState.DistToTarget, snd->CalcState.FillIndex);
  ASSERT_EQ(RecalculatePointGroupOnTasks(group, testsupport::ThePerson()), 0);
  for (std::size_t i = 0; i < scene.block.receivers.size(); ++i)
    EXPECT_EQ(Results(*scene.block.receivers[i]), serial[i]) << scene.block.receivers[i]->Name;
  for (std::size_t i = 0; i < scene.block.sources.size(); ++i) {
    const TSoundCalcState& state = scene.block.sources[i]->CalcState;
    EXPECT_EQ(std::make_pair(state.DistToTarget, state.FillIndex), leftOnSources[i]) << "the tasks never write a source";
  }

  // The room preparation leaves the same state each time: a second serial run agrees too.
  ASSERT_EQ(RecalculatePointGroup(group, testsupport::ThePerson()), 0);
  for (std::size_t i = 0; i < scene.block.receivers.size(); ++i)
    EXPECT_EQ(Results(*scene.block.receivers[i]), serial[i]) << scene.block.receivers[i]->Name;
}

// The serial group run prepares once for all its points (the bodies' face indexes among it);
// each point calculated alone prepares for itself, and both give the same results bit for bit.
TEST(MicrofsGroupParallel, TheSerialRunPreparesOnceAndEqualsEachPointAlone) {
  TGroupScene scene;
  TWorld& world = scene.block.world;
  TMicrofsGroup& group = *world.SoundCommander->RootMicrofsGroup();
  // A subgroup with two of the points: a serial run takes them after the group's own.
  TMicrofsGroup* sub = group.AddChildGroup<TMicrofsGroup>(world.SoundCommander.get());
  world.SoundCommander->MicrofGroups.push_back(sub);
  for (int k = 0; k < 2; ++k) sub->AddItemToGroup(group.Items.back(), false);
  ASSERT_EQ(sub->Items.size(), 2u);

  std::vector<std::string> alone;
  for (TMicrofObj* mic : scene.block.receivers) {
    CalculatePointAlone(*mic, testsupport::ThePerson());
    alone.push_back(Results(*mic));
  }
  for (const auto& body : world.WBodyes) body->DropFaceIndex();
  TBody& relief = *world.Relief;
  ASSERT_GE(relief.Faces.size(), TBody::kMinIndexedFaces) << "the relief is large enough to be indexed";
  CalculatePointAlone(*scene.block.receivers.front(), testsupport::ThePerson());
  EXPECT_FALSE(relief.HasFaceIndex()) << "a point alone scans, as before";

  for (TMicrofObj* mic : scene.block.receivers) mic->Lp.Clear();
  ASSERT_EQ(RecalculatePointGroup(group, testsupport::ThePerson()), 0);
  EXPECT_TRUE(relief.HasFaceIndex()) << "the group's run prepared the calculation";
  for (std::size_t i = 0; i < scene.block.receivers.size(); ++i)
    EXPECT_EQ(Results(*scene.block.receivers[i]), alone[i]) << scene.block.receivers[i]->Name;
}

// An area whose splitting fails at some points: those points are marked and named alike by both
// runs, and so is the one message of each run.
TEST(MicrofsGroupParallel, FailedContributionsAreMarkedAndToldAlikeByBothRuns) {
  TGroupScene scene;
  TWorld& world = scene.block.world;
  TSoundCommander& commander = *world.SoundCommander;
  const TAXYZ outline = {MakeXYZ(50, 2, 0.5), MakeXYZ(70, 2, 0.5), MakeXYZ(70, 12, 0.5), MakeXYZ(50, 12, 0.5)};
  TPolygonBody* polygon = world.AddPolygonBody(outline, kPolygonSoundSurface, MakeXYZ(0, 0, 1));
  ASSERT_NE(polygon, nullptr);
  TSoundObj& area = *commander.AddSoundToList(std::make_unique<TSoundObj>(&world));
  area.Name = "Площадка";
  area.GeomTip = kSoundArea;
  area.Geometry = polygon;
  area.Lw.Day.Okt.fill(70);
  area.Lw.Night.Okt.fill(60);
  area.Lw.CalcLa();
  area.InitialData.Teta = 4 * std::numbers::pi;
  area.ZeroRadius = 1000;
  // Fails for every third receiver, on whichever task asks.
  std::vector<TXYZ> failing;
  for (std::size_t i = 0; i < scene.block.receivers.size(); i += 3) failing.push_back(scene.block.receivers[i]->Coord);
  commander.Propagation.SplitAreaToPoints = [failing](const TAXYZ& polygon, const TXYZ& receiver, double surface) {
    for (const TXYZ& at : failing)
      if (SamePoint3D(receiver, at, 1e-9)) throw std::runtime_error("the splitting failed");
    return PropagationAreaSplit(polygon, receiver, surface);
  };
  platform::ScopedUserInteraction ui(std::make_unique<platform::HeadlessUserInteraction>());
  auto& headless = static_cast<platform::HeadlessUserInteraction&>(platform::UI());
  TMicrofsGroup& group = *commander.RootMicrofsGroup();

  ASSERT_EQ(RecalculatePointGroup(group, testsupport::ThePerson()), 0);
  std::vector<std::string> serial;
  for (const TMicrofObj* mic : scene.block.receivers) serial.push_back(Results(*mic));
  const std::vector<std::string> serialMessages = headless.Messages();
  ASSERT_EQ(serialMessages.size(), 1u);
  int marked = 0;
  for (const TMicrofObj* mic : scene.block.receivers) marked += mic->FailedSources.empty() ? 0 : 1;
  // The point in the room takes no outdoor sources.
  EXPECT_GE(marked, static_cast<int>(failing.size()) - 1);

  ASSERT_EQ(RecalculatePointGroupOnTasks(group, testsupport::ThePerson()), 0);
  for (std::size_t i = 0; i < scene.block.receivers.size(); ++i)
    EXPECT_EQ(Results(*scene.block.receivers[i]), serial[i]) << scene.block.receivers[i]->Name;
  const std::vector<std::string> messages = headless.Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], serialMessages[0]);
}

}  // namespace
