/*
 * Keeps worksheets in memory and works out how each cell finally looks only when asked. Range and
 * character-run setters build a layer with one property, stamp it from the workbook's counter and
 * pass it to the sheet, which files it under cells, rows, columns or rules. Reading overlays those
 * layers, and the highest stamp wins for each property. Text must be written before its character
 * runs are set, because a new value drops them. AutoFit should follow the texts and formats it
 * measures, as it stores plain widths that later edits do not update.
 */
#include "platform/Workbook.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <set>
#include <stdexcept>

#include "platform/NumberFormat.h"
#include "platform/TextCase.h"

namespace platform {
namespace {

// Ranges up to these sizes are applied to their rows, columns or cells at once; larger ones
// are kept as rules (the protocol page formats 65 000 rows ahead of what it writes).
constexpr int kEagerLineLimit = 4096;
constexpr long long kEagerCellLimit = 16384;

// Width estimate of AutoFit: characters of the default font size, a tenth more when bold, and
// the cell's inner margins.
constexpr double kAutoFitBoldFactor = 1.1;
constexpr double kAutoFitPadding = 0.75;
// Upper bound of a fitted width, in characters.
constexpr double kMaxColumnWidth = 255;

// The spreadsheet program's standard palette, colour indexes 1 to 56.
constexpr std::array<int, 56> kPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// A double returns any decimal of up to 15 significant digits unchanged, so a text within this
// limit survives the turn into a number.
constexpr int kMaxSignificantDigits = 15;

// Besides keeping to the sheet, these limits make Worksheet::Key unambiguous: a column of at most
// 16384 fits the 16 bits the key reserves for it.
void CheckCell(int row, int col) {
  if (row < 1 || row > kMaxSheetRows || col < 1 || col > kMaxSheetColumns)
    throw std::out_of_range("cell (" + std::to_string(row) + ", " + std::to_string(col) +
                            ") lies outside the sheet");
}

// Corners may come in any order: (5, 3) to (2, 7) gives rows 2..5 and columns 3..7. Both are
// checked before sorting, so an outside corner throws and no range results.
TCellRange Normalised(int firstRow, int firstCol, int lastRow, int lastCol) {
  CheckCell(firstRow, firstCol);
  CheckCell(lastRow, lastCol);
  return {std::min(firstRow, lastRow), std::min(firstCol, lastCol), std::max(firstRow, lastRow),
          std::max(firstCol, lastCol)};
}

// The result may hold cells that are in neither range: rows and columns 1..2 with rows and columns
// 2..3 give the 3 by 3 block, including cell (1, 3).
TCellRange Bounding(const TCellRange& a, const TCellRange& b) {
  return {std::min(a.FirstRow, b.FirstRow), std::min(a.FirstCol, b.FirstCol), std::max(a.LastRow, b.LastRow),
          std::max(a.LastCol, b.LastCol)};
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A name cut to the length limit, in characters.
std::string CutToLength(const std::string& name, int maxLength) {
  // The limit counts code points while substr counts bytes, hence the conversion; a plain byte cut
  // could split a Cyrillic letter in two.
  if (Utf8Length(name) <= maxLength) return name;
  return name.substr(0, Utf8Offset(name, maxLength));
}

// Replacing byte by byte cannot damage UTF-8, because the forbidden characters are ASCII and the
// bytes of a multi-byte character are not. The apostrophes are looked at after the cut, since the
// cut may bring a new one to the end. An empty name stays empty for the caller to fill.
std::string CleanSheetName(std::string name) {
  for (char& c : name)
    if (kInvalidSheetNameCharacters.find(c) != std::string_view::npos) c = '_';
  name = CutToLength(name, kMaxSheetNameLength);
  if (!name.empty() && name.front() == '\'') name.front() = '_';
  if (!name.empty() && name.back() == '\'') name.back() = '_';
  return name;
}

}  // namespace

// Index 1 is the first entry, so 3 gives 0xFF0000. Index 0, the automatic colour, has no entry and
// gives -1.
int PaletteColor(int colorIndex) {
  if (colorIndex < 1 || colorIndex > static_cast<int>(kPalette.size())) return -1;
  return kPalette[static_cast<std::size_t>(colorIndex - 1)];
}

// Counts the bytes that are not continuation bytes (10xxxxxx), so each character counts once by
// its first byte: "Лист" is 8 bytes and gives 4.
int Utf8Length(std::string_view text) {
  int count = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

// Walks the first bytes of the characters until the wanted one: in "Лист" position 2 gives byte 4.
// A negative position is never met and gives the text's size.
std::size_t Utf8Offset(std::string_view text, int position) {
  int seen = -1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++seen == position) return i;
  }
  return text.size();
}

// The outputs are written only on success. "-3.25" passes with 2 decimals and "0.050" with 3,
// while "007", "1.", ".5" and "+1" are refused because a number format could not show them back as
// typed.
bool IsPlainDecimalText(std::string_view text, double& value, int& decimals) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) i = 1;
  const std::size_t intStart = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  const std::size_t intDigits = i - intStart;
  // A lone "0" may stand before the point; a longer whole part may not start with 0.
  if (intDigits == 0 || (intDigits > 1 && text[intStart] == '0')) return false;
  std::size_t fracDigits = 0;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fracStart = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    fracDigits = i - fracStart;
    if (fracDigits == 0) return false;
  }
  if (i != text.size()) return false;
  // Significant digits: from the first digit that is not 0.
  std::size_t significant = 0;
  bool started = false;
  // Zeros before the first other digit do not count but later ones do: "0.050" has 2 significant
  // digits and "100" has 3.
  for (std::size_t k = intStart; k < text.size(); ++k) {
    if (!IsDigit(text[k])) continue;
    started = started || text[k] != '0';
    if (started) ++significant;
  }
  if (significant > kMaxSignificantDigits) return false;
  double parsed = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  if (negative && parsed == 0) return false;  // "-0.0" would show without its sign
  value = parsed;
  decimals = static_cast<int>(fracDigits);
  return true;
}

