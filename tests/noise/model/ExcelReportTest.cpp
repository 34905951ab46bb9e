/*
 * Follows a noise report from an empty workbook to a saved file and checks the cells, merges,
 * fonts and page setup it leaves. A report is started with Init, gets a sheet, then a header, then
 * rows written by chained helpers, and is closed with a page frame before it is saved and handed
 * to the desktop. The report's current sheet and current row carry the state from one call to the
 * next, and failures gather in its Outcome instead of being shown. Later tests save a workbook and
 * read it back through GDAL and from the sheet XML, and the last ones cover the bibliography
 * sheet.
 */
#include "noise/model/ExcelReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "noise/model/SourceLib.h"
#include "platform/DesktopShell.h"
#include "platform/ScriptedUserInteraction.h"
#include "platform/Workbook.h"
#include "support/TestPaths.h"
#include "support/XlsxReader.h"

using platform::FontScript;
using platform::TCellRange;
using platform::Worksheet;
using platform::XlAlign;

namespace {

// The formatting calls below address single characters of these captions by position, counted from
// 1 in characters, not UTF-8 bytes. The D of DLтреб is the 26th here, and the 2 of м2 is the 23rd
// in the next caption. Rewording either one means recounting those positions.
const char* const kRequiredReduction = "Требуемое снижение днём, DLтреб, дБ";
const char* const kAreaPower = "Уровни удельной (на 1м2) звуковой мощности источника днём, Lw, дБ";

// Puts a scripted message interface and a recording desktop in place for each test, so no window
// opens and a test can ask what was shown or opened.
class ExcelReportTest : public ::testing::Test {
 protected:
  ExcelReportTest() {
    auto ui = std::make_unique<platform::ScriptedUserInteraction>();
    // The plain pointer is taken before the move, after which the local unique_ptr is empty. The
    // scope object then holds the double, and ui_ and desktop_ merely observe it.
    ui_ = ui.get();
    uiScope_ = std::make_unique<platform::ScopedUserInteraction>(std::move(ui));
    auto desktop = std::make_unique<platform::RecordingDesktopShell>();
    desktop_ = desktop.get();
    desktopScope_ = std::make_unique<platform::ScopedDesktopShell>(std::move(desktop));
  }
  // The protocol switches are globals, so a test that turned them on would otherwise pass them to
  // the next one.
  ~ExcelReportTest() override { SetExcelProtocol(false); }

  // A started report with one sheet, as a report command has it before its header.
  void StartReport() {
    // A failed ASSERT leaves just this helper, not the calling test, and it compiles only in a
    // function returning void.
    ASSERT_TRUE(report_.Init());
    report_.ForceNewSheet();
    ASSERT_NE(report_.CurSheet, nullptr);
  }

  // Needs a started report, since CurSheet is null before the first sheet. After ForceNewSheet it
  // gives the new sheet, not the earlier one.
  Worksheet& Sheet() { return *report_.CurSheet; }

  // Only an exact match counts, not a merge that merely covers the area. The four numbers of a
  // range are first row, first column, last row and last column, so {1, 1, 1, 13} is A1:M1.
  bool HasMerge(const TCellRange& area) {
    const std::vector<TCellRange> merges = Sheet().MergedRanges();
    return std::find(merges.begin(), merges.end(), area) != merges.end();
  }

