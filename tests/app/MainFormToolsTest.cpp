// The tools palette and the floor-plan editor as the main window opens them: the palette follows
// the active world and lets go of a closed one; the editor needs a storey selected in the tree.

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QToolButton>

#include "app/MainFormTestSupport.h"
#include "views/scene/ToolsPanel.h"
#include "world/Architect.h"

namespace {

using namespace mainformtest;

class MainFormTools : public ::testing::Test, public MainFormFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(Start()); }
  // The views these tests hand to their worlds live in the test's body, which has ended when
  // the form closes the worlds still open: the worlds let go of them first.
  void TearDown() override {
    for (TWorld* world : form->OpenWorlds()) world->ActiveWnd = nullptr;
  }
  TWorld* Open(const std::string& stem, commandtest::CommandView& view) {
    if (!form->OpenWorld(WriteSmallProject(stem, "<Name>" + stem + "</Name>"))) return nullptr;
    form->ActiveWorld->ActiveWnd = &view;
    return form->ActiveWorld;
  }
};

}  // namespace

TEST_F(MainFormTools, ThePaletteFollowsTheActiveWorldAndLetsGoOfAClosedOne) {
  commandtest::CommandView firstView;
  commandtest::CommandView secondView;
  TWorld* first = Open("first", firstView);
  ASSERT_NE(first, nullptr);
  form->Action("ShowTools")->trigger();
  TToolsForm* tools = form->ToolsForm();
  ASSERT_NE(tools, nullptr);
  EXPECT_TRUE(tools->isVisible());
  EXPECT_EQ(tools->CurWorld, first);
  TWorld* second = Open("second", secondView);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(tools->CurWorld, second);
  form->SetActiveWorld(first);
  EXPECT_EQ(tools->CurWorld, first);

  form->CloseWorld(first);
  EXPECT_EQ(tools->CurWorld, second);
  form->CloseWorld(second);
  EXPECT_EQ(tools->CurWorld, nullptr);
  // A click after every project closed reaches no world.
  auto* contour = tools->findChild<QToolButton*>("SetPolyLineButton");
  ASSERT_NE(contour, nullptr);
  QTest::mouseClick(contour, Qt::LeftButton);
  EXPECT_EQ(secondView.ActiveOperation, TWorldOperations::wDefault);
  EXPECT_EQ(secondView.focuses, 0);
}

TEST_F(MainFormTools, TheEditorNeedsAStoreySelectedInTheTree) {
  commandtest::CommandView view;
  ASSERT_NE(Open("plan", view), nullptr);
  form->FloorWndActionExecute();
  EXPECT_EQ(Messages().back(), "Выделите этаж!");
  EXPECT_EQ(form->ActiveWorld->MirrorWindows.size(), 0u);
}