// ---- Style layers --------------------------------------------------------------------------

void TStyleLayer::Overlay(const TStyleLayer& other) {
  // Each property is decided by its own stamp, so layers may be overlaid in any order with the
  // same result: a row's bold stamped 5 beats a cell's bold stamped 3. On equal stamps the present
  // value stays. A property added to the layer must be added here too, or it is lost whenever
  // layers are combined.
  FontName.TakeLater(other.FontName);
  FontSize.TakeLater(other.FontSize);
  Bold.TakeLater(other.Bold);
  Italic.TakeLater(other.Italic);
  ColorIndex.TakeLater(other.ColorIndex);
  Script.TakeLater(other.Script);
  Horizontal.TakeLater(other.Horizontal);
  Vertical.TakeLater(other.Vertical);
  Wrap.TakeLater(other.Wrap);
  Border.TakeLater(other.Border);
}

// Unset properties leave the given font as it is, so the caller's starting values act as the
// defaults.
void TStyleLayer::ApplyFontTo(TFontSpec& font) const {
  if (FontName.IsSet()) font.Name = FontName.Value;
  if (FontSize.IsSet()) font.Size = FontSize.Value;
  if (Bold.IsSet()) font.Bold = Bold.Value;
  if (Italic.IsSet()) font.Italic = Italic.Value;
  if (ColorIndex.IsSet()) font.ColorIndex = ColorIndex.Value;
  if (Script.IsSet()) font.Script = Script.Value;
}

TCellFormat TStyleLayer::Resolve() const {
  TCellFormat format;
  ApplyFontTo(format.Font);
  if (Horizontal.IsSet()) format.Horizontal = Horizontal.Value;
  if (Vertical.IsSet()) format.Vertical = Vertical.Value;
  if (Wrap.IsSet()) format.Wrap = Wrap.Value;
  if (Border.IsSet()) format.Border = Border.Value;
  return format;
}

