/*
 * Builds a noise report as a workbook in memory, then saves it to a temporary file and asks the
 * desktop to open it. The order of calls is Init, then for a protocol sheet ForceNewSheet,
 * ForceNoiseHeader, the rows and ForceNoisePageEnd, and at the end ShowExcel. The steps are tied
 * together by CurSheet and CurRow: the header leaves CurRow on its last line, NextRow moves it
 * down by one, and the page end frames everything down to it. The row helpers return a
 * TProtocolRow bound to its sheet and row number, so a writer can go on filling that row. Page
 * steps turn exceptions into messages in Outcome, while the row helpers let them pass to the
 * caller.
 */
#include "noise/model/ExcelReport.h"

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "core/NumberText.h"
#include "noise/model/SoundValues.h"
#include "noise/model/SourceLib.h"
#include "platform/DesktopShell.h"
#include "platform/Workbook.h"

// Off at start, so LiteratureToExcel writes nothing until a report has switched it on.
std::atomic<bool> ExcelProtocolOn{false};
std::atomic<bool> ExcelProtocolDetail{false};

bool ExcelProtocolWithDetail() {
  return ExcelProtocolOn.load() && ExcelProtocolDetail.load();
}

// Two separate stores, not one atomic step: a thread reading in between can see the first switch
// changed and the second still old.
void SetExcelProtocol(bool on) {
  ExcelProtocolOn.store(on);
  ExcelProtocolDetail.store(on);
}

