// Calculation-point groups: subgroups, copying settings, orders and the recalculation of a
// group one point after another and on parallel tasks.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "noise/calculation/PointGroupCalculation.h"
#include "noise/model/CalcContext.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SummationTestSupport.h"
#include "platform/FailurePoints.h"
#include "platform/HeadlessUserInteraction.h"
#include "platform/UserInteraction.h"
#include "support/ThePerson.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/Floor.h"
#include "world/bodies/InteriorFixtures.h"

using namespace sumtest;

namespace {

class MicrofsGroups : public SummationTest {
 protected:
  TMicrofsGroup& Root() { return *Commander().RootMicrofsGroup(); }
  TMicrofsGroup& Child(TMicrofsGroup& parent, const std::string& name) {
    TMicrofsGroup* group = parent.AddChildGroup<TMicrofsGroup>(&Commander());
    group->GroupName = name;
    Commander().MicrofGroups.push_back(group);
    group->GroupID = static_cast<int>(Commander().MicrofGroups.size()) - 1;
    return *group;
  }
  TMicrofObj& PointIn(TMicrofsGroup& group, const std::string& name, const TXYZ& at = MakeXYZ(0, 0, 1.5)) {
    auto owned = std::make_unique<TMicrofObj>(&world);
    owned->Name = name;
    owned->Coord = at;
    owned->GroupID = group.GroupID;
    return *Commander().AddMicrofToList(std::move(owned));
  }
  // A room of 10 x 10 m filling the ground storey of a house at (100, 100).
  TRoom* RoomOfAHouse(const std::string& name) {
    TBody* house = bodytest::AddBuilding(world, 100, 100, 110, 110, 0, 5);
    TFloor* floor = interiortest::AddPlainFloor(*house, interiortest::Rect(100, 100, 110, 110), 0, 3);
    return interiortest::AddRoom(*floor, interiortest::Rect(100, 100, 110, 110), name);
  }
  // Both runs of the group, the run's messages kept.
  int Recalculate(TMicrofsGroup& group, bool threaded, std::vector<std::string>& told) {
    testsupport::TellingInto<> tell(told);
    return threaded ? RecalculatePointGroupOnTasks(group, tell, answers) : RecalculatePointGroup(group, tell, answers);
  }
};

TEST_F(MicrofsGroups, ANewSubgroupIsProposedByItsNumberAndListedByTheCommander) {
  const platform::TextQuestion question = Root().SubGroupQuestion();
  EXPECT_EQ(question.caption + " | " + question.prompt + " | " + question.proposal,
            "Добавление группы расчётных точек | Введите название группы РТ | Группа 1");
  TMicrofsGroup* first = Root().AddSubGroup("Группа 1 (ok)");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GroupName, "Группа 1 (ok)");
  EXPECT_EQ(first->ParentGroup, &Root());
  EXPECT_EQ(first->Commander, &Commander());
  ASSERT_GT(first->GroupID, 0);
  EXPECT_EQ(Commander().MicrofGroups[static_cast<std::size_t>(first->GroupID)], first);
  EXPECT_EQ(Root().SubGroupQuestion().proposal, "Группа 2");
}

TEST_F(MicrofsGroups, CopyingSettingsKeepsPositionsAndTheSourcePoint) {
  TMicrofsGroup& sub = Child(Root(), "sub");
  TMicrofObj& model = PointIn(Root(), "model", MakeXYZ(1, 2, 3));
  model.Tip = 5;
  model.useBarier = true;
  model.Sbar = 4;
  model.SortType = 3;
  TMicrofObj& near = PointIn(Root(), "near", MakeXYZ(10, 0, 2));
  TMicrofObj& deep = PointIn(sub, "deep", MakeXYZ(20, 0, 2));
  model.Index = 17;
  Root().AssignMicProps(model);
  for (TMicrofObj* other : {&near, &deep}) {
    EXPECT_EQ(other->Tip, 5) << other->Name;
    EXPECT_TRUE(other->useBarier) << other->Name;
    EXPECT_EQ(other->Sbar, 4) << other->Name;
    EXPECT_EQ(other->SortType, 0) << other->Name << ": not a setting that is copied";
  }
  EXPECT_EQ(near.Coord, MakeXYZ(10, 0, 2));
  EXPECT_EQ(deep.Coord, MakeXYZ(20, 0, 2));
  EXPECT_EQ(deep.Name, "deep");
  EXPECT_EQ(model.Index, 17) << "the source point is not copied onto itself";
  EXPECT_EQ(model.Coord, MakeXYZ(1, 2, 3));
}