// ---- Ranges ----------------------------------------------------------------------------------

SheetRange& SheetRange::Apply(TStyleLayer& layer) {
  // The sheet chooses where the layer is kept; the range itself holds no formatting and can be
  // dropped after use.
  sheet_->ApplyStyle(area_, layer);
  return *this;
}

SheetRange& SheetRange::Merge() {
  sheet_->Merge(area_);
  return *this;
}

SheetRange& SheetRange::SetFontName(const std::string& name) {
  TStyleLayer layer;
  // The stamp is taken when the setter is called, and that moment ranks this step against all
  // others in the workbook.
  layer.FontName = {name, sheet_->NextStamp()};
  return Apply(layer);
}

SheetRange& SheetRange::SetFontSize(double size) {
  TStyleLayer layer;
  layer.FontSize = {size, sheet_->NextStamp()};
  return Apply(layer);
}

// False is a setting of its own, with a stamp: it overrides an earlier true from any scope instead
// of leaving the property unset.
SheetRange& SheetRange::SetBold(bool bold) {
  TStyleLayer layer;
  layer.Bold = {bold, sheet_->NextStamp()};
  return Apply(layer);
}

SheetRange& SheetRange::SetItalic(bool italic) {
  TStyleLayer layer;
  layer.Italic = {italic, sheet_->NextStamp()};
  return Apply(layer);
}

SheetRange& SheetRange::SetFontColorIndex(int colorIndex) {
  TStyleLayer layer;
  layer.ColorIndex = {colorIndex, sheet_->NextStamp()};
  return Apply(layer);
}

SheetRange& SheetRange::SetFontScript(FontScript script) {
  TStyleLayer layer;
  layer.Script = {script, sheet_->NextStamp()};
  return Apply(layer);
}

SheetRange& SheetRange::SetHorizontalAlignment(XlAlign align) {
  TStyleLayer layer;
  layer.Horizontal = {align, sheet_->NextStamp()};
  return Apply(layer);
}

SheetRange& SheetRange::SetVerticalAlignment(XlAlign align) {
  TStyleLayer layer;
  layer.Vertical = {align, sheet_->NextStamp()};
  return Apply(layer);
}

SheetRange& SheetRange::SetWrapText(bool wrap) {
  TStyleLayer layer;
  layer.Wrap = {wrap, sheet_->NextStamp()};
  return Apply(layer);
}

SheetRange& SheetRange::SetBorders(bool continuous) {
  TStyleLayer layer;
  layer.Border = {continuous, sheet_->NextStamp()};
  return Apply(layer);
}

SheetRange& SheetRange::SetRowHeight(double height) {
  sheet_->ApplyRowHeight(area_, height);
  return *this;
}

// Widths carry no stamp and go into one map shared with AutoFit, so the last call for a column
// simply replaces the earlier width.
SheetRange& SheetRange::SetColumnWidth(double width) {
  for (int col = area_.FirstCol; col <= area_.LastCol; ++col) sheet_->widths_[col] = width;
  return *this;
}

SheetRange& SheetRange::AutoFitColumns() {
  sheet_->AutoFit(area_);
  return *this;
}

SheetRange& SheetRange::Select() {
  sheet_->SelectArea(area_);
  return *this;
}

// Each setter call adds a separate run to the cell, even over the same characters; FontRuns
// combines them again by stamp.
CharacterRun& CharacterRun::Apply(TStyleLayer& layer) {
  sheet_->AddCharacterRun(row_, col_, start_, length_, layer);
  return *this;
}

CharacterRun& CharacterRun::SetFontName(const std::string& name) {
  TStyleLayer layer;
  layer.FontName = {name, sheet_->NextStamp()};
  return Apply(layer);
}

