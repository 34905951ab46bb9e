#pragma once
// Reads a saved .xlsx file back with readers that share nothing with the program's writer: the
// cell values through GDAL's spreadsheet driver, and the package's XML parts (sheets, workbook,
// shared strings, styles) through GDAL's zip file system, parsed with pugixml.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Cells of a sheet as GDAL reads them (first row not taken as headers, every field as text):
// key (row, column), both from 1; empty cells are absent.
using XlsxCells = std::map<std::pair<int, int>, std::string>;

// The sheets of the file in their order, by name, with their cells.
std::vector<std::pair<std::string, XlsxCells>> ReadCellsWithGdal(const std::filesystem::path& file);

// A part of the package ("xl/workbook.xml"); nullopt when absent.
std::optional<std::string> ReadPackagePart(const std::filesystem::path& file, const std::string& part);

// "A1" style reference from row and column (both from 1), and back.
std::string CellName(int row, int col);
std::pair<int, int> ParseCellName(const std::string& name);

// One character run of a cell text as the file stores it.
struct XlsxRun {
  std::string text;
  std::string font;  // empty: the cell's font
  bool bold = false;
  bool italic = false;
  double size = 0;        // 0: not given
  std::string vertAlign;  // "superscript", "subscript" or empty
};

// What the tests look at in one sheet of a package.
struct XlsxSheetXml {
  std::vector<std::string> merges;                                // "A1:M1"
  std::map<int, double> widths;                                   // stored column widths by column (from 1)
  std::map<int, double> heights;                                  // row heights by row
  std::string orientation;                                        // of pageSetup
  std::map<std::string, double> margins;                          // left, right, top, bottom (inches)
  std::map<std::pair<int, int>, int> styles;                      // style index of every written cell
  std::map<std::pair<int, int>, std::string> numberFormats;       // display format of numeric cells
  std::map<std::pair<int, int>, std::vector<XlsxRun>> richTexts;  // runs of rich cells
  std::map<std::pair<int, int>, XlsxRun> cellFonts;               // the font of each written cell's style
  std::map<std::pair<int, int>, bool> borders;                    // thin lines on all four sides
  // Alignment of each written cell's style: horizontal + "|" + vertical + "|" + "wrap" or "".
  std::map<std::pair<int, int>, std::string> alignments;
};

// Reads sheet number index (from 1) with the shared strings and styles it refers to.
XlsxSheetXml ReadSheetXml(const std::filesystem::path& file, int index);

// The defined names of the workbook: name and sheet index (localSheetId) to value.
std::map<std::pair<std::string, int>, std::string> ReadDefinedNames(const std::filesystem::path& file);

// The width the spreadsheet program shows for a stored column width of its default font
// (7 pixels per character, 5 pixels of margins).
double ShownColumnWidth(double storedWidth);

}  // namespace testsupport