  TExcelReport report_;
  platform::ScriptedUserInteraction* ui_ = nullptr;
  platform::RecordingDesktopShell* desktop_ = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> uiScope_;
  std::unique_ptr<platform::ScopedDesktopShell> desktopScope_;
};

// ---- Switches ----------------------------------------------------------------------------------

TEST_F(ExcelReportTest, DetailRowsNeedBothSwitches) {
  struct Case {
    bool on, detail, rows;
  };
  for (const Case& c : std::vector<Case>{
           {false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}}) {
    // The table sets each global by itself to reach the mixed states; SetExcelProtocol below
    // always moves both together.
    ExcelProtocolOn = c.on;
    ExcelProtocolDetail = c.detail;
    EXPECT_EQ(ExcelProtocolWithDetail(), c.rows) << c.on << c.detail;
  }
  SetExcelProtocol(true);
  EXPECT_TRUE(ExcelProtocolOn && ExcelProtocolDetail);
  SetExcelProtocol(false);
  EXPECT_FALSE(ExcelProtocolOn || ExcelProtocolDetail);
}

// ---- Frame -------------------------------------------------------------------------------------

TEST_F(ExcelReportTest, HeaderLeavesTheRowOfColumnNumbersForBothTypes) {
  struct Case {
    std::uint8_t type;
    double bandWidth;
    std::vector<TCellRange> merges;
    std::vector<std::pair<TCellRange, const char*>> texts;  // first cell of each, its text
  };
  // Both types fill rows 1 to 6 and differ in the first four columns: points join columns 1 to 3
  // for the name and leave 4 for the reference, sources keep 1 for the name and join 2 to 4.
  // Either way row 6 numbers the joined blocks, not the sheet columns, so the bands in columns 5
  // to 13 get 3 to 11.
  const std::vector<Case> cases = {
      {kPointsHeader,
       4.5,
       {{1, 1, 1, 13},
        {2, 1, 5, 3},
        {6, 1, 6, 3},
        {2, 4, 5, 4},
        {2, 5, 4, 13},
        {2, 14, 5, 14},
        {2, 15, 5, 15}},
       {{{2, 1, 2, 1}, "Наименование величин и их описание"},
        {{2, 4, 2, 4}, "Ссылка"},
        {{6, 4, 6, 4}, "2"},
        {{2, 5, 2, 5}, "Расчётные уровни в октавных полосах, со среднегеометрическими частотами, Гц"}}},
      {kSourcesHeader,
       5,
       {{1, 1, 1, 13},
        {2, 1, 5, 1},
        {2, 2, 5, 4},
        {6, 2, 6, 4},
        {2, 5, 4, 13},
        {2, 14, 5, 14},
        {2, 15, 5, 15}},
       {{{2, 1, 2, 1}, "Источник шума"},
        {{2, 2, 2, 2}, "Характеристика"},
        {{6, 2, 6, 2}, "2"},
        {{2, 5, 2, 5},
         "Уровни звукового давления, дБ, в октавных полосах, со среднегеометрическими частотами, Гц"}}},
  };
  for (const Case& c : cases) {
    // Each case starts a new report, so its merges are counted on a sheet of its own.
    StartReport();
    report_.ForceNoiseHeader("Заголовок", c.type);
    // CurRow is the last row used, not the next free one: NextRow moves on first and then returns
    // row 7.
    EXPECT_EQ(report_.CurRow, 6);
    EXPECT_EQ(report_.HeaderRow, 6);
    EXPECT_EQ(report_.NextRow().Row(), 7);
    // The count together with the list below proves that there are no further merges.
    EXPECT_EQ(Sheet().MergedRanges().size(), c.merges.size());
    for (const TCellRange& merge : c.merges)
      EXPECT_TRUE(HasMerge(merge)) << int(c.type) << " " << merge.FirstRow << "," << merge.FirstCol;
    for (const auto& [cell, text] : c.texts) EXPECT_EQ(Sheet().Text(cell.FirstRow, cell.FirstCol), text);
    EXPECT_EQ(Sheet().Text(1, 1), "Заголовок");
    // The column numbers are plain decimals, which the saved file holds as numbers.
    EXPECT_EQ(Sheet().Text(6, 1), "1");
    EXPECT_DOUBLE_EQ(Sheet().ColumnWidth(1), 33);
    EXPECT_DOUBLE_EQ(Sheet().ColumnWidth(2), 13);
    EXPECT_DOUBLE_EQ(Sheet().ColumnWidth(4), 14);
    for (int col = 5; col <= 15; ++col) EXPECT_DOUBLE_EQ(Sheet().ColumnWidth(col), c.bandWidth);
    EXPECT_DOUBLE_EQ(Sheet().Value(5, 5).number, 31.5);
    EXPECT_DOUBLE_EQ(Sheet().Value(5, 13).number, 8000);
    EXPECT_EQ(Sheet().Text(6, 5), "3");
    EXPECT_EQ(Sheet().Text(6, 13), "11");
    EXPECT_EQ(Sheet().Text(6, 14), "12");
    EXPECT_EQ(Sheet().Text(6, 15), "13");
    EXPECT_TRUE(ui_->Messages().empty());
  }
}

TEST_F(ExcelReportTest, HeaderFontsAndTheRowsToCome) {
  StartReport();
  report_.ForceNoiseHeader("Заголовок", kPointsHeader);
  // The title keeps its font and height of its own; the formats for the data rows start below the
  // header.
  const platform::TCellFormat title = Sheet().Format(1, 1);
  EXPECT_TRUE(title.Font.Bold);
  EXPECT_DOUBLE_EQ(title.Font.Size, 14);
  EXPECT_TRUE(title.Wrap);
  EXPECT_DOUBLE_EQ(Sheet().RowHeight(1), 40);
  const platform::TCellFormat heading = Sheet().Format(2, 1);
  EXPECT_TRUE(heading.Font.Bold && heading.Border && heading.Wrap);
  EXPECT_DOUBLE_EQ(heading.Font.Size, 11);
  EXPECT_EQ(heading.Vertical, XlAlign::Center);
  EXPECT_DOUBLE_EQ(Sheet().Format(5, 5).Font.Size, 10);
  EXPECT_DOUBLE_EQ(Sheet().Format(6, 1).Font.Size, 10);
  // "La, дБА" characters 2 to 4 and "Lмакс, дБА" characters 2 to 5 are plain, size 10.
  for (const auto& [col, first, last] : std::vector<std::tuple<int, int, int>>{{14, 2, 4}, {15, 2, 5}}) {
    EXPECT_TRUE(Sheet().CharacterFont(2, col, 1).Bold);
    EXPECT_DOUBLE_EQ(Sheet().CharacterFont(2, col, 1).Size, 11);
    for (int k = first; k <= last; ++k) {
      EXPECT_FALSE(Sheet().CharacterFont(2, col, k).Bold) << col << ":" << k;
      EXPECT_DOUBLE_EQ(Sheet().CharacterFont(2, col, k).Size, 10) << col << ":" << k;
    }
    EXPECT_TRUE(Sheet().CharacterFont(2, col, last + 1).Bold);
  }
  struct Expected {
    int col;
    double size;
    XlAlign horizontal;
    bool wrap;
  };
  // Columns 1, 3 and 9 stand for the caption, the parameter and the bands, which get different
  // sizes and wrapping.
  for (const Expected& e : std::vector<Expected>{
           {1, 10, XlAlign::Left, true}, {3, 8, XlAlign::Center, true}, {9, 9, XlAlign::Center, false}}) {
    // The header formats 65000 rows ahead, from 7 to 65006, so row helpers find fonts and
    // alignment in place. Both ends of the block are checked.
    for (int row : {7, 65006}) {
      const platform::TCellFormat format = Sheet().Format(row, e.col);
      EXPECT_DOUBLE_EQ(format.Font.Size, e.size) << row << "," << e.col;
      EXPECT_EQ(format.Horizontal, e.horizontal) << row << "," << e.col;
      EXPECT_EQ(format.Vertical, XlAlign::Center) << row << "," << e.col;
      EXPECT_EQ(format.Wrap, e.wrap) << row << "," << e.col;
      EXPECT_FALSE(format.Font.Bold);
    }
    // Row 65007 is the first one left alone: its font is still size 11 and it has no height of its
    // own.
    EXPECT_DOUBLE_EQ(Sheet().Format(65007, e.col).Font.Size, 11);
  }
  EXPECT_DOUBLE_EQ(Sheet().RowHeight(7), 30);
  EXPECT_DOUBLE_EQ(Sheet().RowHeight(65006), 30);
  EXPECT_FALSE(Sheet().HasRowHeight(65007));
}

TEST_F(ExcelReportTest, OtherHeaderTypesWriteNothing) {
  StartReport();
  // A row other than 0 shows that the call leaves CurRow alone rather than resetting it. The sheet
  // stays untouched too, down to the column widths.
  report_.CurRow = 3;
  report_.ForceNoiseHeader("Заголовок", 2);
  EXPECT_EQ(report_.CurRow, 3);
  EXPECT_EQ(report_.HeaderRow, 0);
  EXPECT_FALSE(Sheet().UsedArea().has_value());
  EXPECT_FALSE(Sheet().HasColumnWidth(1));
}

TEST_F(ExcelReportTest, PageEndFramesTheWrittenRowsAndSetsUpThePrintedPage) {
  StartReport();
  report_.ForceNoiseHeader("Заголовок", kPointsHeader);
  // The frame reaches from row 1 to CurRow, here 6, and over 15 columns, two more than the merged
  // title. Row 7 gets no border although the header has already formatted it, so the page must be
  // ended after its last row is written.
  report_.ForceNoisePageEnd();
  for (int row = 1; row <= 6; ++row)
    for (int col = 1; col <= 15; ++col) EXPECT_TRUE(Sheet().Format(row, col).Border) << row << "," << col;
  EXPECT_FALSE(Sheet().Format(7, 1).Border);
  EXPECT_FALSE(Sheet().Format(1, 16).Border);
  const platform::TPageSetup& page = Sheet().PageSetup();
  EXPECT_TRUE(page.Landscape);
  // Margins are in points; 30 points come out as 0.4167 inch in the saved file.
  EXPECT_DOUBLE_EQ(page.LeftMargin, 30);
  EXPECT_DOUBLE_EQ(page.RightMargin, 20);
  EXPECT_DOUBLE_EQ(page.TopMargin, 30);
  EXPECT_DOUBLE_EQ(page.BottomMargin, 20);
  // The repeated row is HeaderRow, so later printed pages carry the column numbers but not the
  // title and captions.
  EXPECT_EQ(page.PrintTitleFirstRow, 6);
  EXPECT_EQ(page.PrintTitleLastRow, 6);
  EXPECT_TRUE(ui_->Messages().empty());
}

TEST_F(ExcelReportTest, OperationsWithoutASheetRecordTheirMessagesInOrder) {
  // Init has not been called, so there is no workbook. Each operation adds one message and
  // returns, and ShowExcel hands back the whole list with its own message last.
  report_.ForceNewSheet();
  report_.ForceNoiseHeader("Заголовок", kPointsHeader);
  report_.ForceNoisePageEnd();
  const TReportOutcome outcome = report_.ShowExcel();
  EXPECT_EQ(outcome.Messages(), (std::vector<std::string>{kExcelNewSheetError, kExcelHeaderError,
                                                          kExcelPageEndError, kExcelConnectionError}));
  EXPECT_TRUE(ui_->Shown().empty()) << "the command tells";
  // Init clears the old messages but makes no sheet; that remains the job of ForceNewSheet.
  ASSERT_TRUE(report_.Init());
  EXPECT_TRUE(report_.Outcome.Steps.empty()) << "a new report starts without the old one's messages";
  EXPECT_EQ(report_.CurSheet, nullptr);
  EXPECT_TRUE(report_.Sheets.empty());
  EXPECT_TRUE(desktop_->Opened().empty());
  // Unlike the operations above, NextRow throws when there is no sheet, and CurRow does not
  // advance.
  EXPECT_THROW(report_.NextRow(), EExcelReportError);
  EXPECT_EQ(report_.CurRow, 0);
}

TEST_F(ExcelReportTest, NewSheetsAreAppendedAndBecomeCurrent) {
  StartReport();
  // The pointer must still match the first entry after a second sheet has been added, which shows
  // that the earlier sheet is kept.
  Worksheet* first = report_.CurSheet;
  report_.ForceNewSheet();
  ASSERT_EQ(report_.Sheets.size(), 2u);
  EXPECT_EQ(report_.Sheets[0], first);
  EXPECT_EQ(report_.Sheets[1], report_.CurSheet);
  EXPECT_EQ(report_.Excel->SheetCount(), 2);
  // Quit drops the workbook together with the sheet pointers the report held, so first must not be
  // used from here on.
  report_.Quit();
  EXPECT_EQ(report_.Excel, nullptr);
  EXPECT_EQ(report_.CurSheet, nullptr);
  EXPECT_TRUE(report_.Sheets.empty());
}

TEST_F(ExcelReportTest, ShowExcelSavesUnderNewNamesAndHandsTheFileToTheDesktop) {
  StartReport();
  report_.ForceNoiseHeader("Заголовок", kPointsHeader);
  // Showing a report does not close it. The second call writes the same workbook again under
  // another name, so a file still open in a spreadsheet program is not overwritten.
  EXPECT_TRUE(report_.ShowExcel().Steps.empty());
  EXPECT_TRUE(report_.ShowExcel().Steps.empty());
  ASSERT_EQ(desktop_->Opened().size(), 2u);
  EXPECT_NE(desktop_->Opened()[0], desktop_->Opened()[1]);
  for (const std::filesystem::path& file : desktop_->Opened()) {
    EXPECT_EQ(file.extension(), ".xlsx");
    EXPECT_EQ(file.parent_path(), std::filesystem::temp_directory_path());
    // The reader gives one pair per sheet, its name and a map of cell texts keyed by row and
    // column.
    const auto sheets = testsupport::ReadCellsWithGdal(file);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].second.at({1, 1}), "Заголовок");
    // These files lie in the system's temporary directory, so the test has to delete them itself.
    std::filesystem::remove(file);
  }
  EXPECT_TRUE(ui_->Messages().empty());

}

