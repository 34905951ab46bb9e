/*
 * Turns the rows of one worksheet's used range into noise sources or calculation points of a
 * world. Choosing another file or sheet reads its range into arrData at once; MakeImport then
 * checks range, columns, start row and world before anything is created. Both kinds of import make
 * their group first and hand ImportRows a callback that builds one object, so row checks, naming
 * and the record of refusals are shared. ImportRows closes with Finish, which marks the world
 * unsaved, rebuilds its scenes and turns the collected rows into the message.
 */
#include "exchange/ExcelImport.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/GeometryTypes.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "platform/NumberFormat.h"
#include "project/StoredPaths.h"
#include "world/Architect.h"

namespace {

// Refused rows named in the report at the most.
constexpr std::size_t kReportedRows = 20;

}  // namespace

// Resets the settings only; arrData and the row, column and sheet counts keep what the last read
// left.
void TExcelImporter::ClearValues() {
  f_convertType = 0;
  fSheetIndex = 1;
  fFileName.clear();
  xCol = yCol = zCol = nameCol = 0;
  TetaCol = 0;
  f_startRow = 2;
  oktavCols.fill(0);
}

void TExcelImporter::SetConvertType(int value) {
  if (value == 0 || value == 1) f_convertType = value;
}

void TExcelImporter::SetStartRow(int value) {
  if (value > 0) f_startRow = value;
}

// ReadSheet takes the sheet from fSheetIndex, so the new number is stored before reading and put
// back if that throws. Asking for the current number does not read the sheet again.
void TExcelImporter::SetSheetIndex(int value) {
  if (value == fSheetIndex) return;
  const int previous = fSheetIndex;
  fSheetIndex = value;
  try {
    ReadSheet();
  } catch (...) {
    fSheetIndex = previous;
    throw;
  }
}

void TExcelImporter::SetFileName(const std::string& value) {
  std::error_code error;
  // With the error_code overload a path that cannot be examined counts as no file instead of
  // throwing.
  if (value == fFileName || !std::filesystem::is_regular_file(value, error)) return;
  const std::string previousFile = fFileName;
  const int previousSheet = fSheetIndex;
  fFileName = value;
  fSheetIndex = 1;
  try {
    ReadSheet();
  } catch (...) {
    fFileName = previousFile;
    fSheetIndex = previousSheet;
    throw;
  }
}

// With 31.5 Hz in column 5, the bands from 63 to 8000 Hz get columns 6 to 13. An unset first
// column (0) stops here, or the bands would be numbered 1 to 8.
void TExcelImporter::Set31() {
  if (oktavCols[0] == 0) return;
  for (int i = 1; i <= 8; ++i) oktavCols[static_cast<std::size_t>(i)] = oktavCols[0] + i;
}

// With 63 Hz in column 5, the bands from 125 to 8000 Hz get columns 6 to 12; the 31.5 Hz column
// stays as it was.
void TExcelImporter::Set63() {
  if (oktavCols[1] == 0) return;
  for (int i = 2; i <= 8; ++i) oktavCols[static_cast<std::size_t>(i)] = oktavCols[1] + i - 1;
}

void TExcelImporter::ReadSheet() {
  // Read into a local first: if this throws, arrData and the counts still describe the previous
  // sheet, matching the file and index the setters put back.
  TWorksheetRange range = ReadWorksheet(fFileName, fSheetIndex);
  sheetsCount = range.SheetsCount;
  MaxRow = range.MaxRow;
  MaxCol = range.MaxCol;
  arrData = std::move(range);
  // Called last, so that a listener finds the new range and counts in place.
  if (OnSheetRead) OnSheetRead();
}

const TClassInfo& TExcelImporter::StaticClassInfo() {
  static const TClassInfo info = [] {
    using I = TExcelImporter;
    TClassInfo c("TExcelImporter", &Reflectable::StaticClassInfo());
    // Assigning by name runs the setters and so reads the file. A new FileName goes back to sheet
    // 1, so a SheetIndex applied before it is lost.
    c.Prop("FileName", TPropKind::String, &I::FileName, &I::SetFileName);
    c.Prop("SheetIndex", TPropKind::Int32, &I::SheetIndex, &I::SetSheetIndex);
    c.Prop("ConvertType", TPropKind::Int32, &I::ConvertType, &I::SetConvertType);
    c.Prop("StartRow", TPropKind::Int32, &I::StartRow, &I::SetStartRow);
    return c;
  }();
  return info;
}

std::string TExcelImporter::PreviewCell(int row, int col) const {
  if (!arrData) return {};
  return arrData->IsError(row, col) ? kErrorCellText : arrData->Cell(row, col);
}