// The names of the group's points after it is ordered by the sort type.
std::vector<std::string> SortedNames(TMicrofsGroup& group, int sortType) {
  group.SortType = sortType;
  group.DoSort();
  std::vector<std::string> names;
  for (const TWorldBasis* item : group.Items) names.push_back(static_cast<const TMicrofObj*>(item)->Name);
  return names;
}

TEST_F(MicrofsGroups, TheGroupsOrders) {
  TMicrofsGroup& group = Child(Root(), "g");
  TMicrofObj& quiet = PointIn(group, "b");
  TMicrofObj& loud = PointIn(group, "a");
  TMicrofObj& uncalculated = PointIn(group, "c");
  quiet.Lp = Levels(40, 30);
  loud.Lp = Levels(60, 20);
  uncalculated.Lp.Clear();
  const struct {
    int sortType;
    std::vector<std::string> order;
  } cases[] = {
      {2, {"a", "b", "c"}},  // loudest by day first, not yet calculated last
      {3, {"c", "b", "a"}},
      {4, {"b", "a", "c"}},
      {6, {"a", "b", "c"}},
      {7, {"c", "b", "a"}},
      {1, {"c", "a", "b"}},
      {0, {"b", "a", "c"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SortedNames(group, c.sortType), c.order) << c.sortType;
    EXPECT_TRUE(group.Sorted);
  }
  group.SortType = 2;
  group.DoSort();
  group.UnSort();
  EXPECT_EQ(group.Items, (std::vector<TWorldBasis*>{&quiet, &loud, &uncalculated}));
  EXPECT_FALSE(group.Sorted);
}

// Equal levels keep the order the exchange sort has always left them in, which is not the order
// they were added in: the louder point carries the first of the equal ones past the second.
TEST_F(MicrofsGroups, EqualLevelsKeepTheExchangeSortsOrder) {
  TMicrofsGroup& group = Child(Root(), "g");
  PointIn(group, "first").Lp = Levels(50, 40);
  PointIn(group, "second").Lp = Levels(50, 40);
  PointIn(group, "loud").Lp = Levels(60, 40);
  const struct {
    int sortType;
    std::vector<std::string> order;
  } cases[] = {
      {2, {"loud", "second", "first"}},  // day level down
      {3, {"second", "first", "loud"}},  // day level up, after the sort above
      {4, {"second", "first", "loud"}},  // night levels all equal: nothing moves
  };
  for (const auto& c : cases) EXPECT_EQ(SortedNames(group, c.sortType), c.order) << c.sortType;
}

TEST_F(MicrofsGroups, AGroupOfSubgroupsOnlyRecalculatesThemOneByOneButStartsNoTask) {
  AddSource("s", Levels(60, 50));
  TMicrofsGroup& holder = Child(Root(), "holder");
  TMicrofsGroup& inner = Child(holder, "inner");
  TMicrofObj& mic = PointIn(inner, "p");
  mic.Lp = Levels(1, 1);
  EXPECT_EQ(RecalculatePointGroupOnTasks(holder, testsupport::ThePerson(), answers), 0);
  EXPECT_EQ(mic.Lp.Day.Okt[4], 1) << "the subgroups' points stay as they were";
  EXPECT_EQ(RecalculatePointGroup(holder, testsupport::ThePerson(), answers), 0);
  EXPECT_NEAR(mic.Lp.Day.Okt[4], 60, 1e-9);
}

// Both runs count the points whose calculation failed and tell them once after the run, each
// with its cause; the points are marked, what was summed before the failure stays.
TEST_F(MicrofsGroups, BothRecalculationsTellTheFailedPointsWithTheirCauses) {
  TSoundObj& bad = AddSource("bad", Levels(60, 50), 10);
  AddSource("good", Levels(60, 50), 5);
  TMicrofsGroup& group = Child(Root(), "g");
  TMicrofObj& a = PointIn(group, "a");
  TMicrofObj& b = PointIn(group, "b");
  TMicrofsGroup& sub = Child(group, "sub");
  PointIn(sub, "c");
  paths[&bad].fails = true;
  std::vector<std::string> told;
  testsupport::TellingInto<> tell(told);
  EXPECT_EQ(RecalculatePointGroup(group, tell, answers), 3);
  EXPECT_EQ(told, std::vector<std::string>{std::string(kFailedPointsMessage) +
                                           "3\nРТ «a»: propagation failed\nРТ «b»: propagation failed\n"
                                           "РТ «c»: propagation failed"});
  told.clear();
  EXPECT_EQ(RecalculatePointGroupOnTasks(group, tell, answers), 2) << "the group's own points only";
  EXPECT_EQ(told, std::vector<std::string>{std::string(kFailedPointsMessage) +
                                           "2\nРТ «a»: propagation failed\nРТ «b»: propagation failed"});
  EXPECT_TRUE(a.CalcFailed);
  EXPECT_TRUE(a.HasTroubles);
  EXPECT_NEAR(b.Lp.Day.Okt[4], 60, 1e-9) << "what was summed before the failure stays";
  paths[&bad].fails = false;
  told.clear();
  EXPECT_EQ(RecalculatePointGroupOnTasks(group, tell, answers), 0);
  EXPECT_TRUE(told.empty());
  EXPECT_FALSE(a.CalcFailed);
}

// Each point's task works in a context of its own that is gone when the task ends: what the
// person is told afterwards (the messages of every point, in point order, and the failed
// contributions) is kept from each task, and equals what the serial run tells.
TEST_F(MicrofsGroups, TheThreadedRunTellsEveryPointsMessagesInPointOrderAsTheSerialRunDoes) {
  TSoundObj& flaky = AddSource("flaky", Levels(60, 50), 10);
  AddSource("steady", Levels(55, 45), 5);
  answers.OutdoorLevels = [this, &flaky](const TSoundObj& snd, const TMicrofObj& mic, const TDayNightVals&, TCalcContext& ctx) {
    if (&snd == &flaky) {
      platform::ShowMessage("у точки " + mic.Name);
      if (mic.Name.back() % 3 == 0) {
        // As the propagation does on an error: the source is recorded, its contribution empty.
        ctx.ContributionFailed(snd);
        return TDayNightVals{};
      }
    }
    return paths.at(&snd).levels;
  };
  TMicrofsGroup& group = Child(Root(), "g");
  std::vector<TMicrofObj*> points;
  for (int k = 0; k < 24; ++k) points.push_back(&PointIn(group, "p" + std::string(1, static_cast<char>('a' + k))));

  std::vector<std::string> expected;
  std::vector<std::vector<std::string>> failedAt;
  for (const TMicrofObj* mic : points) {
    expected.push_back("у точки " + mic->Name);
    failedAt.push_back(mic->Name.back() % 3 == 0 ? std::vector<std::string>{"flaky"} : std::vector<std::string>{});
  }
  const std::size_t failing = static_cast<std::size_t>(
      std::count_if(failedAt.begin(), failedAt.end(), [](const auto& names) { return !names.empty(); }));
  ASSERT_GT(failing, 2u);
  ASSERT_LT(failing, points.size());

  for (const bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "threaded" : "one after another");
    platform::ScopedUserInteraction ui(std::make_unique<platform::HeadlessUserInteraction>());
    auto& headless = static_cast<platform::HeadlessUserInteraction&>(platform::UI());
    for (TMicrofObj* mic : points) {
      mic->FailedSources.clear();
      mic->HasTroubles = false;
    }
    EXPECT_EQ(threaded ? RecalculatePointGroupOnTasks(group, testsupport::ThePerson(), answers)
                       : RecalculatePointGroup(group, testsupport::ThePerson(), answers),
              0);
    std::vector<std::string> shown = headless.Messages();
    ASSERT_EQ(shown.size(), points.size() + 1) << "one message per point, then the failed contributions";
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.end() - 1), expected);
    EXPECT_EQ(std::count(shown.back().begin(), shown.back().end(), '\n'), static_cast<long>(failing))
        << shown.back();
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(points[i]->FailedSources, failedAt[i]) << points[i]->Name;
      EXPECT_EQ(points[i]->HasTroubles, !failedAt[i].empty()) << points[i]->Name;
      EXPECT_NEAR(points[i]->Lp.Day.Okt[4], failedAt[i].empty() ? 61.19 : 55, 0.01) << points[i]->Name;
    }
  }
}

