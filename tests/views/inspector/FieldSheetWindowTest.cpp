// The calculated field's sheet in the object tree window, driven with clicks on the tree and the
// inspector. Set HG_GRAB_DIR to keep a picture of the window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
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
#include "support/Patience.h"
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

// In the tree at the program's own widths (300 pixels, captions 130), as at a screen 1280 pixels
// wide, every caption of the field's sheet shows whole on its line: the caption column widens to
// its widest caption, and the values keep most of the width. A column the person set by its
// splitter stays as set when the sheet is filled again.
TEST_F(FieldSheetWindowTest, EveryCaptionOfTheSheetShowsWholeInATreeThreeHundredPixelsWide) {
  form = inspectortest::ShowGuideForm(world, scene.get(), 300, 130, QSize(300, 760));
  ClickGuideNode(*form, "Карта[день]");
  ValueListEditor& sheet = Inspector();
  ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isVisible() && sheet.RowCount() > 10; }, 60000));
  QFont bold = sheet.font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  // Captions longer than the column may take (three fifths of the sheet) end in «…» and show whole
  // in their hint.
  const int most = sheet.viewport()->width() * 3 / 5;
  std::vector<std::string> seen;
  int longRow = -1;
  for (int row = 0; row < sheet.RowCount(); ++row) {
    if (sheet.isRowHidden(row) || sheet.rowHeight(row) == 0) continue;
    const std::string caption = sheet.CellText(0, row);
    seen.push_back(caption);
    const int needed = kLevelIndent + metrics.horizontalAdvance(QString::fromStdString(caption)) + 2;
    if (needed > most + 2) {
      longRow = row;
      continue;
    }
    EXPECT_LE(needed, sheet.columnWidth(0)) << caption << " is cut at a caption column of " << sheet.columnWidth(0);
  }
  for (const char* caption : {"Пересчитать поле", "Макет для печати"})
    EXPECT_NE(std::find(seen.begin(), seen.end(), caption), seen.end()) << caption;
  EXPECT_LE(sheet.columnWidth(0), most) << "the values keep two fifths of the sheet";
  inspectortest::GrabToDir(*form, "field-sheet-300.png");
  ASSERT_GE(longRow, 0) << "«Длительность последнего расчёта» is longer than three fifths of the sheet";
  const QPoint onLong = sheet.visualRect(sheet.model()->index(longRow, 0)).center();
  QTest::mouseMove(sheet.viewport(), onLong);
  EXPECT_TRUE(QTest::qWaitFor([&] { return QToolTip::text().startsWith(QString::fromStdString(sheet.CellText(0, longRow))); }, 60000))
      << "the hint shows a cut caption whole: " << QToolTip::text().toStdString();

  // The person drags the splitter to the left: the column stays there when the sheet is shown again.
  const int narrower = sheet.columnWidth(0) - 40;
  const int y = sheet.visualRect(sheet.model()->index(1, 0)).center().y();
  QTest::mouseMove(sheet.viewport(), QPoint(sheet.columnWidth(0) - 1, y));
  ASSERT_TRUE(testsupport::WaitUntil([&] { return sheet.viewport()->cursor().shape() == Qt::SplitHCursor; }))
      << "the pointer on the splitter shows it can be dragged";
  QTest::mousePress(sheet.viewport(), Qt::LeftButton, {}, QPoint(sheet.columnWidth(0) - 1, y));
  QMouseEvent drag(QEvent::MouseMove, QPointF(narrower, y), sheet.viewport()->mapToGlobal(QPointF(narrower, y)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(sheet.viewport(), &drag);
  QTest::mouseRelease(sheet.viewport(), Qt::LeftButton, {}, QPoint(narrower, y));
  ASSERT_EQ(sheet.columnWidth(0), narrower) << "the splitter follows the mouse";
  ClickGuideNode(*form, "ночь");
  ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.RowCount() > 10; }, 60000));
  EXPECT_EQ(sheet.columnWidth(0), narrower) << "the person's width is kept";
}

// A name typed into the sheet and left open when the tree window goes away is not carried out
// into a tree already destroyed: the window closes without a fault and the field keeps its name.
TEST_F(FieldSheetWindowTest, AnEditLeftOpenWhenTheWindowGoesIsDroppedWithoutAFault) {
  ClickGuideNode(*form, "Карта[день]");
  ValueListEditor& sheet = Inspector();
  ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.RowCount() > 10; }, 60000));
  ClickInspectorCell(sheet, "Название", 1, 4);
  QLineEdit* line = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (line = sheet.findChild<QLineEdit*>()) != nullptr && line->isVisible(); }, 60000))
      << "the value's editor opens";
  TypeKeys(line, "Другая");
  form.reset();
  EXPECT_EQ(field->Name, "Карта");
}

}  // namespace
