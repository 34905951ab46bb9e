/*
 * Checks the in-memory workbook that is filled cell by cell and then saved. Rows, columns and
 * characters count from 1, while sheets count from 0. Formatting goes through ranges, rows,
 * columns or single cells, and what a cell finally looks like depends on the order of these steps,
 * property by property. Merges, character fonts and column widths build on the texts already in
 * the cells, so texts have to be set first. The last tests cover the sheet names used for saving
 * and the test for texts that are plain decimal numbers.
 */
#include "platform/Workbook.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using platform::FontScript;
using platform::TCellRange;
using platform::TCellValue;
using platform::Workbook;
using platform::Worksheet;
using platform::XlAlign;

namespace {

TEST(WorkbookTest, NewWorkbookHasNoSheetAndSheetsAppendInOrder) {
  Workbook book;
  EXPECT_EQ(book.SheetCount(), 0);
  Worksheet& first = book.AddSheet();
  Worksheet& second = book.AddSheet();
  second.SetName("Расчет");
  ASSERT_EQ(book.SheetCount(), 2);
  EXPECT_EQ(&book.Sheet(0), &first);
  // A sheet without a name of its own gets a numbered default.
  EXPECT_EQ(book.Sheet(0).Name(), "Лист1");
  EXPECT_EQ(book.Sheet(1).Name(), "Расчет");
}

TEST(WorkbookTest, CellsKeepTextsAndNumbersAsWritten) {
  Workbook book;
  Worksheet& sheet = book.AddSheet();
  sheet.SetText(7, 1, "Уровни звуковой мощности источника днём, Lw, дБ");
  sheet.SetText(7, 5, "63.0");
  sheet.SetNumber(5, 5, 31.5);
  EXPECT_EQ(sheet.Value(7, 5).kind, TCellValue::Kind::Text);
  EXPECT_EQ(sheet.Text(7, 5), "63.0");
  EXPECT_EQ(sheet.Value(5, 5).kind, TCellValue::Kind::Number);
  EXPECT_DOUBLE_EQ(sheet.Value(5, 5).number, 31.5);
  // A number can be read as text too, but its kind stays Number; "63.0" above stays text and keeps
  // its final zero.
  EXPECT_EQ(sheet.Text(5, 5), "31.5");
  EXPECT_EQ(sheet.Text(7, 1), "Уровни звуковой мощности источника днём, Lw, дБ");
  EXPECT_EQ(sheet.Value(8, 1).kind, TCellValue::Kind::Empty);
  EXPECT_EQ(sheet.Text(8, 1), "");
  sheet.ClearValue(7, 5);
  EXPECT_EQ(sheet.Value(7, 5).kind, TCellValue::Kind::Empty);
}

TEST(WorkbookTest, CellsOutsideTheSheetAreRefused) {
  Workbook book;
  Worksheet& sheet = book.AddSheet();
  EXPECT_THROW(sheet.SetText(0, 1, "x"), std::out_of_range);
  EXPECT_THROW(sheet.SetText(1, platform::kMaxSheetColumns + 1, "x"), std::out_of_range);
  // The range is refused when it is made, before any format is applied to it.
  EXPECT_THROW(sheet.Range(1, 1, platform::kMaxSheetRows + 1, 1), std::out_of_range);
  // Both limits are inclusive, so the last row and column can be written.
  EXPECT_NO_THROW(sheet.SetNumber(platform::kMaxSheetRows, platform::kMaxSheetColumns, 1));
}

// A later formatting step wins over an earlier one whatever their scopes.
TEST(WorkbookTest, LaterFormattingWinsWhateverTheScope) {
  struct Case {
    const char* name;
    std::function<void(Worksheet&)> steps;
    bool bold;
    double size;
  };
  // Each case gives the bold flag and size expected at cell (3, 2). Steps override single
  // properties, not whole formats: in "row after cell" the row sets just bold, so the cell's size
  // 8 remains. Where no step sets a size, the default 11 applies.
  const std::vector<Case> cases = {
      {"row after cell",
       [](Worksheet& s) {
         s.Cell(3, 2).SetBold(false).SetFontSize(8);
         s.Row(3).SetBold(true);
       },
       true, 8},
      {"cell after row",
       [](Worksheet& s) {
         s.Row(3).SetBold(true).SetFontSize(12);
         s.Cell(3, 2).SetBold(false);
       },
       false, 12},
      {"column after row",
       [](Worksheet& s) {
         s.Row(3).SetFontSize(12);
         s.Column(2).SetFontSize(9);
       },
       false, 9},
      {"row after column",
       [](Worksheet& s) {
         s.Column(2).SetFontSize(9);
         s.Row(3).SetFontSize(12);
       },
       false, 12},
      {"range rule after row",
       [](Worksheet& s) {
         s.Row(3).SetFontSize(12);
         s.Range(1, 1, 60000, 15).SetFontSize(7);
       },
       false, 7},
      {"row after range rule",
       [](Worksheet& s) {
         s.Range(1, 1, 60000, 15).SetFontSize(7);
         s.Row(3).SetBold(true).SetFontSize(11);
       },
       true, 11},
      {"cell written after a row format",
       [](Worksheet& s) {
         s.Row(3).SetBold(true);
         // Writing a text must not reset the format that the cell takes from its row.
         s.SetText(3, 2, "a");
       },
       true, 11},
      {"nothing", [](Worksheet&) {}, false, 11},
  };
  for (const Case& c : cases) {
    Workbook book;
    Worksheet& sheet = book.AddSheet();
    c.steps(sheet);
    const platform::TCellFormat format = sheet.Format(3, 2);
    EXPECT_EQ(format.Font.Bold, c.bold) << c.name;
    EXPECT_DOUBLE_EQ(format.Font.Size, c.size) << c.name;
  }
}

TEST(WorkbookTest, FormatsForTheRowsToComeStayARuleUntilRowsAreWritten) {
  Workbook book;
  Worksheet& sheet = book.AddSheet();
  sheet.SetText(6, 1, "шапка");
  // Rows 7 to 65006 are 65000 rows, and with 15 columns that is 975000 cells, far too many to
  // create for a format alone.
  sheet.Range(7, 1, 65006, 15).SetRowHeight(30);
  // This rule starts at column 5, so column 4 keeps its general alignment below.
  sheet.Range(7, 5, 65006, 15).SetFontSize(9).SetHorizontalAlignment(XlAlign::Center);
  // No cell is made for the rule: the sheet still ends at the header.
  EXPECT_EQ(sheet.UsedArea(), (TCellRange{6, 1, 6, 1}));
  EXPECT_DOUBLE_EQ(sheet.RowHeight(40000), 30);
  // Row 65007 is the first one past the rule.
  EXPECT_FALSE(sheet.HasRowHeight(65007));
  sheet.SetText(7, 5, "55.0");
  sheet.Row(8).SetRowHeight(50);
  EXPECT_DOUBLE_EQ(sheet.Format(7, 5).Font.Size, 9);
  EXPECT_EQ(sheet.Format(7, 5).Horizontal, XlAlign::Center);
  EXPECT_EQ(sheet.Format(7, 4).Horizontal, XlAlign::General);
  EXPECT_DOUBLE_EQ(sheet.RowHeight(8), 50);
  // The later height for row 8 overrides the rule in that row alone; its neighbour still follows
  // it.
  EXPECT_DOUBLE_EQ(sheet.RowHeight(9), 30);
  EXPECT_DOUBLE_EQ(sheet.RowHeight(65007), Worksheet::kDefaultRowHeight);
}

TEST(WorkbookTest, MergesThatOverlapBecomeTheirBoundingRange) {
  struct Case {
    const char* name;
    std::vector<TCellRange> merges;
    std::vector<TCellRange> expected;
  };
  // In "growing into a third", the first two ranges do not touch. The third overlaps the first,
  // giving rows 1 to 2 and columns 1 to 3; that now covers cell (2, 3) of the second, so the
  // result grows to rows 1 to 3. Merging must therefore repeat until nothing overlaps.
  const std::vector<Case> cases = {
      {"apart", {{1, 1, 1, 3}, {2, 1, 2, 3}}, {{1, 1, 1, 3}, {2, 1, 2, 3}}},
      {"the same twice", {{1, 1, 1, 3}, {1, 1, 1, 3}}, {{1, 1, 1, 3}}},
      {"partly over one", {{1, 1, 1, 2}, {1, 2, 2, 3}}, {{1, 1, 2, 3}}},
      {"bridging two", {{1, 1, 2, 1}, {1, 3, 2, 3}, {2, 1, 2, 3}}, {{1, 1, 2, 3}}},
      // The bounding range of the first pair reaches a third range, which joins too.
      {"growing into a third", {{1, 1, 1, 3}, {2, 3, 3, 3}, {1, 1, 2, 1}}, {{1, 1, 3, 3}}},
      {"inside an earlier one", {{1, 1, 5, 5}, {2, 2, 3, 3}}, {{1, 1, 5, 5}}},
      {"a single cell merges nothing", {{4, 4, 4, 4}}, {}},
      {"corners given in reverse", {{3, 3, 1, 1}}, {{1, 1, 3, 3}}},
  };
  for (const Case& c : cases) {
    Workbook book;
    Worksheet& sheet = book.AddSheet();
    for (const TCellRange& m : c.merges) sheet.Range(m.FirstRow, m.FirstCol, m.LastRow, m.LastCol).Merge();
    EXPECT_EQ(sheet.MergedRanges(), c.expected) << c.name;
  }
}

TEST(WorkbookTest, MergedCellKeepsTheValueOfItsTopLeftCell) {
  Workbook book;
  Worksheet& sheet = book.AddSheet();
  sheet.SetText(2, 1, "первая");
  sheet.SetText(2, 2, "вторая");
  sheet.SetText(3, 1, "под");
  // Merging empties every cell but the top left one, so the other texts are gone, not hidden.
  sheet.Range(2, 1, 3, 2).Merge();
  EXPECT_EQ(sheet.Text(2, 1), "первая");
  EXPECT_EQ(sheet.Text(2, 2), "");
  EXPECT_EQ(sheet.Text(3, 1), "");
  // Any cell inside the merge, here its bottom right corner, leads to the whole area.
  EXPECT_EQ(sheet.MergeAreaOf(3, 2), (TCellRange{2, 1, 3, 2}));
  EXPECT_FALSE(sheet.MergeAreaOf(4, 1).has_value());
}

TEST(WorkbookTest, CharacterRunsCountCharactersNotBytes) {
  Workbook book;
  Worksheet& sheet = book.AddSheet();
  const std::string caption = "Требуемое снижение днём, DLтреб, дБ";
  sheet.SetText(7, 1, caption);
  sheet.Cell(7, 1).SetFontSize(10);
  // Counted from 1, character 26 is the D of "DLтреб". The Cyrillic letters before it take two
  // bytes each, so counting bytes would hit another letter.
  sheet.Characters(7, 1, 26, 1).SetFontName("Symbol");
  const std::vector<platform::TFontRun> runs = sheet.FontRuns(7, 1);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].Start, 1);
  EXPECT_EQ(runs[0].Length, 25);
  EXPECT_EQ(runs[1].Start, 26);
  EXPECT_EQ(runs[1].Length, 1);
  EXPECT_EQ(runs[1].Font.Name, "Symbol");
  // The run sets the font name alone, and the size still comes from the cell.
  EXPECT_DOUBLE_EQ(runs[1].Font.Size, 10);
  EXPECT_EQ(runs[2].Length, platform::Utf8Length(caption) - 26);
  // Utf8Offset() takes the number of characters to skip. The 25 before D are 21 Cyrillic letters
  // and 4 single bytes, so D starts at byte 46.
  const std::size_t from = platform::Utf8Offset(caption, 25);
  EXPECT_EQ(caption.substr(from, platform::Utf8Offset(caption, 26) - from), "D");
  EXPECT_EQ(sheet.CharacterFont(7, 1, 25).Name, "Calibri");
}