// A desktop without a spreadsheet program takes no workbook: the written report is no failure.
// The outcome names the file, for the command to say where it is and offer a copy; the copy is
// made where the person chose, or its failure is named.
TEST_F(ExcelReportTest, AWrittenReportNoProgramTakesIsNamedInTheOutcomeAndCopiedOnRequest) {
  const testsupport::TempDir dir;
  StartReport();
  report_.ForceNoiseHeader("Заголовок", kPointsHeader);
  // The double still records the path it is given, which lets the test compare it with the one in
  // the outcome.
  desktop_->RefuseToOpen(true);
  const TReportOutcome outcome = report_.ShowExcel();
  ASSERT_EQ(desktop_->Opened().size(), 1u);
  ASSERT_EQ(outcome.Steps.size(), 1u);
  EXPECT_EQ(outcome.Steps[0].NotOpened, desktop_->Opened()[0]);
  EXPECT_TRUE(outcome.Messages().empty()) << "never told as a failure";
  EXPECT_TRUE(ui_->Shown().empty()) << "the command asks";
  EXPECT_EQ(CopyReportFile(outcome.Steps[0].NotOpened, (dir / "Протокол.xlsx").string()), "");
  // The folder нет was never made, so this copy cannot be written.
  const std::string lost = (dir / "нет" / "Протокол.xlsx").string();
  // rfind with position 0 tests for a prefix: the message must begin with the target file, and the
  // reason after the line break is left open.
  EXPECT_EQ(CopyReportFile(outcome.Steps[0].NotOpened, lost)
                .rfind("Не удалось сохранить копию отчёта в файл " + lost + ":\n", 0),
            0u);
  const auto copy = testsupport::ReadCellsWithGdal(dir / "Протокол.xlsx");
  ASSERT_EQ(copy.size(), 1u);
  EXPECT_EQ(copy[0].second.at({1, 1}), "Заголовок");
  for (const std::filesystem::path& file : desktop_->Opened()) {
    EXPECT_TRUE(std::filesystem::exists(file)) << "the written report stays where it was told to be";
    std::filesystem::remove(file);
  }
}

