#pragma once
// The spreadsheet report of a world (TExcelReport): the workbook a report command fills, the
// sheet and row every protocol writer appends to, the page header and page end of a protocol
// sheet, and showing the finished report in the desktop's spreadsheet program. Beside it: the
// two process-wide protocol switches, the row helpers all protocol writers share (so that the
// layout of a protocol row is written once, here) and the bibliography sheet that ends a report.
//
// A protocol page has 15 columns: 1 the quantity and its description, 2 and 3 its continuation
// or a short parameter text, 4 the origin of the values ("исходные данные", a formula or a
// citation such as "ф-ла (19) [1]"), 5 to 13 the nine octave bands 31.5 to 8000 Hz, 14 La and
// 15 Lmax. Numbers go into cells as text made with the writer's pattern ("0.0").

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "noise/model/SoundValues.h"

namespace platform {
class Workbook;
class Worksheet;
class CharacterRun;
}  // namespace platform
class TSourceList;

// ---- Protocol switches -------------------------------------------------------------------------

// Protocol rows are being collected into a report. One report is collected at a time.
extern std::atomic<bool> ExcelProtocolOn;
// Detail rows are wanted. A calculation step writes its rows only when both switches are set.
extern std::atomic<bool> ExcelProtocolDetail;

// Both switches set.
bool ExcelProtocolWithDetail();
// Sets or clears both switches together, as a report does at its start and at its end.
void SetExcelProtocol(bool on);

// ---- Messages ----------------------------------------------------------------------------------

inline constexpr const char* kExcelInitError =
    "Ошибка при инициализации Excel! Операция не может быть выполнена.";
inline constexpr const char* kExcelNewSheetError = "Ошибка при создании листа Excel!";
inline constexpr const char* kExcelHeaderError = "Не удалось отформатировать заголовок страницы Excel";
inline constexpr const char* kExcelPageEndError = "Не удалось отформатировать страницу Excel";
inline constexpr const char* kExcelConnectionError = "Не удалось установить связь с MS Excel!";
// A table that makes its own workbook could not make or show it.
inline constexpr const char* kExcelTableError = "Не удалось установить связь с MS Excel! Операция прервана!";

// ---- What became of a report ------------------------------------------------------------------

// One thing a person meets when a report is shown: a message, or the file the report was written
// to that no program of the desktop opened (then the command asks ReportNotOpenedQuestion and
// offers a copy, see CopyReportFile).
struct TReportStep {
  std::string Message;
  std::filesystem::path NotOpened;
};

// What a report met, in the order the person meets it; the report command tells it
// (views/kit/ReportTelling.h). Empty when the report was written and opened without a word.
struct TReportOutcome {
  std::vector<TReportStep> Steps;
  void Tell(std::string message) { Steps.push_back({std::move(message), {}}); }
  void FileNotOpened(std::filesystem::path file) { Steps.push_back({{}, std::move(file)}); }
  void Append(const TReportOutcome& later) {
    Steps.insert(Steps.end(), later.Steps.begin(), later.Steps.end());
  }
  // The messages alone, in order.
  std::vector<std::string> Messages() const;
};

// ---- Page layout -------------------------------------------------------------------------------

inline constexpr int kProtocolColumnCount = 15;
inline constexpr int kOriginColumn = 4;
inline constexpr int kFirstBandColumn = 5;
inline constexpr int kLastBandColumn = kFirstBandColumn + kOktavCount - 1;
inline constexpr int kLaColumn = 14;
inline constexpr int kMaxLaColumn = 15;
// Font size of small texts (remarks, citations, parameter texts).
inline constexpr double kSmallFontSize = 8;
// The font that shows the Latin D, W, p, a, r, t of a caption as Δ, Ω, π, α, ρ, τ.
inline constexpr const char* kSymbolFontName = "Symbol";
// Header types of ForceNoiseHeader.
inline constexpr std::uint8_t kPointsHeader = 0;
inline constexpr std::uint8_t kSourcesHeader = 1;

