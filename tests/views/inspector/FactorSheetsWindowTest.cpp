// The sheets of the insolation and antenna objects in the object tree window, driven with clicks
// and keys on the tree and the inspector. Set HG_GRAB_DIR to keep a picture of the window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>

#include "factors/EMILib.h"
#include "factors/InsolationLib.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideFormDriver.h"
#include "views/inspector/InspectorFakes.h"
#include "views/inspector/ValueListEditor.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"

namespace {

class FactorSheetsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeInitialBodiesGroups();
    diagram = world.SolarManager->AddDiagramm(std::make_unique<TMeanSolarDiagramm>(TXYZ{1, 2, 1.5}));
    diagram->Name = "Т-1";
    antenna = world.EMIManager->AddSource(std::make_unique<TPointAntenna>(TXYZ{0, 0, 10}));
    antenna->Name = "БС-1";
    scene = std::make_unique<worldtest::RecordingMirror>(world, true);
    form = std::make_unique<TGuideForm>(nullptr, 360, 170);
    form->resize(360, 700);
    form->Model().CurWorld = &world;
    form->Model().FillGuide(scene.get());
    form->show();
  }
  void TearDown() override {
    form.reset();
    scene.reset();
  }

  ValueListEditor* Editor() const { return form->ValueListEditor1(); }
  int LineOf(const std::string& key) const {
    for (int row = 0; row < Editor()->RowCount(); ++row)
      if (Editor()->CellText(0, row) == key) return row;
    return -1;
  }
  QString Shown(const std::string& key) const { return Editor()->item(LineOf(key), 1)->text(); }
  void ClickCell(const std::string& key, int col, int offset) {
    const int row = LineOf(key);
    ASSERT_GE(row, 0) << key;
    const QRect rect = Editor()->visualRect(Editor()->model()->index(row, col));
    QTest::mouseClick(Editor()->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + offset, rect.center().y()));
  }
  void TypeAndEnter(const std::string& key, const QString& text) {
    ClickCell(key, 1, 30);
    auto* line = qobject_cast<QLineEdit*>(Editor()->InPlaceEditor());
    ASSERT_NE(line, nullptr) << key;
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
  }
  void ClickNode(const std::string& caption) {
    QTreeWidgetItem* item = nullptr;
    for (TGuideNode* node : form->Model().AllNodes())
      if (node->Caption == caption) item = form->TreeView1()->ItemOf(node);
    ASSERT_NE(item, nullptr) << caption;
    inspectortest::ClickGuideItem(*form->TreeView1(), item);
  }
  void Grab(const QString& name) {
    inspectortest::GrabToDir(*form, name);
  }

  inspectortest::Log log;
  inspectortest::InspectorServices services{log};
  TWorld world;
  TMeanSolarDiagramm* diagram = nullptr;
  TPointAntenna* antenna = nullptr;
  std::unique_ptr<worldtest::RecordingMirror> scene;
  std::unique_ptr<TGuideForm> form;
};

TEST_F(FactorSheetsWindowTest, TheManagersNodeShowsItsSheetAndTheNormColoursReplaceTheLineColour) {
  ClickNode("Инсоляция");
  EXPECT_EQ(form->Model().ShownClass, "TInsolationManager");
  ASSERT_GE(LineOf("Кол-во"), 0);
  EXPECT_EQ(Shown("Кол-во"), "1");
  EXPECT_GE(LineOf("Цвет линии"), 0);
  EXPECT_LT(LineOf("Цвет линии, если выше норматива"), 0);

  ClickCell("Цвета по нормативу", 1, 5);
  EXPECT_TRUE(world.SolarManager->UseNormativColors());
  EXPECT_GE(LineOf("Цвет линии, если выше норматива"), 0);
  EXPECT_GE(LineOf("Цвет линии, если ниже норматива"), 0);
  EXPECT_LT(LineOf("Цвет линии"), 0);
  Grab("insolation-manager-sheet.png");
}

TEST_F(FactorSheetsWindowTest, TypingTheGainInTimesShowsItInDecibels) {
  form->Model().ShowProperties(antenna);
  EXPECT_EQ(form->Model().ShownClass, "TPointAntenna");
  TypeAndEnter("Коэф.усиления, разы", "100");
  EXPECT_DOUBLE_EQ(antenna->Ga, 100);
  EXPECT_EQ(Shown("Коэф. усиления, дБ"), "20");
  TypeAndEnter("Коэф. усиления, дБ", "30");
  EXPECT_EQ(Shown("Коэф.усиления, разы"), "1000");
  Grab("antenna-sheet.png");
}

}  // namespace
