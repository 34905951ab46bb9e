// The GIS import window driven as a person would: a layer opened with Ctrl+O, the kind, the
// target and the field lists chosen with the keyboard, a box drawn with the mouse, the wheel,
// the layer buttons and the import button.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <cstdlib>
#include <string>
#include <vector>

#include "exchange/GISTestSupport.h"
#include "exchange/ui/GISMapCanvas.h"
#include "exchange/ui/GISReaderUnit.h"
#include "platform/ScriptedUserInteraction.h"
#include "support/SeeingPerson.h"
#include "support/TestPaths.h"
#include "world/bodies/Body.h"
#include "support/Patience.h"

namespace {

// Picks an entry of a drop-down list as a person does: the keyboard from its first entry.
void Pick(QComboBox* combo, int index) {
  // The keyboard makes the combo box emit activated, which setCurrentIndex does not. Home first,
  // so that the result does not depend on the entry chosen before.
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
}

QStringList Items(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

// The tool button of an action on the window's tool bar.
QToolButton* ButtonOf(TGISReaderForm& form, QAction* action) {
  for (QToolBar* bar : form.findChildren<QToolBar*>()) {
    // widgetForAction gives null for a bar without the action, and the search goes on to the next
    // bar. The result is null when no bar has it.
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) return button;
  }
  return nullptr;
}

void Wheel(QWidget* target, int delta) {
  // The wheel is turned over the middle of the widget. The delta is the vertical angle in eighths
  // of a degree, so 120 is one notch of a common mouse.
  const QPointF at(target->width() / 2.0, target->height() / 2.0);
  QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  // sendEvent delivers at once, so the caller can read the new scale on the next line.
  QApplication::sendEvent(target, &event);
}

// The import window on a fake shell, with scripted answers and a folder of its own. The form is
// declared last and so destroyed first, while the shell it was given, the script and the folder
// still exist.
struct GISReaderWindow : ::testing::Test {
  GISReaderWindow() {
    auto service = std::make_unique<platform::ScriptedUserInteraction>();
    ui = service.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
    // The form keeps working with this shell through the tests, so projects added to it later can
    // be offered as targets.
    form.SetShell(&shell);
    form.resize(1100, 720);
    form.show();
    EXPECT_TRUE(testsupport::WaitUntilShown(&form));
    // Keys reach the window a person works in.
    form.activateWindow();
    EXPECT_TRUE(testsupport::WaitUntilActive(&form));
  }
  // Writes the layer and opens it with Ctrl+O as a person would.
  void OpenLayer(const std::string& file, const testsupport::GdalLayerSpec& spec) {
    testsupport::WriteGdalLayer(dir / file, spec);
    // The name must be queued before the key press: the file is asked for while the press is being
    // handled.
    ui->QueueFileName((dir / file).string());
    QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
  }
  // Converts layer coordinates to pixels of the map in its current view, so it has to be called
  // afresh after any zoom or move.
  QPoint PixelOf(double x, double y) const { return form.Map1->ProjToPixel(MakeXYZ(x, y, 0)).toPoint(); }
  // Keeps a picture of the window when HG_GRAB_DIR names a folder.
  void Keep(const char* name) {
    if (const char* folder = std::getenv("HG_GRAB_DIR")) form.grab().save(QString::fromUtf8(folder) + "/" + name);
  }

