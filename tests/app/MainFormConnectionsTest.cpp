// What the main window connects so that a person reaches it: the catalogue picks of the object
// tree's construction groups, the calculation-date dialog of the insolation sheets, the double
// clicks of the points table and of a point's report, the repaint of a body whose colour changed,
// the raster sheet's scaling, a new project starting in the pointer mode and the tree window
// closing with the last project. Each is driven through the real windows.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/ActionCatalogue.h"
#include "app/MainFormTestSupport.h"
#include "platform/DesktopShell.h"
#include "support/XlsxReader.h"
#include "factors/InsolationCommands.h"
#include "factors/InsolationLib.h"
#include "factors/ui/InsolationWindowCommands.h"
#include "factors/ui/SelectInsolationDateDlg.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/ui/PointWindowCommands.h"
#include "views/catalogue/Agregats.h"
#include "views/catalogue/AgregatsData.h"
#include "views/catalogue/CatalogueGrid.h"
#include "views/dialogs/AllMicrofs.h"
#include "views/dialogs/MicrofObjProps.h"
#include "views/dialogs/SoundObjProps.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideFormDriver.h"
#include "views/inspector/GuideTree.h"
#include "views/kit/ProxyProperties.h"
#include "views/kit/ValueListDriver.h"
#include "views/kit/ValueListEditor.h"
#include "views/scene/NewPlanCoordDlg.h"
#include "world/Rasters.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/PropertyRecords.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"
#include "support/ReportFilesLeft.h"
#include "support/Patience.h"

namespace {

using namespace mainformtest;

// A person's double click on a cell of a table: the first click, then the second.
void DoubleClick(QTableWidget& table, int row, int column) {
  const QModelIndex cell = table.model()->index(row, column);
  table.scrollTo(cell);
  const QPoint at = table.visualRect(cell).center();
  QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, at);
  QApplication::processEvents();
}

class MainFormConnections : public ::testing::Test, public MainFormFixture {
 protected:
  // The protocols and tables its tests show are taken away after each.
  const testsupport::ReportFilesCleanup reports_;

  void SetUp() override {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(form->OpenWorld(CopySample()));
    world = form->ActiveWorld;
    // The sample's world with a view that notes what it is asked, as a scene window would be.
    world->AddMirror(&view);
    view.world = world;
    world->ActiveWnd = &view;
    guide().Model().FillGuide(&view);
    // The tree window as tall as on a screen, so that the inspector shows its lines.
    guide().resize(320, 760);
  }
  void TearDown() override { CloseWindowsAndProjects(); }

  TGuideForm& guide() { return *form->GuideForm(); }
  ValueListEditor& inspector() { return *guide().ValueListEditor1(); }

  // A click on the one command icon at the right end of the line's caption cell.
  static void ClickCaptionIcon(ValueListEditor& editor, const std::string& line) {
    const int row = inspectortest::InspectorLine(editor, line);
    ASSERT_GE(row, 0) << line;
    editor.scrollToItem(editor.item(row, 0));
    QApplication::processEvents();
    const QRect caption = editor.visualRect(editor.model()->index(row, 0));
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, QPoint(caption.right() - 12, caption.center().y()));
    QApplication::processEvents();
  }
  void ClickCaptionIcon(const std::string& line) { ClickCaptionIcon(inspector(), line); }

  // The first room wall of the sample.
  TRoomWall* FirstRoomWall() {
    for (const auto& body : world->WBodyes)
      for (const auto& floor : body->Floors)
        for (const auto& room : floor->Rooms)
          if (!room->RoomWalls.empty()) return room->RoomWalls.front().get();
    return nullptr;
  }

  TWorld* world = nullptr;
  commandtest::CommandView view;
};

// ---- The catalogue picks of the construction groups ----------------------------------------------