namespace {

using platform::XlAlign;

// The protocol page: column widths, and the rows formatted ahead of the writers.
constexpr double kNameColumnWidth = 33;
constexpr double kKindColumnWidth = 13;
constexpr double kOriginColumnWidth = 14;
constexpr double kPointsBandColumnWidth = 4.5;
constexpr double kSourcesBandColumnWidth = 5;
// Counted from the header's last row: with the header ending in row 6, rows 7 to 65006 are
// formatted.
constexpr int kRowsToCome = 65000;
constexpr double kRowToComeHeight = 30;

// The printed page, margins in points.
constexpr double kLeftMargin = 30;
constexpr double kRightMargin = 20;
constexpr double kTopMargin = 30;
constexpr double kBottomMargin = 20;

// The text goes into the top left cell, the one a merged range shows.
void MergeCentred(platform::Worksheet& sheet, int firstRow, int firstCol, int lastRow, int lastCol,
                  const std::string& text) {
  sheet.Range(firstRow, firstCol, lastRow, lastCol).Merge().SetHorizontalAlignment(XlAlign::Center);
  sheet.SetText(firstRow, firstCol, text);
}

void SetPrintMargins(platform::Worksheet& sheet) {
  platform::TPageSetup& page = sheet.PageSetup();
  page.LeftMargin = kLeftMargin;
  page.RightMargin = kRightMargin;
  page.TopMargin = kTopMargin;
  page.BottomMargin = kBottomMargin;
}

// The band width also applies to La and Lmax, since the range runs from column 5 to 15. Points
// pages get slightly narrower columns (4.5) than sources pages (5).
void FormatHeaderColumns(platform::Worksheet& sheet, std::uint8_t headerType) {
  sheet.Column(1).SetColumnWidth(kNameColumnWidth);
  sheet.Column(2).SetColumnWidth(kKindColumnWidth);
  sheet.Columns(3, 4).SetColumnWidth(kOriginColumnWidth);
  sheet.Columns(kFirstBandColumn, kProtocolColumnCount)
      .SetHorizontalAlignment(XlAlign::Center)
      .SetColumnWidth(headerType == kPointsHeader ? kPointsBandColumnWidth : kSourcesBandColumnWidth);
}

void WriteHeaderTitle(platform::Worksheet& sheet, const std::string& title) {
  sheet.Row(1).SetBold(true).SetFontSize(14).SetRowHeight(40);
  sheet.Range(1, 1, 1, 13).Merge().SetWrapText(true);
  sheet.SetText(1, 1, title);
}

// The five heading rows from row r: the captions of the columns and their numbers. The numbers
// are plain decimals, which the saved file holds as numbers a spreadsheet sorts and counts with.
void WriteHeaderBlock(platform::Worksheet& sheet, int r, std::uint8_t headerType) {
  // Formats the whole block first; the smaller and lighter fonts set further down override parts
  // of it and so have to come later.
  sheet.Range(r, 1, r + 4, kProtocolColumnCount)
      .SetBold(true)
      .SetFontSize(11)
      .SetVerticalAlignment(XlAlign::Center)
      .SetHorizontalAlignment(XlAlign::Center)
      .SetWrapText(true)
      .SetBorders(true);
  // Both layouts fill columns 1 to 4 with two numbered captions, split 3 + 1 for points and 1 + 3
  // for sources. The bands therefore start at number 3 in either case, and the code below serves
  // both.
  if (headerType == kPointsHeader) {
    MergeCentred(sheet, r, 1, r + 3, 3, "Наименование величин и их описание");
    MergeCentred(sheet, r + 4, 1, r + 4, 3, "1");
    MergeCentred(sheet, r, 4, r + 3, 4, "Ссылка");
    sheet.SetText(r + 4, 4, "2");
    MergeCentred(sheet, r, kFirstBandColumn, r + 2, kLastBandColumn,
                 "Расчётные уровни в октавных полосах, со среднегеометрическими частотами, Гц");
  } else {
    MergeCentred(sheet, r, 1, r + 3, 1, "Источник шума");
    sheet.SetText(r + 4, 1, "1");
    MergeCentred(sheet, r, 2, r + 3, 4, "Характеристика");
    MergeCentred(sheet, r + 4, 2, r + 4, 4, "2");
    MergeCentred(sheet, r, kFirstBandColumn, r + 2, kLastBandColumn,
                 "Уровни звукового давления, дБ, в октавных полосах, со среднегеометрическими частотами, Гц");
  }
  sheet.Rows(r + 3, r + 4).SetFontSize(10);
  // The printed number is not the sheet column: band 0 stands in column 5 under "3", band 8 in
  // column 13 under "11", and La and Lmax follow with 12 and 13.
  for (int band = 0; band < kOktavCount; ++band) {
    sheet.SetNumber(r + 3, kFirstBandColumn + band, kOktavFrequencies[static_cast<std::size_t>(band)]);
    sheet.SetText(r + 4, kFirstBandColumn + band, std::to_string(band + 3));
  }
  MergeCentred(sheet, r, kLaColumn, r + 3, kLaColumn, "La, дБА");
  sheet.Characters(r, kLaColumn, 2, 3).SetBold(false).SetFontSize(10);
  sheet.SetText(r + 4, kLaColumn, "12");
  MergeCentred(sheet, r, kMaxLaColumn, r + 3, kMaxLaColumn, "Lмакс, дБА");
  // Takes the four characters "макс" after the L out of bold and makes them smaller, like an
  // index. The run refers to text already in the cell, so it follows MergeCentred.
  sheet.Characters(r, kMaxLaColumn, 2, 4).SetBold(false).SetFontSize(10);
  sheet.SetText(r + 4, kMaxLaColumn, "13");
}

// Formats of the rows the protocol writers will fill below the header.
void FormatRowsToCome(platform::Worksheet& sheet, int headerRow) {
  const int first = headerRow + 1;
  const int last = headerRow + kRowsToCome;
  sheet.Range(first, 1, last, kProtocolColumnCount).SetRowHeight(kRowToComeHeight);
  sheet.Range(first, 1, last, 1)
      .SetFontSize(10)
      .SetHorizontalAlignment(XlAlign::Left)
      .SetVerticalAlignment(XlAlign::Center)
      .SetWrapText(true);
  sheet.Range(first, 2, last, kOriginColumn)
      .SetFontSize(8)
      .SetHorizontalAlignment(XlAlign::Center)
      .SetVerticalAlignment(XlAlign::Center)
      .SetWrapText(true);
  sheet.Range(first, kFirstBandColumn, last, kProtocolColumnCount)
      .SetFontSize(9)
      .SetHorizontalAlignment(XlAlign::Center)
      .SetVerticalAlignment(XlAlign::Center);
}

// A new file in the temporary folder for a report to show; empty when none could be made.
std::filesystem::path NewReportFile() {
  // The error_code form reports a missing temporary folder through error instead of throwing, so
  // the caller sees an empty path.
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) return {};
  constexpr int kSuffixLength = 5;  // ".xlsx"
  std::string name = (folder / "Отчёт_XXXXXX.xlsx").string();
  // mkstemps replaces the six X in name itself and creates the file, so two reports cannot get the
  // same name. The suffix length tells it that ".xlsx" follows the X; it must match the ending of
  // the template. Only the name is needed afterwards, so the descriptor is closed at once.
  const int descriptor = ::mkstemps(name.data(), kSuffixLength);
  if (descriptor < 0) return {};
  ::close(descriptor);
  return name;
}

}  // namespace

// ---- Protocol rows -----------------------------------------------------------------------------

TProtocolRow& TProtocolRow::Height(double height) {
  sheet_->Row(row_).SetRowHeight(height);
  return *this;
}

