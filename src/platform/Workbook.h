#pragma once
// The in-memory spreadsheet workbook behind the program's reports and calculation protocols:
// worksheets with cells (text or number, readable back), merged ranges, fonts, alignment,
// wrapping, borders, character runs with their own font inside a cell, column widths, row
// heights, page set-up and print titles. Nothing is serialised until the workbook is saved as
// an .xlsx file (WorkbookXlsx.cpp keeps the file format to itself).
//
// Rows and columns count from 1, as the report writers number them. A formatting step applies
// to its range as the spreadsheet program would: a later step wins over an earlier one for
// every property it sets, whatever the scope of either (cell, row, column or range), and a row
// or column format also reaches the cells written into it later. Formats given to a very large
// range (the protocol page's formats "for the rows to come") are kept as one rule and reach, at
// save, only the rows actually written.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

inline constexpr int kMaxSheetRows = 1048576;
inline constexpr int kMaxSheetColumns = 16384;
// The spreadsheet program's limits on a sheet name.
inline constexpr int kMaxSheetNameLength = 31;
inline constexpr std::string_view kInvalidSheetNameCharacters = "[]:*?/\\";

// Alignment codes as the report writers give them (the spreadsheet program's own numbers).
enum class XlAlign : int {
  General = 1,
  Left = -4131,
  Center = -4108,
  Right = -4152,
  Top = -4160,
  Bottom = -4107,
  Justify = -4130,
  Distributed = -4117,
};

enum class FontScript { None, Superscript, Subscript };

// The colour index of red in the spreadsheet program's standard palette; 0 is automatic.
inline constexpr int kRedColorIndex = 3;
// The RGB value (0xRRGGBB) of a colour index 1..56 of the standard palette; -1 otherwise.
int PaletteColor(int colorIndex);

// A rectangle of cells, corners included.
struct TCellRange {
  int FirstRow = 1;
  int FirstCol = 1;
  int LastRow = 1;
  int LastCol = 1;

  int RowCount() const { return LastRow - FirstRow + 1; }
  int ColCount() const { return LastCol - FirstCol + 1; }
  bool Contains(int row, int col) const {
    return row >= FirstRow && row <= LastRow && col >= FirstCol && col <= LastCol;
  }
  bool Intersects(const TCellRange& other) const {
    return FirstRow <= other.LastRow && other.FirstRow <= LastRow && FirstCol <= other.LastCol &&
           other.FirstCol <= LastCol;
  }
  bool operator==(const TCellRange&) const = default;
};

// A font as it finally shows.
struct TFontSpec {
  std::string Name = "Calibri";
  double Size = 11;
  bool Bold = false;
  bool Italic = false;
  int ColorIndex = 0;
  FontScript Script = FontScript::None;
  bool operator==(const TFontSpec&) const = default;
};

// The format of a cell as it finally shows.
struct TCellFormat {
  TFontSpec Font;
  XlAlign Horizontal = XlAlign::General;
  XlAlign Vertical = XlAlign::Bottom;
  bool Wrap = false;
  bool Border = false;  // continuous thin lines on all four sides
  bool operator==(const TCellFormat&) const = default;
};

// One property set by a formatting step, with the moment it was set (0: never).
template <typename T>
struct TStamped {
  T Value{};
  std::uint64_t Stamp = 0;
  bool IsSet() const { return Stamp != 0; }
  void TakeLater(const TStamped& other) {
    if (other.Stamp > Stamp) *this = other;
  }
};

// The properties one formatting step or scope sets; the rest stay unset.
struct TStyleLayer {
  TStamped<std::string> FontName;
  TStamped<double> FontSize;
  TStamped<bool> Bold;
  TStamped<bool> Italic;
  TStamped<int> ColorIndex;
  TStamped<FontScript> Script;
  TStamped<XlAlign> Horizontal;
  TStamped<XlAlign> Vertical;
  TStamped<bool> Wrap;
  TStamped<bool> Border;

  // Takes every property that other set later than this layer.
  void Overlay(const TStyleLayer& other);
  void ApplyFontTo(TFontSpec& font) const;
  TCellFormat Resolve() const;
};

// A cell's content.
struct TCellValue {
  enum class Kind { Empty, Text, Number };
  Kind kind = Kind::Empty;
  std::string text;
  double number = 0;
  // The display format of a number (the spreadsheet program's codes, "0.00", "dd.mm.yyyy hh:mm");
  // empty for the general form.
  std::string format;
};

// The display format of a date and time: day.month.year hours:minutes.
inline constexpr const char* kDateTimeFormat = "dd.mm.yyyy hh:mm";

// A piece of a cell's text in one font: characters from Start (counted from 1), Length long.
struct TFontRun {
  int Start = 1;
  int Length = 0;
  TFontSpec Font;
};

