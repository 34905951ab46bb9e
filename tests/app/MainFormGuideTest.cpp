// The main window makes the object tree window at start-up and gives it to the scene windows.

#include <gtest/gtest.h>

#include "app/MainFormTestSupport.h"
#include "views/inspector/ValueListEditor.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideTree.h"
#include "views/scene/SceneShell.h"

namespace {

class MainFormGuide : public ::testing::Test, public mainformtest::MainFormFixture {};

TEST_F(MainFormGuide, StartMakesTheTreeWindowAndInstallsItForTheScenes) {
  EXPECT_EQ(form->GuideForm(), nullptr);
  ASSERT_TRUE(Start());
  TGuideForm* guide = form->GuideForm();
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(SceneGuide(), guide);
  EXPECT_EQ(guide->windowTitle(), "Указатель");
  EXPECT_EQ(guide->width(), form->Settings.GuideFormWidth);
  EXPECT_EQ(guide->ValueListEditor1()->columnWidth(0), form->Settings.GuideColWidth);
  // Commands the main window has not bound do nothing.
  guide->Model().DeleteKey();
  form.reset();
  EXPECT_EQ(SceneGuide(), nullptr) << "the closed program leaves no tree window behind";
}

TEST_F(MainFormGuide, TheTreeShowsTheActiveWorld) {
  ASSERT_TRUE(Start());
  TGuideForm* guide = form->GuideForm();
  guide->hide();
  ASSERT_TRUE(form->OpenWorld(WriteSmallProject("a")));
  TWorld* first = form->ActiveWorld;
  EXPECT_TRUE(guide->isVisible()) << "an opened project shows the tree";
  EXPECT_EQ(guide->Model().CurWorld, first);
  ASSERT_TRUE(form->OpenWorld(WriteSmallProject("b")));
  EXPECT_EQ(guide->Model().CurWorld, form->ActiveWorld);
  EXPECT_NE(form->ActiveWorld, first);
  form->SetActiveWorld(first);
  EXPECT_EQ(guide->Model().CurWorld, first);
  // Closing the active world shows the first one left.
  form->CloseWorld(form->WorldsList.World(1));
  EXPECT_EQ(guide->Model().CurWorld, first);
  form->CloseAllProjects(false);
  EXPECT_EQ(guide->Model().CurWorld, nullptr) << "the tree lets go of the last world closed";
  EXPECT_TRUE(guide->Model().Roots.empty());
}

TEST_F(MainFormGuide, TheSettingsKeepTheTreeWidthsAsThePersonLeftThem) {
  ASSERT_TRUE(Start());
  TGuideForm* guide = form->GuideForm();
  guide->resize(420, guide->height());
  guide->ValueListEditor1()->setColumnWidth(0, 170);
  ASSERT_TRUE(form->FormClose());
  const std::string ini = mainformtest::ReadText(dir / "settings/hushgrove.ini");
  EXPECT_NE(ini.find("GuideWidth=" + std::to_string(guide->Width()) + "\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("GuideColWidth=170\n"), std::string::npos) << ini;
  EXPECT_GE(guide->Width(), 420);
}

}  // namespace