TProtocolRow& TProtocolRow::Merge(int firstCol, int lastCol) {
  sheet_->Range(row_, firstCol, row_, lastCol).Merge();
  return *this;
}

// The count includes this row: from row 10 with rowCount 3 the cells of rows 10 to 12 are merged.
// The report's CurRow does not move, so the rows beside the caption are still to be taken with
// NextRow.
TProtocolRow& TProtocolRow::MergeDown(int col, int rowCount) {
  sheet_->Range(row_, col, row_ + rowCount - 1, col).Merge();
  return *this;
}

TProtocolRow& TProtocolRow::Text(int col, const std::string& text) {
  sheet_->SetText(row_, col, text);
  return *this;
}

TProtocolRow& TProtocolRow::Value(int col, double value, std::string_view pattern) {
  return Text(col, ValueText(pattern, value));
}

TProtocolRow& TProtocolRow::Level(int col, double level, std::string_view pattern) {
  return Text(col, LevelText(pattern, level));
}

TProtocolRow& TProtocolRow::Bands(const TOktavArray& bands, std::string_view pattern) {
  // Parsed once for the nine bands. Formatting here bypasses ValueText, hence the separate NaN
  // test below.
  const FloatPattern format(pattern);
  for (int band = 0; band < kOktavCount; ++band) {
    const double value = bands[static_cast<std::size_t>(band)];
    sheet_->SetText(row_, kFirstBandColumn + band, std::isnan(value) ? kNoLevelText : format.Format(value));
  }
  return *this;
}

TProtocolRow& TProtocolRow::LevelBands(const TOktavArray& bands, std::string_view pattern) {
  for (int band = 0; band < kOktavCount; ++band) Level(kFirstBandColumn + band, bands[static_cast<std::size_t>(band)], pattern);
  return *this;
}

// Differs from Values only in how a cell is written: Level here, Value there. Passing exceedances
// or reductions to this method would show a true 0 as "—".
TProtocolRow& TProtocolRow::Levels(const TSoundVals& levels, std::string_view pattern) {
  LevelBands(levels.Okt, pattern);
  Level(kLaColumn, levels.La, pattern);
  return Level(kMaxLaColumn, levels.MaxLa, pattern);
}

TProtocolRow& TProtocolRow::Values(const TSoundVals& values, std::string_view pattern) {
  Bands(values.Okt, pattern);
  Value(kLaColumn, values.La, pattern);
  return Value(kMaxLaColumn, values.MaxLa, pattern);
}

// Occupies the cells Bands would fill, so a row takes one or the other; columns 14 and 15 stay
// free for La and Lmax.
TProtocolRow& TProtocolRow::SingleValue(const std::string& text) {
  Merge(kFirstBandColumn, kLastBandColumn);
  sheet_->Cell(row_, kFirstBandColumn).SetHorizontalAlignment(platform::XlAlign::Center).SetBold(true);
  return Text(kFirstBandColumn, text);
}

// Acts on the complete sheet row and so overrides earlier cell settings; call CellBold after it,
// not before.
TProtocolRow& TProtocolRow::Bold(bool bold) {
  sheet_->Row(row_).SetBold(bold);
  return *this;
}

TProtocolRow& TProtocolRow::FontSize(double size) {
  sheet_->Row(row_).SetFontSize(size);
  return *this;
}

TProtocolRow& TProtocolRow::CellFontSize(int firstCol, int lastCol, double size) {
  sheet_->Range(row_, firstCol, row_, lastCol).SetFontSize(size);
  return *this;
}

TProtocolRow& TProtocolRow::Small(int firstCol, int lastCol) {
  return CellFontSize(firstCol, lastCol, kSmallFontSize);
}

TProtocolRow& TProtocolRow::CellBold(int col, bool bold) {
  sheet_->Cell(row_, col).SetBold(bold);
  return *this;
}

TProtocolRow& TProtocolRow::FontColorIndex(int col, int colorIndex) {
  sheet_->Cell(row_, col).SetFontColorIndex(colorIndex);
  return *this;
}

TProtocolRow& TProtocolRow::Centre(int col) {
  sheet_->Cell(row_, col).SetHorizontalAlignment(platform::XlAlign::Center);
  return *this;
}

// Set the cell's text first: the run picks out characters of what the cell holds.
platform::CharacterRun TProtocolRow::Characters(int col, int start, int length) {
  return sheet_->Characters(row_, col, start, length);
}