struct TPageSetup {
  bool Landscape = false;
  // Margins in points; the spreadsheet program's defaults (0.7 and 0.75 inch).
  double LeftMargin = 50.4;
  double RightMargin = 50.4;
  double TopMargin = 54;
  double BottomMargin = 54;
  // Rows repeated at the top of every printed page; 0 for none.
  int PrintTitleFirstRow = 0;
  int PrintTitleLastRow = 0;
};

class Worksheet;

// A rectangle of a sheet to format. Whole rows and whole columns are ranges too.
class SheetRange {
 public:
  SheetRange(Worksheet& sheet, const TCellRange& area) : sheet_(&sheet), area_(area) {}

  const TCellRange& Area() const { return area_; }

  // Merges the range into one cell; see Worksheet::Merge.
  SheetRange& Merge();
  SheetRange& SetFontName(const std::string& name);
  SheetRange& SetFontSize(double size);
  SheetRange& SetBold(bool bold);
  SheetRange& SetItalic(bool italic);
  SheetRange& SetFontColorIndex(int colorIndex);
  SheetRange& SetFontScript(FontScript script);
  SheetRange& SetHorizontalAlignment(XlAlign align);
  SheetRange& SetVerticalAlignment(XlAlign align);
  SheetRange& SetWrapText(bool wrap);
  // Continuous lines around every cell of the range (true) or none (false).
  SheetRange& SetBorders(bool continuous);
  // Height in points of every row the range touches.
  SheetRange& SetRowHeight(double height);
  // Width in characters of every column the range touches.
  SheetRange& SetColumnWidth(double width);
  // Fits the widths of the range's columns to the texts of the range's cells.
  SheetRange& AutoFitColumns();
  // Makes the range the sheet's selection when the file is opened.
  SheetRange& Select();

 private:
  SheetRange& Apply(TStyleLayer& layer);
  Worksheet* sheet_;
  TCellRange area_;
};

// A run of characters of one cell to give its own font.
class CharacterRun {
 public:
  CharacterRun(Worksheet& sheet, int row, int col, int start, int length)
      : sheet_(&sheet), row_(row), col_(col), start_(start), length_(length) {}

  CharacterRun& SetFontName(const std::string& name);
  CharacterRun& SetFontSize(double size);
  CharacterRun& SetBold(bool bold);
  CharacterRun& SetItalic(bool italic);
  CharacterRun& SetFontColorIndex(int colorIndex);
  CharacterRun& SetFontScript(FontScript script);

 private:
  CharacterRun& Apply(TStyleLayer& layer);
  Worksheet* sheet_;
  int row_, col_, start_, length_;
};

class Workbook;

class Worksheet {
 public:
  Worksheet(Workbook& book, std::string name);
  Worksheet(const Worksheet&) = delete;
  Worksheet& operator=(const Worksheet&) = delete;

  // The name as given; the saved file may carry a corrected one (Workbook::SavedSheetNames).
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // ---- Ranges to format ----
  SheetRange Cell(int row, int col);
  SheetRange Range(int firstRow, int firstCol, int lastRow, int lastCol);
  SheetRange Row(int row);
  SheetRange Rows(int firstRow, int lastRow);
  SheetRange Column(int col);
  SheetRange Columns(int firstCol, int lastCol);
  SheetRange AllColumns();
  // Characters start..start+length-1 of the cell's text (counted from 1, in characters).
  CharacterRun Characters(int row, int col, int start, int length);

  // ---- Values ----
  // Writing a value drops the cell's character runs, as a new text has none.
  void SetText(int row, int col, std::string text);
  void SetNumber(int row, int col, double value);
  // A number shown through a display format of the spreadsheet program.
  void SetNumber(int row, int col, double value, std::string displayFormat);
  // A moment as a date and time of the spreadsheet program: the days since 30 December 1899 with
  // the time of day as their fraction (the calendar's own day count), shown by kDateTimeFormat.
  void SetDateTime(int row, int col, double serial);
  void ClearValue(int row, int col);
  TCellValue Value(int row, int col) const;
  // The text as shown: a text as it is, a number in its general form, "" for an empty cell.
  std::string Text(int row, int col) const;

  // ---- Merged ranges ----
  // A range overlapping earlier merged ranges replaces them by the range that bounds them all
  // (repeated until it overlaps none); a single cell merges nothing. The merged cell keeps the
  // value of its top left cell; the values of its other cells are dropped.
  void Merge(const TCellRange& area);
  // The merged ranges, top to bottom, left to right.
  std::vector<TCellRange> MergedRanges() const;
  // The merged range holding the cell, if any.
  std::optional<TCellRange> MergeAreaOf(int row, int col) const;

