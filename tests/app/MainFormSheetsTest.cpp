// The main window's commands that open drawing sheets and the colour-scheme window.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>

#include <QTabBar>
#include <QTabWidget>
#include "app/MainCommandsTestSupport.h"
#include "app/MainFormTestSupport.h"
#include "app/main.h"
#include "daylight/DaylightResults.h"
#include "daylight/RoomDaylight.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/SoundCommander.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/editor/GDIPTests.h"
#include "views/kit/MirrorWnd.h"
#include "world/Architect.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace {

using mainformtest::MainFormFixture;

// Every test starts with the main window shown and one small project open. It then runs a command
// by its action name, through a menu or toolbar item, or through the main window services, and
// reads the outcome from the sheets attached to the active world and from the messages collected
// by the fixture. Those messages are compared as a whole list, so one unexpected message fails a
// test as surely as a missing one.
class MainFormSheets : public ::testing::Test, public MainFormFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    form->show();
    ASSERT_TRUE(form->OpenWorld(WriteSmallProject("small")));
  }
  void TearDown() override { form->CloseAllProjects(false); }

  // Picks the drawing sheets out of the active world's views by their dynamic type and skips the
  // other views. It needs an open project, since ActiveWorld is dereferenced, and it does not see
  // sheets that belong to another world. The pointers are not owned, so they must not be used
  // after a sheet has been closed.
  std::vector<TGDIPTestsForm*> Sheets() const {
    std::vector<TGDIPTestsForm*> sheets;
    for (TMirrorWnd* view : Mirrors(*form->ActiveWorld))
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
  // Events left pending by the close are handled before the world's views are read again.
  QApplication::processEvents();
  EXPECT_TRUE(Sheets().empty());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(MainFormSheets, AFacadeSheetNeedsAGroupOnAFacade) {
  TWorld& world = *form->ActiveWorld;
  // The root group of points has no facade, so the command must answer with its message and open
  // no sheet.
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
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>

#include "factors/InsolationLib.h"
#include "platform/MainWindowServices.h"
#include "views/drawings/palette/ColorShemasEditor.h"
#include "views/drawings/palette/ColorShemeCommands.h"
#include "views/inspector/GuideForm.h"
#include "views/kit/ProxyProperties.h"
#include "views/kit/ValueListDriver.h"
#include "views/kit/ValueListEditor.h"
#include "world/FieldTestSupport.h"
#include "world/fields/DeloneGroup.h"
#include "world/selection/WorldSelection.h"
#include "world/ui/FieldWindowCommands.h"
#include "world/ui/IsolineEditor.h"

namespace {

// The palette command returns only after its window is closed, so the clicks are queued with a
// zero timer beforehand and run in the event loop of the open window. Queued after the command,
// they would come too late. The palette is the kept instance that the command itself shows, which
// is why it can be fetched before it opens.
TEST_F(MainFormSheets, AFieldGroupTakesTheSchemeChosenInThePalette) {
  // The test chooses index 1, so at least two schemes must exist.
  ASSERT_GE(palette::ProgramShemes().Shemes.size(), 2U) << "the reference database's schemes";
  TWorld& world = *form->ActiveWorld;
  TDeloneGroup* group = world.DeloneGroups[0];
  group->ColorShemeIDX = 0;
  world.LastSelected = group;
  TColorShemasForm* palette = KeptWindowAs<TColorShemasForm>(*form, kColorShemasWindow);
  QTimer::singleShot(0, palette, [palette] {
    EXPECT_EQ(palette->ComboBox1->currentIndex(), 0) << "opened on the group's scheme";
    palette->ComboBox1Select(1);
    QTest::mouseClick(palette->BitBtn1, Qt::LeftButton);
  });
  form->ExecuteAction("ShowColorShemeForDeloneGroup");
  EXPECT_EQ(group->ColorShemeIDX, 1);
  // Cancelled: the group keeps its scheme.
  QTimer::singleShot(0, palette, [palette] {
    // Index 0 differs from the 1 the group now holds, so a cancel that still applied the choice
    // would be seen as 0 below.
    palette->ComboBox1Select(0);
    QTest::mouseClick(palette->BitBtn2, Qt::LeftButton);
  });
  form->ExecuteAction("ShowColorShemeForDeloneGroup");
  EXPECT_EQ(group->ColorShemeIDX, 1);
}

// «Палитра» in the menu «Редактор» makes the chosen scheme the program's current one, which every
// open project and every new one take; an object that asks for a scheme through the main window's
// services gets the one chosen in the same window, and none when it is cancelled.
TEST_F(MainFormSheets, ThePaletteCommandMakesTheChosenSchemeCurrentForEveryProject) {
  ASSERT_GE(palette::ProgramShemes().Shemes.size(), 2U) << "the reference database's schemes";
  TWorld& world = *form->ActiveWorld;
  // Starting from 0 makes the later 1 prove that the command reached a project that was already
  // open.
  world.Params.ColorShemeIDX = 0;
  QAction* action = form->Action("ShowColorShemas");
  ASSERT_NE(action, nullptr);
  EXPECT_TRUE(form->menuBar()->actions()[1]->menu()->actions().contains(action)) << "in the «Редактор» menu";
  TColorShemasForm* palette = KeptWindowAs<TColorShemasForm>(*form, kColorShemasWindow);
  QTimer::singleShot(0, palette, [palette] {
    palette->ComboBox1Select(1);
    QTest::mouseClick(palette->BitBtn1, Qt::LeftButton);
  });
  action->trigger();
  EXPECT_EQ(palette::ProgramShemes().Current, 1);
  EXPECT_EQ(world.Params.ColorShemeIDX, 1);
  // A project another command built, as the GIS import gives it.
  auto built = std::make_unique<TWorld>();
  // The world is given its groups and bounds before it is handed over, because ownership moves to
  // the main window with the call. Afterwards the new project is reached through ActiveWorld,
  // while the world reference still means the first one.
  built->MakeInitialBodiesGroups();
  built->BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 0)};
  form->InitAndShowNewWorld(std::move(built));
  EXPECT_EQ(form->ActiveWorld->Params.ColorShemeIDX, 1) << "a new project takes the current scheme";

  QTimer::singleShot(0, palette, [palette] {
    palette->ComboBox1Select(0);
    QTest::mouseClick(palette->BitBtn1, Qt::LeftButton);
  });
  // The answer 0 differs both from the 1 passed in and from the current scheme 1, so it can only
  // come from the choice made in the window.
  EXPECT_EQ(platform::MainWindow().QueryColorSheme(nullptr, 1), std::optional<int>(0));
  QTimer::singleShot(0, palette, [palette] { QTest::mouseClick(palette->BitBtn2, Qt::LeftButton); });
  // A cancel is an empty optional and not 0, because 0 is itself a valid scheme index.
  EXPECT_EQ(platform::MainWindow().QueryColorSheme(nullptr, 1), std::nullopt);
  EXPECT_EQ(palette::ProgramShemes().Current, 1) << "an asker's choice leaves the current scheme";
}

TEST_F(MainFormSheets, PropertySheetButtonsAndIconsReachTheWindowCommands) {
  TWorld& world = *form->ActiveWorld;
  // The field sheet's "Макет для печати" button runs the command through the main window services.
  world.ActiveDelone = fieldtest::AddField(world, *world.DeloneGroups[0], "Карта", 2);
  platform::MainWindow().ExecuteAction("PrintDelone", {});
  std::vector<TGDIPTestsForm*> sheets = Sheets();
  ASSERT_EQ(sheets.size(), 1U);
  ASSERT_NE(sheets[0]->Editor.Sheet(), nullptr);
  EXPECT_EQ(sheets[0]->Editor.Sheet()->PlotType, 1);
  // The printed sheet is closed here so that the check for no sheets after the facade command is
  // not met by this one.
  sheets[0]->close();
  QApplication::processEvents();
  // A window command run from a sheet's icon, which then refills itself.
  int refills = 0;
  world.LastSelected = world.SoundCommander->RootMicrofsGroup();
  platform::MainWindow().ExecuteAction("MakeFasadePlot", [&refills] { ++refills; });
  EXPECT_EQ(Messages(), std::vector<std::string>{"Эта группа не привязана к фасаду!"});
  EXPECT_TRUE(Sheets().empty());
  // The field group's scheme button opens the palette on the group's scheme.
  TDeloneGroup* group = world.DeloneGroups[0];
  group->ColorShemeIDX = 0;
  world.LastSelected = group;
  TColorShemasForm* palette = KeptWindowAs<TColorShemasForm>(*form, kColorShemasWindow);
  QTimer::singleShot(0, palette, [palette] {
    palette->ComboBox1Select(1);
    QTest::mouseClick(palette->BitBtn1, Qt::LeftButton);
  });
  platform::MainWindow().ExecuteAction("ShowColorShemeForDeloneGroup", {});
  EXPECT_EQ(group->ColorShemeIDX, 1);
}

TEST_F(MainFormSheets, TheFieldSheetsIsolineButtonOpensTheEditorOnTheActiveField) {
  TWorld& world = *form->ActiveWorld;
  TDelone* field = fieldtest::AddField(world, *world.DeloneGroups[0], "Карта", 2);
  // Two levels are enough to check the order of the list as well as its text: 45.0 and 50.0 must
  // show as "45" and "50", without decimals.
  for (double value : {45.0, 50.0}) {
    TIsoline level;
    level.val = value;
    field->Isolines.push_back(level);
  }
  world.ActiveDelone = field;
  TGuideForm* guide = form->GuideForm();
  // The property sheet is filled with the field directly, without a click in the tree.
  guide->ItemsList().AddDeloneToProxy(field);
  ValueListEditor& inspector = *guide->ValueListEditor1();
  // The ellipsis button is asked for only after the click on the row's value cell.
  inspectortest::ClickInspectorCell(inspector, "Параметры изолиний", 1, 8);
  QToolButton* button = inspector.EllipsisButton();
  ASSERT_NE(button, nullptr) << "the row's ellipsis button";

  auto* editor = KeptWindowAs<TIsolineEditorForm>(*form, kIsolineEditorWindow);
  bool shownModal = false;
  std::vector<QString> levels;
  // The lambda captures locals by reference, which holds because the click on the button returns
  // only once the editor is closed. Visibility and modality are recorded inside, since reject()
  // hides the window before the checks below run.
  QTimer::singleShot(0, editor, [&] {
    shownModal = editor->isVisible() && editor->isModal();
    for (int i = 0; i < editor->CheckListBox1->count(); ++i) levels.push_back(editor->CheckListBox1->item(i)->text());
    editor->reject();
  });
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(shownModal);
  EXPECT_EQ(editor->CurDelone, field);
  EXPECT_EQ(editor->CurWorld, &world);
  EXPECT_EQ(levels, (std::vector<QString>{"45", "50"}));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(MainFormSheets, TheRoomSketchOfASunPathDiagramIsCastAfresh) {
  TWorld& world = *form->ActiveWorld;
  // The solar manager takes ownership of the diagram, and the returned pointer serves to name and
  // select it.
  TMeanSolarDiagramm* diagram = world.SolarManager->AddDiagramm(std::make_unique<TMeanSolarDiagramm>(TXYZ{1, 2, 1.5}));
  diagram->Name = "Т-1";
  // Nothing selected: nothing opens.
  world.LastSelected = nullptr;
  form->ExecuteAction("OpenSolarDiagrammPrint");
  EXPECT_TRUE(Sheets().empty());
  world.LastSelected = diagram;
  // A new diagram holds no insolation time, so a positive value after the command shows that the
  // command did the casting.
  ASSERT_EQ(diagram->InsolationTime(), 0);
  form->ExecuteAction("OpenSolarDiagrammPrint");
  EXPECT_GT(diagram->InsolationTime(), 0) << "the rays were cast before the sketch was made";
  const std::vector<TGDIPTestsForm*> sheets = Sheets();
  ASSERT_EQ(sheets.size(), 1U);
  ASSERT_NE(sheets[0]->Editor.Sheet(), nullptr);
  EXPECT_EQ(sheets[0]->Editor.Sheet()->PlotType, 4);
  EXPECT_EQ(sheets[0]->windowTitle().toStdString(), "Эскиз для расчёта инсоляции в точке Т-1");
  // With this sheet closed, the count of one at the end stands for the sheet opened by the second
  // command.
  sheets[0]->close();
  QApplication::processEvents();
  // The sheet's icon runs the same command.
  platform::MainWindow().ExecuteAction("PrintSelectedSolarDiagramm", [] {});
  EXPECT_EQ(Sheets().size(), 1U);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(MainFormSheets, AWindowsDaylightSketchesOpenFromTheInsolationTab) {
  TWorld& world = *form->ActiveWorld;
  TBody* body = bodytest::AddBuilding(world, 0, 0, 20, 10, 0, 12);
  world.ArrangeBodyBounds(body, true);
  TFloor* floor = interiortest::AddPlainFloor(*body, interiortest::Rect(0, 0, 20, 10), 0, 3);
  TRoom* room = interiortest::AddRoom(*floor, interiortest::Rect(0.5, 0.5, 6, 9.5), "Комната");
  TGap* window = room->RoomWalls.front()->MakeGap(1.5, 1.5, 1.7, 0.9);
  window->Props.BlockSize = 0.15;
  window->Props.QuartaWidth = 0.05;
  GetRays(*room, 0);
  // Stops the test here if casting the rays did not give the room exactly one horizontal cut, so
  // that a wrong count of sheets further down is not caused by the setup.
  ASSERT_EQ(HorizCuts(*room).size(), 1u);
  // The window opening is selected, not its room or building, because the sketches are made for a
  // selected window.
  AddToSelection(world, window, false, true);
  // «Инсоляция и КЕО» → the window's sketches: its plan and its section.
  mainformtest::ClickToolInSightOrByArrow(*form, "TabSheet7", "OpenKeoPlots");
  const std::vector<TGDIPTestsForm*> sheets = Sheets();
  ASSERT_EQ(sheets.size(), 2U);
  for (TGDIPTestsForm* sheet : sheets) {
    ASSERT_NE(sheet->Editor.Sheet(), nullptr);
    EXPECT_EQ(sheet->Editor.Sheet()->ParentWorld, &world);
    EXPECT_TRUE(sheet->isVisible());
  }
  EXPECT_TRUE(Messages().empty());
  // The loop runs over the vector copied earlier, so closing a sheet cannot disturb the iteration
  // even though the world's own list of views changes.
  for (TGDIPTestsForm* sheet : sheets) sheet->close();
}

}  // namespace
