// The main window makes the object tree window at start-up and gives it to the scene windows.

#include <gtest/gtest.h>

#include "app/MainFormTestSupport.h"
#include "views/inspector/ValueListEditor.h"
#include "views/inspector/GuideForm.h"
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

}  // namespace