// ---- Row helpers -------------------------------------------------------------------------------

TEST_F(ExcelReportTest, RowHelpersWriteTheSharedLayout) {
  StartReport();
  report_.ForceNoiseHeader("Заголовок", kPointsHeader);
  TSoundVals levels;
  // Values chosen for the rounding to one decimal: 61.25 is an exact tie in binary and must go up
  // to 61.3, where rounding half to even would give 61.2. 68.04 goes down to 68.0.
  levels.Okt = {60, 61.25, 62, 63, 64, 65, 66, 67, 68.04};
  levels.La = 70.05;
  levels.MaxLa = 80;

  // Each helper takes the next row itself, so the five calls fill rows 7 to 11 below the header.
  // The calls chained to a helper work on the row it has just taken.
  report_.TitleRow("Раздел");
  // 16 is the row height and 13 the last merged column, so this note stops before columns 14 and
  // 15, unlike a title or a message.
  report_.NoteRow("  c учётом поправки -5 дБ", 16, 13).Small(1);
  report_.ValueRow(kRequiredReduction, "ф-лы (15),(16) [6]").Height(40).Symbol(1, 26).Levels(levels);
  // In the Symbol font a Latin W is drawn as a capital omega. It is the 28th character of the
  // caption and the first of the parameter text.
  report_.ParamRow("Поправка на телесный угол DW, дБ", "W = 6.28", "10Lg(4p/W)")
      .Symbol(1, 28)
      .Symbol(3, 1)
      .SingleValue("3.0");
  report_.MessageRow("Источник внутри препятствия. Не принят к расчёту.");
  EXPECT_EQ(report_.CurRow, 11);

  // Title row 7.
  EXPECT_TRUE(HasMerge({7, 1, 7, 15}));
  EXPECT_TRUE(Sheet().Format(7, 1).Font.Bold);
  EXPECT_DOUBLE_EQ(Sheet().Format(7, 1).Font.Size, 11);
  EXPECT_DOUBLE_EQ(Sheet().RowHeight(7), 50);
  // Note row 8.
  EXPECT_TRUE(HasMerge({8, 1, 8, 13}));
  EXPECT_DOUBLE_EQ(Sheet().Format(8, 1).Font.Size, 8);
  EXPECT_DOUBLE_EQ(Sheet().RowHeight(8), 16);
  // Value row 9: caption over 1-3, origin, bands, La and Lmax in "0.0".
  EXPECT_TRUE(HasMerge({9, 1, 9, 3}));
  EXPECT_EQ(Sheet().Text(9, 4), "ф-лы (15),(16) [6]");
  const std::vector<std::string> expected = {"60.0", "61.3", "62.0", "63.0", "64.0", "65.0",
                                             "66.0", "67.0", "68.0", "70.1", "80.0"};
  // Nine bands fill columns 5 to 13, then La goes to 14 and MaxLa to 15, so the index into the
  // expected texts is the column less 5.
  for (int col = 5; col <= 15; ++col)
    EXPECT_EQ(Sheet().Text(9, col), expected[static_cast<std::size_t>(col - 5)]) << col;
  EXPECT_EQ(Sheet().CharacterFont(9, 1, 26).Name, "Symbol");
  // The 25th character is the space before the D; it keeps the cell's font, which shows that the
  // Symbol run does not start too early.
  EXPECT_EQ(Sheet().CharacterFont(9, 1, 25).Name, "Calibri");
  EXPECT_DOUBLE_EQ(Sheet().RowHeight(9), 40);
  // Parameter row 10: caption over 1-2, small parameter and origin, one centred bold value.
  EXPECT_TRUE(HasMerge({10, 1, 10, 2}));
  // A single value takes the place of the nine bands and is written into the first cell of their
  // joined area.
  EXPECT_TRUE(HasMerge({10, 5, 10, 13}));
  EXPECT_DOUBLE_EQ(Sheet().Format(10, 3).Font.Size, 8);
  EXPECT_DOUBLE_EQ(Sheet().Format(10, 4).Font.Size, 8);
  EXPECT_EQ(Sheet().Text(10, 5), "3.0");
  EXPECT_TRUE(Sheet().Format(10, 5).Font.Bold);
  EXPECT_EQ(Sheet().Format(10, 5).Horizontal, XlAlign::Center);
  EXPECT_EQ(Sheet().CharacterFont(10, 3, 1).Name, "Symbol");
  EXPECT_DOUBLE_EQ(Sheet().RowHeight(10), 30);
  // Message row 11 in red.
  EXPECT_TRUE(HasMerge({11, 1, 11, 15}));
  EXPECT_EQ(Sheet().Format(11, 1).Font.ColorIndex, platform::kRedColorIndex);
}

