#pragma once
// One worksheet of a spreadsheet file read for the import of sources and points: its used range
// (the box of its non-empty cells, row 1 and column 1 its top-left cell) with the cell texts and
// the merged cells of an .xlsx sheet, and the number of sheets of the workbook. Read through
// GDAL's spreadsheet drivers (.xlsx, .ods, .csv, and .xls where GDAL has its driver), headers off
// and every cell as text.
//
// Worksheet.cpp holds the range, WorksheetGdal.cpp the reading.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A workbook or sheet that could not be read: the reason.
class EWorksheetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A rectangle of merged cells, corners included; its value is that of its top left cell.
struct TMergedCells {
  int FirstRow = 1;
  int FirstCol = 1;
  int LastRow = 1;
  int LastCol = 1;
};

struct TWorksheetRange {
  int SheetsCount = 0;
  int MaxRow = 0;
  int MaxCol = 0;
  // Cells[row - 1][col - 1], MaxRow rows of MaxCol texts.
  std::vector<std::vector<std::string>> Cells;
  // The row and column of the sheet that are row 1 and column 1 of the range.
  int FirstSheetRow = 1;
  int FirstSheetCol = 1;
  // The sheet's merged cells that reach into the range, in the range's rows and columns (a
  // merged range may begin above or left of the range's first row or column).
  std::vector<TMergedCells> Merges;

  // The merged range that covers the cell without being its top left cell; none for any other.
  const TMergedCells* MergedOver(int row, int col) const;
  // The cell's row as the sheet counts it.
  int SheetRow(int row) const { return row + FirstSheetRow - 1; }
  // The cell's name in the sheet ("C5").
  std::string SheetCellName(int row, int col) const;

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

// The used range of rows of cell texts: the box of the non-empty cells, cut out of the rows, with
// the merged ranges of the sheet (in the sheet's rows and columns) that reach into it.
TWorksheetRange UsedRange(const std::vector<std::vector<std::string>>& rows, int sheetsCount,
                          const std::vector<TMergedCells>& sheetMerges = {});

// The merged ranges of a worksheet's XML part (the "mergeCell" references of an .xlsx sheet),
// in the sheet's rows and columns; references it cannot read are left out.
std::vector<TMergedCells> MergedCellsOfSheetXml(std::string_view sheetXml);
// The part of the workbook's package that holds sheet sheetIndex (from 1), from its workbook
// part and that part's relationships ("xl/worksheets/sheet1.xml"); empty when not found.
std::string SheetPartOfWorkbook(std::string_view workbookXml, std::string_view relationshipsXml,
                                int sheetIndex);

// Why GDAL could not read a sheet whole, in Russian, from GDAL's own message: a row it skipped
// named as the sheet counts rows (GDAL counts them from 0), a column limit named; another message
// quoted after the sheet's name.
std::string SheetReadFailure(const std::string& sheet, const std::string& gdalMessage);
