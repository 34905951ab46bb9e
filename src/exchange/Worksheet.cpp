#include "exchange/Worksheet.h"

#include <algorithm>
#include <array>

#include "platform/NumberFormat.h"

namespace {

const std::string kNoText;

bool IsErrorValue(const std::string& text) {
  static const std::array<const char*, 7> kErrors{"#DIV/0!", "#N/A", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#NULL!"};
  return std::find(kErrors.begin(), kErrors.end(), text) != kErrors.end();
}

bool Blank(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

const std::string& TWorksheetRange::Cell(int row, int col) const {
  if (row < 1 || col < 1 || row > MaxRow || col > MaxCol) return kNoText;
  const auto& cells = Cells[static_cast<std::size_t>(row - 1)];
  return static_cast<std::size_t>(col - 1) < cells.size() ? cells[static_cast<std::size_t>(col - 1)] : kNoText;
}

bool TWorksheetRange::IsError(int row, int col) const {
  return IsErrorValue(Cell(row, col));
}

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

TWorksheetRange UsedRange(const std::vector<std::vector<std::string>>& rows, int sheetsCount) {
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
      if (top < 0) top = r;
      bottom = r;
      left = left < 0 ? c : std::min(left, c);
      right = std::max(right, c);
    }
  }
  if (top < 0) return range;
  range.MaxRow = bottom - top + 1;
  range.MaxCol = right - left + 1;
  for (int r = top; r <= bottom; ++r) {
    const auto& row = rows[static_cast<std::size_t>(r)];
    std::vector<std::string> cells(static_cast<std::size_t>(range.MaxCol));
    for (int c = left; c <= right && c < static_cast<int>(row.size()); ++c) {
      cells[static_cast<std::size_t>(c - left)] = row[static_cast<std::size_t>(c)];
    }
    range.Cells.push_back(std::move(cells));
  }
  return range;
}
