#pragma once
// Spreadsheet workbooks read and written by openpyxl (Debian's python3-openpyxl), independent of
// the program's own writer and of GDAL's reader.

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct OpenpyxlCell {
  // "n" a number, "s" a text, "d" a date and time, "b" a truth value, "f" a formula.
  std::string type;
  // A number's value, or a date's day count of the spreadsheet program.
  double number = 0;
  // A text, a formula, or a date's ISO text ("2023-06-22T12:00:00").
  std::string text;
  std::string format;
};

struct OpenpyxlSheet {
  std::string title;
  std::vector<std::string> merged;
  // By (row, column), both from 1; empty cells are absent.
  std::map<std::pair<int, int>, OpenpyxlCell> cells;
  // The printed page: "landscape", "portrait" or "" when the file does not say; the rows repeated
  // at the top of every page ("$6:$6"), "" for none; the margins in inches.
  std::string orientation;
  std::string printTitleRows;
  double leftMargin = 0;
  double rightMargin = 0;
  double topMargin = 0;
  double bottomMargin = 0;
};

// The sheets of the workbook as openpyxl reads them. Throws std::runtime_error with openpyxl's
// words when it refuses the file.
std::vector<OpenpyxlSheet> ReadXlsxWithOpenpyxl(const std::filesystem::path& file);

// A cell to write: a number, or a text.
struct OpenpyxlValue {
  int row = 1;
  int col = 1;
  bool isText = true;
  std::string text;
  double number = 0;
};

// Writes a workbook of one sheet of those cells with those merged ranges ("C4:C6").
void WriteXlsxWithOpenpyxl(const std::filesystem::path& file, const std::vector<OpenpyxlValue>& cells,
                           const std::vector<std::string>& merged = {});

}  // namespace testsupport
