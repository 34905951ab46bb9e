// The preparation of a world read from its project file: the reader only reads, the opening
// runs the preparation afterwards, and a step of it that fails is told while the project keeps
// everything that was read.

#include "project/ReadWorldPreparation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/FailurePoints.h"
#include "platform/HeadlessUserInteraction.h"
#include "platform/UserInteraction.h"
#include "platform/XmlDocument.h"
#include "project/XMLData.h"
#include "support/TestPaths.h"
#include "world/Architect.h"
#include "world/bodies/InteriorFixtures.h"

namespace {

using interiortest::Rect;
using platform::TArmedFailurePoint;
using platform::TFailurePoint;

// Writes one small building to a project file, reads it back into a fresh world and runs the
// preparation as a separate step, so that what reading restores and what preparing adds can be
// told apart. Sounds flagged as complex are the measure: none right after reading, some after a
// clean run. Armed failure points make chosen steps fail, and the tests then compare the reported
// steps, the text and the object counts. A headless interaction service records messages, which
// shows that the preparation itself sends none.
std::size_t CompositeCount(const TWorld& world) {
  std::size_t count = 0;
  for (const auto& snd : world.SoundCommander->Sounds) count += snd->isComplexSound ? 1 : 0;
  return count;
}

// A building whose room has a window on the facade, a point source outdoors, written as a
// project file and read back into a world of its own.
class ReadWorldPreparation : public ::testing::Test {
 protected:
  // The building lives only as long as this constructor; the tests share nothing with it but the
  // file. The service is the first member, so it is in place before anything is built or saved.
  ReadWorldPreparation() : ui_(std::make_unique<platform::HeadlessUserInteraction>()) {
    interiortest::BuildingWorld building(20, 10, 12);
    TFloor* floor = interiortest::AddPlainFloor(*building.body, Rect(0, 0, 20, 10), 0, 3);
    TRoom* room = interiortest::AddRoom(*floor, Rect(0, 0, 10, 5), "A", 3);
    // This wall runs along y = 0, an edge of both the room and the building, so the gap opens
    // outdoors, on the side where the point source stands at y = -30.
    interiortest::WallAlong(*room, {0, 0, 0}, {10, 0, 0})->MakeGap(2, 1.5, 4, 1);
    interiortest::AddPointSound(building.world, {30, -30, 1});
    file_ = (dir_ / "project.hgw").string();
    platform::XmlDocument doc;
    TXMLReader writer(doc);
    writer.CurWorld = &building.world;
    EXPECT_TRUE(writer.SaveWorldToXML(file_, false, false));
  }

  std::unique_ptr<TWorld> Read() {
    auto world = std::make_unique<TWorld>();
    platform::XmlDocument doc;
    TXMLReader reader(doc);
    reader.CurWorld = world.get();
    EXPECT_EQ(reader.LoadWorldFromXML(file_), TWorldReadStatus::Ok);
    return world;
  }

  std::vector<std::string> Messages() const {
    // The cast holds only because the constructor installed a headless service; with another kind
    // in place it would be undefined behaviour.
    return static_cast<platform::HeadlessUserInteraction&>(platform::UI()).Messages();
  }

  platform::ScopedUserInteraction ui_;
  testsupport::TempDir dir_;
  std::string file_;
};

TEST_F(ReadWorldPreparation, TheReaderOnlyReadsAndThePreparationMakesTheCompositeSources) {
  const std::unique_ptr<TWorld> world = Read();
  EXPECT_EQ(CompositeCount(*world), 0U) << "the reader creates nothing";
  const TReadWorldPreparation preparation = PrepareReadWorld(*world, TReadSource::ProjectFile);
  EXPECT_EQ(CompositeCount(*world), 2U) << "out of the room and into it through the window";
  EXPECT_TRUE(preparation.Failures().empty());
  EXPECT_TRUE(preparation.Text().empty());
  EXPECT_TRUE(Messages().empty()) << "the preparation itself tells nothing";
}

TEST_F(ReadWorldPreparation, AFailingStepIsToldAndTheProjectKeepsWhatWasRead) {
  struct Case {
    const char* what;
    TFailurePoint point;
    std::vector<std::string> failedSteps;
  };
  // The first point fails all three steps, the second only the creation, so the heights step after
  // it must not be listed.
  const Case cases[] = {
      {"every step", TFailurePoint::ReadWorldPreparation,
       {"построение лучей инсоляции", "создание комплексных источников", "высоты комплексных источников над землёй"}},
      {"a composite source of the window", TFailurePoint::CompositeOpening, {"создание комплексных источников"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::unique_ptr<TWorld> world = Read();
    const std::size_t bodies = world->WBodyes.size();
    const std::size_t sounds = world->SoundCommander->Sounds.size();
    const std::size_t told = Messages().size();
    TReadWorldPreparation preparation;
    {
      const TArmedFailurePoint armed(c.point);
      preparation.Run(*world, TReadSource::ProjectFile);
      // Proves the armed point was really reached; otherwise a case could pass without testing a
      // failure.
      EXPECT_GT(armed.Failures(), 0);
    }
    std::vector<std::string> steps;
    // A failure is the step's name, a colon and the details; only the name is compared.
    for (const std::string& failure : preparation.Failures()) steps.push_back(failure.substr(0, failure.find(':')));
    EXPECT_EQ(steps, c.failedSteps) << "each failed step, and the steps after it ran all the same";
    EXPECT_EQ(Messages().size(), told) << "the opening command tells, not the preparation";
    const std::string text = preparation.Text();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(text.rfind(kReadPreparationFailedMessage, 0), 0U);
    for (const std::string& failure : preparation.Failures()) EXPECT_NE(text.find("\n" + failure), std::string::npos);
    EXPECT_EQ(world->WBodyes.size(), bodies) << "the project keeps what was read";
    // Composite sources are kept in this same list, so an equal count also means a failed creation
    // adds none.
    EXPECT_EQ(world->SoundCommander->Sounds.size(), sounds);
  }
}

}  // namespace
