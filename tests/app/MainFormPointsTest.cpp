// The calculation points of the sample in the main window as a person meets them after opening
// it: no level is shown before a point is calculated, its window calculates it on opening with
// "Авторасчёт", and the outdoor points are held against the norms of their territory.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <QApplication>
#include <QComboBox>
#include <QTableWidget>
#include <QTest>

#include "app/MainFormTestSupport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/SoundCommander.h"
#include "noise/ui/PointWindowCommands.h"
#include "platform/NumberFormat.h"
#include "factors/ui/MicRisk.h"
#include "views/dialogs/AllMicrofs.h"
#include "views/dialogs/MicrofObjProps.h"
#include "views/dialogs/PointRiskPage.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideFormDriver.h"
#include "views/inspector/GuideTree.h"
#include "views/kit/ValueListDriver.h"
#include "views/kit/ValueListEditor.h"
#include "world/selection/WorldSelection.h"

namespace {

class MainFormPoints : public ::testing::Test, public mainformtest::MainFormFixture {
 protected:
  void SetUp() override {
    // The opened world gets a view, which the tree is filled for.
    form->MakeWorldView = [this](TWorld& world) {
      view = std::make_unique<commandtest::CommandView>();
      world.AddMirror(view.get());
      world.ActiveWnd = view.get();
    };
    ASSERT_TRUE(Start());
    ASSERT_TRUE(form->OpenWorld(CopySample()));
  }
  void TearDown() override {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (qobject_cast<TMicrofObjPropsForm*>(window) != nullptr) window->close();
    form->CloseAllProjects(false);
  }
  std::unique_ptr<commandtest::CommandView> view;  // a scene window, for which the tree is filled
  TMicrofObj* Point(const std::string& name) const {
    for (const auto& mic : form->ActiveWorld->SoundCommander->Microfs)
      if (mic->Name == name) return mic.get();
    return nullptr;
  }
  template <class Window>
  Window* Shown() const {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* found = qobject_cast<Window*>(window); found != nullptr && found->isVisible()) return found;
    return nullptr;
  }
  ValueListEditor& Tree() const { return *form->GuideForm()->ValueListEditor1(); }
  // The point's window, as the main window's "Свойства РТ" opens it on the selected point.
  TMicrofObjPropsForm* OpenPointWindow(TMicrofObj& point) const {
    AddToSelection(*form->ActiveWorld, &point, false, true);
    form->ExecuteAction("OpenMicrof");
    return Shown<TMicrofObjPropsForm>();
  }
};

// No risk page before the main window is made, as when the program starts.
class RiskPageNotYetInstalled {
 protected:
  RiskPageNotYetInstalled() : previous_(InstallPointRiskPage({})) {}
  ~RiskPageNotYetInstalled() { InstallPointRiskPage(previous_); }

 private:
  TPointRiskPageMaker previous_;
};

class MainFormPointRisks : public RiskPageNotYetInstalled, public MainFormPoints {};

// The main window installs the risk window as the page "Риски" of every point's window.
TEST_F(MainFormPointRisks, APointsWindowShowsItsRisksOnThePageRisks) {
  TMicrofObj* yard = Point("Двор");
  ASSERT_NE(yard, nullptr);
  TMicrofObjPropsForm* window = OpenPointWindow(*yard);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->PageControl->tabText(3), QString::fromUtf8("Риски"));
  auto* risks = window->PageControl->widget(3)->findChild<TMicRiskForm*>();
  ASSERT_NE(risks, nullptr);
  EXPECT_EQ(risks->RiskMic, yard);
}

// Read from the file, a point has no levels: the tree shows "—", not zeros. Its window, opened
// with a double click and "Авторасчёт" on, calculates it, and the tree then shows the levels.
TEST_F(MainFormPoints, APointJustReadShowsNoLevelsUntilItsWindowCalculatesIt) {
  TMicrofObj* playground = Point("Детская площадка");
  ASSERT_NE(playground, nullptr);
  ASSERT_TRUE(playground->AutoCalc);
  EXPECT_FALSE(playground->Calculated);
  TGuideForm& guide = *form->GuideForm();
  inspectortest::ClickGuideNode(guide, "Детская площадка");
  ASSERT_EQ(form->ActiveWorld->LastSelected, playground);
  const std::string none = "[—; —; —; —; —; —; —; —; —; —; —]";
  EXPECT_EQ(inspectortest::InspectorValue(Tree(), "Уровни звука (день)").toStdString(), none);
  EXPECT_EQ(inspectortest::InspectorValue(Tree(), "Уровни звука (ночь)").toStdString(), none);

  QModelIndex item;
  for (TGuideNode* node : guide.Model().AllNodes())
    if (node->Object == playground) item = guide.TreeView1()->IndexOf(node);
  ASSERT_TRUE(item.isValid());
  const QRect rect = guide.TreeView1()->visualRect(item);
  QTest::mouseDClick(guide.TreeView1()->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 44, rect.center().y()));
  auto* window = Shown<TMicrofObjPropsForm>();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(playground->Calculated);
  EXPECT_GT(playground->Lp.Day.La, 30);
  EXPECT_EQ(window->HeaderGrid->item(1, 10)->text().toStdString(), FormatFloat("0.#", playground->Lp.Day.La));
  EXPECT_NE(inspectortest::InspectorValue(Tree(), "Уровни звука (день)").toStdString(), none)
      << "the tree shows the levels just calculated";
  if (const char* dir = std::getenv("HG_GRAB_DIR")) {
    window->grab().save(QString::fromUtf8(dir) + "/sample-playground-window.png");
    guide.grab().save(QString::fromUtf8(dir) + "/sample-playground-tree.png");
  }
}

