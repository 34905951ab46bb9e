/*
 * Checks that a road body turns a typed width into a line noise source. RoadWorld builds the road
 * from an axis polyline; RoadSoundWidthQuestion offers the text to edit, and MakeRoadSound takes
 * the answer and creates the source, its own polyline along the upper cross edges and the links
 * between source, road and edges. Success and refusal come back in the outcome, while the scripted
 * service must have shown nothing. The fixture connects a copy of the reference database before
 * each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CommonFunctions.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/MainWindowServices.h"
#include "platform/ScriptedUserInteraction.h"
#include "support/PointMatchers.h"
#include "support/ReferenceDatabaseFixture.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/RoadSound.h"

namespace {

// A road 6 m wide along an axis of three vertices, and a person who must be shown nothing.
struct RoadWorld {
  // The polyline goes straight into the world's list, so its ParentWorld is set by hand before the
  // road is made. Three axis vertices give the road three cross edges.
  RoadWorld() {
    auto service = std::make_unique<platform::ScriptedUserInteraction>();
    ui = service.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
    world.WPolyLineBodyes.push_back(std::make_unique<TPolyLineBody>());
    TPolyLineBody* axis = world.WPolyLineBodyes.back().get();
    axis->ParentWorld = &world;
    axis->AddPoints({MakeXYZ(0, 0, 0), MakeXYZ(30, 0, 0), MakeXYZ(30, 40, 0)});
    road = axis->MakeRoadBody(6, 0.1);
  }
  TWorld world;
  TBody* road = nullptr;
  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
};

// The source's correction scale is registered with the reference data.
class RoadSound : public testsupport::ReferenceDatabaseTest {
 protected:
  // A failed assertion here keeps the test body from running without the database.
  void SetUp() override { ASSERT_TRUE(Connect(CopyShipped())); }
};

TEST_F(RoadSound, ALineSourceAlongTheMiddlesOfTheCrossEdges) {
  RoadWorld w;
  // Created before the source, so that it can record the source being shown.
  worldtest::RecordingMirror scene(w.world, true);
  auto window = std::make_unique<platform::RecordingMainWindow>();
  // Kept for the checks below, since window is empty after the move.
  platform::RecordingMainWindow* mainWindow = window.get();
  platform::ScopedMainWindowServices windowScope(std::move(window));
  ASSERT_NE(w.road, nullptr);
  // The width is asked with the length of the first cross edge proposed.
  const std::optional<platform::TextQuestion> question = RoadSoundWidthQuestion(*w.road);
  ASSERT_TRUE(question.has_value());
  EXPECT_EQ(question->caption, "Новый источник");
  EXPECT_EQ(question->prompt, "Введите ширину дороги, м");
  EXPECT_EQ(question->proposal, "6.0");
  // The comma is read as a decimal sign, and 7.5 replaces the proposed 6.0.
  const TEditOutcome made = w.road->MakeRoadSound("7,5");
  EXPECT_TRUE(made.done);
  EXPECT_TRUE(made.messages.empty());
  EXPECT_TRUE(w.ui->Shown().empty());
  ASSERT_EQ(w.world.SoundCommander->Sounds.size(), 1U);
  TSoundObj* sound = w.world.SoundCommander->Sounds.front().get();
  EXPECT_EQ(sound->Name, "ИШ-1");
  EXPECT_EQ(sound->GeomTip, kSoundLine);
  EXPECT_EQ(sound->InitialData.SoundTip, kSoundTipTransport);
  EXPECT_DOUBLE_EQ(sound->InitialData.Road.RoadWidth, 7.5);
  EXPECT_DOUBLE_EQ(sound->InitialData.Road.SoundHeight, 1);
  EXPECT_EQ(sound->InitialData.Road.RowsCount, 1);
  EXPECT_TRUE(sound->InitialData.isPulse);
  EXPECT_DOUBLE_EQ(sound->InitialData.DayHours, 16);
  EXPECT_DOUBLE_EQ(sound->InitialData.NightHours, 8);
  EXPECT_DOUBLE_EQ(sound->InitialData.Teta, 12.57);
  EXPECT_EQ(sound->ParentBody, w.road);
  EXPECT_TRUE(sound->KeepParentBody);
  EXPECT_NE(std::find(w.road->LinkedSounds.begin(), w.road->LinkedSounds.end(), sound), w.road->LinkedSounds.end());
  // Its polyline runs through the middles of the upper cross edges, each vertex linked with its edge.
  TPolyLineBody* line = sound->LineGeometry();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->ParentBody, w.road);
  // The line carries the typed width, not the 6 m the road was built with.
  EXPECT_DOUBLE_EQ(line->Gabarit, 7.5);
  ASSERT_EQ(line->Verts.size(), 3U);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_POINT_NEAR(line->Verts[i]->pnt, w.road->UpPLEdges[i]->GetCenterPoint(), 1e-12);
    EXPECT_EQ(line->Verts[i]->PLEdge, w.road->UpPLEdges[i]);
  }
  // The road's axis and the source's own line.
  EXPECT_EQ(w.world.WPolyLineBodyes.size(), 2U);
  EXPECT_EQ(w.world.Selection, std::vector<TWorldBasis*>{sound});
  EXPECT_NE(std::find(scene.shown.begin(), scene.shown.end(), sound), scene.shown.end());
  // The command, not the model, shows it in the tree with its properties open.
  EXPECT_EQ(mainWindow->TreeRefreshes(), 0);
  EXPECT_EQ(mainWindow->PropertiesShown(), 0);
}

TEST_F(RoadSound, NothingIsMadeOnAScreenOrForAWidthThatIsNoNumber) {
  {
    RoadWorld w;
    const TEditOutcome refused = w.road->MakeRoadSound("abc");
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.messages, std::vector<std::string>{"Неправильно введено число!"});
    EXPECT_TRUE(w.world.SoundCommander->Sounds.empty());
    // The road's axis alone; the refused text leaves no second polyline.
    EXPECT_EQ(w.world.WPolyLineBodyes.size(), 1U);
    EXPECT_TRUE(w.road->LinkedSounds.empty());
    EXPECT_TRUE(w.ui->Shown().empty());
  }
  {
    RoadWorld w;
    TBody* screen = w.world.AddBody(worldtest::MakeBox(kBodyScreen, MakeXYZ(0, 0, 0), MakeXYZ(1, 10, 3)), false);
    EXPECT_FALSE(RoadSoundWidthQuestion(*screen).has_value());
    // 5 is a valid width, so the refusal comes from the kind of body.
    EXPECT_FALSE(screen->MakeRoadSound("5").done);
    EXPECT_TRUE(w.world.SoundCommander->Sounds.empty());
  }
}

}  // namespace
