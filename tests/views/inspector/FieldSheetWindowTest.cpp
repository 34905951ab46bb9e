// The calculated field's sheet in the object tree window, driven with clicks on the tree and the
// inspector. Set HG_GRAB_DIR to keep a picture of the window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Delone.h"
#include "noise/model/SoundCalcParams.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideFormDriver.h"
#include "views/inspector/InspectorFakes.h"
#include "views/kit/ValueListDriver.h"
#include "views/kit/ValueListEditor.h"
#include "world/Architect.h"
#include "world/FieldTestSupport.h"
#include "world/fields/DeloneGroup.h"

namespace {

using namespace inspectortest;

class FieldSheetWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    field = fieldtest::AddField(world, *world.DeloneGroups[0], "Карта", 2);
    field->ValuesNames = {"день", "ночь"};
    scene = std::make_unique<fieldtest::RedrawRecorder>(world);
    form = inspectortest::ShowGuideForm(world, scene.get(), 360, 170, QSize(420, 760));
  }
  void TearDown() override {
    form.reset();
    scene.reset();
  }

  ValueListEditor& Inspector() const { return *form->ValueListEditor1(); }

  Log log;
  InspectorServices services{log};
  TWorld world;
  TDelone* field = nullptr;
  std::unique_ptr<fieldtest::RedrawRecorder> scene;
  std::unique_ptr<TGuideForm> form;
};

TEST_F(FieldSheetWindowTest, AClickOnTheFieldShowsItsSheetAndTheIsolineSwitchToggles) {
  ClickGuideNode(*form, "Карта[день]");
  EXPECT_EQ(form->Model().ShownClass, "TDelone");
  EXPECT_EQ(world.ActiveDelone, field) << "the field chosen in the tree becomes the active one";
  ASSERT_GE(InspectorLine(Inspector(), "Название"), 0);
  EXPECT_EQ(InspectorValue(Inspector(), "Название"), "Карта");
  EXPECT_GE(InspectorLine(Inspector(), "Параметры расчёта"), 0);
  EXPECT_LT(InspectorLine(Inspector(), "Учитывать отраженный звук"), 0) << "the group opens on a click";

  ASSERT_FALSE(field->ShowIsolines);
  const std::size_t repaints = scene->repaintsMarked.size();
  ClickInspectorCell(Inspector(), "Изолинии", 1, 5);
  EXPECT_TRUE(field->ShowIsolines);
  EXPECT_EQ(InspectorValue(Inspector(), "Изолинии"), "Да");
  const auto recoloured = [&](std::size_t from) {
    for (std::size_t i = from; i < scene->repaintsMarked.size(); ++i)
      if (scene->repaintsMarked[i] == std::vector<std::string>{"Карта"}) return true;
    return false;
  };
  EXPECT_TRUE(recoloured(repaints)) << "the field is recoloured";
  ClickInspectorCell(Inspector(), "Изолинии", 1, 5);
  EXPECT_FALSE(field->ShowIsolines);
  EXPECT_EQ(InspectorValue(Inspector(), "Изолинии"), "Нет");

  // The stored calculation parameters only show.
  ClickInspectorCell(Inspector(), "Параметры расчёта", 0, 5);
  ASSERT_GE(InspectorLine(Inspector(), "Учитывать отраженный звук"), 0);
  const bool reflection = FieldSoundParams(*field).UseReflection;
  ClickInspectorCell(Inspector(), "Учитывать отраженный звук", 1, 5);
  EXPECT_EQ(FieldSoundParams(*field).UseReflection, reflection);
  inspectortest::GrabToDir(*form, "field-sheet.png");
}

// Every command the field's sheet shows names itself and runs by what the row shows: each letter
// icon of «Действия» names its command while the mouse rests on it, the button of «Макет для
// печати» names what it opens, and a double click on its «-->» runs it.
TEST_F(FieldSheetWindowTest, EveryCommandOfTheSheetNamesItselfAndRunsByWhatItsRowShows) {
  ClickGuideNode(*form, "Карта[день]");
  ASSERT_GE(InspectorLine(Inspector(), "Действия"), 0);
  const std::vector<std::string> commands = {"Сохранить расчётную карту", "Экспорт результатов в текстовый файл",
                                             "Экспорт результатов в Excel", "Экспорт изолиний в DXF",
                                             "Вычислить ряд"};
  const int count = static_cast<int>(commands.size());
  for (int i = 0; i < count; ++i) {
    const std::string& command = commands[static_cast<std::size_t>(i)];
    EXPECT_EQ(HoverInspectorIcon(Inspector(), "Действия", 1, i, count).toStdString(), command);
    // The mouse rests: the grid asks for its tool tip, which keeps naming the command.
    const int row = InspectorLine(Inspector(), "Действия");
    const QRect cell = Inspector().visualRect(Inspector().model()->index(row, 1));
    const QPoint at(TProxyProperties::IconLeft(cell.left() + cell.width(), count, i) + kIconWidth / 2, cell.center().y());
    QHelpEvent rest(QEvent::ToolTip, at, Inspector().viewport()->mapToGlobal(at));
    QApplication::sendEvent(Inspector().viewport(), &rest);
    EXPECT_TRUE(QToolTip::isVisible()) << command;
    EXPECT_EQ(QToolTip::text().toStdString(), command);
  }
  QToolTip::hideText();

  ClickInspectorCell(Inspector(), "Макет для печати", 1, 5);
  ASSERT_NE(Inspector().EllipsisButton(), nullptr);
  EXPECT_EQ(Inspector().EllipsisButton()->toolTip().toStdString(), "Макет для печати");
  auto* shown = qobject_cast<QLineEdit*>(Inspector().InPlaceEditor());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text(), "-->");
  log.clear();
  QTest::mouseDClick(shown, Qt::LeftButton, {}, QPoint(5, shown->height() / 2));
  EXPECT_NE(std::find(log.begin(), log.end(), "command:PrintDelone"), log.end()) << "the double click runs it";
}

}  // namespace
