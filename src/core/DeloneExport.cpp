// The calculated node values of a field written out for other programs: a tab-separated text
// file and a worksheet, both with the same rows.

#include <string>
#include <vector>

#include "core/Delone.h"
#include "platform/AtomicFile.h"
#include "platform/NumberFormat.h"
#include "platform/Workbook.h"

namespace {

// A cell of the export: its text, and whether it is a number.
struct TExportCell {
  std::string text;
  bool number = false;
};

using TExportRow = std::vector<TExportCell>;

constexpr int kCoordinateDecimals = 3;

TExportRow HeaderRow(const TDelone& field) {
  TExportRow row{{"X"}, {"Y"}, {"Z"}};
  for (const std::string& name : field.ValuesNames) row.push_back({name});
  return row;
}

// A node with fewer values than the field has series leaves the missing cells empty.
TExportRow NodeRow(const TNode& node, std::size_t seriesCount) {
  TExportRow row{{FormatFixed(node.Coord.x, kCoordinateDecimals), true},
                 {FormatFixed(node.Coord.y, kCoordinateDecimals), true},
                 {FormatFixed(node.Coord.z, kCoordinateDecimals), true}};
  for (std::size_t i = 0; i < seriesCount; ++i) {
    if (i < node.Values.size()) {
      row.push_back({FloatToStr(node.Values[i]), true});
    } else {
      row.push_back({});
    }
  }
  return row;
}

std::vector<TExportRow> ExportRows(const TDelone& field) {
  std::vector<TExportRow> rows{HeaderRow(field)};
  for (const TNode* node : field.NodesList) rows.push_back(NodeRow(*node, field.ValuesNames.size()));
  return rows;
}

}  // namespace

bool TDelone::SaveCalcToFile(const std::string& FileName) const {
  std::string text;
  for (const TExportRow& row : ExportRows(*this)) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) text += '\t';
      text += row[i].text;
    }
    text += '\n';
  }
  return platform::WriteFileAtomically(FileName, text);
}

void TDelone::SaveCalcToExcel(platform::Worksheet& sheet) const {
  const std::vector<TExportRow> rows = ExportRows(*this);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const TExportCell& cell = rows[r][c];
      const int row = static_cast<int>(r) + 1;
      const int col = static_cast<int>(c) + 1;
      if (cell.text.empty()) continue;
      // A value that is not finite stays text: a worksheet has no number for it.
      double value = 0;
      if (cell.number && TryStrToFloat(cell.text, value)) {
        sheet.SetNumber(row, col, value);
      } else {
        sheet.SetText(row, col, cell.text);
      }
    }
  }
}