// The norm of an outdoor point is chosen in its window from the kinds of territory.
TEST_F(MainFormPoints, TheTerritoryOfAnOutdoorPointIsChosenInItsWindow) {
  TMicrofObj* yard = Point("Двор");
  ASSERT_NE(yard, nullptr);
  TMicrofObjPropsForm* window = OpenPointWindow(*yard);
  ASSERT_NE(window, nullptr);
  ValueListEditor& sheet = *window->ItemsEditor;
  const std::string caption = "Тип территории";
  ASSERT_GE(inspectortest::InspectorLine(sheet, caption), 0);
  inspectortest::ClickInspectorCell(sheet, caption, 1, 30);
  auto* combo = qobject_cast<QComboBox*>(sheet.InPlaceEditor());
  ASSERT_NE(combo, nullptr);
  int hospital = -1;
  for (int i = 0; i < combo->count(); ++i) {
    EXPECT_FALSE(combo->itemText(i).contains(QString::fromUtf8("Жилые комнаты"))) << "territories only";
    if (combo->itemText(i).contains(QString::fromUtf8("больниц"))) hospital = i;
  }
  ASSERT_GE(hospital, 0);
  combo->setCurrentIndex(hospital);
  emit combo->activated(hospital);
  const TNMicrofTips* kind = nullptr;
  for (const TNMicrofTips& k : form->ActiveWorld->SoundCommander->MicrofTips)
    if (k.Tip == yard->Tip) kind = &k;
  ASSERT_NE(kind, nullptr);
  EXPECT_NE(kind->Name.find("больниц"), std::string::npos) << kind->Name;
  EXPECT_FALSE(kind->isPom);
  EXPECT_DOUBLE_EQ(yard->PDUTerr.Day.La, 45) << "the hospital grounds' day norm is held";
  EXPECT_EQ(inspectortest::InspectorValue(sheet, caption).toStdString(),
            kind->ShortSourceName + "..." + kind->ShortName);
}

// «Отчёт по группе» shows the kept points window on the selected group's points; the window lets
// go of the project when it closes.
TEST_F(MainFormPoints, AGroupsReportShowsItsPointsAndTheWindowLetsAClosingProjectGo) {
  TSoundCommander& commander = *form->ActiveWorld->SoundCommander;
  TMicrofsGroup* group = nullptr;
  for (TMicrofsGroup* candidate : commander.MicrofGroups)
    if (candidate != commander.RootMicrofsGroup() && group == nullptr) group = candidate;
  ASSERT_NE(group, nullptr) << "the sample's point groups";
  form->ActiveWorld->LastSelected = group;
  form->ExecuteAction("GroupMicrofsReport");
  auto* table = Shown<TAllMicrofsForm>();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table, form->Windows().MadeAs<TAllMicrofsForm>(kAllMicrofsWindow)) << "the kept window";
  ASSERT_FALSE(table->TheMicrofsAndGroups().empty());
  EXPECT_EQ(table->TheMicrofsAndGroups().front().Group, group) << "listed from the group down";
  EXPECT_LT(table->TheMicrofsAndGroups().size(), ListTheMicrofs(commander.RootMicrofsGroup(), table->Options()).size());

  form->CloseAllProjects(false);
  EXPECT_TRUE(table->TheMicrofsAndGroups().empty());
}

// The playground, the yard and the site's edge stand outdoors and are held against the norms of
// their territory in the points table, never against those of a room.
TEST_F(MainFormPoints, OutdoorPointsOfTheSampleAreJudgedByTheirTerritorysNorms) {
  const TSoundCommander& commander = *form->ActiveWorld->SoundCommander;
  for (const char* name : {"Детская площадка", "Двор", "Граница участка", "Ф1.1", "Ф12.2"}) {
    TMicrofObj* mic = Point(name);
    ASSERT_NE(mic, nullptr) << name;
    ASSERT_EQ(mic->ParentRoom, nullptr) << name;
    const auto kind = std::find_if(commander.MicrofTips.begin(), commander.MicrofTips.end(),
                                   [mic](const TNMicrofTips& k) { return k.Tip == mic->Tip; });
    ASSERT_NE(kind, commander.MicrofTips.end()) << name;
    EXPECT_FALSE(kind->isPom) << name << " is held against a room's norm: " << kind->Name;
  }
  form->ExecuteAction("ShowMicrofsList");
  auto* table = Shown<TAllMicrofsForm>();
  ASSERT_NE(table, nullptr);
  // "Авторасчёт" of the sample: the table calculates as it opens.
  int norm = -1;
  for (int r = 0; r < table->DayGrid->rowCount(); ++r)
    if (table->DayGrid->item(r, 2)->text() == QString::fromUtf8("Детская площадка")) norm = r + 1;
  ASSERT_GT(norm, 0);
  ASSERT_EQ(table->DayGrid->item(norm, 3)->text().toStdString(), "ПДУ");
  // СанПиН 1.2.3685-21: 45 dBA by day on a playground, where a living room takes 40.
  EXPECT_EQ(table->DayGrid->item(norm, 13)->text().toStdString(), "45.0");
  EXPECT_EQ(table->DayGrid->item(norm, 14)->text().toStdString(), "60.0");
  EXPECT_NE(table->DayGrid->item(norm - 1, 13)->text().toStdString(), "—") << "calculated on opening";
  if (const char* dir = std::getenv("HG_GRAB_DIR")) table->grab().save(QString::fromUtf8(dir) + "/sample-points-table.png");
  table->close();
}

}  // namespace