// ---- The saved protocol, read back by independent readers -------------------------------------

class SavedProtocolTest : public ExcelReportTest {
 protected:
  // A protocol page as a report writes it, and a sheet whose name the file cannot carry.
  std::filesystem::path WriteProtocol() {
    StartReport();
    report_.ForceNoiseHeader("Определение уровней звукового давления в точке РТ-1", kPointsHeader);
    Sheet().SetName("Расчет");
    // The fourth value, 3.25, lands in column 8 and is another exact tie, so the file must hold
    // 3.3.
    TOktavArray reduction = {0, 0, 1.5, 3.25, 5, 7, 9, 11, 12};
    report_.ValueRow(kRequiredReduction, "ф-лы (15),(16) [6]").Height(40).Symbol(1, 26).Bands(reduction);
    TOktavArray power = {70, 72, 74, 76, 78, 80, 78, 76, 74};
    report_.ValueRow(kAreaPower, "см. расчёт в помещении").Superscript(1, 23).Small(4).Bands(power);
    // The text contains 1000 twice. Counting four characters from 43 picks the one after B, not
    // the frequency at 33.
    const std::string param = "Постоянная помещения на частоте 1000 Гц: B1000 = 25.00 м2";
    report_.ParamRow("Постоянная помещения B, м2", param, "ф-ла (22) [17]")
        .Subscript(3, 43, 4)
        .Superscript(1, 26);
    // The first page has to be closed before the next sheet is added, because the frame and the
    // page setup go to the current sheet.
    report_.ForceNoisePageEnd();
    report_.ForceNewSheet();
    // Excel does not allow a slash in a sheet name; the saved file carries an underscore instead.
    Sheet().SetName("Окно 1/2");
    report_.ForceNoiseHeader("Окно", kSourcesHeader);
    report_.ForceNoisePageEnd();
    const std::filesystem::path file = dir_ / "протокол.xlsx";
    // The checks in this helper are EXPECT, since an ASSERT does not compile in a function that
    // returns a value.
    std::string error;
    EXPECT_TRUE(report_.Excel->SaveAs(file, error)) << error;
    return file;
  }