TEST_F(MicrofsGroups, AFailingRoomPreparationFailsThePointsThatNeedIt) {
  AddSource("s", Levels(60, 50));
  TMicrofsGroup& group = Child(Root(), "g");
  TMicrofObj& ordinary = PointIn(group, "ordinary");
  TMicrofObj& companion = PointIn(group, "companion");
  companion.ComplexRoom = RoomOfAHouse("fed");
  // A window the preparation makes composite sources on, which fails there.
  interiortest::WallAlong(*companion.ComplexRoom, {100, 100, 0}, {110, 100, 0})->MakeGap(2, 1.5, 4, 1);
  // The rooms' own preparation, which the armed failure point stops.
  answers.PrepareRooms = nullptr;
  answers.AddOutdoorSoundToRooms = nullptr;
  const platform::TArmedFailurePoint armed(platform::TFailurePoint::CompositeOpening);
  for (const bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "threaded" : "one after another");
    ordinary.CalcFailed = false;
    std::vector<std::string> told;
    EXPECT_EQ(Recalculate(group, threaded, told), 1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind(std::string(kFailedPointsMessage) + "1\nРТ «ordinary»: ", 0), 0u)
        << "the point named with the preparation's error: " << told[0];
    EXPECT_TRUE(ordinary.CalcFailed);
    EXPECT_FALSE(companion.CalcFailed) << "a composite source's point needs no room preparation";
  }
  EXPECT_GT(armed.Failures(), 0);
}