  testsupport::TempDir dir;
  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
  gistest::FakeShell shell;
  TGISReaderForm form;
};

TEST_F(GISReaderWindow, AnOpenedLayerFillsTheTreeTheInfoAndTheSettings) {
  // The project is added before the layer is opened, and the target list checked below then offers
  // it.
  shell.Add(gistest::OpenProject("Квартал"));
  OpenLayer("houses.shp", gistest::Houses());
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Импорт слоя ГИС"));
  QTreeWidgetItem* root = form.TreeView1->topLevelItem(0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->text(0), QStringLiteral("Все слои"));
  ASSERT_EQ(root->childCount(), 1);
  EXPECT_EQ(root->child(0)->text(0), QStringLiteral("houses.shp"));
  EXPECT_EQ(form.ImpLayerLabel->text(), QStringLiteral("houses.shp"));
  const QStringList info = form.Memo1->toPlainText().split('\n');
  // Six lines of heading, four houses and the line on the coordinates.
  ASSERT_EQ(info.size(), 11);
  // Numbers of 0...70 by 0...10 without a coordinate system could be degrees: asked on opening,
  // and the person's box (the scripted one here, closed) took them for metres.
  ASSERT_EQ(ui->Shown().size(), 1U);
  EXPECT_EQ(ui->Shown()[0].text, LayerUnitsQuestion(*form.ActiveLayer));
  EXPECT_EQ(info[10], QStringLiteral("Координаты: у слоя нет системы координат, а протяжённость слоя (X от 0 до 70, "
                                     "Y от 0 до 10) годится и для метров, и для градусов: по ответу пользователя "
                                     "координаты взяты в метрах."));
  EXPECT_EQ(info[0], QStringLiteral("Система координат: не задана"));
  EXPECT_EQ(info[1], QStringLiteral("Тип геометрии: Polygon (код 5)"));
  EXPECT_EQ(info[2], QStringLiteral("Xmin=0"));
  // Four squares of side 10 start at x = 0, 20, 40 and 60, so the last one ends at 70.
  EXPECT_EQ(info[3], QStringLiteral("Xmax=70"));
  EXPECT_TRUE(info[6].startsWith(QStringLiteral("Объект 1: POLYGON ((")));
  EXPECT_TRUE(info[6].endsWith(QStringLiteral("; поля: NAME=A|H=12|BASE=3|")));
  EXPECT_FALSE(form.LineObjComboBox->isVisible()) << "a layer of polygons alone";
  const QStringList fields{"NAME", "H", "BASE"};
  // The list for names starts with generating them, the two for heights with a constant value. The
  // fields follow in the order of the layer, so NAME is entry 1, H entry 2 and BASE entry 3, which
  // the later tests rely on.
  EXPECT_EQ(Items(form.NameFieldComboBox), QStringList{QStringLiteral("автогенерация имени")} + fields);
  EXPECT_EQ(Items(form.HeightFieldComboBox), QStringList{QStringLiteral("постоянное значение,м ->")} + fields);
  EXPECT_EQ(Items(form.LowHeightFieldComboBox), QStringList{QStringLiteral("постоянное значение,м ->")} + fields);
  EXPECT_EQ(Items(form.PrjComboBox), (QStringList{QStringLiteral("новый проект"), QStringLiteral("Квартал")}));
  EXPECT_EQ(Items(form.ObjComboBox),
            (QStringList{QStringLiteral("здания"), QStringLiteral("лесополосы"), QStringLiteral("замкнутые экраны")}));
  EXPECT_EQ(form.HeightEdit->text(), QStringLiteral("10"));
  EXPECT_EQ(form.LowHeightEdit->text(), QStringLiteral("0"));
  EXPECT_EQ(form.HeightFieldLabel->text(), QStringLiteral("Поле с высотой объектов"));
  EXPECT_TRUE(form.CanImport);
  EXPECT_TRUE(form.WholeLayerButton->isChecked());
  // No box has been drawn yet, so its limits stand at zero.
  EXPECT_EQ(form.XmaxEdit->text(), QStringLiteral("0"));
  EXPECT_EQ(Items(form.TileProviderComboBox), QStringList{QStringLiteral("нет")});
  Keep("gis-reader-houses.png");
}

TEST_F(GISReaderWindow, TheRoadKindAsksForTheRoadWidthAndAPointLayerOffersNothing) {
  testsupport::GdalLayerSpec lines;
  lines.geometryType = "LINESTRING";
  lines.features = {gistest::Feature("LINESTRING (0 0,10 0)", "a", "6", "0")};
  OpenLayer("streets.shp", lines);
  EXPECT_EQ(form.ObjComboBox->currentText(), QStringLiteral("дороги"));
  // Entry 2 has heights and entry 0 is the roads, whose field gives a width instead; the label has
  // to follow the choice in both directions.
  Pick(form.ObjComboBox, 2);
  EXPECT_EQ(form.ObjComboBox->currentText(), QStringLiteral("Экраны"));
  EXPECT_EQ(form.HeightFieldLabel->text(), QStringLiteral("Поле с высотой объектов"));
  Pick(form.ObjComboBox, 0);
  EXPECT_EQ(form.HeightFieldLabel->text(), QStringLiteral("Поле с шириной дороги"));

  testsupport::GdalLayerSpec points;
  points.geometryType = "POINT";
  points.features = {gistest::Feature("POINT (1 1)", "", "", "")};
  // Opening the first layer may have shown boxes already, so the count is noted and compared
  // rather than expected to be zero.
  const std::size_t asked = ui->Shown().size();
  OpenLayer("wells.shp", points);
  EXPECT_EQ(form.ObjComboBox->count(), 0);
  EXPECT_FALSE(form.CanImport);
  EXPECT_EQ(ui->Shown().size(), asked) << "nothing to import: no question of its numbers";
  // The button still answers when CanImport is false: it reports what was skipped and why.
  QTest::mouseClick(form.ImportButton, Qt::LeftButton);
  EXPECT_EQ(ui->Messages(), std::vector<std::string>{"Из слоя «wells.shp» ничего не импортировано.\nПропущено "
                                                     "объектов: 1 — точки (Point): по точке не строится ни один из "
                                                     "видов объектов импорта"})
      << "a point layer is not imported, and the person is told why";
  ASSERT_NE(form.TreeView1->topLevelItem(0), nullptr);
  // A layer that cannot be imported is still loaded and shown beside the first one.
  EXPECT_EQ(form.TreeView1->topLevelItem(0)->childCount(), 2);
  // Each layer's icon follows its shape type; a point layer has one of its own.
  QTreeWidgetItem* root = form.TreeView1->topLevelItem(0);
  EXPECT_FALSE(root->icon(0).isNull());
  EXPECT_FALSE(root->child(0)->icon(0).isNull());
  EXPECT_FALSE(root->child(1)->icon(0).isNull());
  // Icons have no comparison of their own, so the drawn pictures are compared.
  EXPECT_NE(root->child(0)->icon(0).pixmap(16).toImage(), root->child(1)->icon(0).pixmap(16).toImage());
}

// A GeoJSON of two polygons and a line: its box counts the shapes of each type, «Результат
// импорта» offers the polygons' kinds and a second list the lines' (roads unless the person says
// else); the import makes both and names the point it leaves out.
TEST_F(GISReaderWindow, AMixedLayerOffersAKindForItsPolygonsAndOneForItsLines) {
  // The project spans -50 to 250 on both axes, so the shapes below, with x from 190 to 240 and y
  // from 10 to 70, lie inside it.
  TWorld* project = shell.Add(gistest::OpenProject("Квартал"));
  const std::string text =
      R"({"type": "FeatureCollection", "features": [)"
      R"({"type": "Feature", "properties": {"NAME": "A"}, "geometry": {"type": "Polygon", "coordinates": [[[190, 10], [210, 10], [210, 30], [190, 30], [190, 10]]]}},)"
      R"({"type": "Feature", "properties": {"NAME": "B"}, "geometry": {"type": "Polygon", "coordinates": [[[220, 10], [240, 10], [240, 30], [220, 30], [220, 10]]]}},)"
      R"({"type": "Feature", "properties": {"NAME": "C"}, "geometry": {"type": "LineString", "coordinates": [[190, 50], [240, 50]]}},)"
      R"({"type": "Feature", "properties": {"NAME": "D"}, "geometry": {"type": "Point", "coordinates": [200, 70]}}]})";
  // The text is written by hand because it mixes three geometry types in one file. Its x values
  // run past 180, the largest longitude, so they cannot be taken for degrees.
  testsupport::WriteFileBytes(dir / "mixed.geojson", text);
  ui->QueueFileName((dir / "mixed.geojson").string());
  QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
  // Stops here if the file did not load, since the checks below need an active layer.
  ASSERT_NE(form.ActiveLayer, nullptr);
  const QStringList info = form.Memo1->toPlainText().split('\n');
  ASSERT_GT(info.size(), 1);
  EXPECT_EQ(info[1], QStringLiteral("Тип геометрии: разный (код 0), объектов: Polygon — 2, PolyLine — 1, Point — 1"));
  EXPECT_TRUE(form.CanImport);
  EXPECT_EQ(Items(form.ObjComboBox),
            (QStringList{QStringLiteral("здания"), QStringLiteral("лесополосы"), QStringLiteral("замкнутые экраны")}));
  // The second list appears when a layer has lines beside polygons; for the houses, polygons
  // alone, it stays hidden.
  ASSERT_TRUE(form.LineObjComboBox->isVisible());
  EXPECT_TRUE(form.LineObjLabel->isVisible());
  // The list of lines has one entry more than a layer of lines alone would offer: the first leaves
  // them out. Roads are therefore entry 1 here, and they are the choice it starts with.
  EXPECT_EQ(Items(form.LineObjComboBox), (QStringList{QStringLiteral("не импортировать"), QStringLiteral("дороги"),
                                                      QStringLiteral("дороги + источники шума"),
                                                      QStringLiteral("Экраны")}));
  EXPECT_EQ(form.LineObjComboBox->currentText(), QStringLiteral("дороги"));
  // One height field serves both kinds, so the label names the height and, for the roads, the
  // width.
  EXPECT_EQ(form.HeightFieldLabel->text(), QStringLiteral("Поле с высотой объектов (у дорог — с шириной)"));
  Keep("gis-reader-mixed.png");

  // Entry 0 is a new project, so entry 1 is the open one.
  Pick(form.PrjComboBox, 1);
  Pick(form.NameFieldComboBox, 1);
  QTest::mouseClick(form.ImportButton, Qt::LeftButton);
  std::vector<std::string> made;
  // The project also holds its relief, so the bodies are filtered by type: the two buildings come
  // from A and B, the road from C.
  for (const auto& body : project->WBodyes)
    if (body->BodyTip == kBodyBuilding || body->BodyTip == kBodyRoad) made.push_back(body->Name);
  EXPECT_EQ(made, (std::vector<std::string>{"A", "B", "C"}));
  ASSERT_FALSE(ui->Messages().empty());
  EXPECT_EQ(ui->Messages().back(), "Импортировано объектов: 3\nПропущено объектов: 1 — точки (Point): по точке не "
                                   "строится ни один из видов объектов импорта");

  // The lines left out: named with their count and reason.
  Pick(form.LineObjComboBox, 0);
  // With the lines left out no road is made, and the label no longer speaks of a width.
  EXPECT_EQ(form.HeightFieldLabel->text(), QStringLiteral("Поле с высотой объектов"));
  // The second import makes the two polygons again. The line and the point are both skipped, but
  // for different reasons, so each gets its own entry in the report.
  QTest::mouseClick(form.ImportButton, Qt::LeftButton);
  EXPECT_EQ(ui->Messages().back(), "Импортировано объектов: 2\nПропущено объектов: 1 — линии (PolyLine): для линий "
                                   "не выбран вид объектов\nПропущено объектов: 1 — точки (Point): по точке не "
                                   "строится ни один из видов объектов импорта");
}

// A survey of 10...80 by 10...60 m with no coordinate system: on opening, the program's question
// box asks whether the numbers are degrees; the person clicks «Нет» and «Сведения о слое» says the
// answer took them for metres, and the import makes the buildings. Clicking «Да» takes them for
// degrees, says so, and the import refuses the layer.
TEST_F(GISReaderWindow, APersonSaysWhetherASurveysNumbersAreMetresOrDegreesByAClick) {
  TWorld* project = shell.Add(gistest::OpenProject("Квартал"));
  const std::string text =
      R"({"type": "FeatureCollection", "features": [)"
      R"({"type": "Feature", "properties": {"NAME": "A"}, "geometry": {"type": "Polygon", "coordinates": [[[10, 10], [80, 10], [80, 60], [10, 60], [10, 10]]]}}]})";
  testsupport::WriteFileBytes(dir / "survey.geojson", text);
  // The answer clicked, the ending expected in the line on the coordinates, and how many buildings
  // the import must add.
  struct Case {
    platform::Answer click;
    const char* decided;
    std::size_t buildings;
  };
  // The same file is opened once for each answer, with both rounds sharing the window and the
  // project.
  for (const Case& c : {Case{platform::Answer::No, "по ответу пользователя координаты взяты в метрах", 1},
                        Case{platform::Answer::Yes, "по ответу пользователя координаты — градусы", 0}}) {
    SCOPED_TRACE(c.decided);
    // Made anew in each round, so the counts of boxes below start from nothing each time.
    const testsupport::ScopedSeeingPerson eyes(*ui, c.click == platform::Answer::No ? "gis-units-metres"
                                                                                     : "gis-units-degrees");
    // The answer and the file name are both queued before Ctrl+O, because the question stands
    // while that key press is still being handled.
    ui->QueueAnswer(c.click);
    ui->QueueFileName((dir / "survey.geojson").string());
    // Back in the window after the boxes of the last round.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(eyes.Boxes().size(), 1U) << "the question box stood and was clicked";
    EXPECT_EQ(eyes.Boxes()[0].text, LayerUnitsQuestion(*form.ActiveLayer));
    // The answer is an optional: an ASSERT makes sure that it is there before the next line reads
    // it.
    ASSERT_TRUE(form.ActiveLayer->DegreesAnswer().has_value());
    EXPECT_EQ(*form.ActiveLayer->DegreesAnswer(), c.click == platform::Answer::Yes);
    const QString last = form.Memo1->toPlainText().split('\n').back();
    EXPECT_TRUE(last.startsWith(QStringLiteral("Координаты: файл слоя не называет системы координат"))) << last.toStdString();
    EXPECT_TRUE(last.endsWith(QString::fromUtf8(c.decided) + ".")) << last.toStdString();
    Keep(c.click == platform::Answer::No ? "gis-reader-survey-metres.png" : "gis-reader-survey-degrees.png");

    Pick(form.PrjComboBox, 1);
    // The count is taken in each round because the project is not empty. It holds the relief at
    // first and also the building of round one later: 1 becomes 2, then 2 stays 2.
    const std::size_t before = project->WBodyes.size();
    QTest::mouseClick(form.ImportButton, Qt::LeftButton);
    EXPECT_EQ(project->WBodyes.size(), before + c.buildings);
    ASSERT_FALSE(ui->Messages().empty());
    // An import of degrees adds nothing, and its last message is the refusal instead of a count.
    EXPECT_EQ(ui->Messages().back(), c.buildings > 0 ? "Импортировано объектов: 1"
                                                     : GeographicLayerRefusal(*form.ActiveLayer));
    // The first box is the question on opening and the second the result of the import. A third
    // would mean that the import had asked about the units again.
    EXPECT_EQ(eyes.Boxes().size(), 2U) << "asked once; then the import's report";
  }
}

TEST_F(GISReaderWindow, ABoxDrawnWithTheMouseSelectsAndTheImportTakesTheSelection) {
  TWorld* project = shell.Add(gistest::OpenProject("Квартал"));
  OpenLayer("houses.shp", gistest::Houses());
  // The pointer's position in the status bar.
  QTest::mouseMove(form.Map1, PixelOf(12.5, 5));
  // A pixel covers a stretch of ground, so the position read back is near 12.5 and not exactly it;
  // the check stops at the whole number.
  EXPECT_TRUE(form.StatusPanel->text().startsWith(QStringLiteral("x = 12.")));
  EXPECT_TRUE(form.StatusPanel->text().contains(QStringLiteral(" | y = ")));

  // Outside the box-select mode a drag selects nothing.
  QTest::mousePress(form.Map1, Qt::LeftButton, {}, PixelOf(-2, -2));
  QTest::mouseMove(form.Map1, PixelOf(35, 12));
  QTest::mouseRelease(form.Map1, Qt::LeftButton, {}, PixelOf(35, 12));
  EXPECT_EQ(form.ActiveLayer->NumSelected(), 0);
  // Goes back to the view of the whole layer after the drag, so that the next boxes are drawn over
  // the houses from a known view.
  form.FullExtentExecute();

  QTest::mouseClick(ButtonOf(form, form.SelectFeatures), Qt::LeftButton);
  // The box covers x from 5 to 35 and y from -2 to 12. It cuts house A (0 to 10), holds B (20 to
  // 30) and stops short of C (40 to 50), so two are selected.
  QTest::mousePress(form.Map1, Qt::LeftButton, {}, PixelOf(5, -2));
  QTest::mouseMove(form.Map1, PixelOf(35, 12));
  QTest::mouseRelease(form.Map1, Qt::LeftButton, {}, PixelOf(35, 12));
  EXPECT_EQ(form.ActiveLayer->NumSelected(), 2);
  // Drawing a box also switches the import from the whole layer to the selection.
  EXPECT_TRUE(form.SelectionButton->isChecked());
  // The corners come from whole pixels, hence the tolerance of half a metre.
  EXPECT_NEAR(form.XminEdit->text().toDouble(), 5, 0.5);
  EXPECT_NEAR(form.YmaxEdit->text().toDouble(), 12, 0.5);
  // Counts the characters after the decimal point: four at most, and none when the number is
  // whole.
  EXPECT_LE(form.XminEdit->text().section('.', 1).size(), 4) << "0.####";
  Keep("gis-reader-selection.png");

  // Wholly inside: the same box takes only the second house.
  QTest::mouseClick(ButtonOf(form, form.SetInclusion), Qt::LeftButton);
  // House A sticks out of the box on the left, at x below 5, so it no longer counts and B, the
  // shape with index 1, is left.
  QTest::mousePress(form.Map1, Qt::LeftButton, {}, PixelOf(5, -2));
  QTest::mouseMove(form.Map1, PixelOf(35, 12));
  QTest::mouseRelease(form.Map1, Qt::LeftButton, {}, PixelOf(35, 12));
  EXPECT_EQ(form.ActiveLayer->NumSelected(), 1);
  EXPECT_TRUE(form.ActiveLayer->ShapeSelected(1));

  // Into the open project, named and raised by the fields.
  Pick(form.PrjComboBox, 1);
  Pick(form.NameFieldComboBox, 1);
  // Entry 2 is H and entry 3 is BASE, the extra first entry being counted.
  Pick(form.HeightFieldComboBox, 2);
  Pick(form.LowHeightFieldComboBox, 3);
  QTest::mouseClick(form.ImportButton, Qt::LeftButton);
  ASSERT_EQ(project->WBodyes.size(), 2U);  // the relief and one building
  EXPECT_EQ(project->WBodyes[1]->Name, "B");
  // The height is measured from the base: BASE 3 plus H 12 puts the top at 15.
  EXPECT_NEAR(project->WBodyes[1]->BoundBox[1].z, 15, 1e-9);
  ASSERT_FALSE(ui->Messages().empty());
  EXPECT_EQ(ui->Messages().back(), "Импортировано объектов: 1");
}

TEST_F(GISReaderWindow, TheWheelZoomsAndANewProjectJoinsTheListWhileTheChoiceStays) {
  OpenLayer("houses.shp", gistest::Houses());
  const double scale = form.Map1->Scale();
  Wheel(form.Map1, 120);
  // One notch forward divides the scale by 1.1 and one back multiplies it by the same, so the two
  // together restore it.
  EXPECT_NEAR(form.Map1->Scale(), scale / 1.1, 1e-9);
  Wheel(form.Map1, -120);
  EXPECT_NEAR(form.Map1->Scale(), scale, 1e-9);

  // No target has been chosen, so the list stands on the new project and the import makes one; the
  // fake shell confirms the plan bounds it is shown.
  QTest::mouseClick(form.ImportButton, Qt::LeftButton);
  ASSERT_EQ(shell.Count(), 1U);
  // The new project takes its name from the file of the layer. The choice stays on entry 0, so
  // another import would make another project instead of adding to this one.
  EXPECT_EQ(Items(form.PrjComboBox), (QStringList{QStringLiteral("новый проект"), QStringLiteral("houses.shp")}));
  EXPECT_EQ(form.PrjComboBox->currentIndex(), 0);
  EXPECT_EQ(ui->Messages().back(), "Импортировано объектов: 4");
  // An import of the whole layer does not leave its shapes selected.
  EXPECT_EQ(form.ActiveLayer->NumSelected(), 0);

  // The project closes: it leaves the list, and the choice goes back to a new project.
  Pick(form.PrjComboBox, 1);
  // The window is told of the closing directly; the shell still owns the project, so the pointer
  // is valid during the call.
  form.WorldClosed(shell.World(0));
  EXPECT_EQ(Items(form.PrjComboBox), QStringList{QStringLiteral("новый проект")});
  EXPECT_EQ(form.PrjComboBox->currentIndex(), 0);
}

TEST_F(GISReaderWindow, LayersMoveAndGoWithTheButtonsOfTheTree) {
  OpenLayer("houses.shp", gistest::Houses());
  testsupport::GdalLayerSpec lines;
  lines.geometryType = "LINESTRING";
  lines.features = {gistest::Feature("LINESTRING (0 0,10 0)", "a", "6", "0")};
  OpenLayer("streets.shp", lines);
  // Reads the rows from the tree at each call. Without a top item it gives an empty list.
  auto names = [&] {
    QStringList list;
    QTreeWidgetItem* root = form.TreeView1->topLevelItem(0);
    if (root == nullptr) return list;
    for (int i = 0; i < root->childCount(); ++i) list << root->child(i)->text(0);
    return list;
  };
  EXPECT_EQ(names(), (QStringList{"houses.shp", "streets.shp"}));
  auto clickNode = [&](int position) {
    QTreeWidgetItem* node = form.TreeView1->topLevelItem(0)->child(position);
    // The rectangle of a row is in viewport coordinates, so the click is sent to the viewport.
    const QRect rect = form.TreeView1->visualItemRect(node);
    QTest::mouseClick(form.TreeView1->viewport(), Qt::LeftButton, {}, rect.center());
  };
  // Looks through the whole window for tool buttons with this default action, since these need not
  // stand on a tool bar as ButtonOf expects.
  auto clickButton = [&](QAction* action) {
    for (QToolButton* b : form.findChildren<QToolButton*>())
      if (b->defaultAction() == action) QTest::mouseClick(b, Qt::LeftButton);
  };
  clickNode(0);
  EXPECT_EQ(form.ImpLayerLabel->text(), QStringLiteral("houses.shp"));
  clickButton(form.LayerDown);
  EXPECT_EQ(names(), (QStringList{"streets.shp", "houses.shp"}));
  // The houses are now in the second row, so the row is picked by its new position before moving
  // it back.
  clickNode(1);
  clickButton(form.LayerUp);
  EXPECT_EQ(names(), (QStringList{"houses.shp", "streets.shp"}));
  clickNode(0);
  clickButton(form.DeleteLayer);
  EXPECT_EQ(names(), QStringList{"streets.shp"});
  // After the active layer is deleted, the one that remains takes its place in the settings.
  EXPECT_EQ(form.ImpLayerLabel->text(), QStringLiteral("streets.shp"));
  clickNode(0);
  clickButton(form.DeleteLayer);
  // With the last layer gone there is no active layer, and the import is switched off.
  EXPECT_EQ(form.ActiveLayer, nullptr);
  EXPECT_FALSE(form.CanImport);
}

TEST_F(GISReaderWindow, AFileThatIsNoLayerIsToldAndNothingIsLoaded) {
  // The file is never written: the queued name leads to a path in the empty folder.
  ui->QueueFileName((dir / "missing.shp").string());
  QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
  // The error of opening becomes one message to the person, and no layer is added to the list.
  ASSERT_EQ(ui->Messages().size(), 1U);
  EXPECT_EQ(ui->Messages()[0].rfind("Не удалось открыть файл", 0), 0U);
  EXPECT_EQ(form.Layers.NumLayers(), 0);
}

}  // namespace
