#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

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

namespace {

// Remembers the text an input box proposed before the queued answer replaced it.
class ProposalRecorder : public platform::ScriptedUserInteraction {
 public:
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override {
    proposals.push_back(value);
    captions.push_back(caption + "|" + prompt);
    return ScriptedUserInteraction::InputQuery(caption, prompt, value);
  }
  std::vector<std::string> proposals;
  std::vector<std::string> captions;
};

// A road 6 m wide along an axis of three vertices, and the interaction of the test.
struct RoadWorld {
  RoadWorld() {
    auto service = std::make_unique<ProposalRecorder>();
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
  ProposalRecorder* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
};

// The source's correction scale is registered with the reference data.
class RoadSound : public testsupport::ReferenceDatabaseTest {
 protected:
  void SetUp() override { ASSERT_TRUE(Connect(CopyShipped())); }
};

TEST_F(RoadSound, ALineSourceAlongTheMiddlesOfTheCrossEdges) {
  RoadWorld w;
  worldtest::RecordingMirror scene(w.world, true);
  auto window = std::make_unique<platform::RecordingMainWindow>();
  platform::RecordingMainWindow* mainWindow = window.get();
  platform::ScopedMainWindowServices windowScope(std::move(window));
  ASSERT_NE(w.road, nullptr);
  w.ui->QueueInput("7,5");
  w.road->MakeRoadSound();
  ASSERT_EQ(w.ui->proposals, std::vector<std::string>{"6.0"});
  EXPECT_EQ(w.ui->captions, std::vector<std::string>{"Новый источник|Введите ширину дороги, м"});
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
  EXPECT_DOUBLE_EQ(line->Gabarit, 7.5);
  ASSERT_EQ(line->Verts.size(), 3U);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_POINT_NEAR(line->Verts[i]->pnt, w.road->UpPLEdges[i]->GetCenterPoint(), 1e-12);
    EXPECT_EQ(line->Verts[i]->PLEdge, w.road->UpPLEdges[i]);
  }
  EXPECT_EQ(w.world.WPolyLineBodyes.size(), 2U);
  EXPECT_EQ(w.world.Selection, std::vector<TWorldBasis*>{sound});
  EXPECT_NE(std::find(scene.shown.begin(), scene.shown.end(), sound), scene.shown.end());
  // The tree shows the new source and its properties open.
  EXPECT_EQ(mainWindow->TreeRefreshes(), 1);
  EXPECT_EQ(mainWindow->PropertiesShown(), 1);
}

TEST_F(RoadSound, NothingIsMadeOnAScreenOnACancelOrForAWidthThatIsNoNumber) {
  {
    RoadWorld w;
    w.ui->QueueInput(std::nullopt);
    w.road->MakeRoadSound();
    EXPECT_TRUE(w.world.SoundCommander->Sounds.empty());
    EXPECT_EQ(w.world.WPolyLineBodyes.size(), 1U);
  }
  {
    RoadWorld w;
    w.ui->QueueInput("abc");
    w.road->MakeRoadSound();
    EXPECT_EQ(w.ui->Messages(), std::vector<std::string>{"Неправильно введено число!"});
    EXPECT_TRUE(w.world.SoundCommander->Sounds.empty());
    EXPECT_EQ(w.world.WPolyLineBodyes.size(), 1U);
    EXPECT_TRUE(w.road->LinkedSounds.empty());
  }
  {
    RoadWorld w;
    TBody* screen = w.world.AddBody(worldtest::MakeBox(kBodyScreen, MakeXYZ(0, 0, 0), MakeXYZ(1, 10, 3)), false);
    w.ui->QueueInput("5");
    screen->MakeRoadSound();
    EXPECT_TRUE(w.ui->proposals.empty());
    EXPECT_TRUE(w.world.SoundCommander->Sounds.empty());
  }
}

}  // namespace