CharacterRun& CharacterRun::SetFontSize(double size) {
  TStyleLayer layer;
  layer.FontSize = {size, sheet_->NextStamp()};
  return Apply(layer);
}

CharacterRun& CharacterRun::SetBold(bool bold) {
  TStyleLayer layer;
  layer.Bold = {bold, sheet_->NextStamp()};
  return Apply(layer);
}

CharacterRun& CharacterRun::SetItalic(bool italic) {
  TStyleLayer layer;
  layer.Italic = {italic, sheet_->NextStamp()};
  return Apply(layer);
}

CharacterRun& CharacterRun::SetFontColorIndex(int colorIndex) {
  TStyleLayer layer;
  layer.ColorIndex = {colorIndex, sheet_->NextStamp()};
  return Apply(layer);
}

CharacterRun& CharacterRun::SetFontScript(FontScript script) {
  TStyleLayer layer;
  layer.Script = {script, sheet_->NextStamp()};
  return Apply(layer);
}

// ---- Worksheet -------------------------------------------------------------------------------

Worksheet::Worksheet(Workbook& book, std::string name) : book_(&book), name_(std::move(name)) {}

// The counter belongs to the workbook and is raised before use, so the first stamp is 1 and 0
// stays free to mean "never set".
std::uint64_t Worksheet::NextStamp() {
  return book_->NextStamp();
}

SheetRange Worksheet::Cell(int row, int col) {
  return Range(row, col, row, col);
}

SheetRange Worksheet::Range(int firstRow, int firstCol, int lastRow, int lastCol) {
  return SheetRange(*this, Normalised(firstRow, firstCol, lastRow, lastCol));
}

SheetRange Worksheet::Row(int row) {
  return Rows(row, row);
}

// The full column span is what ApplyStyle recognises as whole rows, which lets it store one record
// per row instead of 16384 cells.
SheetRange Worksheet::Rows(int firstRow, int lastRow) {
  return Range(firstRow, 1, lastRow, kMaxSheetColumns);
}

SheetRange Worksheet::Column(int col) {
  return Columns(col, col);
}

SheetRange Worksheet::Columns(int firstCol, int lastCol) {
  return Range(1, firstCol, kMaxSheetRows, lastCol);
}

SheetRange Worksheet::AllColumns() {
  return Range(1, 1, kMaxSheetRows, kMaxSheetColumns);
}

// Only the cell is checked here. The character limits are compared with the text when a font
// property is set, so the text must be there by then.
CharacterRun Worksheet::Characters(int row, int col, int start, int length) {
  CheckCell(row, col);
  return CharacterRun(*this, row, col, start, length);
}

// Creates an empty record when there is none, so from then on the cell counts as used. The
// reference survives later insertions, as std::map does not move its elements.
Worksheet::CellRecord& Worksheet::CellAt(int row, int col) {
  CheckCell(row, col);
  return cells_[Key(row, col)];
}

const Worksheet::CellRecord* Worksheet::FindCell(int row, int col) const {
  const auto it = cells_.find(Key(row, col));
  return it == cells_.end() ? nullptr : &it->second;
}

bool Worksheet::HasCellRecord(int row, int col) const {
  return FindCell(row, col) != nullptr;
}

// The record's style is left alone, so a format given before the text still applies to it.
void Worksheet::SetText(int row, int col, std::string text) {
  CellRecord& cell = CellAt(row, col);
  cell.value = {TCellValue::Kind::Text, std::move(text), 0};
  cell.runs.clear();
}

void Worksheet::SetNumber(int row, int col, double value) {
  SetNumber(row, col, value, {});
}

void Worksheet::SetNumber(int row, int col, double value, std::string displayFormat) {
  CellRecord& cell = CellAt(row, col);
  cell.value = {TCellValue::Kind::Number, {}, value, std::move(displayFormat)};
  cell.runs.clear();
}

void Worksheet::SetDateTime(int row, int col, double serial) {
  SetNumber(row, col, serial, kDateTimeFormat);
}