TEST_F(MainFormConnections, ARoomWallsConstructionRecordsArePickedFromTheCatalogue) {
  struct Case {
    const char* group;
    int page;
  };
  for (const Case c : {Case{"Звукоизоляция, дБ", kPageIsolation}, Case{"Коэф. звукопоглощения", kPageAbsorption}}) {
    SCOPED_TRACE(c.group);
    TRoomWall* wall = FirstRoomWall();
    ASSERT_NE(wall, nullptr);
    SelectInTree(wall);
    ClickCaptionIcon(c.group);
    TAgregatsForm* catalogue = Shown<TAgregatsForm>();
    ASSERT_NE(catalogue, nullptr) << "«Выбрать из каталога» opens the catalogue";
    TCataloguePageView& page = catalogue->PageView(c.page);
    for (int r = 0; r < inspector().RowCount(); ++r) std::printf("  %s\n", inspector().CellText(0, r).c_str());
    EXPECT_EQ(catalogue->PageControl->currentIndex(), c.page - 1);
    ASSERT_TRUE(page.PickButton->isVisible());
    EXPECT_EQ(page.PickButton->text(), QString::fromUtf8("Выбрать"));
    // The second record of the page, chosen with a click on its row.
    ASSERT_GE(page.Grid->model()->rowCount(), 2);
    const QRect second = page.Grid->visualRect(page.Grid->model()->index(1, 1));
    QTest::mouseClick(page.Grid->viewport(), Qt::LeftButton, {}, second.center());
    platform::SqlDataSet& records =
        c.page == kPageIsolation ? catalogue->Data().IsolationDataSet : catalogue->Data().AbsorptionDataSet;
    ASSERT_EQ(records.RecNo(), 1);
    const std::int64_t id = records.AsInteger(records.KeyColumn());
    QTest::mouseClick(page.PickButton, Qt::LeftButton);
    EXPECT_FALSE(catalogue->isVisible()) << "the pick closes the catalogue";
    if (c.page == kPageIsolation) {
      TSoundWallIsolation expected;
      ASSERT_TRUE(SQLiteDM->GetIsolationByID(id, expected));
      EXPECT_EQ(wall->Props.SoundProps.Isolation.Name, expected.Name);
      EXPECT_TRUE(wall->Props.SoundProps.Isolation.Koef.Equals(expected.Koef));
    } else {
      TSoundWallAbsorption expected;
      ASSERT_TRUE(SQLiteDM->GetAbsorptionByID(id, expected));
      EXPECT_EQ(wall->Props.SoundProps.Absorption.Name, expected.Name);
      EXPECT_TRUE(wall->Props.SoundProps.Absorption.Koef.Equals(expected.Koef));
    }
    const std::string picked =
        c.page == kPageIsolation ? wall->Props.SoundProps.Isolation.Name : wall->Props.SoundProps.Absorption.Name;
    EXPECT_TRUE(inspectortest::InspectorValue(inspector(), c.group).startsWith(QString::fromStdString("[" + picked + ";")))
        << "the sheet shows the record picked: " << inspectortest::InspectorValue(inspector(), c.group).toStdString();
  }
}

// ---- The calculation date of the insolation points -----------------------------------------------

TEST_F(MainFormConnections, TheInsolationManagersDateButtonSetsTheDayOfEveryPointAndRecasts) {
  TMeanSolarDiagramm* site = AddSolarDiagrammAt(*world, MakeXYZ(0, 0, 0));
  ASSERT_NE(site, nullptr);
  guide().Model().FillGuide(&view);
  SelectInTree(world->SolarManager.get());
  const int before = site->InsolationTime();
  testsupport::WhenDialogShows<TSelectInsolationDateDlgForm>([](TSelectInsolationDateDlgForm& dialog) {
    QRadioButton* june = dialog.Choices[3];
    QTest::mouseClick(june, Qt::LeftButton, {}, QPoint(6, june->height() / 2));
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
  });
  inspectortest::ClickInspectorCell(inspector(), "Дата расчёта", 1, 8);
  QToolButton* more = inspector().EllipsisButton();
  ASSERT_NE(more, nullptr);
  QTest::mouseClick(more, Qt::LeftButton);
  EXPECT_EQ(world->SolarManager->DiagDay(), 172);
  EXPECT_EQ(site->DiagDay(), 172);
  EXPECT_GT(site->InsolationTime(), before) << "recast on the longer day of 22 June";
  EXPECT_FALSE(world->Saved);
}

// ---- The points table and the point's report ------------------------------------------------------

TEST_F(MainFormConnections, DoubleClicksOpenAPointFromTheTableAndASourceFromThePointsReport) {
  form->Action("ShowMicrofsList")->trigger();
  auto* table = form->Windows().MadeAs<TAllMicrofsForm>(kAllMicrofsWindow);
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(testsupport::WaitUntilShown(table));
  // The first row of a point, after the title row and the rows of its groups.
  int row = -1;
  for (int r = 0; r < static_cast<int>(table->Rows().size()) && row < 0; ++r)
    if (table->Rows()[static_cast<std::size_t>(r)].Point != nullptr) row = r;
  ASSERT_GE(row, 0);
  TMicrofObj* point = table->Rows()[static_cast<std::size_t>(row)].Point;
  DoubleClick(*table->DayGrid, row, 2);
  auto* dialog = dynamic_cast<TMicrofObjPropsForm*>(point->VisualEditor);
  ASSERT_NE(dialog, nullptr) << "the point's dialog opens";
  ASSERT_TRUE(testsupport::WaitUntilShown(dialog));
  EXPECT_EQ(world->LastSelected, point);

  // The point calculated from its dialog; a double click on a source's row of the day report.
  dialog->RecalcAction->trigger();
  QTableWidget* report = dialog->DayGrid;
  dialog->PageControl->setCurrentWidget(report);
  QApplication::processEvents();
  int sourceRow = -1;
  TSoundObj* source = nullptr;
  for (int r = 0; r < report->rowCount() && source == nullptr; ++r) {
    for (const auto& snd : world->SoundCommander->Sounds)
      if (report->item(r, 2) != nullptr && report->item(r, 2)->text().toStdString() == snd->Name) {
        source = snd.get();
        sourceRow = r;
      }
  }
  ASSERT_NE(source, nullptr) << "the report lists a source";
  DoubleClick(*report, sourceRow, 2);
  auto* sourceDialog = dynamic_cast<TSoundObjPropsForm*>(source->VisualEditor);
  ASSERT_NE(sourceDialog, nullptr) << "the source's dialog opens";
  EXPECT_TRUE(sourceDialog->isVisible());
  sourceDialog->close();
  dialog->close();
}