// A protocol row asked of a report without a current sheet (or the like); it reaches the
// calculation or report that writes the rows, as any failure of the spreadsheet does.
class EExcelReportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One row of a protocol sheet being written. Every setter returns the row for chaining.
class TProtocolRow {
 public:
  TProtocolRow(platform::Worksheet& sheet, int row) : sheet_(&sheet), row_(row) {}

  int Row() const { return row_; }
  platform::Worksheet& Sheet() const { return *sheet_; }

  TProtocolRow& Height(double height);
  // Merges cells firstCol..lastCol of the row.
  TProtocolRow& Merge(int firstCol, int lastCol);
  // Merges cell col of this row with the same cell of the next rowCount - 1 rows (a caption
  // standing beside a block of rows).
  TProtocolRow& MergeDown(int col, int rowCount);
  TProtocolRow& Text(int col, const std::string& text);
  // The number as text made with the pattern; a NaN (no level, no exceedance) as "—".
  TProtocolRow& Value(int col, double value, std::string_view pattern = "0.0");
  // A level in dB as LevelText writes it: "—" where the level holds none (0: not calculated, no
  // data, nothing reached the point), never a 0 that reads as a calculated level; a level below
  // 0 dB keeps its value.
  TProtocolRow& Level(int col, double level, std::string_view pattern = "0.0");
  // The nine bands of a correction, attenuation or coefficient into columns 5 to 13: 0 is a value.
  TProtocolRow& Bands(const TOktavArray& bands, std::string_view pattern = "0.0");
  // The nine bands of levels (of sound pressure or power) into columns 5 to 13, each as Level.
  TProtocolRow& LevelBands(const TOktavArray& bands, std::string_view pattern = "0.0");
  // The nine bands, then La into column 14 and MaxLa into column 15, each as Level, as the views
  // show them.
  TProtocolRow& Levels(const TSoundVals& levels, std::string_view pattern = "0.0");
  // Values that are no levels in the columns of Levels (permissible levels, exceedances,
  // reductions, insulation): 0 is a value, a NaN "—".
  TProtocolRow& Values(const TSoundVals& values, std::string_view pattern = "0.0");
  // One value for all bands: columns 5 to 13 merged, centred and bold, the text in column 5.
  TProtocolRow& SingleValue(const std::string& text);

  // The whole row's font.
  TProtocolRow& Bold(bool bold = true);
  TProtocolRow& FontSize(double size);
  // Fonts of cells firstCol..lastCol.
  TProtocolRow& CellFontSize(int firstCol, int lastCol, double size);
  TProtocolRow& Small(int firstCol, int lastCol);
  TProtocolRow& Small(int col) { return Small(col, col); }
  TProtocolRow& CellBold(int col, bool bold = true);
  TProtocolRow& FontColorIndex(int col, int colorIndex);
  TProtocolRow& Centre(int col);

  // Character runs of a cell's text, counted from 1 in characters.
  platform::CharacterRun Characters(int col, int start, int length);
  // The character at position in the font "Symbol".
  TProtocolRow& Symbol(int col, int position);
  TProtocolRow& Superscript(int col, int start, int length = 1);
  TProtocolRow& Subscript(int col, int start, int length);

 private:
  platform::Worksheet* sheet_;
  int row_;
};

// The report state a world holds: one report at a time, filled on the UI thread.
class TExcelReport {
 public:
  TExcelReport();
  ~TExcelReport();
  TExcelReport(const TExcelReport&) = delete;
  TExcelReport& operator=(const TExcelReport&) = delete;

