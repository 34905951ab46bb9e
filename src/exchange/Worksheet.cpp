/*
 * Cuts the box of non-empty cells out of a sheet's rows and answers questions about it in
 * coordinates that start at 1 in the box's top left cell. UsedRange builds the range and moves the
 * merged rectangles into the same coordinates; the cell methods then read it without changing it.
 * SheetPartOfWorkbook finds the package part whose XML MergedCellsOfSheetXml parses, and both take
 * text the caller has already loaded. SheetReadFailure words a GDAL message for the user.
 */
#include "exchange/Worksheet.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <regex>

#include "platform/NumberFormat.h"
#include "platform/XmlDocument.h"

namespace {

// Cell returns a reference, so its answer for a missing cell must be an object that outlives the
// call.
const std::string kNoText;

bool IsErrorValue(const std::string& text) {
  static const std::array<const char*, 7> kErrors{"#DIV/0!", "#N/A", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#NULL!"};
  return std::find(kErrors.begin(), kErrors.end(), text) != kErrors.end();
}

// Only spaces and tabs count as blank, as does the empty text; a cell holding just a line break is
// content and widens the used range.
bool Blank(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

const std::string& TWorksheetRange::Cell(int row, int col) const {
  if (row < 1 || col < 1 || row > MaxRow || col > MaxCol) return kNoText;
  // MaxRow alone guards this index, so Cells must hold at least MaxRow rows; a row shorter than
  // MaxCol is tolerated and reads as empty.
  const auto& cells = Cells[static_cast<std::size_t>(row - 1)];
  return static_cast<std::size_t>(col - 1) < cells.size() ? cells[static_cast<std::size_t>(col - 1)] : kNoText;
}

bool TWorksheetRange::IsError(int row, int col) const {
  return IsErrorValue(Cell(row, col));
}

// value is written only on success, so what the caller put there survives a false return.
bool TWorksheetRange::Number(int row, int col, double& value) const {
  const std::string& text = Cell(row, col);
  if (Blank(text) || IsErrorValue(text)) return false;
  try {
    value = CheckedStrToFloat(text);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

const TMergedCells* TWorksheetRange::MergedOver(int row, int col) const {
  for (const TMergedCells& m : Merges) {
    const bool inside = row >= m.FirstRow && row <= m.LastRow && col >= m.FirstCol && col <= m.LastCol;
    // The top left cell holds the rectangle's value and is not covered. If that corner lies
    // outside the range (FirstRow or FirstCol below 1), every range cell within the rectangle is
    // covered. The pointer refers into Merges and lasts only while that vector is unchanged.
    if (inside && (row != m.FirstRow || col != m.FirstCol)) return &m;
  }
  return nullptr;
}

namespace {

// "A" for column 1, "Z" for 26, "AA" for 27.
std::string ColumnLetters(int col) {
  std::string letters;
  // These letters have no zero digit, hence the n - 1 at each step: 28 gives 27 % 26 = 1, "B",
  // then n = 27 / 26 = 1 gives "A", so "AB".
  for (int n = col; n > 0; n = (n - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters;
}

// The row and column of a cell name ("C5"); false for another text.
bool ParseCellName(std::string_view name, int& row, int& col) {
  std::size_t k = 0;
  col = 0;
  while (k < name.size() && std::isupper(static_cast<unsigned char>(name[k])))
    col = col * 26 + (name[k++] - 'A' + 1);
  if (col == 0 || k == name.size()) return false;
  row = 0;
  for (; k < name.size(); ++k) {
    // The bound is tested before multiplying, so row stays at or below 100,000,009 and fits an
    // int.
    if (!std::isdigit(static_cast<unsigned char>(name[k])) || row > 10'000'000) return false;
    row = row * 10 + (name[k] - '0');
  }
  return row > 0;
}

}  // namespace

std::string TWorksheetRange::SheetCellName(int row, int col) const {
  return ColumnLetters(col + FirstSheetCol - 1) + std::to_string(SheetRow(row));
}

std::vector<TMergedCells> MergedCellsOfSheetXml(std::string_view sheetXml) {
  std::vector<TMergedCells> merges;
  platform::XmlDocument doc;
  if (!doc.LoadBytes(sheetXml)) return merges;
  for (platform::XmlElement m : doc.DocumentElement().FirstChild("mergeCells").Children()) {
    const std::string_view ref = m.Attribute("ref");
    const std::size_t colon = ref.find(':');
    TMergedCells cells;
    // A reference without a colon, or with a corner such as "$A$1", is skipped while the rest are
    // still read.
    if (colon == std::string_view::npos ||
        !ParseCellName(ref.substr(0, colon), cells.FirstRow, cells.FirstCol) ||
        !ParseCellName(ref.substr(colon + 1), cells.LastRow, cells.LastCol)) {
      continue;
    }
    merges.push_back(cells);
  }
  return merges;
}

std::string SheetPartOfWorkbook(std::string_view workbookXml, std::string_view relationshipsXml,
                                int sheetIndex) {
  platform::XmlDocument workbook;
  platform::XmlDocument relationships;
  if (!workbook.LoadBytes(workbookXml) || !relationships.LoadBytes(relationshipsXml)) return {};
  std::string id;
  int index = 0;
  // The sheet is chosen by its position among the children; an index outside them leaves id empty,
  // and the result is empty too.
  for (platform::XmlElement sheet : workbook.DocumentElement().FirstChild("sheets").Children())
    if (++index == sheetIndex) id = sheet.Attribute("id");
  if (id.empty()) return {};
  for (platform::XmlElement r : relationships.DocumentElement().Children()) {
    if (r.Attribute("Id") != id) continue;
    const std::string target(r.Attribute("Target"));
    // A target is relative to the workbook's folder, or absolute within the package.
    return target.starts_with('/') ? target.substr(1) : "xl/" + target;
  }
  return {};
}

std::string SheetReadFailure(const std::string& sheet, const std::string& gdalMessage) {
  std::smatch found;
  // Both patterns depend on GDAL's exact wording; a message worded otherwise falls through to the
  // last return, which quotes it.
  static const std::regex gap(R"(Invalid row: (\d+)\. Too big gap with previous valid row)");
  static const std::regex columns(
      R"((?:Limiting number of columns to|Maximum number of fields supported is) (\d+))");
  const std::string prefix = sheet + " не удалось прочитать целиком: ";
  if (std::regex_search(gdalMessage, found, gap)) {
    const long long row = std::stoll(found[1].str()) + 1;
    return prefix + "строка " + std::to_string(row) +
           " стоит после слишком длинного ряда пустых строк (больше 10000), и с неё лист не читается. "
           "Уберите пустые строки над ней и загрузите файл снова.";
  }
  if (std::regex_search(gdalMessage, found, columns)) {
    return prefix + "в листе заполнены ячейки дальше столбца " + found[1].str() + ", а читается не больше " +
           found[1].str() + " столбцов. Перенесите данные левее и загрузите файл снова.";
  }
  return prefix + "библиотека GDAL сообщает: " + gdalMessage;
}

TWorksheetRange UsedRange(const std::vector<std::vector<std::string>>& rows, int sheetsCount,
                          const std::vector<TMergedCells>& sheetMerges) {
  TWorksheetRange range;
  range.SheetsCount = sheetsCount;
  int top = -1;
  int bottom = -1;
  int left = -1;
  int right = -1;
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const auto& row = rows[static_cast<std::size_t>(r)];
    for (int c = 0; c < static_cast<int>(row.size()); ++c) {
      if (Blank(row[static_cast<std::size_t>(c)])) continue;
      // Rows are visited in ascending order, so the first hit fixes top and the latest one is
      // bottom. left needs its own test for -1, which std::min would otherwise keep.
      if (top < 0) top = r;
      bottom = r;
      left = left < 0 ? c : std::min(left, c);
      right = std::max(right, c);
    }
  }
  // A sheet with nothing but blanks keeps its sheet count but has MaxRow and MaxCol 0 and no
  // merges.
  if (top < 0) return range;
  range.MaxRow = bottom - top + 1;
  range.MaxCol = right - left + 1;
  for (int r = top; r <= bottom; ++r) {
    const auto& row = rows[static_cast<std::size_t>(r)];
    // Starting from MaxCol empty texts pads rows that end before the right edge; blank rows inside
    // the box are kept, so SheetRow stays a plain offset.
    std::vector<std::string> cells(static_cast<std::size_t>(range.MaxCol));
    for (int c = left; c <= right && c < static_cast<int>(row.size()); ++c) {
      cells[static_cast<std::size_t>(c - left)] = row[static_cast<std::size_t>(c)];
    }
    range.Cells.push_back(std::move(cells));
  }
  range.FirstSheetRow = top + 1;
  range.FirstSheetCol = left + 1;
  // Sheet coordinates start at 1 while top and left start at 0, so subtracting them gives range
  // coordinates from 1. With top = 2 and left = 1, B2:D4 becomes rows 0 to 2 and columns 1 to 3,
  // and is kept because its last row reaches row 1.
  for (TMergedCells m : sheetMerges) {
    m.FirstRow -= top;
    m.LastRow -= top;
    m.FirstCol -= left;
    m.LastCol -= left;
    if (m.LastRow >= 1 && m.FirstRow <= range.MaxRow && m.LastCol >= 1 && m.FirstCol <= range.MaxCol)
      range.Merges.push_back(m);
  }
  return range;
}
