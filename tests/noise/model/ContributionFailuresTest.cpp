// A source whose propagation fails at a point contributes nothing there, as before, but no longer
// in silence: the point is marked as having troubles, names the source, and the run tells once
// which points and sources are affected. The other points are untouched.

#include "noise/calculation/PointCalculation.h"
#include "noise/calculation/PointGroupCalculation.h"
#include "noise/model/ContributionFailures.h"
#include "support/ThePerson.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Predicates.h"
#include "noise/model/CalcContext.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/propagation/PropagationHooks.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/StreetBlockFixture.h"
#include "platform/FailurePoints.h"
#include "platform/HeadlessUserInteraction.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/PolygonBody.h"

namespace {

const char* const kAreaName = "Площадка";

class FailedContributions : public ::testing::Test {
 protected:
  FailedContributions() : block(3, 2), ui(std::make_unique<platform::HeadlessUserInteraction>()) {
    TSoundCommander& commander = Commander();
    // The sources keep the power they were given.
    commander.SoundPower = [](TInitialSoundVals& data, bool) { return data.Owner->Lw; };
    for (std::size_t i = 0; i < block.sources.size(); ++i) block.sources[i]->Name = "s" + std::to_string(i);
    for (std::size_t i = 0; i < block.receivers.size(); ++i) {
      TMicrofObj& mic = *block.receivers[i];
      mic.Name = "p" + std::to_string(i);
      // Nothing exceeds these: only a failed contribution marks a point.
      for (TSoundVals* period : {&mic.PDUTerr.Day, &mic.PDUTerr.Night}) {
        period->Okt.fill(200);
        period->La = 200;
        period->MaxLa = 200;
      }
    }
    AddArea();
  }

  TSoundCommander& Commander() { return *block.world.SoundCommander; }
  // The messages shown since the last call.
  std::vector<std::string> NewMessages() {
    const std::vector<std::string> all = static_cast<platform::HeadlessUserInteraction&>(platform::UI()).Messages();
    std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
    seen = all.size();
    return fresh;
  }

  // A parking area of 12 x 10 m in the street between the first two buildings, 0.5 m up.
  void AddArea() {
    const TAXYZ outline = {MakeXYZ(24, 20, 0.5), MakeXYZ(36, 20, 0.5), MakeXYZ(36, 30, 0.5), MakeXYZ(24, 30, 0.5)};
    TPolygonBody* polygon = block.world.AddPolygonBody(outline, kPolygonSoundSurface, MakeXYZ(0, 0, 1));
    ASSERT_NE(polygon, nullptr);
    TSoundObj* snd = Commander().AddSoundToList(std::make_unique<TSoundObj>(&block.world));
    snd->Name = kAreaName;
    snd->GeomTip = kSoundArea;
    snd->Geometry = polygon;
    snd->Lw.Day.Okt.fill(70);
    snd->Lw.Night.Okt.fill(60);
    snd->Lw.CalcLa();
    snd->InitialData.Teta = 4 * std::numbers::pi;
    snd->HeightToGround = 0.5;
    snd->ZeroRadius = 1000;
    area = snd;
  }

  // The area's splitting fails for the receiver at `at`, and only there.
  void FailSplittingAt(const TXYZ& at) {
    Commander().Propagation.SplitAreaToPoints = [at](const TAXYZ& polygon, const TXYZ& receiver, double surface) {
      if (SamePoint3D(receiver, at, 1e-9)) throw std::runtime_error("the splitting failed");
      return PropagationAreaSplit(polygon, receiver, surface);
    };
  }

  std::vector<TDayNightVals> Levels() const {
    std::vector<TDayNightVals> levels;
    for (const TMicrofObj* mic : block.receivers) levels.push_back(mic->Lp);
    return levels;
  }