  // The workbook of the report being written; none before Init and after Quit.
  std::unique_ptr<platform::Workbook> Excel;
  // The current sheet: all rows go here.
  platform::Worksheet* CurSheet = nullptr;
  // The last row written on CurSheet; a writer first adds 1, then writes that row.
  int CurRow = 0;
  // Current column (no operation here moves it).
  int CurCol = 0;
  // The row of the column numbers of the current page header, repeated on every printed page.
  int HeaderRow = 0;
  // Every sheet added by ForceNewSheet, in order.
  std::vector<platform::Worksheet*> Sheets;
  // What the report met since Init: the failures of its steps and the showing; the report
  // command tells it.
  TReportOutcome Outcome;

  // Starts a new, empty workbook for a report (an earlier one and its outcome are dropped).
  bool Init();
  // Adds a sheet and makes it CurSheet; without a workbook records kExcelNewSheetError in
  // Outcome and leaves the state as it was.
  void ForceNewSheet();
  // Writes the page header of a protocol sheet (kPointsHeader: levels at calculation points,
  // kSourcesHeader: sources; any other type writes nothing) and leaves CurRow on its last row,
  // the row of the column numbers; formats the rows to come. Errors record kExcelHeaderError.
  void ForceNoiseHeader(const std::string& Title, std::uint8_t HeaderType);
  // Frames rows 1 to CurRow and sets up the printed page; errors record kExcelPageEndError.
  void ForceNoisePageEnd();
  // Saves the workbook under a new name in the temporary folder and has the desktop open it in
  // the spreadsheet program (ShowWorkbook); a workbook that cannot be saved records
  // kExcelConnectionError. Gives Outcome, for the command to tell.
  TReportOutcome ShowExcel();
  // Drops the workbook and everything that refers to it.
  void Quit();

  // ---- Rows shared by all protocol writers. Each advances CurRow by one and writes that row
  // of CurSheet; without a current sheet it throws EExcelReportError. ----

  // A new empty row.
  TProtocolRow NextRow();
  // A section title: the whole row bold in that size, cells 1 to 15 merged, the title in 1.
  TProtocolRow TitleRow(const std::string& title, double height = 50, double size = 11);
  // A note: cells 1 to lastCol merged, the text in 1.
  TProtocolRow NoteRow(const std::string& text, double height = 16, int lastCol = kProtocolColumnCount);
  // A value row: cells 1 to 3 merged with the caption (the quantity with its symbol and unit),
  // the origin of the values in 4; the values follow (Bands, Levels, SingleValue).
  TProtocolRow ValueRow(const std::string& caption, const std::string& origin);
  // A value row with a parameter text: cells 1 and 2 merged with the caption, the parameter
  // text in 3 and the origin in 4, both small.
  TProtocolRow ParamRow(const std::string& caption, const std::string& param, const std::string& origin);
  // A message that a source was left out of a calculation: cells 1 to 15 merged, in red.
  TProtocolRow MessageRow(const std::string& text);

 private:
  platform::Worksheet& RequireSheet();
};

// Saves the workbook under a new name in the temporary folder and has the desktop open it in the
// spreadsheet program; false when it could not be saved. A saved workbook that no program of the
// desktop takes is no failure: the outcome gets the file, and the command tells the person where
// it is and offers to save a copy elsewhere.
bool ShowWorkbook(const platform::Workbook& book, TReportOutcome& outcome);
// The question asked when no program opened the report written to the file.
std::string ReportNotOpenedQuestion(const std::string& file);
inline constexpr const char* kReportCopyFilter = "Книга Excel|*.xlsx";
// Copies the written report to the file the person chose (replacing it); the message of a copy
// that failed, empty when it was made.
std::string CopyReportFile(const std::filesystem::path& written, const std::string& target);

// The bibliography sheet that ends a report: every data source of the list but item 0 (the
// user's own data), numbered as the protocols cite them. Writes only while ExcelProtocolOn is
// set; a spreadsheet failure records kExcelConnectionError in the report's Outcome and leaves
// what was written.
void LiteratureToExcel(TExcelReport& report, const TSourceList& sources);