// Needs a range that has been read. ImportRows has already refused rows with no number in a
// numbered column, so the 0 is only a fallback.
double TExcelImporter::CellValue(int r, int col) const {
  double value = 0;
  return arrData->Number(r, col, value) ? value : 0;
}

// Stops at the first cell that is no number, so on false the point may be partly filled and must
// not be used.
bool TExcelImporter::RowPoint(int r, TXYZ& point) const {
  return arrData->Number(r, xCol, point.x) && arrData->Number(r, yCol, point.y) && arrData->Number(r, zCol, point.z);
}

std::string TExcelImporter::GroupName() const {
  return BareFileName(fFileName) + "_лист_" + std::to_string(fSheetIndex);
}

TExcelImporter::TOutcome TExcelImporter::MakeImport(TWorld* world) {
  // The first check that fails gives the message, and none of them has changed the world yet. With
  // MaxRow 5, StartRow 5 still imports one row and StartRow 6 is refused as empty.
  if (!arrData) return {false, kNoFileLoaded};
  if (xCol == 0 || yCol == 0 || zCol == 0) return {false, kNoCoordinateColumns};
  if (MaxRow < f_startRow) return {false, kEmptyRange};
  if (world == nullptr || world->SoundCommander == nullptr) return {false, kNoActiveProject};
  try {
    return {true, f_convertType == 0 ? MakeSoundsImport(*world) : MakeMicrofsImport(*world)};
  } catch (const std::exception& error) {
    // Objects made before the error are not taken back, so the scenes are rebuilt to show them.
    world->ReBuildMirrors();
    return {false, std::string("Ошибка при импорте: ") + error.what()};
  }
}

// Every row from StartRow on with its coordinates and a number in each of the value columns makes
// one object through addObject; the others are named in the closing report.
template <typename AddObject>
std::string TExcelImporter::ImportRows(TWorld& world, const std::vector<int>& valueColumns,
                                       AddObject addObject) {
  TRefusedRows refused;
  for (int r = f_startRow; r <= MaxRow; ++r) {
    TXYZ point{};
    if (!RowPoint(r, point)) {
      refused.withoutCoordinates.push_back(r);
      continue;
    }
    double value = 0;
    // Only the first failing column is kept, so a row is reported once: if the angle and a band
    // are both bad, the angle is named.
    const auto bad = std::find_if(valueColumns.begin(), valueColumns.end(),
                                  [&](int col) { return !arrData->Number(r, col, value); });
    if (bad != valueColumns.end()) {
      refused.withoutValue.push_back({r, *bad, arrData->Cell(r, *bad)});
      continue;
    }
    // Reached only by rows that passed the checks, so a refused row cannot stretch the world's
    // bounds.
    world.GrowBoundBox(point);
    // No name column gives nullopt, and the callback makes up a name; a numbered column with an
    // empty cell passes on an empty name.
    addObject(r, point, nameCol != 0 ? std::optional<std::string>(RowName(r, refused)) : std::nullopt);
  }
  return Finish(world, refused);
}

// A cell's own text wins; merged cells are looked up only when it is empty. For a name in C4
// merged over C4:C6, row 4 has its own text, while rows 5 and 6 take it from C4 and are noted.
std::string TExcelImporter::RowName(int r, TRefusedRows& report) const {
  const std::string& own = arrData->Cell(r, nameCol);
  const TMergedCells* merged = own.empty() ? arrData->MergedOver(r, nameCol) : nullptr;
  if (merged == nullptr) return own;
  // A merged range may begin above the used range: its text is then out of reach.
  const std::string& name = arrData->Cell(merged->FirstRow, merged->FirstCol);
  report.namedByMerge.push_back({r,
                                 arrData->SheetCellName(merged->FirstRow, merged->FirstCol) + ":" +
                                     arrData->SheetCellName(merged->LastRow, merged->LastCol),
                                 name});
  return name;
}

// The angle comes before the bands, which decides the cell a refusal names. Columns left at 0 are
// skipped, so their cells are not required to hold numbers.
std::vector<int> TExcelImporter::SoundValueColumns() const {
  std::vector<int> columns;
  if (TetaCol > 0) columns.push_back(TetaCol);
  for (const int col : oktavCols)
    if (col != 0) columns.push_back(col);
  return columns;
}