TEST(WorkbookTest, CharacterRunsAreClampedToTheTextAndDroppedWithIt) {
  Workbook book;
  Worksheet& sheet = book.AddSheet();
  sheet.SetText(1, 1, "м2");
  // Five characters are asked for from position 2, but the text has two, so the run is cut to
  // length 1.
  sheet.Characters(1, 1, 2, 5).SetFontScript(FontScript::Superscript);
  sheet.Characters(1, 1, 0, 1).SetBold(true);    // starts before the text: nothing of it remains
  sheet.Characters(1, 1, 9, 1).SetItalic(true);  // past the text
  sheet.Characters(2, 1, 1, 1).SetBold(true);    // an empty cell has no characters
  const std::vector<platform::TFontRun> runs = sheet.FontRuns(1, 1);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].Start, 2);
  EXPECT_EQ(runs[1].Length, 1);
  EXPECT_EQ(runs[1].Font.Script, FontScript::Superscript);
  EXPECT_FALSE(runs[0].Font.Bold);
  EXPECT_TRUE(sheet.FontRuns(2, 1).empty());
  // Setting a text drops its runs even when the text is the same, so character formats have to be
  // applied after the final text.
  sheet.SetText(1, 1, "м2");
  EXPECT_EQ(sheet.FontRuns(1, 1).size(), 1u);
}