// Only the font changes, the stored character stays: a "D" in the caption is displayed as Δ but
// remains a D in the cell's text.
TProtocolRow& TProtocolRow::Symbol(int col, int position) {
  Characters(col, position, 1).SetFontName(kSymbolFontName);
  return *this;
}

TProtocolRow& TProtocolRow::Superscript(int col, int start, int length) {
  Characters(col, start, length).SetFontScript(platform::FontScript::Superscript);
  return *this;
}

TProtocolRow& TProtocolRow::Subscript(int col, int start, int length) {
  Characters(col, start, length).SetFontScript(platform::FontScript::Subscript);
  return *this;
}

// ---- The report --------------------------------------------------------------------------------

TExcelReport::TExcelReport() = default;
// Defined here because the header only declares Workbook, and unique_ptr needs the complete type
// to delete it.
TExcelReport::~TExcelReport() = default;

// Steps that carry a NotOpened file are left out, since they have no message text and are answered
// with a question instead.
std::vector<std::string> TReportOutcome::Messages() const {
  std::vector<std::string> messages;
  for (const TReportStep& step : Steps)
    if (step.NotOpened.empty()) messages.push_back(step.Message);
  return messages;
}

// Quit leaves Outcome alone so that it can still be read after a report is closed; the reset for
// the new report therefore happens here.
bool TExcelReport::Init() {
  Quit();
  Outcome = {};
  Excel = std::make_unique<platform::Workbook>();
  return true;
}

void TExcelReport::ForceNewSheet() {
  if (!Excel) {
    Outcome.Tell(kExcelNewSheetError);
    return;
  }
  // The workbook owns the sheet; CurSheet and Sheets merely point into it and are valid until
  // Quit. CurRow and HeaderRow keep the values of the previous sheet until ForceNoiseHeader or the
  // caller sets them.
  CurSheet = &Excel->AddSheet();
  Sheets.push_back(CurSheet);
}

void TExcelReport::ForceNoiseHeader(const std::string& Title, std::uint8_t HeaderType) {
  // An unknown type returns before anything is touched, so CurRow and HeaderRow also stay as they
  // were.
  if (HeaderType != kPointsHeader && HeaderType != kSourcesHeader) return;
  try {
    platform::Worksheet& sheet = RequireSheet();
    FormatHeaderColumns(sheet, HeaderType);
    CurRow = 1;
    WriteHeaderTitle(sheet, Title);
    CurRow = 2;
    const int r = CurRow;
    WriteHeaderBlock(sheet, r, HeaderType);
    // With the title in row 1 and the block starting in row 2, this is row 6, and the first
    // NextRow gives row 7.
    HeaderRow = r + 4;
    CurRow = r + 4;
    FormatRowsToCome(sheet, CurRow);
  } catch (const std::exception&) {
    Outcome.Tell(kExcelHeaderError);
  }
}

// Call it after the last row is written: the frame ends at CurRow, and rows added later would stay
// outside it.
void TExcelReport::ForceNoisePageEnd() {
  try {
    platform::Worksheet& sheet = RequireSheet();
    sheet.Range(1, 1, CurRow, kProtocolColumnCount).SetBorders(true);
    platform::TPageSetup& page = sheet.PageSetup();
    page.Landscape = true;
    SetPrintMargins(sheet);
    // First and last are the same row, so printed pages repeat just the line of column numbers,
    // not the captions above it.
    page.PrintTitleFirstRow = HeaderRow;
    page.PrintTitleLastRow = HeaderRow;
  } catch (const std::exception&) {
    Outcome.Tell(kExcelPageEndError);
  }
}

std::string CopyReportFile(const std::filesystem::path& written, const std::string& target) {
  // With an error_code a failed copy does not throw; its text becomes part of the returned
  // message.
  std::error_code error;
  std::filesystem::copy_file(written, target, std::filesystem::copy_options::overwrite_existing, error);
  if (!error) return {};
  return "Не удалось сохранить копию отчёта в файл " + target + ":\n" + error.message();
}

std::string ReportNotOpenedQuestion(const std::string& file) {
  return "Отчёт записан в файл\n" + file +
         "\nно ни одна программа рабочего стола не открыла его. Сохранить копию отчёта в другом месте?";
}

// Returns false only when no temporary file could be made or the save failed. If the desktop does
// not open the saved file, the path goes into outcome and the result is still true, because the
// report exists.
bool ShowWorkbook(const platform::Workbook& book, TReportOutcome& outcome) {
  const std::filesystem::path file = NewReportFile();
  std::string error;
  if (file.empty() || !book.SaveAs(file, error)) return false;
  if (!platform::Desktop().OpenDocument(file)) outcome.FileNotOpened(file);
  return true;
}

