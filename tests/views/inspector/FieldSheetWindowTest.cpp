// The calculated field's sheet in the object tree window, driven with clicks on the tree and the
// inspector. Set HG_GRAB_DIR to keep a picture of the window.

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>

#include "core/Delone.h"
#include "noise/model/SoundCalcParams.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideFormDriver.h"
#include "views/inspector/InspectorFakes.h"
#include "views/inspector/ValueListEditor.h"
#include "world/Architect.h"
#include "world/DeloneGroup.h"
#include "world/FieldTestSupport.h"

namespace {

class FieldSheetWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    field = fieldtest::AddField(world, *world.DeloneGroups[0], "Карта", 2);
    field->ValuesNames = {"день", "ночь"};
    scene = std::make_unique<fieldtest::RedrawRecorder>(world);
    form = std::make_unique<TGuideForm>(nullptr, 360, 170);
    form->resize(420, 760);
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
  void ClickNode(const std::string& caption) {
    QTreeWidgetItem* item = nullptr;
    for (TGuideNode* node : form->Model().AllNodes())
      if (node->Caption == caption) item = form->TreeView1()->ItemOf(node);
    ASSERT_NE(item, nullptr) << caption;
    inspectortest::ClickGuideItem(*form->TreeView1(), item);
  }

  inspectortest::Log log;
  inspectortest::InspectorServices services{log};
  TWorld world;
  TDelone* field = nullptr;
  std::unique_ptr<fieldtest::RedrawRecorder> scene;
  std::unique_ptr<TGuideForm> form;
};

TEST_F(FieldSheetWindowTest, AClickOnTheFieldShowsItsSheetAndTheIsolineSwitchToggles) {
  ClickNode("Карта[день]");
  EXPECT_EQ(form->Model().ShownClass, "TDelone");
  EXPECT_EQ(world.ActiveDelone, field) << "the field chosen in the tree becomes the active one";
  ASSERT_GE(LineOf("Название"), 0);
  EXPECT_EQ(Shown("Название"), "Карта");
  EXPECT_GE(LineOf("Параметры расчёта"), 0);
  EXPECT_LT(LineOf("Учитывать отраженный звук"), 0) << "the group opens on a click";

  ASSERT_FALSE(field->ShowIsolines);
  const std::size_t repaints = scene->repaintsMarked.size();
  ClickCell("Изолинии", 1, 5);
  EXPECT_TRUE(field->ShowIsolines);
  EXPECT_EQ(Shown("Изолинии"), "Да");
  const auto recoloured = [&](std::size_t from) {
    for (std::size_t i = from; i < scene->repaintsMarked.size(); ++i)
      if (scene->repaintsMarked[i] == std::vector<std::string>{"Карта"}) return true;
    return false;
  };
  EXPECT_TRUE(recoloured(repaints)) << "the field is recoloured";
  ClickCell("Изолинии", 1, 5);
  EXPECT_FALSE(field->ShowIsolines);
  EXPECT_EQ(Shown("Изолинии"), "Нет");

  // The stored calculation parameters only show.
  ClickCell("Параметры расчёта", 0, 5);
  ASSERT_GE(LineOf("Учитывать отраженный звук"), 0);
  const bool reflection = FieldSoundParams(*field).UseReflection;
  ClickCell("Учитывать отраженный звук", 1, 5);
  EXPECT_EQ(FieldSoundParams(*field).UseReflection, reflection);
  inspectortest::GrabToDir(*form, "field-sheet.png");
}

}  // namespace
