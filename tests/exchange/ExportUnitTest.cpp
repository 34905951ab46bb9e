/*
 * Checks ExportChoice, which copies the chosen objects of one open world into another, in two
 * ways. With a RecordingCopier in place of the real copying, the tests see which copies are asked
 * for, in what order and with which flags, while nothing is put in the target world. With no
 * copier given, the last test lets the real copies happen and inspects the target. The fixture
 * builds a small source world whose parent links and order of adding decide the expected calls,
 * and ExportCandidates supplies the lists that stand for what a person has checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "exchange/ExportUnit.h"
#include "exchange/GISTestSupport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/Feedback.h"
#include "platform/ScriptedUserInteraction.h"
#include "world/Architect.h"
#include "world/Rasters.h"
#include "world/bodies/Body.h"

namespace {

// Records every copy asked of it, and fails on the copy of one body when told.
class RecordingCopier : public TExportCopier {
 public:
  TBody* ExportBody(TWorld&, TBody* body, TWorld&, bool withBodies, bool withSounds) override {
    // Thrown before the call is recorded, so the failing body is missing from calls and the list
    // shows exactly what was copied before it.
    if (body == failOn) throw std::runtime_error("копия не удалась");
    calls.push_back("body " + body->Name + (withBodies ? " +bodies" : "") + (withSounds ? " +sounds" : ""));
    // Hands back the source object as if it were the copy: the caller gets a non-null result and
    // the target world stays untouched.
    return body;
  }
  TSoundObj* ExportSound(TSoundObj* sound, TWorld&) override {
    calls.push_back("sound " + sound->Name);
    return sound;
  }
  TMicrofObj* ExportMicrof(TMicrofObj* point, TWorld&) override {
    calls.push_back("point " + point->Name);
    return point;
  }
  void ExportTexture(TTexture* raster, TWorld&) override { calls.push_back("raster " + raster->FileName); }
  TEditOutcome ExportRelief(TWorld&, TWorld&) override {
    calls.push_back("relief");
    return {};
  }
  std::vector<std::string> calls;
  TBody* failOn = nullptr;
};

class ExportTest : public ::testing::Test {
 protected:
  ExportTest() {
    auto service = std::make_unique<platform::ScriptedUserInteraction>();
    // The raw pointer is taken before the move; afterwards scope holds the service and ui only
    // looks at it.
    ui = service.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
    from = gistest::OpenProject("Квартал");
    to = gistest::OpenProject("Цель");
    const TAXYZ square{MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0), MakeXYZ(0, 10, 0)};
    house = from->AddSimpleHouse(0, 10, 90, square, "дом");
    annex = from->AddSimpleHouse(10, 3, 90, square, "надстройка");
    // Makes the annex a child of the house. Kinds 0, 2 and 3 depend on this link: they copy the
    // house with its bodies and never ask for the annex on its own.
    annex->ParentBody = house;
    annex->KeepParentBody = true;
    other = from->AddSimpleHouse(0, 5, 90, TAXYZ{MakeXYZ(50, 0, 0), MakeXYZ(60, 0, 0), MakeXYZ(60, 10, 0)}, "склад");
    for (const char* name : {"ИШ на крыше 1", "ИШ на крыше 2", "ИШ на крыше 3"}) AddSound(name, annex);
    // With no parent body this source is copied by itself in kind 0. It is also added last, which
    // lets a later test pick it with All(1).back().
    AddSound("ИШ свободный", nullptr);
    auto point = std::make_unique<TMicrofObj>(from.get());
    point->Name = "РТ1";
    from->SoundCommander->AddMicrofToList(std::move(point));
  }
  void AddSound(const std::string& name, TBody* body) {
    auto sound = std::make_unique<TSoundObj>(from.get());
    sound->SetPointGeometry(MakeXYZ(5, 5, 14));
    sound->Name = name;
    sound->ParentBody = body;
    from->SoundCommander->AddSoundToList(std::move(sound));
  }
  std::vector<TWorldBasis*> All(int choice) { return ExportCandidates(*from, choice); }

  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
  // The export command's feedback.
  platform::HeadlessFeedback feedback;
  // Declared after scope, so both worlds are destroyed while the scripted service is still in
  // place.
  std::unique_ptr<TWorld> from;
  std::unique_ptr<TWorld> to;
  TBody* house = nullptr;
  TBody* annex = nullptr;
  TBody* other = nullptr;
};

struct KindCase {
  int choice;
  std::vector<std::string> calls;
};

TEST_F(ExportTest, EachKindCopiesWhatItsTableSays) {
  // In kind 0 the three roof sources lead through the annex to one copy of the house, not three,
  // and the warehouse, which carries no source, is left out. Kind 4 takes each body alone, without
  // flags, so the annex appears there in its own right.
  const std::vector<KindCase> cases{
      {0, {"body дом +bodies +sounds", "sound ИШ свободный"}},
      {1, {"sound ИШ на крыше 1", "sound ИШ на крыше 2", "sound ИШ на крыше 3", "sound ИШ свободный"}},
      {2, {"body дом +bodies +sounds", "body склад +bodies +sounds"}},
      {3, {"body дом +bodies", "body склад +bodies"}},
      {4, {"body дом", "body надстройка", "body склад"}},
      {5, {"point РТ1"}},
      {7, {"relief"}},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.choice);
    // A new copier for each case, so calls starts empty.
    RecordingCopier copier;
    const TExportOutcome outcome = ExportChoice(*from, to.get(), c.choice, All(c.choice), feedback, copier);
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(copier.calls, c.calls);
    EXPECT_EQ(outcome.message, kExportDone);
  }
  EXPECT_TRUE(ui->Messages().empty()) << "the export tells nobody";
  // The annex is listed as a candidate although kind 2 makes only two copies: the reduction to
  // root bodies happens in the export, not in the list.
  EXPECT_EQ(All(2).size(), 3U) << "the relief is not listed among the structures";
  ASSERT_EQ(All(7).size(), 1U);
  EXPECT_EQ(All(7)[0], from->Relief);
}

TEST_F(ExportTest, NothingCheckedOrNoTargetChangesNothing) {
  to->Params.CheckTopology = true;
  RecordingCopier copier;
  const TExportOutcome nothing = ExportChoice(*from, to.get(), 7, {}, feedback, copier);
  const TExportOutcome noTarget = ExportChoice(*from, nullptr, 1, All(1), feedback, copier);
  EXPECT_FALSE(nothing.done);
  EXPECT_FALSE(noTarget.done);
  EXPECT_EQ(nothing.message, kNothingToExport);
  EXPECT_EQ(noTarget.message, kNoExportTarget);
  EXPECT_TRUE(copier.calls.empty());
  EXPECT_TRUE(to->Params.CheckTopology);
  // An empty caption shows that neither refused run got as far as starting the progress.
  EXPECT_EQ(feedback.ProgressRun().Caption(), "");
}

// The candidates come in the order they were added, so the house and the annex are copied before
// the warehouse throws. The last caption shows that the topology is still built after the failure.
TEST_F(ExportTest, AFailedCopyIsReportedAndTheTopologySwitchComesBackWithTheTopologyBuilt) {
  to->Params.CheckTopology = true;
  RecordingCopier copier;
  copier.failOn = other;
  const TExportOutcome outcome = ExportChoice(*from, to.get(), 4, All(4), feedback, copier);
  EXPECT_FALSE(outcome.done);
  EXPECT_EQ(copier.calls, (std::vector<std::string>{"body дом", "body надстройка"}));
  EXPECT_EQ(outcome.message, "Ошибка при экспорте! копия не удалась");
  EXPECT_TRUE(to->Params.CheckTopology);
  EXPECT_EQ(feedback.ProgressRun().Caption(), "Построение топологии");
}

// Copies of points get the prefix "ex_", those of sounds and bodies "exp_", while a raster keeps
// its file name and is tied to the target world.
TEST_F(ExportTest, TheWorldsOperationsMakeNamedCopiesInTheTarget) {
  to->Params.CheckTopology = true;
  EXPECT_TRUE(ExportChoice(*from, to.get(), 5, All(5), feedback).done);
  ASSERT_EQ(to->SoundCommander->Microfs.size(), 1U);
  EXPECT_EQ(to->SoundCommander->Microfs[0]->Name, "ex_РТ1");
  EXPECT_EQ(feedback.ProgressRun().Caption(), "Построение топологии");
  EXPECT_TRUE(to->Params.CheckTopology);

  std::vector<TWorldBasis*> freeSound{All(1).back()};
  EXPECT_TRUE(ExportChoice(*from, to.get(), 1, freeSound, feedback).done);
  ASSERT_EQ(to->SoundCommander->Sounds.size(), 1U);
  EXPECT_EQ(to->SoundCommander->Sounds[0]->Name, "exp_ИШ свободный");

  from->BigTextures.push_back(std::make_unique<TTexture>("/карты/план.png", from.get()));
  from->BigTextures.back()->DownLeft = MakeXYZ(3, 4, 0);
  from->BigTextures.back()->RealWidth = 120;
  ASSERT_EQ(ExportCandidateName(All(6)[0]), "план.png");
  EXPECT_TRUE(ExportChoice(*from, to.get(), 6, All(6), feedback).done);
  ASSERT_EQ(to->BigTextures.size(), 1U);
  EXPECT_EQ(to->BigTextures[0]->FileName, "/карты/план.png");
  EXPECT_EQ(to->BigTextures[0]->ParentWorld, to.get());
  EXPECT_DOUBLE_EQ(to->BigTextures[0]->DownLeft.y, 4);
  EXPECT_DOUBLE_EQ(to->BigTextures[0]->RealWidth, 120);

  // Counted beforehand because the target may already hold bodies; only the growth by one matters.
  const std::size_t bodies = to->WBodyes.size();
  EXPECT_TRUE(ExportChoice(*from, to.get(), 4, {other}, feedback).done);
  ASSERT_EQ(to->WBodyes.size(), bodies + 1);
  EXPECT_EQ(to->WBodyes.back()->Name, "exp_склад");
}

}  // namespace
