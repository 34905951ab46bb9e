// "Импорт из Excel" from the main window: a window of its own per run, its file button, preview
// and import button.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <utility>

#include "app/MainFormTestSupport.h"
#include "exchange/ExcelImport.h"
#include "exchange/ui/ExcelImportForm.h"
#include "noise/model/SoundCommander.h"
#include "platform/Workbook.h"
#include "views/kit/ValueListEditor.h"

namespace {

using namespace mainformtest;

// The form, the projects folder, the queued answers of the person and the recorded messages come
// from MainFormFixture. GoogleTest makes a new fixture object for each test, so windows and
// messages do not carry over between tests.
class MainFormImport : public ::testing::Test, public MainFormFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    form->show();
  }
  void TearDown() override { form->CloseAllProjects(false); }

  // Two sources below a header, starting at B2; the second has an error value as its name.
  std::string WriteSources() {
    platform::Workbook book;
    platform::Worksheet& sheet = book.AddSheet();
    const std::vector<std::vector<std::string>> rows{{"x", "y", "z", "name"}, {"10", "20", "1.5", "Вентилятор"},
                                                     {"30", "40", "2", "#N/A"}};
    // The offset of 2 leaves the sheet's first row and column A empty: rows[0][0] goes to B2, and
    // "Вентилятор", rows[1][3], to row 3, column 5, which is E3.
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c) sheet.SetText(static_cast<int>(r) + 2, static_cast<int>(c) + 2, rows[r][c]);
    std::string error;
    // EXPECT, because an ASSERT macro returns without a value and would not compile in a function
    // that returns a string.
    EXPECT_TRUE(book.SaveAs(projects / "sources.xlsx", error)) << error;
    return (projects / "sources.xlsx").string();
  }
};

// Clicks the value cell of the row with that caption, replaces its text and presses Enter.
void TypeInto(ValueListEditor& editor, const std::string& caption, const QString& text) {
  int line = -1;
  for (int row = 0; row < editor.RowCount(); ++row)
    if (editor.CellText(0, row) == caption) line = row;
  // A failed ASSERT leaves only this helper; the calling test goes on with its next statement.
  ASSERT_GE(line, 0) << caption;
  // Column 0 holds the caption and column 1 the value. visualRect gives viewport coordinates, so
  // the click goes to the viewport and not to the editor itself.
  const QRect cell = editor.visualRect(editor.model()->index(line, 1));
  QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, cell.center());
  auto* input = qobject_cast<QLineEdit*>(editor.InPlaceEditor());
  ASSERT_NE(input, nullptr) << caption;
  input->selectAll();
  QTest::keyClicks(input, text);
  QTest::keyClick(input, Qt::Key_Return);
}

QString Cell(const QTableWidget& grid, int row, int col) {
  const QTableWidgetItem* item = grid.item(row, col);
  // A cell that was never filled has no item; it reads as empty text, so a comparison fails
  // instead of crashing.
  return item != nullptr ? item->text() : QString();
}

TEST_F(MainFormImport, WithoutAProjectNothingOpens) {
  form->Action("ImportFromExcel")->trigger();
  EXPECT_EQ(Messages(), std::vector<std::string>{"Сперва надо создать проект!"});
  EXPECT_TRUE(form->findChildren<TExcelImportForm*>().empty());
}

TEST_F(MainFormImport, EachRunOpensItsOwnWindowWhichImportsIntoTheActiveProject) {
  ASSERT_TRUE(form->OpenWorld(WriteSmallProject("small")));
  form->Action("ImportFromExcel")->trigger();
  form->Action("ImportFromExcel")->trigger();
  const QList<TExcelImportForm*> windows = form->findChildren<TExcelImportForm*>();
  ASSERT_EQ(windows.size(), 2);
  TExcelImportForm* window = windows[0];
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Импорт из Excel"));

  // The name has to be queued before the click, which is what asks for the file.
  person->QueueFileName(WriteSources());
  QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
  const QTableWidget& grid = *window->StringGrid1;
  // One row and one column of numbers frame the 3 by 4 block of data. The preview starts at B2, so
  // grid cell (2, 4) is the sheet's E3.
  ASSERT_EQ(grid.rowCount(), 4);
  ASSERT_EQ(grid.columnCount(), 5);
  EXPECT_EQ(Cell(grid, 0, 1), "1");
  EXPECT_EQ(Cell(grid, 0, 4), "4");
  EXPECT_EQ(Cell(grid, 3, 0), "3");
  EXPECT_EQ(Cell(grid, 2, 4), QString::fromUtf8("Вентилятор"));
  EXPECT_EQ(Cell(grid, 3, 4), QString::fromUtf8("ошибка"));
  EXPECT_EQ(windows[1]->StringGrid1->rowCount(), 0) << "the other window has its own settings";
  if (const char* grabDir = std::getenv("HG_GRAB_DIR")) window->grab().save(QString::fromUtf8(grabDir) + "/excel-import.png");

  TWorld* world = form->ActiveWorld;
  const std::size_t sources = world->SoundCommander->Sounds.size();
  // Without the coordinate columns the import is refused and says why.
  QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
  EXPECT_EQ(Messages(), std::vector<std::string>{kNoCoordinateColumns});
  EXPECT_EQ(world->SoundCommander->Sounds.size(), sources);
  // The columns typed into the settings sheet as a person does.
  for (const auto& [caption, column] : {std::pair{"X координата", "1"}, std::pair{"Y координата", "2"},
                                        std::pair{"Z координата", "3"}, std::pair{"Название", "4"}})
    TypeInto(*window->ValueListEditor1, caption, QString::fromUtf8(column));
  // Columns count from the block's first one, as the preview numbers them: 1 is the sheet's column
  // B.
  EXPECT_EQ(window->Importer.xCol, 1);
  EXPECT_EQ(window->Importer.nameCol, 4);
  QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
  // The header row adds no source, while the row with the error value as its name still does.
  ASSERT_EQ(world->SoundCommander->Sounds.size(), sources + 2);
  EXPECT_EQ(world->SoundCommander->Sounds[sources]->Name, "Вентилятор");
  EXPECT_FALSE(world->Saved);
  // The one message is the earlier refusal, still in the list.
  EXPECT_EQ(Messages().size(), 1U) << "every row imported: nothing more to tell";

  window->close();
  QApplication::processEvents();
  // processEvents alone may leave a deferred deletion pending, so it is delivered explicitly;
  // window must not be used after this.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(form->findChildren<TExcelImportForm*>().size(), 1) << "a closed window frees itself";
}

}  // namespace