// A room whose constant cannot be found fails the points in it, each told with that cause; the
// points outdoors are calculated.
TEST_F(MicrofsGroups, ThePointsOfARoomWhoseConstantFailsAreToldWithThatCause) {
  AddSource("s", Levels(60, 50));
  TMicrofsGroup& group = Child(Root(), "g");
  TMicrofObj& outdoor = PointIn(group, "outdoor");
  TMicrofObj& inside = PointIn(group, "inside");
  inside.ParentRoom = RoomOfAHouse("room");
  inside.Coord = MakeXYZ(104, 104, 1.5);
  answers.RoomConstant = [](TSoundCommander&, TRoom&) -> TOktavArray {
    throw std::runtime_error("объём помещения не задан");
  };
  for (const bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "threaded" : "one after another");
    std::vector<std::string> told;
    EXPECT_EQ(Recalculate(group, threaded, told), 1);
    EXPECT_EQ(told, std::vector<std::string>{std::string(kFailedPointsMessage) +
                                             "1\nРТ «inside»: объём помещения не задан"});
    EXPECT_TRUE(inside.CalcFailed);
    EXPECT_TRUE(inside.HasTroubles);
    EXPECT_FALSE(outdoor.CalcFailed);
  }
}

TEST(FailedPointsText, CountsTheFailedPointsAndListsThemOrSaysNothing) {
  EXPECT_EQ(FailedPointsText({}), "");
  EXPECT_EQ(FailedPointsText({"РТ «a»: x", "РТ «b»"}),
            "Число расчётных точек, в которых расчёт не выполнен: 2\nРТ «a»: x\nРТ «b»");
}

}  // namespace