  proptest::TStreetBlock block;
  platform::ScopedUserInteraction ui;
  TSoundObj* area = nullptr;
  std::size_t seen = 0;
};

void ExpectSameLevels(const TDayNightVals& a, const TDayNightVals& b, const std::string& what) {
  EXPECT_EQ(a.Day.Okt, b.Day.Okt) << what;
  EXPECT_EQ(a.Night.Okt, b.Night.Okt) << what;
  EXPECT_EQ(a.Day.La, b.Day.La) << what;
  EXPECT_EQ(a.Night.MaxLa, b.Night.MaxLa) << what;
}

TEST_F(FailedContributions, APointWhereTheAreaFailsIsMarkedAndNamedOnceByEachKindOfRun) {
  TMicrofsGroup& root = *Commander().RootMicrofsGroup();
  ASSERT_EQ(RecalculatePointGroup(root, testsupport::ThePerson()), 0);
  const std::vector<TDayNightVals> whole = Levels();
  EXPECT_TRUE(NewMessages().empty());
  for (const TMicrofObj* mic : block.receivers) {
    EXPECT_FALSE(mic->HasTroubles) << mic->Name;
    EXPECT_TRUE(mic->FailedSources.empty()) << mic->Name;
  }
  // The level the failing point has without the area at all.
  TMicrofObj& failing = *block.receivers[0];
  area->Visible = false;
  RecalculatePointGroup(root, testsupport::ThePerson());
  const TDayNightVals withoutArea = failing.Lp;
  area->Visible = true;
  ASSERT_GT(whole[0].Day.La, withoutArea.Day.La + 0.01) << "the area is heard at the point";

  FailSplittingAt(failing.Coord);
  const std::string expected = std::string(kFailedContributionsMessage) + "\nРТ «p0»: " + kAreaName;
  for (const bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "threaded" : "one after another");
    NewMessages();
    EXPECT_EQ(threaded ? RecalculatePointGroupOnTasks(root, testsupport::ThePerson())
                       : RecalculatePointGroup(root, testsupport::ThePerson()),
              0)
        << "no point failed as a whole";
    EXPECT_EQ(NewMessages(), std::vector<std::string>{expected});
    EXPECT_EQ(failing.FailedSources, std::vector<std::string>{kAreaName});
    EXPECT_TRUE(failing.HasTroubles);
    EXPECT_TRUE(failing.FindTroubles());
    EXPECT_FALSE(failing.CalcFailed);
    ExpectSameLevels(failing.Lp, withoutArea, "the area's contribution stays empty");
    for (std::size_t i = 0; i < block.receivers.size(); ++i) {
      if (i == 0) continue;
      const TMicrofObj& other = *block.receivers[i];
      EXPECT_FALSE(other.HasTroubles) << other.Name;
      EXPECT_TRUE(other.FailedSources.empty()) << other.Name;
      ExpectSameLevels(other.Lp, whole[i], other.Name);
    }
  }

  // A later calculation that succeeds clears the mark.
  Commander().Propagation.SplitAreaToPoints = PropagationAreaSplit;
  NewMessages();
  CalculatePointAlone(failing, testsupport::ThePerson());
  EXPECT_TRUE(failing.FailedSources.empty());
  EXPECT_FALSE(failing.HasTroubles);
  ExpectSameLevels(failing.Lp, whole[0], "the area is heard again");
  EXPECT_TRUE(NewMessages().empty());
}

// A step deep inside a source's propagation that fails (a body's search for the faces a path
// reflects on, a wall's reflection, the ground term of an image source) reaches the source's
// boundary: the points it touches are marked with the sources and told once, by either kind of
// run alike, never given a level without the reflection as if it were whole.
TEST_F(FailedContributions, AFailureInsideTheReflectionsMarksThePointsInsteadOfLosingTheReflection) {
  // A building with facade walls in the street north of the first source: its walls reflect.
  TBody* walled = bodytest::AddBuilding(block.world, 25, 44, 36, 50, 0, 6);
  ASSERT_FALSE(walled->Walls.empty());
  block.world.BuildFaceIndexes();
  TMicrofsGroup& root = *Commander().RootMicrofsGroup();
  using platform::TFailurePoint;
  for (const TFailurePoint point :
       {TFailurePoint::BodyReflection, TFailurePoint::WallReflection, TFailurePoint::ImageGroundTerm}) {
    SCOPED_TRACE(static_cast<int>(point));
    std::vector<std::vector<std::string>> marks[2];
    for (const bool threaded : {false, true}) {
      const platform::TArmedFailurePoint armed(point);
      NewMessages();
      EXPECT_EQ(threaded ? RecalculatePointGroupOnTasks(root, testsupport::ThePerson())
                         : RecalculatePointGroup(root, testsupport::ThePerson()),
                0)
          << "no point fails as a whole";
      EXPECT_GT(armed.Failures(), 0) << "the step is reached";
      const std::vector<std::string> messages = NewMessages();
      ASSERT_EQ(messages.size(), 1U);
      EXPECT_EQ(messages[0].rfind(kFailedContributionsMessage, 0), 0U) << messages[0];
      int marked = 0;
      for (const TMicrofObj* mic : block.receivers) {
        if (!mic->FailedSources.empty()) {
          ++marked;
          EXPECT_TRUE(mic->HasTroubles) << mic->Name;
        }
        marks[threaded ? 1 : 0].push_back(mic->FailedSources);
      }
      EXPECT_GT(marked, 0);
    }
    EXPECT_EQ(marks[0], marks[1]) << "the threaded run marks the same points with the same sources";
  }
  // Without the failure every point is whole again.
  RecalculatePointGroup(root, testsupport::ThePerson());
  for (const TMicrofObj* mic : block.receivers) EXPECT_TRUE(mic->FailedSources.empty()) << mic->Name;
}