  testsupport::TempDir dir_;
};

TEST_F(SavedProtocolTest, ValuesReadBackWithGdal) {
  const std::filesystem::path file = WriteProtocol();
  const auto sheets = testsupport::ReadCellsWithGdal(file);
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].first, "Расчет");
  EXPECT_EQ(sheets[1].first, "Окно 1_2");
  const testsupport::XlsxCells& cells = sheets[0].second;
  EXPECT_EQ(cells.at({1, 1}), "Определение уровней звукового давления в точке РТ-1");
  const std::vector<std::string> bands = {"31.5", "63", "125", "250", "500", "1000", "2000", "4000", "8000"};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(cells.at({5, 5 + i}), bands[static_cast<std::size_t>(i)]);
    // The joined columns 1 to 3 and column 4 use up numbers 1 and 2, so the nine bands count from
    // 3.
    EXPECT_EQ(cells.at({6, 5 + i}), std::to_string(3 + i));
  }
  EXPECT_EQ(cells.at({6, 1}), "1");
  EXPECT_EQ(cells.at({6, 4}), "2");
  EXPECT_EQ(cells.at({6, 14}), "12");
  EXPECT_EQ(cells.at({6, 15}), "13");
  EXPECT_EQ(cells.at({7, 1}), kRequiredReduction);
  EXPECT_EQ(cells.at({7, 8}), "3.3");
  EXPECT_EQ(cells.at({8, 4}), "см. расчёт в помещении");
  EXPECT_EQ(sheets[1].second.at({2, 1}), "Источник шума");
}