std::string TExcelImporter::MakeSoundsImport(TWorld& world) {
  TSoundCommander& commander = *world.SoundCommander;
  // Made before the first row is looked at, so the group exists even if every row is refused. With
  // no root group, at(0) throws and MakeImport reports it.
  TSoundsGroup* group = commander.SoundsGroups.at(0)->NewChildGroup(GroupName());
  return ImportRows(world, SoundValueColumns(), [&](int r, const TXYZ& point, const auto& name) {
    auto sound = std::make_unique<TSoundObj>(&world);
    sound->SetPointGeometry(point);
    // The number is the count of sources before this one is added: with 12 in the project, the
    // next is "ИШ-12".
    sound->Name = name ? *name : "ИШ-" + std::to_string(commander.Sounds.size());
    TInitialSoundVals& data = sound->InitialData;
    data.SoundTip = 0;
    data.InitialVariant = 0;
    data.SoundVals.Clear();
    data.SetVariant();
    if (TetaCol > 0) {
      data.Teta = CellValue(r, TetaCol);
      sound->Teta = data.Teta;
    }
    data.isPulse = false;
    for (std::size_t j = 0; j < oktavCols.size(); ++j) {
      // Okt and oktavCols share their index, 0 being 31.5 Hz; a band without a column is written
      // as 0.
      data.SoundVals.Okt[j] = oktavCols[j] != 0 ? CellValue(r, oktavCols[j]) : 0;
    }
    // The commander takes ownership here and sound is empty afterwards, so the steps below use the
    // returned pointer.
    TSoundObj* added = commander.AddSoundToList(std::move(sound));
    group->AddSoundToGroup(added, false);
    // Its power from its spectrum, as the source's window works it out for a source placed by hand.
    added->Lw = commander.SoundPower(added->InitialData, false);
  });
}

std::string TExcelImporter::MakeMicrofsImport(TWorld& world) {
  TSoundCommander& commander = *world.SoundCommander;
  TMicrofsGroup* group = commander.MicrofGroups.at(0)->AddChildGroup<TMicrofsGroup>(&commander);
  group->GroupName = GroupName();
  commander.MicrofGroups.push_back(group);
  // The ID is the group's own index in MicrofGroups, so it must follow push_back: the fourth group
  // gets 3.
  group->GroupID = static_cast<int>(commander.MicrofGroups.size()) - 1;
  // No value columns are passed: coordinates alone decide whether a row makes a point.
  return ImportRows(world, {}, [&](int, const TXYZ& point, const auto& name) {
    auto microf = std::make_unique<TMicrofObj>(&world);
    microf->Coord = point;
    microf->Name = name ? *name : "РТ-" + std::to_string(commander.Microfs.size());
    TMicrofObj* added = commander.AddMicrofToList(std::move(microf));
    group->AddItemToGroup(added, false);
  });
}

// Runs even when no row was accepted, since the new group has already changed the world.
std::string TExcelImporter::Finish(TWorld& world, const TRefusedRows& refused) {
  world.Saved = false;
  world.ReBuildMirrors();
  return refused.empty() ? std::string() : RefusedRowsReport(refused, *arrData);
}

std::string RefusedRowsReport(const TRefusedRows& refused, const TWorksheetRange& range) {
  std::string text;
  // Adds one section, or nothing for a count of 0. With 25 rows it names the first 20 and ends in
  // "(всего 25)", so the total shows how many were left unnamed.
  const auto list = [&text](const char* title, std::size_t count, const auto& item) {
    if (count == 0) return;
    if (!text.empty()) text += "\n";
    text += title;
    for (std::size_t i = 0; i < count && i < kReportedRows; ++i) text += (i > 0 ? ", " : "") + item(i);
    text += " (всего " + std::to_string(count) + ")";
  };
  // A row of the range, and of the sheet when the two count differently.
  const auto row = [&range](int r) {
    const std::string own = std::to_string(r);
    return range.FirstSheetRow == 1 ? own : own + " (строка листа " + std::to_string(range.SheetRow(r)) + ")";
  };
  const auto& rows = refused.withoutCoordinates;
  list("Не импортированы строки без координат: ", rows.size(), [&](std::size_t i) { return row(rows[i]); });
  const auto& values = refused.withoutValue;
  list("Не импортированы строки, где в указанном столбце не число: ", values.size(), [&](std::size_t i) {
    const TRefusedValue& v = values[i];
    return row(v.row) + " (столбец " + std::to_string(v.col) + ": " +
           (v.cell.empty() ? std::string("пусто") : "«" + v.cell + "»") + ")";
  });
  const auto& named = refused.namedByMerge;
  list("Названия взяты из объединённых ячеек: ", named.size(), [&](std::size_t i) {
    const TMergedName& n = named[i];
    return row(n.row) + " — «" + n.name + "» (" + n.cells + ")";
  });
  return text;
}