// The record itself stays, keeping the cell's format and its place in the used area; a cell
// without a record does not gain one.
void Worksheet::ClearValue(int row, int col) {
  CheckCell(row, col);
  auto it = cells_.find(Key(row, col));
  if (it == cells_.end()) return;
  it->second.value = {};
  it->second.runs.clear();
}

TCellValue Worksheet::Value(int row, int col) const {
  const CellRecord* cell = FindCell(row, col);
  return cell ? cell->value : TCellValue{};
}

std::string Worksheet::Text(int row, int col) const {
  const TCellValue value = Value(row, col);
  switch (value.kind) {
    case TCellValue::Kind::Text:
      return value.text;
    case TCellValue::Kind::Number:
      return FloatToStr(value.number);
    case TCellValue::Kind::Empty:
      break;
  }
  return {};
}

// Whole rows and whole columns go to line records, small blocks to their cells, and everything
// else to one rule, including the whole sheet, which is both kinds at once. Line records and rules
// are consulted on reading, so cells written later get the format too.
void Worksheet::ApplyStyle(const TCellRange& area, const TStyleLayer& layer) {
  const bool wholeRows = area.FirstCol == 1 && area.LastCol == kMaxSheetColumns;
  const bool wholeColumns = area.FirstRow == 1 && area.LastRow == kMaxSheetRows;
  // Widened before multiplying: the full sheet has 1048576 * 16384 cells, about 17 billion, which
  // overflows an int.
  const long long cellCount = static_cast<long long>(area.RowCount()) * area.ColCount();
  if (wholeRows && !wholeColumns && area.RowCount() <= kEagerLineLimit) {
    for (int row = area.FirstRow; row <= area.LastRow; ++row) rows_[row].style.Overlay(layer);
  } else if (wholeColumns && !wholeRows && area.ColCount() <= kEagerLineLimit) {
    for (int col = area.FirstCol; col <= area.LastCol; ++col) columns_[col].style.Overlay(layer);
  } else if (!wholeRows && !wholeColumns && cellCount <= kEagerCellLimit) {
    // Every cell of the block gets a record, even an empty one, so a bordered blank cell counts as
    // used.
    for (int row = area.FirstRow; row <= area.LastRow; ++row)
      for (int col = area.FirstCol; col <= area.LastCol; ++col) cells_[Key(row, col)].style.Overlay(layer);
  } else {
    // Rows 10..65000 over 12 columns are 779892 cells and end up here as a single entry. Reading
    // scans the whole list, so each rule adds a little cost to every format lookup.
    rules_.push_back({area, layer, {}});
  }
}

void Worksheet::ApplyRowHeight(const TCellRange& area, double height) {
  // One stamp serves all the rows of the call, so a height in a row record and one in a rule can
  // be ranked against each other.
  const TStamped<double> stamped{height, NextStamp()};
  if (area.RowCount() <= kEagerLineLimit) {
    // Plain assignment is enough: the stamp was just taken and is higher than any stored one.
    for (int row = area.FirstRow; row <= area.LastRow; ++row) rows_[row].size = stamped;
  } else {
    rules_.push_back({area, {}, stamped});
  }
}

// Does nothing for a cell without text. The run is clipped to the text: in a 5-character text,
// start 4 with length 10 is kept as characters 4..5, and a run wholly outside is dropped. FontRuns
// relies on stored runs lying within the text.
void Worksheet::AddCharacterRun(int row, int col, int start, int length, const TStyleLayer& layer) {
  auto it = cells_.find(Key(row, col));
  if (it == cells_.end() || it->second.value.kind != TCellValue::Kind::Text) return;
  const int textLength = Utf8Length(it->second.value.text);
  const int first = std::max(start, 1);
  const int last = std::min(start + length - 1, textLength);
  if (last < first) return;
  it->second.runs.push_back({first, last - first + 1, layer});
}

