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
#include "views/kit/ValueListEditor.h"
#include "views/kit/ValueListDriver.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"

namespace {

// Drives the real tree window over a world with one insolation diagram and one antenna, and checks
// that the inspector and the model follow each other. SetUp fills the world before showing the
// form, and the world owns both objects behind the raw pointers. The short helpers forward to the
// shared window drivers, looking up the form's editor on every call. A test picks an object by a
// tree click or through the form's model, edits its rows, then reads back the fields and the shown
// texts.
class FactorSheetsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeInitialBodiesGroups();
    diagram = world.SolarManager->AddDiagramm(std::make_unique<TMeanSolarDiagramm>(TXYZ{1, 2, 1.5}));
    diagram->Name = "Т-1";
    antenna = world.EMIManager->AddSource(std::make_unique<TPointAntenna>(TXYZ{0, 0, 10}));
    antenna->Name = "БС-1";
    scene = std::make_unique<worldtest::RecordingMirror>(world, true);
    form = inspectortest::ShowGuideForm(world, scene.get(), 360, 170, QSize(360, 700));
  }
  // The form was given a raw pointer to the scene, so it has to go first.
  void TearDown() override {
    form.reset();
    scene.reset();
  }

  ValueListEditor* Editor() const { return form->ValueListEditor1(); }
  int LineOf(const std::string& key) const { return inspectortest::InspectorLine(*Editor(), key); }
  QString Shown(const std::string& key) const { return inspectortest::InspectorValue(*Editor(), key); }
  void ClickCell(const std::string& key, int col, int offset) {
    inspectortest::ClickInspectorCell(*Editor(), key, col, offset);
  }
  void ClickNode(const std::string& caption) { inspectortest::ClickGuideNode(*form, caption); }
  void TypeAndEnter(const std::string& key, const QString& text) {
    inspectortest::TypeIntoInspector(*Editor(), key, text);
  }
  void Grab(const QString& name) {
    inspectortest::GrabToDir(*form, name);
  }

  inspectortest::Log log;
  // Built from the log, so the log must be declared before it.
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
  // The count is the single diagram added in SetUp.
  EXPECT_EQ(Shown("Кол-во"), "1");
  EXPECT_GE(LineOf("Цвет линии"), 0);
  // A negative line means the caption isn't shown.
  EXPECT_LT(LineOf("Цвет линии, если выше норматива"), 0);

  ClickCell("Цвета по нормативу", 1, 5);
  EXPECT_TRUE(world.SolarManager->UseNormativColors());
  EXPECT_GE(LineOf("Цвет линии, если выше норматива"), 0);
  EXPECT_GE(LineOf("Цвет линии, если ниже норматива"), 0);
  // The plain caption is also the beginning of the two new ones, so this holds only because the
  // lookup matches whole captions.
  EXPECT_LT(LineOf("Цвет линии"), 0);
  Grab("insolation-manager-sheet.png");
}

TEST_F(FactorSheetsWindowTest, TypingTheGainInTimesShowsItInDecibels) {
  // Opens the sheet through the form's model, without a click in the tree; the edits below still
  // go through the real inspector.
  form->Model().ShowProperties(antenna);
  EXPECT_EQ(form->Model().ShownClass, "TPointAntenna");
  TypeAndEnter("Коэф.усиления, разы", "100");
  EXPECT_DOUBLE_EQ(antenna->Ga, 100);
  // 10·lg 100 = 20; the other way round, 30 dB below gives 10^3 = 1000 times.
  EXPECT_EQ(Shown("Коэф. усиления, дБ"), "20");
  TypeAndEnter("Коэф. усиления, дБ", "30");
  EXPECT_EQ(Shown("Коэф.усиления, разы"), "1000");
  Grab("antenna-sheet.png");
}

}  // namespace