// ---- The protocol of a composite source's point ---------------------------------------------------

TEST_F(MainFormConnections, ACompositeSourcesPointOpensFromItsSheetAndWritesItsProtocol) {
  TSoundObj* composite = nullptr;
  for (const auto& snd : world->SoundCommander->Sounds)
    if (composite == nullptr && snd->isComplexSound && !snd->isSoundChannel && snd->ComplexMicrof != nullptr)
      composite = snd.get();
  ASSERT_NE(composite, nullptr) << "the sample has composite sources";
  // The source's window, as a double click on its node opens it; the icon of its point's line.
  SelectInTree(composite);
  form->Action("OpenSoundProps")->trigger();
  auto* sourceDialog = dynamic_cast<TSoundObjPropsForm*>(composite->VisualEditor);
  ASSERT_NE(sourceDialog, nullptr);
  ASSERT_TRUE(testsupport::WaitUntilShown(sourceDialog));
  ValueListEditor* geometry =
      composite->GeomTip == kSoundPoint ? sourceDialog->PointGeometryEditor : sourceDialog->SurfGeometryEditor;
  // The page of the source's geometry, chosen by its tab.
  QTabBar* pages = sourceDialog->PageControl->tabBar();
  for (int i = 0; i < sourceDialog->PageControl->count(); ++i)
    if (sourceDialog->PageControl->widget(i)->isAncestorOf(geometry))
      QTest::mouseClick(pages, Qt::LeftButton, {}, pages->tabRect(i).center());
  ASSERT_TRUE(geometry->isVisible());
  ClickCaptionIcon(*geometry, "Отступ для комплексной точки (перед преградой), м");
  auto* dialog = dynamic_cast<TMicrofObjPropsForm*>(composite->ComplexMicrof->VisualEditor);
  ASSERT_NE(dialog, nullptr) << "the point's dialog opens";
  ASSERT_TRUE(dialog->isVisible());

  auto shell = std::make_unique<platform::RecordingDesktopShell>();
  platform::RecordingDesktopShell* desktop = shell.get();
  platform::ScopedDesktopShell scope(std::move(shell));
  QWidget* allSources = dialog->ToolBar->widgetForAction(dialog->AllReportAction);
  ASSERT_NE(allSources, nullptr);
  QTest::mouseClick(allSources, Qt::LeftButton);
  ASSERT_EQ(desktop->Opened().size(), 1u) << "the protocol is handed to the spreadsheet program";
  const auto sheets = testsupport::ReadCellsWithGdal(desktop->Opened().front());
  ASSERT_FALSE(sheets.empty());
  EXPECT_EQ(sheets.front().first, composite->Name) << "the protocol's sheet is named after the source";
  std::string title;
  for (const auto& [at, text] : sheets.front().second)
    if (title.empty() && text.rfind("Определение уровней звукового давления в точке", 0) == 0) title = text;
  EXPECT_NE(title.find(composite->Name), std::string::npos) << title;
  dialog->close();
  sourceDialog->close();
}

// ---- A body's colour shows at once ------------------------------------------------------------------

TEST_F(MainFormConnections, ABuildingsTransparencyChosenInItsSheetRedrawsItInTheViews) {
  TBody* building = nullptr;
  for (const auto& body : world->WBodyes)
    if (body->BodyTip == kBodyBuilding && building == nullptr) building = body.get();
  ASSERT_NE(building, nullptr);
  SelectInTree(building);
  view.redrawnBody = nullptr;
  const double before = building->Alfa;
  inspectortest::ClickInspectorCell(inspector(), "Прозрачность", 1, 30);
  auto* combo = qobject_cast<QComboBox*>(inspector().InPlaceEditor());
  ASSERT_NE(combo, nullptr);
  // Another opacity taken from the list, as the list's choice is taken.
  const int other = combo->findText(combo->currentText()) == 0 ? 1 : 0;
  combo->setCurrentIndex(other);
  emit combo->activated(other);
  QApplication::processEvents();
  EXPECT_NE(building->Alfa, before);
  EXPECT_EQ(view.redrawnBody, building) << "the views redraw the building";
}

