#pragma once
// The import of noise sources or calculation points from the rows of one worksheet: each row of
// the used range from StartRow on gives one object of the active project, with its coordinates,
// name and, for sources, solid angle and octave spectrum taken from the columns the person
// numbers (from 1 within the used range). Every run makes a new group named after the file and
// the sheet. A row whose x, y or z is no number, or whose cell in another column the person
// numbered (angle, bands) is no number, makes nothing and is named in the closing report. A name
// cell under a merged cell (a name written once for several rows) names each of its rows, which
// the report says. An imported source has its sound power worked out at once, as one placed by
// hand.
//
// Plain C++: the import tells nobody; its command tells its message and shows the new objects in
// the object tree.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/IniPersist.h"
#include "exchange/Worksheet.h"

class TWorld;

// A row refused for a cell that is no number in a column the person numbered.
struct TRefusedValue {
  int row = 0;
  int col = 0;
  std::string cell;
};

// A row whose name cell lies under a merged cell: it takes the merged cell's name.
struct TMergedName {
  int row = 0;
  // The merged cells as the sheet names them ("C4:C6") and their text.
  std::string cells;
  std::string name;
};

struct TRefusedRows {
  // Rows whose x, y or z is no number.
  std::vector<int> withoutCoordinates;
  std::vector<TRefusedValue> withoutValue;
  // Rows imported under the name of a merged cell, told with the others.
  std::vector<TMergedName> namedByMerge;
  bool empty() const { return withoutCoordinates.empty() && withoutValue.empty() && namedByMerge.empty(); }
};

inline constexpr const char* kNoFileLoaded = "Не загружен файл!";
inline constexpr const char* kNoCoordinateColumns =
    "Не установлены номера столбцов для координат объектов!\n\rОперация прервана.";
inline constexpr const char* kEmptyRange = "Выбран пустой диапазон!\n\rОперация прервана.";
inline constexpr const char* kNoActiveProject = "Сперва надо создать проект!";
// What the preview shows for a cell holding an error value.
inline constexpr const char* kErrorCellText = "ошибка";

class TExcelImporter : public Reflectable {
 public:
  TExcelImporter() { ClearValues(); }

  // The four settings the import sheet writes by name: FileName, SheetIndex, ConvertType,
  // StartRow.
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& classInfo() const override { return StaticClassInfo(); }

  // The defaults: sources, sheet 1, no file, no columns, StartRow 2.
  void ClearValues();

  int sheetsCount = 0;
  int xCol = 0;
  int yCol = 0;
  int zCol = 0;
  int nameCol = 0;
  int TetaCol = 0;
  int MaxRow = 0;
  int MaxCol = 0;
  // The used range last read; none until a sheet is read.
  std::optional<TWorksheetRange> arrData;
  // Columns of the bands 31.5 to 8000 Hz; 0 not set.
  std::array<int, 9> oktavCols{};

  // 0 noise sources, 1 calculation points; other values are ignored.
  int ConvertType() const { return f_convertType; }
  void SetConvertType(int value);
  // The sheet from 1: a different one is read at once. A sheet that cannot be read throws
  // EWorksheetError and leaves the sheet read before.
  int SheetIndex() const { return fSheetIndex; }
  void SetSheetIndex(int value);
  // A file that exists and differs from the current one: stored with sheet 1, which is read (a
  // failure throws EWorksheetError and leaves the previous file and sheet). Otherwise nothing.
  const std::string& FileName() const { return fFileName; }
  void SetFileName(const std::string& value);
  // Values above 0 only.
  int StartRow() const { return f_startRow; }
  void SetStartRow(int value);

  // The bands after 31.5 Hz, or after 63 Hz, take the columns that follow its own.
  void Set31();
  void Set63();

  // Reads sheet SheetIndex of FileName.
  void ReadSheet();
  // Called after every sheet read (the preview follows).
  std::function<void()> OnSheetRead;
  // The preview text of a cell of the range (both from 1): its text, or "ошибка".
  std::string PreviewCell(int row, int col) const;

  // What an import gives its command: whether it went through the rows (the object tree is to
  // show what it made), and the message to tell: the check that stopped it (kNoFileLoaded,
  // kNoCoordinateColumns, kEmptyRange, kNoActiveProject), the error that stopped it, or the
  // report of the rows left out (RefusedRowsReport); empty when every row was imported.
  struct TOutcome {
    bool Imported = false;
    std::string Message;
  };
  // The import into the world with its checks; none is the project that is not there.
  TOutcome MakeImport(TWorld* world);

 private:
  std::string MakeSoundsImport(TWorld& world);
  std::string MakeMicrofsImport(TWorld& world);
  template <typename AddObject>
  std::string ImportRows(TWorld& world, const std::vector<int>& valueColumns, AddObject addObject);
  // The columns numbered for the values of a source: the angle and the bands.
  std::vector<int> SoundValueColumns() const;
  std::string GroupName() const;
  // The coordinates of row r; false when one of them is no number.
  bool RowPoint(int r, struct TXYZ& point) const;
  double CellValue(int r, int col) const;
  // The name of row r from the name column: a cell under a merged cell takes the merged cell's
  // text, and the row is noted for the report.
  std::string RowName(int r, TRefusedRows& report) const;
  // The world marked changed and shown anew; the report of the rows left out, if any.
  std::string Finish(TWorld& world, const TRefusedRows& refused);

  int f_convertType = 0;
  int fSheetIndex = 1;
  std::string fFileName;
  int f_startRow = 2;
};

// The closing report of the rows refused: those without coordinates, then those with a value
// that is no number, each with its column and cell, then the rows named by a merged cell (the
// first twenty of each). Rows are numbered within the used range, with the sheet's own number
// beside when the range does not start at the sheet's first row.
std::string RefusedRowsReport(const TRefusedRows& refused, const TWorksheetRange& range = {});