// The order of the scopes here does not decide anything, since Overlay compares stamps; a row
// format set after a cell's own format wins.
TStyleLayer Worksheet::LayerAt(int row, int col) const {
  TStyleLayer layer;
  if (auto it = columns_.find(col); it != columns_.end()) layer.Overlay(it->second.style);
  if (auto it = rows_.find(row); it != rows_.end()) layer.Overlay(it->second.style);
  for (const Rule& rule : rules_)
    if (rule.area.Contains(row, col)) layer.Overlay(rule.style);
  if (const CellRecord* cell = FindCell(row, col)) layer.Overlay(cell->style);
  return layer;
}

TCellFormat Worksheet::Format(int row, int col) const {
  CheckCell(row, col);
  return LayerAt(row, col).Resolve();
}

std::vector<TFontRun> Worksheet::FontRuns(int row, int col) const {
  CheckCell(row, col);
  const CellRecord* cell = FindCell(row, col);
  if (!cell || cell->value.kind != TCellValue::Kind::Text || cell->value.text.empty()) return {};
  const TStyleLayer cellLayer = LayerAt(row, col);
  const int length = Utf8Length(cell->value.text);
  // Every place where the font may change, with the position after the last character as the
  // closing bound. Ten characters with a run at 3 of length 4 give 1, 3, 7, 11, hence the pieces
  // 1..2, 3..6 and 7..10. The set sorts them and drops duplicates.
  std::set<int> bounds{1, length + 1};
  for (const CellRecord::Run& run : cell->runs) {
    bounds.insert(run.start);
    bounds.insert(run.start + run.length);
  }
  std::vector<TFontRun> result;
  for (auto it = bounds.begin(); std::next(it) != bounds.end(); ++it) {
    const int start = *it;
    const int end = *std::next(it);
    // Starting from the cell's stamped layer lets a format given to the cell after the run
    // override the run's font.
    TStyleLayer layer = cellLayer;
    for (const CellRecord::Run& run : cell->runs)
      if (run.start <= start && start < run.start + run.length) layer.Overlay(run.font);
    TFontSpec font;
    layer.ApplyFontTo(font);
    // Neighbours that resolve to the same font are joined, so a bold run inside an already bold
    // cell does not split the text.
    if (!result.empty() && result.back().Font == font)
      result.back().Length += end - start;
    else
      result.push_back({start, end - start, font});
  }
  return result;
}

// A position outside the text, or a cell without text, gets the cell's own font. The runs are
// rebuilt on each call, so a loop over characters does better to call FontRuns once.
TFontSpec Worksheet::CharacterFont(int row, int col, int position) const {
  for (const TFontRun& run : FontRuns(row, col))
    if (position >= run.Start && position < run.Start + run.Length) return run.Font;
  return Format(row, col).Font;
}

double Worksheet::ColumnWidth(int col) const {
  const auto it = widths_.find(col);
  return it == widths_.end() ? kDefaultColumnWidth : it->second;
}

bool Worksheet::HasColumnWidth(int col) const {
  return widths_.count(col) != 0;
}

// The latest stamp among the row's record and the rules covering the row decides; the columns of a
// rule do not matter for height.
double Worksheet::RowHeight(int row) const {
  TStamped<double> height;
  if (auto it = rows_.find(row); it != rows_.end()) height = it->second.size;
  for (const Rule& rule : rules_)
    if (rule.height.IsSet() && row >= rule.area.FirstRow && row <= rule.area.LastRow)
      height.TakeLater(rule.height);
  return height.IsSet() ? height.Value : kDefaultRowHeight;
}

bool Worksheet::HasRowHeight(int row) const {
  // A row record may exist for its style alone, so finding one does not prove that a height was
  // set.
  if (auto it = rows_.find(row); it != rows_.end() && it->second.size.IsSet()) return true;
  for (const Rule& rule : rules_)
    if (rule.height.IsSet() && row >= rule.area.FirstRow && row <= rule.area.LastRow) return true;
  return false;
}