TEST(WorkbookTest, AWholeCellFontStepOverridesEarlierCharacterRuns) {
  Workbook book;
  Worksheet& sheet = book.AddSheet();
  sheet.SetText(1, 1, "Источник [координаты]");
  // Characters 10 to 21 are the bracketed part, up to the end of the text.
  sheet.Characters(1, 1, 10, 12).SetBold(false).SetFontSize(8);
  sheet.Row(1).SetBold(true);
  EXPECT_TRUE(sheet.CharacterFont(1, 1, 12).Bold);
  // The row step set bold and nothing else, so the run loses its own bold setting but keeps size
  // 8.
  EXPECT_DOUBLE_EQ(sheet.CharacterFont(1, 1, 12).Size, 8);
}

TEST(WorkbookTest, AutoFitMeasuresTextsAndKeepsWrappedColumns) {
  Workbook book;
  Worksheet& sheet = book.AddSheet();
  sheet.SetText(1, 1, "короткий");
  sheet.SetText(2, 1, "значительно более длинный текст");
  sheet.SetText(1, 2, "12345");
  sheet.Cell(1, 2).SetBold(true).SetFontSize(22);
  sheet.SetText(1, 3, "текст в переносе, длиннее ширины");
  sheet.Column(3).SetColumnWidth(90).SetWrapText(true);
  sheet.SetText(3, 4, "объединённая ячейка с очень длинным текстом");
  // The merge spans columns 4 to 6, so its long text says nothing about how wide column 4 should
  // be.
  sheet.Range(3, 4, 3, 6).Merge();
  sheet.SetText(1, 4, "ab");
  sheet.AllColumns().AutoFitColumns();
  const double longText = sheet.ColumnWidth(1);
  // The longer text has 31 characters, and at the default font the width should come out close to
  // that number.
  EXPECT_GE(longText, 30);
  EXPECT_LT(longText, 40);
  // Size 22 bold: twice the default size and a tenth wider than five default characters.
  EXPECT_GT(sheet.ColumnWidth(2), 10 * 1.1);
  // Wrapped text fits any width by breaking lines, so the width set by hand stays.
  EXPECT_DOUBLE_EQ(sheet.ColumnWidth(3), 90);
  // The merged text does not widen its first column.
  EXPECT_LT(sheet.ColumnWidth(4), 4);
  // Column 7 holds nothing, so fitting all columns gives it no width.
  EXPECT_FALSE(sheet.HasColumnWidth(7));
}

