/*
 * Drives the started main window through its actions, menus, tabs and buttons, then checks the
 * state the commands leave behind. SetUp installs the hooks that attach the recording view to a
 * world, so they have to be in place before OpenProject opens one. A triggered command works on
 * the active world, and its effect is read back from the view's mode, the world's objects, the
 * windows made so far, or the messages told to the person. Input for a prompt is queued before the
 * click that asks for it. Tests that need the state without a project leave out OpenProject.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QComboBox>
#include <QToolBar>
#include <QToolButton>

#include "app/ActionCatalogue.h"
#include "app/MainCommandsTestSupport.h"
#include "app/MainFormTestSupport.h"
#include "app/main.h"
#include "app/reporter.h"
#include "noise/ui/PointWindowCommands.h"
#include "views/catalogue/Agregats.h"
#include "views/catalogue/CatalogueCommands.h"
#include "views/dialogs/AllMicrofs.h"
#include "world/ui/FieldWindowCommands.h"
#include "core/Delone.h"
#include "factors/InsolationFixtures.h"
#include "factors/ONDLib.h"
#include "factors/ui/ChangeIngredientDlg.h"
#include "factors/ui/FactorsCommands.h"
#include "factors/ui/OND86Tests.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "support/ProtocolWorkbook.h"
#include "views/dialogs/MicrofObjProps.h"
#include "world/bodies/ui/RoomCommands.h"
#include "world/selection/WorldSelection.h"

namespace {

using namespace mainformtest;
using commandtest::CommandView;

// The literals hold Cyrillic, so they are decoded explicitly as UTF-8 for comparison with Qt
// texts. Messages and log lines are std::string and are compared without this step.
QString Q(const char* text) {
  return QString::fromUtf8(text);
}

// The started window with a small project open whose active view records the commands.
class MainFormCommands : public ::testing::Test, public MainFormFixture {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so the tests use form without
    // checking it.
    ASSERT_TRUE(Start());
    // The world gets the fixture's own view both as a mirror and as its active window, which is
    // why the tests can read a started mode from view.ActiveOperation. There is one view for the
    // fixture, so a second open world would take it over from the first.
    form->MakeWorldView = [this](TWorld& world) {
      world.AddMirror(&view);
      view.world = &world;
      world.ActiveWnd = &view;
    };
    // No scene window is made here; the arguments are only recorded, so a test can tell which
    // world and which building were asked for.
    form->MakeSceneView = [this](TWorld& world, TBody* building) { scenes.push_back({&world, building}); };
    // Qt reports a child as visible only when its window is shown too, so the isVisible checks on
    // buttons depend on this call.
    form->show();
  }
  // Worlds point to view through ActiveWnd, and view is destroyed before the MainFormFixture base.
  // Closing the projects here ends their use of it while it still exists.
  void TearDown() override { form->CloseAllProjects(false); }

  void OpenProject() { ASSERT_TRUE(form->OpenWorld(WriteSmallProject("small"))); }
  // Shows a tool tab hidden at start and makes it the current one.
  void PageControl1Show(const std::string& tab) {
    // The tab is looked up by its page and not by a fixed number, so the helper does not depend on
    // the order of the tabs.
    const int index = form->PageControl1->indexOf(form->ToolTab(tab));
    // For a tab that is visible already this changes nothing, and the helper only switches the
    // page.
    form->PageControl1->setTabVisible(index, true);
    form->PageControl1->setCurrentIndex(index);
  }

  CommandView view;
  std::vector<std::pair<TWorld*, TBody*>> scenes;
};

// No project is opened here, so the expected states are those of a program without a world. The
// expectation is built from the catalogue row: a row marked enabled that appears in Needs() must
// still be disabled, and so must one listed in UnboundActions().
TEST_F(MainFormCommands, FourMenusTheStartStateAndEveryActionEnabledOnlyWithItsHandler) {
  const auto menus = form->menuBar()->actions();
  ASSERT_EQ(menus.size(), 4);
  EXPECT_EQ(menus[0]->text(), Q("&Файл"));
  EXPECT_EQ(menus[1]->text(), Q("&Редактор"));
  EXPECT_EQ(menus[2]->text(), Q("&Вид"));
  EXPECT_EQ(menus[3]->text(), Q("&Справка"));
  for (const TActionRow& row : ActionCatalogue()) {
    QAction* action = form->Action(row.name);
    ASSERT_NE(action, nullptr) << row.name;
    if (row.name == "SaveProject" || row.name == "FileSaveAs1") continue;  // no world yet
    if (!action->isVisible()) continue;  // an invisible action is not enabled either
    const bool waiting = TMainCommands::UnboundActions().count(row.name) > 0;
    // A command that needs a choice in a project is withheld without one.
    const bool needs = ProgramCatalogue().Needs().count(row.name) > 0;
    EXPECT_EQ(action->isEnabled(), !waiting && !needs && row.enabled) << row.name;
  }
  // Hidden at start: the developer's test bench and the calculation server only.
  for (const char* name : {"OpenTestsForm", "Action2", "SetMoveCalcPoint"})
    EXPECT_FALSE(form->Action(name)->isVisible()) << name;
  for (const char* name : {"OpenRiskForm", "GISReader", "ShowTools", "SolarDiagramm"})
    EXPECT_TRUE(form->Action(name)->isVisible()) << name;
  EXPECT_EQ(form->PageControl1->count(), 7);
  for (int tab = 0; tab < 7; ++tab) EXPECT_TRUE(form->PageControl1->isTabVisible(tab)) << tab;
  EXPECT_EQ(form->PageControl1->currentIndex(), 0);
  // Ctrl+O belongs to the project dialog alone.
  EXPECT_EQ(form->Action("FileOpen1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
  // Qt runs neither action when two enabled ones share a key in the same context, so LoadDelone
  // having no shortcut keeps it from blocking Ctrl+O.
  EXPECT_TRUE(form->Action("LoadDelone")->shortcut().isEmpty());
  // No world: every tab is disabled.
  EXPECT_FALSE(form->ToolTab("TabSheet1")->isEnabled());
  EXPECT_FALSE(form->ToolButton("SetAddSound")->isEnabled());
  EXPECT_FALSE(form->ToolBar1->isEnabled());
}

// Two groups are covered: the 2D/3D pair, switched in both directions, and the modes, where
// SetAddSound, CutRoom and SetPointer take the tick from one another.
TEST_F(MainFormCommands, RadioGroupsTickOneMember) {
  OpenProject();
  form->Action("Set2DScene")->trigger();
  EXPECT_TRUE(form->Action("Set2DScene")->isChecked());
  EXPECT_FALSE(form->Action("Set3DScene")->isChecked());
  form->Action("Set3DScene")->trigger();
  EXPECT_FALSE(form->Action("Set2DScene")->isChecked());
  EXPECT_TRUE(form->Action("Set3DScene")->isChecked());
  form->Action("SetAddSound")->trigger();
  form->Action("CutRoom")->trigger();
  EXPECT_TRUE(form->Action("CutRoom")->isChecked());
  EXPECT_FALSE(form->Action("SetAddSound")->isChecked());
  form->Action("SetPointer")->trigger();
  EXPECT_TRUE(form->Action("SetPointer")->isChecked());
  EXPECT_FALSE(form->Action("CutRoom")->isChecked());
  // Not auto-check: the ticks stay.
  form->Action("AddMicrofsLine")->trigger();
  EXPECT_FALSE(form->Action("AddMicrofsLine")->isChecked());
  EXPECT_TRUE(form->Action("SetPointer")->isChecked());
  // The mode has changed although the tick has not moved: the view is now drawing a line while
  // SetPointer is still ticked. The tick alone therefore does not tell which mode is active.
  EXPECT_EQ(view.ActiveOperation, TWorldOperations::wAddWallLine);
}

TEST_F(MainFormCommands, ATabButtonRunsTheCommandOfItsMenuAndDoesNotStayDown) {
  OpenProject();
  ASSERT_TRUE(form->Panel2->isEnabled());
  form->PageControl1->setCurrentIndex(2);
  QToolButton* button = form->ToolButton("SetAddSound");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->toolTip(), Q("Добавить точечный ИШ"));
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(view.ActiveOperation, TWorldOperations::wAddSound);
  EXPECT_EQ(view.viewerCursor, TViewCursor::crCross);
  // The button starts a mode but works as a plain push button; the mode shows in the view and its
  // cursor, not in the button. SetPointer, checked below, does stay ticked.
  EXPECT_FALSE(button->isDown());
  EXPECT_FALSE(button->isChecked());
  // The pointer of the left bar ends the mode.
  QTest::mouseClick(form->ToolButton("SetPointer"), Qt::LeftButton);
  EXPECT_EQ(view.ActiveOperation, TWorldOperations::wDefault);
  EXPECT_TRUE(form->ToolButton("SetPointer")->isChecked());
}

// A tab's buttons that do not all fit on one line of a window 1400 pixels wide wrap onto more:
// the last button of «Шум» stands in sight, below the first, and runs its command when clicked.
TEST_F(MainFormCommands, ATabButtonWithoutRoomOnItsLineStandsOnTheNextAndRunsItsCommand) {
  OpenProject();
  form->resize(1400, form->height());
  form->PageControl1->setCurrentIndex(2);
  // Resize and layout work is partly done through posted events, so they are delivered before
  // positions are read.
  QCoreApplication::processEvents();
  QWidget* page = form->ToolTab("TabSheet3");
  ASSERT_NE(page, nullptr);
  QToolButton* first = form->ToolButton("SetSoundSelect");
  QToolButton* wrapped = form->ToolButton("SendComplexSoundsToGroups");
  ASSERT_TRUE(first->isVisible());
  ASSERT_TRUE(wrapped->isVisible()) << "the button is in sight";
  // A button's geometry is relative to its parent while page->rect() is in the page's own
  // coordinates, so this comparison counts on the buttons lying directly on the page.
  EXPECT_TRUE(page->rect().contains(wrapped->geometry())) << "within its tab";
  // bottom() is the last pixel row inside the button. A first button with top 0 and height 24 has
  // bottom 23, so the wrapped one must start at 24 or lower and the two lines cannot overlap.
  EXPECT_GT(wrapped->geometry().top(), first->geometry().bottom()) << "on a line below the first";
  // This is the object name Qt gives the arrow of a QToolBar that collects the buttons without
  // room.
  EXPECT_EQ(page->findChild<QToolButton*>("qt_toolbar_ext_button"), nullptr) << "no arrow hides buttons";
  // The click goes to SetAddHorDelone and not to the wrapped button measured above, because its
  // command leaves a mode that the view records.
  QToolButton* map = form->ToolButton("SetAddHorDelone");
  ASSERT_TRUE(map->isVisible());
  QTest::mouseClick(map, Qt::LeftButton);
  EXPECT_EQ(view.ActiveOperation, TWorldOperations::wAddHorDelone) << "the clicked button's command runs";
}

// On a window 1280 pixels wide every button of every tab stands in sight, within its tab.
TEST_F(MainFormCommands, AtATwelveEightyPixelWideWindowEveryTabsButtonsAreInSight) {
  OpenProject();
  form->resize(1280, form->height());
  for (const TToolTabRow& tab : ToolTabRows()) {
    SCOPED_TRACE(tab.caption);
    QTabBar* tabs = form->PageControl1->tabBar();
    const int index = form->PageControl1->indexOf(form->ToolTab(tab.name));
    ASSERT_TRUE(form->PageControl1->isTabVisible(index));
    // The tab is chosen with a real click, using tabRect in the bar's own coordinates. If the
    // click does not reach the tab, the check of the current index stops the test before another
    // page is measured.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    ASSERT_EQ(form->PageControl1->currentIndex(), index);
    QCoreApplication::processEvents();
    QWidget* page = form->ToolTab(tab.name);
    for (const TToolButtonRow& row : tab.buttons) {
      // Separators and rows marked not visible have no button that must be in sight.
      if (row.separator || !row.visible) continue;
      QToolButton* button = nullptr;
      // Buttons are found by object name, which is the command's name. If the page holds several
      // with that name the last is taken; if it holds none the pointer stays null and the
      // assertion below names the command.
      for (QToolButton* candidate : page->findChildren<QToolButton*>(QString::fromStdString(row.command)))
        button = candidate;
      ASSERT_NE(button, nullptr) << row.command;
      EXPECT_TRUE(button->isVisible() && page->rect().contains(button->geometry()))
          << row.hint << " is out of sight";
    }
  }
}

// The caption drops the zero before the point, so 0.5 reads ".50", while 2 reads "2.00". Input
// that is not a number leaves the caption at the last accepted step.
TEST_F(MainFormCommands, AStepButtonTypedWithAHalfShowsIt) {
  OpenProject();
  // The answer is queued first because the prompt is asked and answered during the click.
  person->QueueInput("0.5");
  QTest::mouseClick(form->MainDeltaShiftBtn, Qt::LeftButton);
  EXPECT_EQ(form->MainDeltaShiftBtn->text(), Q("Шаг сдвига = .50 м"));
  EXPECT_DOUBLE_EQ(form->Steps.MainDeltaShift, 0.5);
  person->QueueInput("abc");
  QTest::mouseClick(form->MainDeltaShiftBtn, Qt::LeftButton);
  EXPECT_EQ(form->MainDeltaShiftBtn->text(), Q("Шаг сдвига = .50 м"));
  person->QueueInput("2");
  QTest::mouseClick(form->MainAngleShiftBtn, Qt::LeftButton);
  EXPECT_EQ(form->MainAngleShiftBtn->text(), Q("Угол сдвига = 2.00 °"));
}

TEST_F(MainFormCommands, AMenuEntryReachedByTheKeyboardRunsItsHandler) {
  OpenProject();
  form->activateWindow();
  // Key handling in Qt depends on the active window, and this sets it without waiting for the
  // window system to grant activation.
  QApplication::setActiveWindow(form.get());
  // The menu is found by its object name, which has no ampersand, unlike its title "&Редактор".
  QMenu* editor = form->menuBar()->findChild<QMenu*>(QStringLiteral("Редактор"));
  ASSERT_NE(editor, nullptr);
  // The menu opens from the menu bar with the keyboard and its entries are walked with the arrows.
  QTest::sendKeyEvent(QTest::Click, form.get(), Qt::Key(0x0420), Q("Р"), Qt::AltModifier);
  QApplication::processEvents();
  ASSERT_TRUE(editor->isVisible());
  int steps = 0;
  // At most 20 presses are sent, so an entry that cannot be reached ends in the failed assertion
  // below and not in an endless loop.
  while (editor->activeAction() != form->Action("NewMirrorAction") && steps++ < 20)
    QTest::keyClick(editor, Qt::Key_Down);
  ASSERT_EQ(editor->activeAction(), form->Action("NewMirrorAction"));
  QTest::keyClick(editor, Qt::Key_Return);
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0].first, form->ActiveWorld);
  // A null building means the scene was asked for the world as a whole and not for one body.
  EXPECT_EQ(scenes[0].second, nullptr);
}

TEST_F(MainFormCommands, ThePointsListOpensFromItsTabButtonOnTheActiveWorld) {
  OpenProject();
  QToolButton* button = form->ToolButton("ShowMicrofsList");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
  // Asking for a window by its key only looks it up: the result is null until a command has made
  // it, as the check of the series dialog below relies on.
  auto* points = form->Windows().MadeAs<TAllMicrofsForm>(kAllMicrofsWindow);
  ASSERT_NE(points, nullptr);
  EXPECT_TRUE(points->isVisible());
  // Without an active field the series dialog is not made.
  form->Action("AddCalculatedField")->trigger();
  EXPECT_EQ(form->Windows().Made(kCalculatedFieldsWindow), nullptr);
  EXPECT_TRUE(Messages().empty());
}

// «Каталог» in the menu «Редактор» shows the equipment catalogue without a project; it is the one
// window of the run, which the object tree's catalogue picks use too.
TEST_F(MainFormCommands, TheEquipmentCatalogueOpensFromTheEditorMenuWithoutAProject) {
  auto* catalogue = form->Windows().MadeAs<TAgregatsForm>(kAgregatsWindow);
  ASSERT_NE(catalogue, nullptr) << "made at start for the object tree";
  EXPECT_FALSE(catalogue->isVisible());
  QAction* action = form->Action("AgregatsShow");
  ASSERT_NE(action, nullptr);
  EXPECT_TRUE(form->menuBar()->actions()[1]->menu()->actions().contains(action)) << "in the «Редактор» menu";
  ASSERT_TRUE(action->isEnabled());
  action->trigger();
  // The same pointer as at the start shows that the command brings up the existing window and does
  // not make a second one.
  EXPECT_EQ(form->Windows().MadeAs<TAgregatsForm>(kAgregatsWindow), catalogue);
  EXPECT_TRUE(catalogue->isVisible());
  EXPECT_TRUE(Messages().empty());
  catalogue->close();
}

TEST_F(MainFormCommands, CommandsRunByNameFromModelCodeAndFailuresAreTold) {
  OpenProject();
  // The command is reached by name through the platform's main window, the way code without access
  // to the form runs it, and ends in the same mode and tick as its action.
  platform::MainWindow().ExecuteAction("SetAddMicrof", {});
  EXPECT_EQ(view.ActiveOperation, TWorldOperations::wAddMicrof);
  EXPECT_TRUE(form->Action("SetAddMicrof")->isChecked());
  // A scene that fails to rebuild fails the mode command: the failure is told and logged.
  view.refreshFailure = "сцена не перестроена";
  form->Action("SetAddSound")->trigger();
  // Cleared at once, so that later refreshes succeed and the single message counted below comes
  // from this one command.
  view.refreshFailure.clear();
  ASSERT_EQ(Messages().size(), 1u);
  // The separator is a line feed followed by a carriage return, in that order, and the comparison
  // is exact.
  EXPECT_EQ(Messages()[0], "Ошибка выполнения команды SetAddSound:\n\rсцена не перестроена");
  const std::vector<std::string> log = form->ReporterForm()->Lines();
  ASSERT_FALSE(log.empty());
  // The log is searched for the texts, not compared whole, so its lines may carry more around
  // them. The heading has to be in the first line and the reason in the last.
  EXPECT_NE(log.front().find("Ошибка выполнения команды SetAddSound"), std::string::npos);
  EXPECT_NE(log.back().find("сцена не перестроена"), std::string::npos);
}

TEST_F(MainFormCommands, ThePointDialogOpensOncePerPoint) {
  OpenProject();
  TWorld& world = *form->ActiveWorld;
  // The world's list takes ownership at the move below, after which owned is empty and the test
  // keeps only the returned plain pointer.
  auto owned = std::make_unique<TMicrofObj>(&world);
  owned->Name = "РТ1";
  owned->AutoCalc = false;
  TMicrofObj* point = world.SoundCommander->AddMicrofToList(std::move(owned));
  // Nothing selected: nothing opens.
  form->Action("OpenMicrof")->trigger();
  EXPECT_EQ(point->VisualEditor, nullptr);
  world.LastSelected = point;
  form->Action("OpenMicrof")->trigger();
  // The cast gives null both when no dialog was opened and when the editor is of another type, so
  // one assertion covers both.
  auto* dialog = dynamic_cast<TMicrofObjPropsForm*>(point->VisualEditor);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  form->Action("OpenMicrof")->trigger();
  EXPECT_EQ(point->VisualEditor, dialog) << "the open dialog is brought back";
  // The dialog goes before TearDown closes the project to which its point belongs.
  delete dialog;
  EXPECT_TRUE(Messages().empty());
}

// "Пересчитать" casts the selected insolation point afresh; its "Отчет в Excel" writes it.
TEST_F(MainFormCommands, TheSelectedInsolationPointIsRecastAndReportedFromItsActions) {
  testsupport::ReportFolder reports;
  OpenProject();
  TWorld& world = *form->ActiveWorld;
  const TXYZ& low = world.BoundBox[0];
  const TXYZ& high = world.BoundBox[1];
  // The point stands over the middle of the bounding box, 1.5 above its top. For corners (0, 0, 0)
  // and (20, 10, 12) it would be at (10, 5, 13.5).
  TMeanSolarDiagramm* point =
      insolationtest::AddDiagramm(world, MakeXYZ((low.x + high.x) / 2, (low.y + high.y) / 2, high.z + 1.5));
  point->Name = "Точка над участком";
  // Nothing selected: nothing is cast or written.
  form->Action("DoRayCastSolarDiagramm")->trigger();
  form->Action("SendSolarDiagrammToExcel")->trigger();
  EXPECT_TRUE(point->HiddenSectors.empty());
  EXPECT_TRUE(reports.Desktop().Opened().empty());
  AddToSelection(world, point, false, true);
  // The report is asked for before the first cast, which shows that it can be written for a point
  // not yet cast.
  form->Action("SendSolarDiagrammToExcel")->trigger();
  ASSERT_EQ(reports.Desktop().Opened().size(), 1u);
  EXPECT_EQ(testsupport::SavedBook(reports.Desktop().Opened().back()).Cell(0, 1, 2), point->Name);
  form->Action("DoRayCastSolarDiagramm")->trigger();
  EXPECT_FALSE(point->HiddenSectors.empty());
  // Still one book: casting the point again does not write a report by itself.
  EXPECT_EQ(reports.Desktop().Opened().size(), 1u);
  EXPECT_TRUE(Messages().empty());
}

// "Добавить точку инсоляции для проёма" without a window or door selected says so and adds no
// point.
TEST_F(MainFormCommands, AnInsolationPointOfAWindowAsksForTheWindowFirst) {
  OpenProject();
  TWorld& world = *form->ActiveWorld;
  // Counted beforehand, so the check holds whatever number of points the project brings.
  const int points = world.SolarManager->DiagrammsCount();
  form->Action("AddGapInsolation")->trigger();
  EXPECT_EQ(world.SolarManager->DiagrammsCount(), points);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Предварительно необходимо выбрать светопроём!"});
}

TEST_F(MainFormCommands, ASubstanceIsAddedToTheSelectedStackThroughTheDialog) {
  OpenProject();
  TWorld& world = *form->ActiveWorld;
  TONDManager& manager = *world.ONDManager;
  // The manager owns the source from here on; stack is a plain pointer that is valid while the
  // project is open.
  TPointONDSource* stack = manager.AddSource(std::make_unique<TPointONDSource>());
  // Without a stack selected no dialog is made.
  form->Action("AddIngredient")->trigger();
  EXPECT_EQ(form->Windows().Made(kIngredientDialog), nullptr);
  world.LastSelected = stack;
  // Arranges the answer before the command runs. Triggering the action does not return until the
  // dialog is closed, so the zero timer fires inside the dialog's own event loop and presses the
  // button there.
  const auto choose = [this](int item, bool ok) {
    // The choice is captured by value because choose has already returned when the timer fires,
    // and references to its parameters would dangle.
    QTimer::singleShot(0, [this, item, ok] {
      auto* dialog = form->Windows().MadeAs<TChangeIngredientDlgForm>(kIngredientDialog);
      ASSERT_NE(dialog, nullptr);
      ASSERT_TRUE(dialog->isVisible());
      dialog->ComboBox1->setCurrentIndex(item);
      QTest::mouseClick(ok ? dialog->BitBtn1 : dialog->BitBtn2, Qt::LeftButton);
    });
  };
  // The same item is chosen and cancelled first, so a count of 0 shows that a choice alone adds
  // nothing and only the confirming button does.
  choose(1, false);
  form->Action("AddIngredient")->trigger();
  EXPECT_EQ(stack->IngredientsCount(), 0) << "cancelled";
  choose(1, true);
  form->Action("AddIngredient")->trigger();
  ASSERT_EQ(stack->IngredientsCount(), 1);
  // Item 1 of the combo box has to give the definition at index 1, so the list must keep the order
  // of IngredientDefs.
  EXPECT_EQ(stack->Ingredient(0)->Props.Kod, manager.IngredientDefs[1].Kod);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(MainFormCommands, TheAirDispersionCheckWindowOpensFromItsTabButton) {
  OpenProject();
  PageControl1Show("TabSheet5");
  QToolButton* button = form->ToolButton("OpenONDTests");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
  auto* window = form->Windows().MadeAs<TOND86TestsForm>(kOND86TestsWindow);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), Q("ОНД 86"));
  window->close();
  form->Action("OpenONDTests")->trigger();
  // The window was closed and comes back as the same object, so closing it must hide it and not
  // delete it.
  EXPECT_EQ(form->Windows().Made(kOND86TestsWindow), window) << "one window for the run";
  EXPECT_TRUE(window->isVisible());
}

TEST_F(MainFormCommands, TheRoomsTabButtonsStartTheirModes) {
  OpenProject();
  PageControl1Show("TabSheet2");
  // Pairs a button's command name with the mode its click must start.
  struct Case {
    const char* command;
    TWorldOperations operation;
  };
  const Case cases[] = {{"CutRoom", TWorldOperations::wRoomEdit},
                        {"SetRoomSplit", TWorldOperations::wRoomSplit},
                        {"AddWindow", TWorldOperations::wGapEdit},
                        {"SetRoomVertexEdit", TWorldOperations::wRoomVertexEdit},
                        {"AddFloorGap", TWorldOperations::wAddFloorGap},
                        {"AddRoom", TWorldOperations::wAddRoom}};
  for (const Case& c : cases) {
    QToolButton* button = form->ToolButton(c.command);
    ASSERT_NE(button, nullptr) << c.command;
    ASSERT_TRUE(button->isEnabled()) << c.command;
    // The window's width is offered and taken as it stands.
    if (std::string(c.command) == "AddWindow") person->QueueInput(std::nullopt);
    // Each round ends with SetPointer back in the default mode, so a mode left over from the
    // previous button cannot satisfy the check of the next.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(view.ActiveOperation, c.operation) << c.command;
    QTest::mouseClick(form->ToolButton("SetPointer"), Qt::LeftButton);
    EXPECT_EQ(view.ActiveOperation, TWorldOperations::wDefault) << c.command;
  }
  // The empty answer to the AddWindow prompt has left the offered width in place.
  EXPECT_DOUBLE_EQ(form->ActiveWorld->Params.GlobalGapWidth, 2);
  // The door is drawn on a floor-plan editor only.
  QTest::mouseClick(form->ToolButton("AddDoor"), Qt::LeftButton);
  EXPECT_EQ(view.ActiveOperation, TWorldOperations::wDefault);
  // The balcony of the daylight tab needs a storey first.
  PageControl1Show("TabSheet7");
  QTest::mouseClick(form->ToolButton("AddBalcon"), Qt::LeftButton);
  EXPECT_EQ(view.ActiveOperation, TWorldOperations::wDefault);
  // The whole list is compared, so it also shows that the refused door says nothing: the one
  // message comes from the balcony.
  EXPECT_EQ(Messages(), std::vector<std::string>{kSelectFloorFirst});
}

TEST_F(MainFormCommands, TheSunPathAndTheNetButtonsRunTheCommandsOfTheirTabs) {
  OpenProject();
  PageControl1Show("TabSheet7");
  // Checked before the click, so that the object found afterwards can only have come from the
  // button.
  ASSERT_EQ(form->ActiveWorld->SolarDiagramm, nullptr);
  // Only growth is tested, since one command may repaint the view more than once.
  const int repaints = view.repaints;
  QTest::mouseClick(form->ToolButton("SolarDiagramm"), Qt::LeftButton);
  EXPECT_NE(form->ActiveWorld->SolarDiagramm, nullptr);
  EXPECT_GT(view.repaints, repaints);
  PageControl1Show("TabSheet1");
  QTest::mouseClick(form->ToolButton("AddNewNet"), Qt::LeftButton);
  EXPECT_EQ(view.ActiveOperation, TWorldOperations::wAddNet);
  EXPECT_EQ(view.viewerCursor, TViewCursor::crCross);
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