TEST_F(FailedContributions, ThePointsCalculationAloneTellsToo) {
  TMicrofObj& mic = *block.receivers[2];
  FailSplittingAt(mic.Coord);
  CalculatePointAlone(mic, testsupport::ThePerson());
  EXPECT_EQ(NewMessages(),
            std::vector<std::string>{std::string(kFailedContributionsMessage) + "\nРТ «p2»: " + kAreaName});
  EXPECT_TRUE(mic.HasTroubles);
}

TEST(ContributionFailuresMessage, ListsEveryPointAndFieldWithItsSources) {
  struct Case {
    std::vector<std::string> first, second;
    std::string text;
  };
  const std::string head = kFailedContributionsMessage;
  for (const Case& c : {Case{{}, {}, ""}, Case{{"A"}, {}, head + "\nРТ «a»: A"},
                        Case{{"A", "B"}, {"C"}, head + "\nРТ «a»: A, B\nРТ «b»: C"}}) {
    TWorld world;
    TMicrofObj a(&world);
    TMicrofObj b(&world);
    a.Name = "a";
    b.Name = "b";
    TSoundObj sa(&world), sb(&world), sc(&world);
    sa.Name = "A";
    sb.Name = "B";
    sc.Name = "C";
    const std::vector<const TSoundObj*> sources = {&sa, &sb, &sc};
    TCalcContext ca, cb;
    for (const std::string& name : c.first)
      for (const TSoundObj* s : sources)
        if (s->Name == name) {
          ca.ContributionFailed(*s);
          ca.ContributionFailed(*s);  // once per source
        }
    for (const std::string& name : c.second)
      for (const TSoundObj* s : sources)
        if (s->Name == name) cb.ContributionFailed(*s);
    TContributionFailures failures;
    failures.TakePoint(a, ca);
    failures.TakePoint(b, cb);
    EXPECT_EQ(failures.Empty(), c.text.empty());
    if (!c.text.empty()) EXPECT_EQ(failures.Text(), c.text);
    EXPECT_EQ(a.FailedSources, c.first);
    EXPECT_EQ(a.HasTroubles, !c.first.empty());
  }
  TContributionFailures field;
  field.TakeField("Поле 1", 3, {});
  EXPECT_TRUE(field.Empty()) << "no sources, nothing to tell";
  field.TakeField("Поле 1", 3, {"A", "B"});
  EXPECT_EQ(field.Text(), head + "\nПоле «Поле 1», узлов 3: A, B");
}

// A point calculated more than once in one run (a composite source's companion point, calculated
// by each preparation step that needs the source's power) is listed once, as it was last taken.
TEST(ContributionFailuresMessage, APointTakenAgainIsListedOnceAsLastTaken) {
  const std::string head = kFailedContributionsMessage;
  TWorld world;
  TMicrofObj a(&world);
  TMicrofObj b(&world);
  a.Name = "a";
  b.Name = "b";
  TContributionFailures failures;
  failures.TakePoint(a, std::vector<std::string>{"A"});
  failures.TakeField("Поле 1", 2, {"C"});
  failures.TakePoint(b, std::vector<std::string>{"B"});
  failures.TakePoint(a, std::vector<std::string>{"A", "B"});
  EXPECT_EQ(failures.Text(), head + "\nПоле «Поле 1», узлов 2: C\nРТ «b»: B\nРТ «a»: A, B");
  failures.TakePoint(b, std::vector<std::string>{});
  EXPECT_EQ(failures.Text(), head + "\nПоле «Поле 1», узлов 2: C\nРТ «a»: A, B")
      << "a point whose last calculation lost nothing is not listed";
  EXPECT_TRUE(b.FailedSources.empty());
}

// A report that calculates working copies lists each point under the point itself: the copies
// come and go, and one may take over the storage of the one before, which must not make two
// points one. The point stays unmarked: its stored results are its own last calculation's.
TEST(ContributionFailuresMessage, APointListedForItsWorkingCopyStaysUnmarked) {
  const std::string head = kFailedContributionsMessage;
  TWorld world;
  TMicrofObj a(&world);
  TMicrofObj b(&world);
  a.Name = "a";
  b.Name = "b";
  TContributionFailures failures;
  failures.ListPoint(a, {"A"});
  failures.ListPoint(b, {"A"});
  EXPECT_EQ(failures.Text(), head + "\nРТ «a»: A\nРТ «b»: A");
  for (const TMicrofObj* point : {&a, &b}) {
    EXPECT_TRUE(point->FailedSources.empty()) << point->Name;
    EXPECT_FALSE(point->HasTroubles) << point->Name;
  }
  failures.ListPoint(a, {});
  EXPECT_EQ(failures.Text(), head + "\nРТ «b»: A");
}

}  // namespace