// ---- The raster sheet's scaling ---------------------------------------------------------------------

TEST_F(MainFormConnections, TheRasterSheetsScalingButtonStartsScalingTheRasterInTheScene) {
  auto raster = std::make_unique<TGLSRaster>("plan.jpg", world);
  raster->RealWidth = 100;
  raster->RealHeight = 50;
  TGLSRaster* shown = raster.get();
  world->Textures.push_back(std::move(raster));
  guide().Model().FillGuide(&view);
  SelectInTree(shown);
  inspectortest::ClickInspectorCell(inspector(), "Масштабирование", 1, 8);
  QToolButton* more = inspector().EllipsisButton();
  ASSERT_NE(more, nullptr);
  QTest::mouseClick(more, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(view.ActiveOperation, TWorldOperations::wRasterSetCoord);
  EXPECT_TRUE(form->Action("SetRasterScale")->isChecked());
}

// ---- A new project and the last project closed -------------------------------------------------------

TEST_F(MainFormConnections, ANewProjectStartsInThePointerMode) {
  // «Редактор» → «Масштабировать растр» ticks its mode (and says that no raster is selected).
  form->Action("SetRasterScale")->trigger();
  ASSERT_TRUE(form->Action("SetRasterScale")->isChecked());
  ASSERT_FALSE(form->Action("SetPointer")->isChecked());
  person->QueueAnswer(platform::Answer::No);  // no drawing under the new project
  testsupport::WhenDialogShows<TNewPlanCoordDlgForm>([](TNewPlanCoordDlgForm& dialog) {
    dialog.XminEdit->setText("0");
    dialog.XmaxEdit->setText("100");
    dialog.YminEdit->setText("0");
    dialog.YmaxEdit->setText("100");
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
  });
  form->Action("Action1")->trigger();
  ASSERT_EQ(form->WorldsList.Count(), 2);
  EXPECT_TRUE(form->Action("SetPointer")->isChecked());
  EXPECT_FALSE(form->Action("SetRasterScale")->isChecked());
  EXPECT_TRUE(form->ToolButton("SetPointer")->isChecked());
}

TEST_F(MainFormConnections, TheTreeWindowClosesWithTheLastProject) {
  EXPECT_TRUE(guide().isVisible());
  world->RemoveMirror(&view);
  view.world = nullptr;
  form->CloseAllProjects(false);
  EXPECT_FALSE(guide().isVisible()) << "nothing is left to show";
  ASSERT_TRUE(form->OpenWorld(CopySample("again")));
  EXPECT_TRUE(guide().isVisible()) << "an opened project shows it again";
  world = form->ActiveWorld;
  world->AddMirror(&view);
  view.world = world;
}

// ---- The site's sun-path diagram --------------------------------------------------------------------

TEST_F(MainFormConnections, TheSitesSunPathDiagramAndItsTableComeFromTheInsolationTab) {
  ASSERT_EQ(world->SolarDiagramm, nullptr) << "the sample has no sun-path diagram of its site";
  form->show();
  auto shell = std::make_unique<platform::RecordingDesktopShell>();
  platform::RecordingDesktopShell* desktop = shell.get();
  platform::ScopedDesktopShell scope(std::move(shell));
  // Before the diagram is built its table says how to build it.
  ClickToolInSightOrByArrow(*form, "TabSheet7", kSunPathReportButton);
  EXPECT_TRUE(desktop->Opened().empty());
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), kNoSunPathDiagram);

  ClickToolInSightOrByArrow(*form, "TabSheet7", "SolarDiagramm");
  ASSERT_NE(world->SolarDiagramm, nullptr) << "the site's diagram is built";
  ClickToolInSightOrByArrow(*form, "TabSheet7", kSunPathReportButton);
  ASSERT_EQ(desktop->Opened().size(), 1u) << "the table is handed to the spreadsheet program";
  const auto sheets = testsupport::ReadCellsWithGdal(desktop->Opened().front());
  ASSERT_FALSE(sheets.empty());
  int ticks = 0;
  for (const auto& [at, text] : sheets.front().second)
    if (at.second == 1) ++ticks;
  EXPECT_GE(ticks, static_cast<int>(world->SolarDiagramm->SolarDiagrammTicks.size())) << "a row per minute";
}

}  // namespace
