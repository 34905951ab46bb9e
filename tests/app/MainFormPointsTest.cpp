// The calculation points of the sample in the main window as a person meets them after opening
// it: no level is shown before a point is calculated, its window calculates it on opening with
// "Авторасчёт", and the outdoor points are held against the norms of their territory.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

#include "app/MainFormTestSupport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/ui/PointWindowCommands.h"
#include "platform/FailurePoints.h"
#include "platform/NumberFormat.h"
#include "factors/ui/MicRisk.h"
#include "support/SeeingPerson.h"
#include "views/dialogs/AllMicrofs.h"
#include "views/dialogs/MicrofObjProps.h"
#include "views/dialogs/PointRiskPage.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideFormDriver.h"
#include "views/inspector/GuideTree.h"
#include "views/kit/ValueListDriver.h"
#include "views/kit/ValueListEditor.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"
#include "world/selection/WorldSelection.h"

namespace {

using mainformtest::Shown;

class MainFormPoints : public ::testing::Test, public mainformtest::MainFormFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(StartOnTheSample()); }
  void TearDown() override {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (qobject_cast<TMicrofObjPropsForm*>(window) != nullptr) window->close();
    form->CloseAllProjects(false);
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

// The point's levels as they stand: every band, La and MaxLa of both periods outdoors and in the
// protected room, as bits.
std::vector<std::uint64_t> LevelBits(const TMicrofObj& mic) {
  std::vector<std::uint64_t> bits;
  for (const TSoundVals* v : {&mic.Lp.Day, &mic.Lp.Night, &mic.LpFlat.Day, &mic.LpFlat.Night}) {
    for (const double band : v->Okt) bits.push_back(std::bit_cast<std::uint64_t>(band));
    bits.push_back(std::bit_cast<std::uint64_t>(v->La));
    bits.push_back(std::bit_cast<std::uint64_t>(v->MaxLa));
  }
  return bits;
}

// The sources the point's contributions name, in their order.
std::vector<std::string> ContributionNames(const TMicrofObj& mic) {
  std::vector<std::string> names;
  for (const TSoundCalcResults& entry : mic.CalcResults)
    names.push_back(entry.Snd != nullptr ? entry.Snd->Name : "");
  return names;
}

// Every edit of the point's window that recalculates the point with "Авторасчёт" gives the levels
// and the contributions a fresh «Пересчитать УЗД» gives, bit for bit: a drop-down opened and
// closed without a choice, entries chosen, a number typed, switches clicked.
TEST_F(MainFormPoints, EveryRecalculatingEditOfThePointWindowGivesTheLevelsOfAFreshRecalculation) {
  TMicrofObj* playground = Point("Детская площадка");
  ASSERT_NE(playground, nullptr);
  ASSERT_TRUE(playground->AutoCalc);
  TMicrofObjPropsForm* window = OpenPointWindow(*playground);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(testsupport::WaitUntilActive(window));
  ValueListEditor& sheet = *window->ItemsEditor;
  const auto choose = [&](const std::string& caption, const std::string& entry) {
    EXPECT_TRUE(inspectortest::ChooseInDropDown(sheet, caption, QString::fromStdString(entry))) << caption;
  };
  const auto click = [&](const std::string& caption) {
    inspectortest::ClickInspectorCell(sheet, caption, 1, 5);
  };
  struct TEdit {
    std::string what;
    std::function<void()> edit;
  };
  const std::vector<TEdit> edits = {
      {"the territory's drop-down opened and closed",
       [&] {
         QAbstractItemView* list = inspectortest::OpenDropDownByArrow(sheet, "Тип территории");
         ASSERT_NE(list, nullptr);
         QPointer<QAbstractItemView> shown(list);
         inspectortest::PressKey(Qt::Key_Escape);
         ASSERT_TRUE(testsupport::WaitUntil([&] { return shown == nullptr || !shown->isVisible(); }));
       }},
      {"a territory chosen", [&] { choose("Тип территории", "больниц"); }},
      {"the order chosen", [&] { choose("Сортировать результаты", "по убыванию дневных"); }},
      {"the periods chosen", [&] { choose("Тип расчёта", "только день"); }},
      {"the ground factor typed",
       [&] { inspectortest::TypeIntoInspector(sheet, "Коэф.отражения G (от 0 до 1)", "0,3"); }},
      {"-5 dB switched", [&] { click("-5 дБ к норме (технологическое оборудование)"); }},
      {"+10 dBA switched", [&] { click("+10 дБА к норме экв. и макс. уровней звука (транспорт)"); }},
      {"the silent composite sources left out",
       [&] { click("Не выводить комплексные источники с нулевой мощностью"); }},
      {"the protected room switched on", [&] { click("Расчёт проникающего звука"); }},
      {"X typed",
       [&] {
         if (inspectortest::InspectorLine(sheet, "X") < 0)
           inspectortest::ClickInspectorCell(sheet, "Координаты РТ", 0, 20);
         inspectortest::TypeIntoInspector(
             sheet, "X", QString::fromStdString(FormatFloat("0.###", playground->Coord.x + 3)));
       }},
  };
  QWidget* recalc = window->ToolBar->widgetForAction(window->RecalcAction);
  ASSERT_NE(recalc, nullptr);
  for (const TEdit& edit : edits) {
    SCOPED_TRACE(edit.what);
    const int before = window->Calculations;
    edit.edit();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return window->Calculations > before; }))
        << "the edit recalculated the point";
    ASSERT_TRUE(playground->Calculated);
    const std::vector<std::uint64_t> edited = LevelBits(*playground);
    const std::vector<std::string> sources = ContributionNames(*playground);
    const QString shown = window->HeaderGrid->item(1, 10)->text();
    const int calculated = window->Calculations;
    QTest::mouseClick(recalc, Qt::LeftButton);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return window->Calculations > calculated; }))
        << "«Пересчитать УЗД» recalculated the point";
    EXPECT_EQ(edited, LevelBits(*playground));
    EXPECT_EQ(sources, ContributionNames(*playground));
    EXPECT_EQ(std::set<std::string>(sources.begin(), sources.end()).size(), sources.size())
        << "each source once";
    EXPECT_EQ(shown, window->HeaderGrid->item(1, 10)->text());
  }
}