TEST_F(SavedProtocolTest, PackageHoldsTheLayout) {
  const std::filesystem::path file = WriteProtocol();
  const testsupport::XlsxSheetXml xml = testsupport::ReadSheetXml(file, 1);
  // The same areas as in the header test, now in A1 notation, plus the two kinds of row: a value
  // row joins three columns (A7:C7), a parameter row two (A9:B9).
  for (const char* merge : {"A1:M1", "A2:C5", "A6:C6", "D2:D5", "E2:M4", "N2:N5", "O2:O5", "A7:C7", "A9:B9"})
    EXPECT_NE(std::find(xml.merges.begin(), xml.merges.end(), merge), xml.merges.end()) << merge;
  // Five widths serve 15 columns: the index stops at the last entry, so columns 5 to 15 share 4.5.
  // The allowed difference of 1/7 of a character is one pixel when a digit is 7 pixels wide.
  const std::vector<double> widths = {33, 13, 14, 14, 4.5};
  for (int col = 1; col <= 15; ++col)
    EXPECT_NEAR(testsupport::ShownColumnWidth(xml.widths.at(col)),
                widths[static_cast<std::size_t>(std::min(col, 5) - 1)], 1.0 / 7)
        << col;
  // Band texts are numbers shown as written: "0.0" stays "0.0".
  EXPECT_EQ(xml.numberFormats.at({7, 5}), "0.0");
  EXPECT_EQ(xml.numberFormats.at({6, 5}), "0");
  EXPECT_DOUBLE_EQ(xml.heights.at(1), 40);
  EXPECT_DOUBLE_EQ(xml.heights.at(7), 40);
  EXPECT_DOUBLE_EQ(xml.heights.at(8), 30);
  // Heights were set down to row 65006 in memory, yet the file ends at the last written row, 9.
  EXPECT_EQ(xml.heights.rbegin()->first, 9);
  EXPECT_EQ(xml.orientation, "landscape");
  // The file stores inches: 30 / 72 = 0.4167 and 20 / 72 = 0.2778.
  EXPECT_NEAR(xml.margins.at("left"), 0.4167, 1e-4);
  EXPECT_NEAR(xml.margins.at("right"), 0.2778, 1e-4);
  EXPECT_NEAR(xml.margins.at("top"), 0.4167, 1e-4);
  EXPECT_NEAR(xml.margins.at("bottom"), 0.2778, 1e-4);
  // The key pairs the defined name with a sheet index counted from 0, while ReadSheetXml above
  // counts sheets from 1.
  EXPECT_EQ(testsupport::ReadDefinedNames(file).at({"_xlnm.Print_Titles", 0}), "'Расчет'!$6:$6");
  // Six header rows and three written rows make up the framed nine.
  for (int row = 1; row <= 9; ++row)
    for (int col = 1; col <= 15; ++col) EXPECT_TRUE(xml.borders.at({row, col})) << row << "," << col;

  // Formatting one character inside a text splits it into three runs: before, the character
  // itself, and after. The middle run changes its font name but keeps size 10 from the cell.
  const std::vector<testsupport::XlsxRun>& reduction = xml.richTexts.at({7, 1});
  ASSERT_EQ(reduction.size(), 3u);
  EXPECT_EQ(reduction[1].text, "D");
  EXPECT_EQ(reduction[1].font, "Symbol");
  EXPECT_DOUBLE_EQ(reduction[1].size, 10);
  EXPECT_NE(reduction[0].font, "Symbol");
  const std::vector<testsupport::XlsxRun>& power = xml.richTexts.at({8, 1});
  ASSERT_EQ(power.size(), 3u);
  EXPECT_EQ(power[0].text, "Уровни удельной (на 1м");
  EXPECT_EQ(power[1].text, "2");
  EXPECT_EQ(power[1].vertAlign, "superscript");
  EXPECT_EQ(power[2].vertAlign, "");
  const std::vector<testsupport::XlsxRun>& param = xml.richTexts.at({9, 3});
  ASSERT_EQ(param.size(), 3u);
  EXPECT_EQ(param[1].text, "1000");
  EXPECT_EQ(param[1].vertAlign, "subscript");
  // The subscript keeps the size 8 that column 3 has for parameters.
  EXPECT_DOUBLE_EQ(param[1].size, 8);
  // The three parts are horizontal, vertical and wrap; an empty third part means that the text
  // does not wrap.
  EXPECT_EQ(xml.alignments.at({7, 1}), "left|center|wrap");
  EXPECT_EQ(xml.alignments.at({7, 5}), "center|center|");
  EXPECT_EQ(xml.alignments.at({2, 1}), "center|center|wrap");
  EXPECT_DOUBLE_EQ(xml.cellFonts.at({8, 4}).size, 8);
  EXPECT_TRUE(xml.cellFonts.at({2, 1}).bold);
}

