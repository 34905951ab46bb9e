#pragma once
// One worksheet of a spreadsheet file read for the import of sources and points: its used range
// (the box of its non-empty cells, row 1 and column 1 its top-left cell) with the cell texts,
// and the number of sheets of the workbook. Read through GDAL's spreadsheet drivers (.xlsx,
// .ods, .csv, and .xls where GDAL has its driver), headers off and every cell as text.
//
// Worksheet.cpp holds the range, WorksheetGdal.cpp the reading.

#include <stdexcept>
#include <string>
#include <vector>

// A workbook or sheet that could not be read: the reason.
class EWorksheetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TWorksheetRange {
  int SheetsCount = 0;
  int MaxRow = 0;
  int MaxCol = 0;
  // Cells[row - 1][col - 1], MaxRow rows of MaxCol texts.
  std::vector<std::vector<std::string>> Cells;

  // The text of a cell (both from 1); "" outside the range.
  const std::string& Cell(int row, int col) const;
  // The cell holds a spreadsheet error value ("#DIV/0!", "#N/A", "#VALUE!", "#REF!", "#NAME?",
  // "#NUM!", "#NULL!").
  bool IsError(int row, int col) const;
  // The cell's number; none for an error value, an empty cell or a text that is no number.
  bool Number(int row, int col, double& value) const;
};

// The used range of the sheet (from 1) of the file, and the workbook's sheet count; throws
// EWorksheetError when the file cannot be read or has no such sheet.
TWorksheetRange ReadWorksheet(const std::string& fileName, int sheetIndex);

// The used range of rows of cell texts: the box of the non-empty cells, cut out of the rows.
TWorksheetRange UsedRange(const std::vector<std::vector<std::string>>& rows, int sheetsCount);