// ---- Merged ranges ---------------------------------------------------------------------------

std::vector<TCellRange> Worksheet::MergesIntersecting(const TCellRange& area) const {
  std::vector<TCellRange> found;
  // The map is sorted by top row, but a range starting higher may still reach down into the area.
  // With the tallest spanning 3 rows and the area starting at row 10, the search begins at row 8,
  // since a range from row 7 ends at row 9 at the latest.
  const int fromRow = std::max(1, area.FirstRow - tallestMerge_ + 1);
  for (auto it = merges_.lower_bound({fromRow, 0}); it != merges_.end() && it->first.first <= area.LastRow;
       ++it) {
    if (it->second.Intersects(area)) found.push_back(it->second);
  }
  return found;
}

void Worksheet::Merge(const TCellRange& requested) {
  const TCellRange checked =
      Normalised(requested.FirstRow, requested.FirstCol, requested.LastRow, requested.LastCol);
  if (checked.RowCount() == 1 && checked.ColCount() == 1) return;
  TCellRange area = checked;
  // Each pass swallows at least one earlier range, so the loop ends within their count.
  for (std::size_t pass = 0; pass <= merges_.size(); ++pass) {
    const std::vector<TCellRange> overlapping = MergesIntersecting(area);
    if (overlapping.empty()) break;
    // The list is a copy, so erasing from the map does not disturb this loop.
    for (const TCellRange& old : overlapping) {
      merges_.erase({old.FirstRow, old.FirstCol});
      area = Bounding(area, old);
    }
  }
  merges_[{area.FirstRow, area.FirstCol}] = area;
  // Never lowered when ranges are replaced: too large a value only widens the search, while too
  // small a one would miss ranges.
  tallestMerge_ = std::max(tallestMerge_, area.RowCount());
  // The merged cell shows its top left cell; the others lose their values.
  const auto end = cells_.upper_bound(Key(area.LastRow, kMaxSheetColumns));
  // Keys sort by row and then column, so this stretch holds the rows of the area with all their
  // columns, and cells beside it must be skipped. Only values and runs are dropped; the covered
  // cells keep their formats.
  for (auto it = cells_.lower_bound(Key(area.FirstRow, 0)); it != end; ++it) {
    const int row = static_cast<int>(it->first >> 16);
    const int col = static_cast<int>(it->first & 0xFFFF);
    if (!area.Contains(row, col) || (row == area.FirstRow && col == area.FirstCol)) continue;
    it->second.value = {};
    it->second.runs.clear();
  }
}

std::vector<TCellRange> Worksheet::MergedRanges() const {
  std::vector<TCellRange> result;
  result.reserve(merges_.size());
  for (const auto& [corner, area] : merges_) result.push_back(area);
  return result;
}

std::optional<TCellRange> Worksheet::MergeAreaOf(int row, int col) const {
  CheckCell(row, col);
  const std::vector<TCellRange> found = MergesIntersecting({row, col, row, col});
  if (found.empty()) return std::nullopt;
  return found.front();
}

// Line records, rules and column widths are left out, so a format reaching down to row 65000 does
// not stretch the area beyond the cells and merged ranges.
std::optional<TCellRange> Worksheet::UsedArea() const {
  std::optional<TCellRange> used;
  auto include = [&used](const TCellRange& area) { used = used ? Bounding(*used, area) : area; };
  for (const auto& [key, cell] : cells_) {
    const int row = static_cast<int>(key >> 16);
    const int col = static_cast<int>(key & 0xFFFF);
    include({row, col, row, col});
  }
  for (const auto& [corner, area] : merges_) include(area);
  return used;
}

// ---- AutoFit ---------------------------------------------------------------------------------