TEST_F(ExcelReportTest, CaptionMergedDownBesideABlockOfRows) {
  StartReport();
  // There is no header here, so the first row is 1. MergeDown joins column 1 over rows 1 to 5
  // without moving the report on, and the chained Merge still applies to row 1.
  report_.NextRow().MergeDown(1, 5).Text(1, "Препятствие сверху от трассы ИШ-РТ").Merge(5, 6);
  EXPECT_TRUE(HasMerge({1, 1, 5, 1}));
  EXPECT_TRUE(HasMerge({1, 5, 1, 6}));
  EXPECT_EQ(report_.CurRow, 1) << "the rows below are written by their own helpers";
  // Row 2 may join its own columns as long as it stays clear of column 1, which belongs to the
  // caption until row 5.
  report_.NextRow().Merge(2, 4);
  EXPECT_TRUE(HasMerge({2, 2, 2, 4}));
  EXPECT_TRUE(HasMerge({1, 1, 5, 1}));
}

// ---- Bibliography ------------------------------------------------------------------------------

TEST_F(ExcelReportTest, BibliographyListsEverySourceButTheUsersOwnData) {
  // The list starts with one entry of its own, named here, which stands for the user's data. The
  // bibliography skips it, so the first source added gets number 1.
  TSourceList sources("Исходные данные");
  sources.AddSource("СП 51.13330.2011 Защита от шума", 1);
  sources.AddSource(
      "ГОСТ 31295.2-2005 Шум. Затухание звука при распространении на местности. Часть 2. Общий метод расчёта",
      2);
  StartReport();
  // Without this switch the call writes nothing.
  ExcelProtocolOn = true;
  LiteratureToExcel(report_, sources);
  ASSERT_EQ(report_.Sheets.size(), 2u);
  Worksheet& sheet = *report_.Sheets[1];
  EXPECT_EQ(sheet.Name(), "Список литературы");
  // One heading and two sources fill three rows.
  EXPECT_EQ(report_.CurRow, 3);
  EXPECT_EQ(sheet.Text(1, 1), "Список литературы");
  EXPECT_EQ(sheet.Text(2, 1), "1. СП 51.13330.2011 Защита от шума");
  EXPECT_EQ(sheet.Text(3, 1).rfind("2. ГОСТ 31295.2-2005 Шум.", 0), 0u);
  for (int row = 1; row <= 3; ++row) {
    EXPECT_DOUBLE_EQ(sheet.RowHeight(row), 28);
    EXPECT_TRUE(sheet.Format(row, 1).Border);
    EXPECT_TRUE(sheet.Format(row, 1).Wrap);
    EXPECT_EQ(sheet.Format(row, 1).Horizontal, XlAlign::Left);
  }
  // The frame must end with the last source.
  EXPECT_FALSE(sheet.Format(4, 1).Border);
  // The wrapped column keeps its width through the fitting.
  EXPECT_DOUBLE_EQ(sheet.ColumnWidth(1), 90);
  EXPECT_DOUBLE_EQ(sheet.PageSetup().LeftMargin, 30);
  EXPECT_DOUBLE_EQ(sheet.PageSetup().BottomMargin, 20);
  EXPECT_TRUE(ui_->Messages().empty());
}

TEST_F(ExcelReportTest, BibliographyOfTheDefaultSourceAloneIsTheFramedHeading) {
  TSourceList sources("Исходные данные");
  StartReport();
  ExcelProtocolOn = true;
  LiteratureToExcel(report_, sources);
  // With nothing to list, the heading in row 1 is still written and framed, so the used area is
  // that one cell.
  EXPECT_EQ(report_.CurRow, 1);
  EXPECT_EQ(report_.CurSheet->UsedArea(), (TCellRange{1, 1, 1, 1}));
  EXPECT_TRUE(report_.CurSheet->Format(1, 1).Border);
}

TEST_F(ExcelReportTest, BibliographyNeedsTheProtocolSwitchAndAWorkbook) {
  TSourceList sources("Исходные данные");
  StartReport();
  // With the switch off the call returns before it touches the workbook, so no sheet is added.
  ExcelProtocolOn = false;
  LiteratureToExcel(report_, sources);
  EXPECT_EQ(report_.Sheets.size(), 1u);
  // With the switch on but the workbook gone, the failures are recorded in order and nothing is
  // thrown. The call with the switch off added no message of its own, or the list would be longer.
  report_.Quit();
  ExcelProtocolOn = true;
  LiteratureToExcel(report_, sources);
  EXPECT_EQ(report_.Outcome.Messages(),
            (std::vector<std::string>{kExcelNewSheetError, kExcelConnectionError}));
  EXPECT_TRUE(ui_->Messages().empty()) << "the command tells";
}

}  // namespace