TEST(WorkbookTest, SavedSheetNamesAreValidAndUnique) {
  const std::string longName(40, 'x');
  const std::string longCyrillic = "Определение уровней звукового давления в точке";
  struct Case {
    std::vector<std::string> given;
    std::vector<std::string> saved;
  };
  // Names are cut to 31 characters, not bytes, and compared without regard to case. A suffix must
  // fit in the limit: " (2)" takes 4, so 27 of the x characters remain. "History" counts as taken
  // from the start because Excel reserves it, and an unnamed sheet's default can clash with a name
  // given later.
  const std::vector<Case> cases = {
      {{"Расчет", "Окно 1/2"}, {"Расчет", "Окно 1_2"}},
      {{"a[b]:c*d?e\\f"}, {"a_b__c_d_e_f"}},
      {{longName}, {std::string(31, 'x')}},
      {{longCyrillic}, {"Определение уровней звукового д"}},
      {{"Расчет", "расчет", "РАСЧЕТ"}, {"Расчет", "расчет (2)", "РАСЧЕТ (3)"}},
      {{longName, longName}, {std::string(31, 'x'), std::string(27, 'x') + " (2)"}},
      {{"", "Лист1"}, {"Лист1", "Лист1 (2)"}},
      {{"'цитата'"}, {"_цитата_"}},
      {{"History"}, {"History (2)"}},
  };
  for (const Case& c : cases) {
    Workbook book;
    for (const std::string& name : c.given) book.AddSheet().SetName(name);
    EXPECT_EQ(book.SavedSheetNames(), c.saved) << c.given.front();
  }
}

TEST(WorkbookTest, PlainDecimalTextsAreRecognisedWithTheirDecimals) {
  struct Case {
    const char* text;
    bool plain;
    double value;
    int decimals;
  };
  // Texts pass when number and decimals can reproduce them exactly: "63.0" is 63 with 1 decimal,
  // while "007", "+1" and "1." would come back changed. Fifteen digits pass and sixteen do not,
  // since a double keeps 15 decimal digits reliably.
  const std::vector<Case> cases = {
      {"0", true, 0, 0},
      {"12", true, 12, 0},
      {"-3.25", true, -3.25, 2},
      {"63.0", true, 63, 1},
      {"0.05", true, 0.05, 2},
      {"8000", true, 8000, 0},
      {"123456789012345", true, 123456789012345.0, 0},
      {"1234567890123456", false, 0, 0},
      {" 1", false, 0, 0},
      {"1 ", false, 0, 0},
      {"+1", false, 0, 0},
      {"1.", false, 0, 0},
      {".5", false, 0, 0},
      {"007", false, 0, 0},
      {"1e5", false, 0, 0},
      {"1,5", false, 0, 0},
      {"-0.0", false, 0, 0},
      {"", false, 0, 0},
      {"-", false, 0, 0},
      {"0.0 м", false, 0, 0},
      {"NAN", false, 0, 0},
  };
  for (const Case& c : cases) {
    double value = -1;
    int decimals = -1;
    EXPECT_EQ(platform::IsPlainDecimalText(c.text, value, decimals), c.plain) << c.text;
    // For refused texts just the return value is checked; the two outputs are left open.
    if (!c.plain) continue;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    EXPECT_EQ(decimals, c.decimals) << c.text;
  }
}

}  // namespace