void Worksheet::AutoFit(const TCellRange& area) {
  // With nothing in use inside the range the widths stay as they were.
  const std::optional<TCellRange> used = UsedArea();
  if (!used || !used->Intersects(area)) return;
  struct ColumnFit {
    double width = 0;
    bool measured = false;
    bool wraps = false;
  };
  std::map<int, ColumnFit> fits;
  // A whole-column range reaches row 1048576; the scan stops at the last row in use.
  const int lastRow = std::min(area.LastRow, used->LastRow);
  for (auto it = cells_.lower_bound(Key(area.FirstRow, 0));
       it != cells_.end() && (it->first >> 16) <= static_cast<std::uint64_t>(lastRow); ++it) {
    const int row = static_cast<int>(it->first >> 16);
    const int col = static_cast<int>(it->first & 0xFFFF);
    if (col < area.FirstCol || col > area.LastCol) continue;
    if (it->second.value.kind == TCellValue::Kind::Empty) continue;
    // A merged cell spreads over its neighbours: the spreadsheet program leaves it out too.
    if (MergeAreaOf(row, col)) continue;
    const TCellFormat format = Format(row, col);
    ColumnFit& fit = fits[col];
    fit.measured = true;
    // One wrapping cell is enough to exempt its whole column below.
    fit.wraps = fit.wraps || format.Wrap;
    const std::string text = Text(row, col);
    int longestLine = 0;
    std::size_t lineStart = 0;
    // The longest line counts, not the whole text. A missing line break gives npos, which the
    // minimum turns into the text's end; the next start then lies past the size and ends the loop.
    while (lineStart <= text.size()) {
      const std::size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
      longestLine =
          std::max(longestLine, Utf8Length(std::string_view(text).substr(lineStart, lineEnd - lineStart)));
      lineStart = lineEnd + 1;
    }
    // Relative to the default size 11: ten characters in bold 22 give a scale of 2.2 and a width
    // of 22.75.
    const double scale = format.Font.Size / TFontSpec{}.Size * (format.Font.Bold ? kAutoFitBoldFactor : 1.0);
    fit.width = std::max(fit.width, longestLine * scale + kAutoFitPadding);
  }
  for (const auto& [col, fit] : fits) {
    // A column whose texts wrap keeps the width they wrap in.
    if (!fit.measured || fit.wraps) continue;
    widths_[col] = std::min(fit.width, kMaxColumnWidth);
  }
}

// ---- Workbook --------------------------------------------------------------------------------

Workbook::~Workbook() = default;

// The sheet is held by pointer, so the returned reference stays valid when more sheets are added.
Worksheet& Workbook::AddSheet() {
  sheets_.push_back(std::make_unique<Worksheet>(*this, "Лист" + std::to_string(sheets_.size() + 1)));
  return *sheets_.back();
}

// The names come in sheet order, one per sheet, and the sheets keep the names they were given.
// Comparison uses lower case, so "Data" followed by "data" gives "Data" and "data (2)", and a
// sheet called "History" becomes "History (2)".
std::vector<std::string> Workbook::SavedSheetNames() const {
  // The spreadsheet program keeps "History" for itself.
  std::set<std::string> taken{"history"};
  std::vector<std::string> names;
  for (std::size_t i = 0; i < sheets_.size(); ++i) {
    std::string base = CleanSheetName(sheets_[i]->Name());
    if (base.empty()) base = "Лист" + std::to_string(i + 1);
    std::string name = base;
    // Every attempt takes a new number; the names taken so far bound the attempts.
    for (std::size_t number = 2; taken.count(LowerCaseUtf8(name)) != 0; ++number) {
      const std::string suffix = " (" + std::to_string(number) + ")";
      // The base is cut, not the suffix, to stay within 31 characters: " (2)" leaves 27 for the
      // base and " (10)" leaves 26.
      name = CutToLength(base, kMaxSheetNameLength - Utf8Length(suffix)) + suffix;
      if (number > taken.size() + 1) break;
    }
    taken.insert(LowerCaseUtf8(name));
    names.push_back(name);
  }
  return names;
}

}  // namespace platform
