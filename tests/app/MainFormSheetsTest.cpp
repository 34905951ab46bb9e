// The main window's commands that open drawing sheets and the colour-scheme window.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>

#include "app/MainCommandsTestSupport.h"
#include "app/MainFormTestSupport.h"
#include "app/main.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/SoundCommander.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/editor/GDIPTests.h"
#include "world/Architect.h"

namespace {

using mainformtest::MainFormFixture;

class MainFormSheets : public ::testing::Test, public MainFormFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    form->show();
    ASSERT_TRUE(form->OpenWorld(WriteSmallProject("small")));
  }
  void TearDown() override { form->CloseAllProjects(false); }

  std::vector<TGDIPTestsForm*> Sheets() const {
    std::vector<TGDIPTestsForm*> sheets;
    for (TMirrorWnd* view : form->ActiveWorld->MirrorWindows)
      if (auto* sheet = dynamic_cast<TGDIPTestsForm*>(view)) sheets.push_back(sheet);
    return sheets;
  }
};

TEST_F(MainFormSheets, ThePlanOfTheWholeWorldOpensAsAViewOfIt) {
  form->ExecuteAction("MakeLayout100");
  const std::vector<TGDIPTestsForm*> sheets = Sheets();
  ASSERT_EQ(sheets.size(), 1U);
  const TGDIPPlot* sheet = sheets[0]->Editor.Sheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->PlotType, 0);
  EXPECT_EQ(sheet->ParentWorld, form->ActiveWorld);
  EXPECT_TRUE(sheets[0]->isVisible());
  sheets[0]->close();
  QApplication::processEvents();
  EXPECT_TRUE(Sheets().empty());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(MainFormSheets, AFacadeSheetNeedsAGroupOnAFacade) {
  TWorld& world = *form->ActiveWorld;
  world.LastSelected = world.SoundCommander->RootMicrofsGroup();
  form->ExecuteAction("MakeFasadePlot");
  EXPECT_EQ(Messages(), std::vector<std::string>{"Эта группа не привязана к фасаду!"});
  EXPECT_TRUE(Sheets().empty());
  // Without a selected window the daylight sketches open nothing.
  world.LastSelected = nullptr;
  form->ExecuteAction("OpenKeoPlots");
  EXPECT_TRUE(Sheets().empty());
}

}  // namespace

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "views/drawings/palette/ColorShemasEditor.h"
#include "world/DeloneGroup.h"

namespace {

TEST_F(MainFormSheets, AFieldGroupTakesTheSchemeChosenInThePalette) {
  ASSERT_GE(form->ColorShemas.size(), 2U) << "the reference database's schemes";
  TWorld& world = *form->ActiveWorld;
  TDeloneGroup* group = world.DeloneGroups[0];
  group->ColorShemeIDX = 0;
  world.LastSelected = group;
  TColorShemasForm* palette = form->ColorShemasForm();
  QTimer::singleShot(0, palette, [palette] {
    EXPECT_EQ(palette->ComboBox1->currentIndex(), 0) << "opened on the group's scheme";
    palette->ComboBox1Select(1);
    QTest::mouseClick(palette->BitBtn1, Qt::LeftButton);
  });
  form->ShowColorShemeForDeloneGroup();
  EXPECT_EQ(group->ColorShemeIDX, 1);
  // Cancelled: the group keeps its scheme.
  QTimer::singleShot(0, palette, [palette] {
    palette->ComboBox1Select(0);
    QTest::mouseClick(palette->BitBtn2, Qt::LeftButton);
  });
  form->ShowColorShemeForDeloneGroup();
  EXPECT_EQ(group->ColorShemeIDX, 1);
}

}  // namespace