  // ---- Formats as they finally show ----
  TCellFormat Format(int row, int col) const;
  // The cell's text cut into runs of one font each, in order; empty for an empty or numeric cell.
  std::vector<TFontRun> FontRuns(int row, int col) const;
  TFontSpec CharacterFont(int row, int col, int position) const;
  double ColumnWidth(int col) const;
  bool HasColumnWidth(int col) const;
  double RowHeight(int row) const;
  bool HasRowHeight(int row) const;

  TPageSetup& PageSetup() { return page_; }
  const TPageSetup& PageSetup() const { return page_; }
  const std::optional<TCellRange>& Selection() const { return selection_; }

  // The rows and columns in use: every cell with a value or a format of its own and every
  // merged range; nullopt for an untouched sheet.
  std::optional<TCellRange> UsedArea() const;
  // Whether the cell has a value or a format of its own.
  bool HasCellRecord(int row, int col) const;

  // The default width (characters) and height (points) of the spreadsheet program.
  static constexpr double kDefaultColumnWidth = 8.43;
  static constexpr double kDefaultRowHeight = 15;

 private:
  friend class SheetRange;
  friend class CharacterRun;
  friend class XlsxSheetWriter;

  struct CellRecord {
    TCellValue value;
    TStyleLayer style;
    struct Run {
      int start;
      int length;
      TStyleLayer font;
    };
    std::vector<Run> runs;
  };
  struct LineRecord {  // a row or a column
    TStyleLayer style;
    TStamped<double> size;  // row height; a column's width is not stamped
  };
  struct Rule {
    TCellRange area;
    TStyleLayer style;
    TStamped<double> height;
  };

  static std::uint64_t Key(int row, int col) {
    return (static_cast<std::uint64_t>(row) << 16) | static_cast<std::uint64_t>(col);
  }
  std::uint64_t NextStamp();
  CellRecord& CellAt(int row, int col);
  const CellRecord* FindCell(int row, int col) const;
  TStyleLayer LayerAt(int row, int col) const;
  void ApplyStyle(const TCellRange& area, const TStyleLayer& layer);
  void ApplyRowHeight(const TCellRange& area, double height);
  void AddCharacterRun(int row, int col, int start, int length, const TStyleLayer& layer);
  void AutoFit(const TCellRange& area);
  void SelectArea(const TCellRange& area) { selection_ = area; }
  std::vector<TCellRange> MergesIntersecting(const TCellRange& area) const;

  Workbook* book_;
  std::string name_;
  std::map<std::uint64_t, CellRecord> cells_;
  std::map<int, LineRecord> rows_;
  std::map<int, LineRecord> columns_;
  std::map<int, double> widths_;
  std::vector<Rule> rules_;
  // Merged ranges by their top left cell (row, column): they never overlap.
  std::map<std::pair<int, int>, TCellRange> merges_;
  int tallestMerge_ = 1;  // rows spanned by the tallest merged range, bounds the overlap search
  TPageSetup page_;
  std::optional<TCellRange> selection_;
};

// A workbook: its sheets in the order they were added. A new workbook has no sheet.
class Workbook {
 public:
  Workbook() = default;
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;
  ~Workbook();

  // Appends a sheet named "Лист" + its number.
  Worksheet& AddSheet();
  int SheetCount() const { return static_cast<int>(sheets_.size()); }
  Worksheet& Sheet(int index) { return *sheets_.at(static_cast<std::size_t>(index)); }
  const Worksheet& Sheet(int index) const { return *sheets_.at(static_cast<std::size_t>(index)); }

  // The names the sheets get in a saved file: at most 31 characters, none of []:*?/\ (each
  // replaced by "_"), not empty, no apostrophe first or last, unique regardless of letter
  // case (a repeated name gets " (2)", " (3)" ... within the length limit).
  std::vector<std::string> SavedSheetNames() const;

  // Writes the workbook as an .xlsx file: into a temporary file beside it, renamed over the
  // target when complete. False with a reason in error when it could not be written.
  bool SaveAs(const std::filesystem::path& file, std::string& error) const;

 private:
  friend class Worksheet;
  std::uint64_t NextStamp() { return ++stamp_; }

  std::vector<std::unique_ptr<Worksheet>> sheets_;
  std::uint64_t stamp_ = 0;
};

// Whether a cell text is a plain decimal number ("12", "-3.25", no blanks, no exponent, no
// needless leading zero, at most 15 significant digits): the saved file then holds it as a
// number with a display format that shows exactly that text (decimals: its count of decimals).
bool IsPlainDecimalText(std::string_view text, double& value, int& decimals);

// The number of characters (code points) of a UTF-8 text.
int Utf8Length(std::string_view text);
// The byte offset of the character at position (counted from 0); the text's size past its end.
std::size_t Utf8Offset(std::string_view text, int position);

}  // namespace platform