TReportOutcome TExcelReport::ShowExcel() {
  // A missing workbook and a failed save give the same message. The workbook is kept afterwards,
  // until Quit or the next Init.
  if (!Excel || !ShowWorkbook(*Excel, Outcome)) Outcome.Tell(kExcelConnectionError);
  return Outcome;
}

void TExcelReport::Quit() {
  // The raw sheet pointers are dropped before the workbook that owns the sheets, so none is left
  // dangling.
  Sheets.clear();
  CurSheet = nullptr;
  Excel.reset();
  CurRow = 0;
  CurCol = 0;
  HeaderRow = 0;
}

// ForceNoiseHeader and ForceNoisePageEnd catch this exception and record a message; from NextRow
// and the helpers built on it, it reaches the protocol writer.
platform::Worksheet& TExcelReport::RequireSheet() {
  if (!CurSheet) throw EExcelReportError("the report has no current sheet");
  return *CurSheet;
}

TProtocolRow TExcelReport::NextRow() {
  // Checked before CurRow is advanced, so a failed call does not skip a row.
  platform::Worksheet& sheet = RequireSheet();
  return TProtocolRow(sheet, ++CurRow);
}

TProtocolRow TExcelReport::TitleRow(const std::string& title, double height, double size) {
  TProtocolRow row = NextRow();
  row.Bold().FontSize(size).Height(height).Merge(1, kProtocolColumnCount).Text(1, title);
  return row;
}

TProtocolRow TExcelReport::NoteRow(const std::string& text, double height, int lastCol) {
  TProtocolRow row = NextRow();
  row.Height(height).Merge(1, lastCol).Text(1, text);
  return row;
}

// Leaves columns 5 to 15 empty for the values, which the caller chains onto the returned row.
TProtocolRow TExcelReport::ValueRow(const std::string& caption, const std::string& origin) {
  TProtocolRow row = NextRow();
  row.Merge(1, 3).Text(1, caption).Text(kOriginColumn, origin);
  return row;
}

TProtocolRow TExcelReport::ParamRow(const std::string& caption, const std::string& param,
                                    const std::string& origin) {
  TProtocolRow row = NextRow();
  row.Merge(1, 2).Text(1, caption).Text(3, param).Text(kOriginColumn, origin).Small(3, kOriginColumn);
  return row;
}

TProtocolRow TExcelReport::MessageRow(const std::string& text) {
  TProtocolRow row = NextRow();
  row.Merge(1, kProtocolColumnCount).Text(1, text).FontColorIndex(1, platform::kRedColorIndex);
  return row;
}

// ---- Bibliography ------------------------------------------------------------------------------

namespace {
constexpr double kLiteratureColumnWidth = 90;
constexpr double kLiteratureRowHeight = 28;
}  // namespace

void LiteratureToExcel(TExcelReport& report, const TSourceList& sources) {
  // Tests only the main switch, so the bibliography does not depend on whether detail rows are
  // wanted.
  if (!ExcelProtocolOn.load()) return;
  try {
    report.ForceNewSheet();
    // ForceNewSheet does not throw without a workbook, it only records its message. Throwing here
    // ends the function through the handler below, so Outcome then holds both the new sheet error
    // and the connection error.
    if (!report.CurSheet) throw EExcelReportError("the report has no current sheet");
    platform::Worksheet& sheet = *report.CurSheet;
    sheet.SetName("Список литературы");
    sheet.Column(1)
        .SetColumnWidth(kLiteratureColumnWidth)
        .SetFontSize(10)
        .SetHorizontalAlignment(XlAlign::Left)
        .SetVerticalAlignment(XlAlign::Center)
        .SetWrapText(true);
    report.CurRow = 1;
    sheet.Row(1).SetRowHeight(kLiteratureRowHeight);
    sheet.SetText(1, 1, "Список литературы");
    // Starts at 1 so that the printed number equals the item's index in the list: item 1 goes into
    // row 2 as "1. " and its name. With one item or none, only the heading is written.
    for (int index = 1; index < sources.Count(); ++index) {
      ++report.CurRow;
      sheet.Row(report.CurRow).SetRowHeight(kLiteratureRowHeight);
      sheet.SetText(report.CurRow, 1, std::to_string(index) + ". " + sources.Item(index)->SourceName);
    }
    // Done after the loop, when CurRow is the last filled row and the texts to fit are in place.
    sheet.Range(1, 1, report.CurRow, 1).SetBorders(true).AutoFitColumns();
    SetPrintMargins(sheet);
  } catch (const std::exception&) {
    report.Outcome.Tell(kExcelConnectionError);
  }
}