// What a kind row shows: the kind's name, as its drop-down lists it.
std::string KindName(const TSoundCommander& commander, int tip) {
  for (const TNMicrofTips& kind : commander.MicrofTips)
    if (kind.Tip == tip) return kind.ShortSourceName + "..." + kind.ShortName;
  return "<no kind " + std::to_string(tip) + ">";
}

// A point made on open ground is held against the territory by dwellings of the norms in force,
// the kind the sample's points by the houses hold (not the first territory of the list, of the
// norms they superseded), and every kind row of a point's window names the kind it holds:
// outdoors, in the protected room, in a room and outside that room, also a kind of the other sort
// that an older project gave the point.
TEST_F(MainFormPoints, ANewOutdoorPointTakesATerritoryAndEveryKindRowNamesItsKind) {
  TSoundCommander& commander = *form->ActiveWorld->SoundCommander;
  auto made = std::make_unique<TMicrofObj>(form->ActiveWorld);
  made->Name = "Новая";
  made->Coord = Point("Детская площадка")->Coord;
  made->GroupID = 0;
  TMicrofObj& fresh = *commander.AddMicrofToList(std::move(made));
  const auto firstTerritory = std::find_if(commander.MicrofTips.begin(), commander.MicrofTips.end(),
                                           [](const TNMicrofTips& k) { return !k.isPom; });
  ASSERT_NE(firstTerritory, commander.MicrofTips.end());
  ASSERT_NE(firstTerritory->Tip, Point("Двор")->Tip) << "the sample holds its points against other norms";
  EXPECT_EQ(fresh.Tip, Point("Двор")->Tip);
  EXPECT_EQ(fresh.PDUTerr.Tip, Point("Двор")->Tip);
  EXPECT_EQ(fresh.PDUTerr.Source.SourceID, kNormsInForceSourceID);
  EXPECT_EQ(fresh.PDUTerr.ShortSourceName, "СанПиН");

  TMicrofObjPropsForm* window = OpenPointWindow(fresh);
  ASSERT_NE(window, nullptr);
  ValueListEditor& sheet = *window->ItemsEditor;
  EXPECT_EQ(inspectortest::InspectorValue(sheet, "Тип территории").toStdString(),
            KindName(commander, fresh.Tip));
  inspectortest::ClickInspectorCell(sheet, "Расчёт проникающего звука", 1, 5);
  ASSERT_TRUE(fresh.useBarier);
  EXPECT_EQ(inspectortest::InspectorValue(sheet, "Тип помещения").toStdString(),
            KindName(commander, fresh.FlatTip));
  window->close();

  // A kind of room held outdoors, as an older project may give it: named, not numbered.
  fresh.Tip = commander.MicrofTips.front().Tip;
  ASSERT_TRUE(commander.MicrofTips.front().isPom);
  window = OpenPointWindow(fresh);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(inspectortest::InspectorValue(*window->ItemsEditor, "Тип территории").toStdString(),
            KindName(commander, fresh.Tip));
  window->close();

  // A point made in a room of the first house, as the scene places one there.
  TRoom* room = nullptr;
  for (const auto& body : form->ActiveWorld->WBodyes)
    for (const auto& floor : body->Floors)
      if (room == nullptr && !floor->Rooms.empty()) room = floor->Rooms.front().get();
  ASSERT_NE(room, nullptr);
  auto inside = std::make_unique<TMicrofObj>(form->ActiveWorld);
  inside->Name = "В помещении";
  inside->Coord = MakeXYZ(room->Centroid.x, room->Centroid.y, room->Centroid.z + 1.5);
  inside->GroupID = 0;
  TMicrofObj* inRoom = commander.AddMicrofToList(std::move(inside));
  inRoom->SetRoom();
  ASSERT_EQ(inRoom->ParentRoom, room);
  window = OpenPointWindow(*inRoom);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(inspectortest::InspectorValue(*window->ItemsEditor, "Тип РТ").toStdString(),
            KindName(commander, inRoom->Tip));
  EXPECT_EQ(
      inspectortest::InspectorValue(*window->ItemsEditor, "Тип территории снаружи помещения").toStdString(),
      KindName(commander, inRoom->ParentRoom->SoundProps.TerrTip));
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

// A point whose calculation fails (here the preparation of the rooms with sources, which runs
// before it) is told by name with the cause when a person recalculates it with the
// icon «Пересчитать УЗД» of its sheet, and is marked: its levels are partial.
TEST_F(MainFormPoints, ThePointsIconToldOfTheFailedCalculationNamesThePointAndTheCause) {
  TMicrofObj* playground = Point("Детская площадка");
  ASSERT_NE(playground, nullptr);
  TGuideForm& guide = *form->GuideForm();
  inspectortest::ClickGuideNode(guide, "Детская площадка");
  ASSERT_EQ(form->ActiveWorld->LastSelected, playground);
  ASSERT_EQ(inspectortest::HoverInspectorIcon(Tree(), "Название РТ", 0, 0, 2).toStdString(), "Пересчитать УЗД");

  const platform::TArmedFailurePoint roomsFail(platform::TFailurePoint::RoomsPreparation);
  const testsupport::ScopedSeeingPerson eyes(*person, "point-failed-box");
  inspectortest::ClickInspectorIcon(Tree(), "Название РТ", 0, 0, 2);
  QApplication::processEvents();
  EXPECT_GT(roomsFail.Failures(), 0) << "the rooms' preparation passes the failing step";
  ASSERT_EQ(eyes.Boxes().size(), 1u);
  const std::string& text = eyes.Boxes()[0].text;
  const std::string head = "Ошибка расчёта точки «Детская площадка»: ";
  const std::string tail = "\nУровни в точке рассчитаны не полностью.";
  EXPECT_EQ(text.substr(0, head.size()), head) << text;
  ASSERT_GT(text.size(), head.size() + tail.size()) << "the cause is named: " << text;
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
  EXPECT_TRUE(playground->CalcFailed);
  EXPECT_TRUE(playground->HasTroubles) << "its partial levels are not judged against the norm";
}

}  // namespace
