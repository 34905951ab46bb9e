#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "exchange/ExcelImport.h"
#include "exchange/Worksheet.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "platform/MainWindowServices.h"
#include "platform/ScriptedUserInteraction.h"
#include "platform/Workbook.h"
#include "support/GdalLayers.h"
#include "support/OpenpyxlBook.h"
#include "support/TestPaths.h"
#include "world/Architect.h"
#include "world/bodies/MeshElements.h"

namespace {

// A sheet whose data start at C3: a header row, then rows of x, y, z, name, angle and the nine
// bands, with an empty row after the second data row.
struct SheetRow {
  std::vector<std::string> cells;
};

const std::vector<std::vector<std::string>> kTable{
    {"x", "y", "z", "name", "teta", "31.5", "63", "125", "250", "500", "1000", "2000", "4000", "8000"},
    {"10", "20", "1.5", "Вентилятор", "6.28", "80", "81", "82", "83", "84", "85", "86", "87", "88"},
    {"30", "40", "2", "", "12.57", "70", "", "72", "73", "74", "75", "76", "77", "#DIV/0!"},
    {},
    {"50", "60", "3", "Насос", "3.14", "60", "61", "62", "63", "64", "65", "66", "67", "68"},
};

void WriteXlsx(const std::filesystem::path& file, int sheets = 1) {
  platform::Workbook book;
  for (int s = 0; s < sheets; ++s) {
    platform::Worksheet& sheet = book.AddSheet();
    for (std::size_t r = 0; r < kTable.size(); ++r) {
      for (std::size_t c = 0; c < kTable[r].size(); ++c) {
        const std::string text = s == 0 ? kTable[r][c] : kTable[r][c] + (r > 0 && c == 0 ? "0" : "");
        sheet.SetText(static_cast<int>(r) + 3, static_cast<int>(c) + 3, text);
      }
    }
  }
  std::string error;
  ASSERT_TRUE(book.SaveAs(file, error)) << error;
}

void WriteCsv(const std::filesystem::path& file) {
  // A spreadsheet writes every line of its range with all its columns, empty ones too.
  std::ofstream out(file);
  out << std::string(15, ',') << "\n";
  for (const auto& row : kTable) {
    out << ",";
    for (std::size_t c = 0; c < 14; ++c) out << "," << (c < row.size() ? row[c] : "");
    out << "\n";
  }
}

// The same table as a spreadsheet of another program: its header row holds the field names, and
// the range starts at the first cell.
void WriteOds(const std::filesystem::path& file) {
  testsupport::GdalLayerSpec spec;
  spec.driver = "ODS";
  spec.geometryType = "NONE";
  spec.fields = kTable[0];
  for (std::size_t r = 1; r < kTable.size(); ++r) {
    testsupport::GdalLayerFeature row;
    for (const std::string& cell : kTable[r]) row.cells.emplace_back(cell.empty() ? std::nullopt : std::optional(cell));
    spec.features.push_back(row);
  }
  testsupport::WriteGdalLayer(file, spec);
}

class ExcelImport : public ::testing::Test {
 protected:
  ExcelImport() {
    auto service = std::make_unique<platform::ScriptedUserInteraction>();
    ui = service.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
    auto window = std::make_unique<platform::RecordingMainWindow>();
    mainWindow = window.get();
    windowScope = std::make_unique<platform::ScopedMainWindowServices>(std::move(window));
  }
  // The importer on the sheet with the coordinate, name, angle and 31.5 Hz columns set.
  TExcelImporter& Loaded(const std::string& file = "sources.xlsx") {
    if (file.ends_with(".csv")) {
      WriteCsv(dir / file);
    } else {
      WriteXlsx(dir / file);
    }
    importer.SetFileName((dir / file).string());
    importer.xCol = 1;
    importer.yCol = 2;
    importer.zCol = 3;
    return importer;
  }
  // The import run as the window runs it: what it gives to tell is kept in told, and whether it
  // went through the rows in imported.
  void Import(TExcelImporter& im, TWorld* target) {
    const TExcelImporter::TOutcome outcome = im.MakeImport(target);
    imported = outcome.Imported;
    if (!outcome.Message.empty()) told.push_back(outcome.Message);
  }
  void TearDown() override { EXPECT_TRUE(ui->Messages().empty()) << "the importer tells nobody"; }

  std::vector<std::string> told;
  bool imported = false;
  testsupport::TempDir dir;
  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
  platform::RecordingMainWindow* mainWindow = nullptr;
  std::unique_ptr<platform::ScopedMainWindowServices> windowScope;
  TExcelImporter importer;
  TWorld world;
};

TEST_F(ExcelImport, TheUsedRangeIsNumberedFromItsTopLeftCellAndKeepsItsEmptyRows) {
  for (const char* file : {"sources.xlsx", "sources.csv", "sources.ods"}) {
    SCOPED_TRACE(file);
    TExcelImporter fresh;
    if (std::string(file).ends_with(".csv")) {
      WriteCsv(dir / file);
    } else if (std::string(file).ends_with(".ods")) {
      WriteOds(dir / file);
    } else {
      WriteXlsx(dir / file);
    }
    fresh.SetFileName((dir / file).string());
    ASSERT_TRUE(fresh.arrData.has_value());
    EXPECT_EQ(fresh.MaxRow, 5);
    EXPECT_EQ(fresh.MaxCol, 14);
    EXPECT_EQ(fresh.sheetsCount, 1);
    EXPECT_EQ(fresh.PreviewCell(1, 1), "x");
    EXPECT_EQ(fresh.PreviewCell(2, 4), "Вентилятор");
    EXPECT_EQ(fresh.PreviewCell(4, 1), "");
    EXPECT_EQ(fresh.PreviewCell(5, 4), "Насос");
    EXPECT_EQ(fresh.PreviewCell(3, 14), "ошибка");
  }
}

TEST_F(ExcelImport, FilesAndSheetsAreReadOnlyWhenTheyChange) {
  WriteXlsx(dir / "two.xlsx", 2);
  importer.SetFileName((dir / "two.xlsx").string());
  EXPECT_EQ(importer.sheetsCount, 2);
  EXPECT_EQ(importer.PreviewCell(2, 1), "10");
  importer.SetSheetIndex(2);
  EXPECT_EQ(importer.PreviewCell(2, 1), "100");
  // The same name again reads nothing (the second sheet stays); a missing file is ignored.
  importer.SetFileName((dir / "two.xlsx").string());
  EXPECT_EQ(importer.SheetIndex(), 2);
  importer.SetFileName((dir / "missing.xlsx").string());
  EXPECT_EQ(importer.FileName(), (dir / "two.xlsx").string());
  // A sheet beyond the workbook is refused and the sheet read before stays.
  EXPECT_THROW(importer.SetSheetIndex(3), EWorksheetError);
  EXPECT_EQ(importer.SheetIndex(), 2);
  EXPECT_EQ(importer.PreviewCell(2, 1), "100");
  importer.SetStartRow(0);
  EXPECT_EQ(importer.StartRow(), 2);
  importer.SetConvertType(5);
  EXPECT_EQ(importer.ConvertType(), 0);
}

TEST_F(ExcelImport, TheChecksStopTheImportWithTheirMessages) {
  Import(importer, &world);
  Loaded();
  importer.zCol = 0;
  Import(importer, &world);
  importer.zCol = 3;
  importer.SetStartRow(6);
  Import(importer, &world);
  importer.SetStartRow(2);
  Import(importer, nullptr);
  EXPECT_EQ(told,
            (std::vector<std::string>{kNoFileLoaded, kNoCoordinateColumns, kEmptyRange, kNoActiveProject}));
  EXPECT_FALSE(imported) << "a check that stops the import leaves the object tree as it is";
  EXPECT_TRUE(world.SoundCommander->Sounds.empty());
}

TEST_F(ExcelImport, BandColumnsFollowTheFirstBandSet) {
  importer.oktavCols[0] = 5;
  importer.Set31();
  EXPECT_EQ(importer.oktavCols, (std::array<int, 9>{5, 6, 7, 8, 9, 10, 11, 12, 13}));
  importer.oktavCols.fill(0);
  importer.oktavCols[0] = 3;
  importer.oktavCols[1] = 5;
  importer.Set63();
  EXPECT_EQ(importer.oktavCols, (std::array<int, 9>{3, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST_F(ExcelImport, RowsBecomePointSourcesWithTheirSpectraInANewGroup) {
  for (int i = 0; i < 10; ++i) world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
  TExcelImporter& im = Loaded();
  im.TetaCol = 5;
  im.oktavCols[0] = 6;
  im.Set31();
  Import(im, &world);
  const auto& sounds = world.SoundCommander->Sounds;
  ASSERT_EQ(sounds.size(), 12U);
  // The empty row is refused, not placed at the origin; the row with an empty band and an error
  // value in its bands is refused too, not read as 0 dB. The range starts at C3: each row is also
  // named as the sheet counts it.
  EXPECT_EQ(told, std::vector<std::string>{"Не импортированы строки без координат: 4 (строка листа 6) "
                                           "(всего 1)\n"
                                           "Не импортированы строки, где в указанном столбце не число: "
                                           "3 (строка листа 5) (столбец 7: пусто) (всего 1)"});
  const TSoundObj& first = *sounds[10];
  EXPECT_EQ(first.Name, "ИШ-10");
  EXPECT_EQ(sounds[11]->Name, "ИШ-11");
  ASSERT_NE(first.PointGeometry(), nullptr);
  EXPECT_DOUBLE_EQ(first.PointGeometry()->pnt.y, 20);
  EXPECT_DOUBLE_EQ(first.PointGeometry()->pnt.z, 1.5);
  EXPECT_DOUBLE_EQ(first.Teta, 6.28);
  EXPECT_DOUBLE_EQ(first.InitialData.Teta, 6.28);
  EXPECT_EQ(first.InitialData.SoundTip, 0);
  EXPECT_FALSE(first.InitialData.isLp);
  EXPECT_FALSE(first.InitialData.isAkorr);
  EXPECT_TRUE(first.InitialData.isOktav);
  EXPECT_FALSE(first.InitialData.isPulse);
  EXPECT_DOUBLE_EQ(first.InitialData.SoundVals.Okt[0], 80);
  EXPECT_DOUBLE_EQ(first.InitialData.SoundVals.Okt[8], 88);
  const TSoundObj& second = *sounds[11];
  ASSERT_NE(second.PointGeometry(), nullptr);
  EXPECT_DOUBLE_EQ(second.PointGeometry()->pnt.x, 50);
  EXPECT_DOUBLE_EQ(second.InitialData.SoundVals.Okt[8], 68);
  EXPECT_GE(world.BoundBox[1].x, 50);
  EXPECT_FALSE(world.Saved);
  EXPECT_TRUE(imported) << "the command shows the new objects in the object tree";
  EXPECT_EQ(mainWindow->TreeRefreshes(), 0) << "the import itself refreshes nothing";
  const TSoundsGroup* group = world.SoundCommander->SoundsGroups.back();
  EXPECT_EQ(group->GroupName, "sources.xlsx_лист_1");
  EXPECT_EQ(group->ParentGroup, world.SoundCommander->SoundsGroups[0]);
  EXPECT_EQ(group->GroupID, static_cast<int>(world.SoundCommander->SoundsGroups.size()) - 1);
  EXPECT_EQ(group->Sounds.size(), 2U);

  // Named by their cells; an empty cell gives an empty name; every run makes a new group. Without
  // band and angle columns only the coordinates must be numbers.
  im.nameCol = 4;
  im.TetaCol = 0;
  im.oktavCols.fill(0);
  Import(im, &world);
  ASSERT_EQ(sounds.size(), 15U);
  EXPECT_EQ(sounds[12]->Name, "Вентилятор");
  EXPECT_EQ(sounds[13]->Name, "");
  EXPECT_EQ(sounds[14]->Name, "Насос");
  EXPECT_EQ(world.SoundCommander->SoundsGroups.back()->Sounds.size(), 3U);
  EXPECT_NE(world.SoundCommander->SoundsGroups.back(), group);
}

// A word where a band level belongs («много») is no 0 dB: the row is refused and named with its
// column and cell, whichever numbered column holds it, and nothing is made of it.
TEST_F(ExcelImport, AWordInANumberedColumnRefusesItsRow) {
  struct Case {
    int column;
    const char* report;
  };
  const std::vector<Case> cases = {
      {4, "Не импортированы строки, где в указанном столбце не число: 3 (столбец 4: «много») (всего 1)"},
      {5, "Не импортированы строки, где в указанном столбце не число: 3 (столбец 5: «много») (всего 1)"},
      {12, "Не импортированы строки, где в указанном столбце не число: 3 (столбец 12: «много») (всего 1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    platform::Workbook book;
    platform::Worksheet& sheet = book.AddSheet();
    for (int r = 1; r <= 4; ++r)
      for (int col = 1; col <= 12; ++col) sheet.SetText(r, col, r == 1 ? "h" : std::to_string(10 * r + col));
    sheet.SetText(3, c.column, "много");
    std::string error;
    const std::string file = "word" + std::to_string(c.column) + ".xlsx";
    ASSERT_TRUE(book.SaveAs(dir / file, error)) << error;
    TWorld target;
    const std::size_t before = told.size();
    TExcelImporter im;
    im.SetFileName((dir / file).string());
    im.xCol = 1;
    im.yCol = 2;
    im.zCol = 3;
    im.TetaCol = 4;
    im.oktavCols[0] = 4;
    im.Set31();
    Import(im, &target);
    const std::vector<std::string> messages = told;
    EXPECT_EQ(
        std::vector<std::string>(messages.begin() + static_cast<std::ptrdiff_t>(before), messages.end()),
        std::vector<std::string>{c.report});
    ASSERT_EQ(target.SoundCommander->Sounds.size(), 2U);
    for (const auto& snd : target.SoundCommander->Sounds) EXPECT_NE(snd->PointGeometry()->pnt.x, 31);
  }
}

// An imported source has its power at once, from its spectrum, as a source placed by hand: the
// inspector shows it and a calculation right after the import uses it.
TEST_F(ExcelImport, AnImportedSourceHasItsPowerForTheNextCalculation) {
  TExcelImporter& im = Loaded();
  im.oktavCols[0] = 6;
  im.Set31();
  Import(im, &world);
  ASSERT_EQ(world.SoundCommander->Sounds.size(), 2U);
  const TSoundObj& fan = *world.SoundCommander->Sounds[0];
  const TDayNightVals expected = world.SoundCommander->SoundPower(const_cast<TSoundObj&>(fan).InitialData, false);
  EXPECT_GT(expected.Day.La, 80);
  EXPECT_EQ(fan.Lw.Day.La, expected.Day.La);
  EXPECT_EQ(fan.Lw.Day.Okt, expected.Day.Okt);
  EXPECT_EQ(fan.Lw.Night.La, expected.Night.La);
}

TEST_F(ExcelImport, RowsBecomeCalculationPointsInTheirOwnGroup) {
  TExcelImporter& im = Loaded("points.csv");
  im.SetConvertType(1);
  Import(im, &world);
  const auto& points = world.SoundCommander->Microfs;
  ASSERT_EQ(points.size(), 3U);
  EXPECT_EQ(points[0]->Name, "РТ-0");
  EXPECT_EQ(points[2]->Name, "РТ-2");
  EXPECT_DOUBLE_EQ(points[2]->Coord.x, 50);
  EXPECT_DOUBLE_EQ(points[2]->Coord.z, 3);
  const TMicrofsGroup* group = world.SoundCommander->MicrofGroups.back();
  EXPECT_EQ(group->GroupName, "points.csv_лист_1");
  EXPECT_EQ(group->Items.size(), 3U);
}

TEST_F(ExcelImport, RowsWithoutCoordinatesAreRefusedAndNamed) {
  platform::Workbook book;
  platform::Worksheet& sheet = book.AddSheet();
  const std::vector<std::vector<std::string>> rows{
      {"x", "y", "z"}, {"1", "1", "0"}, {"", "2", "0"}, {"3", "3", "abc"}, {"4", "4", "0"}, {"5", "5", "0"}};
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      if (!rows[r][c].empty()) sheet.SetText(static_cast<int>(r) + 1, static_cast<int>(c) + 1, rows[r][c]);
  std::string error;
  ASSERT_TRUE(book.SaveAs(dir / "typos.xlsx", error)) << error;
  importer.SetFileName((dir / "typos.xlsx").string());
  importer.xCol = 1;
  importer.yCol = 2;
  importer.zCol = 3;
  importer.SetConvertType(1);
  Import(importer, &world);
  const auto& points = world.SoundCommander->Microfs;
  EXPECT_EQ(told, std::vector<std::string>{"Не импортированы строки без координат: 3, 4 (всего 2)"});
  ASSERT_EQ(points.size(), 3U);
  for (const auto& p : points) EXPECT_GT(p->Coord.x, 0);
  EXPECT_EQ(told, std::vector<std::string>{"Не импортированы строки без координат: 3, 4 (всего 2)"});
}

}  // namespace

namespace {

// What GDAL's spreadsheet reader gives up on it says only through its error state: a row after a
// long run of empty rows, a column far to the right. Read as it comes back, the row would move up
// or the column vanish; the sheet is refused instead, saying why in Russian with the row as the
// sheet counts it (GDAL counts from 0), and the sheet read before stays.
TEST_F(ExcelImport, ASheetGdalCannotReadWholeIsRefusedWithGdalsWords) {
  struct Case {
    const char* what;
    int row;
    int col;
    const char* told;
  };
  const std::vector<Case> cases = {
      {"a row after a long gap", 15000, 1, "строка 15000 стоит после слишком длинного ряда пустых строк"},
      {"a far column", 2, 2500, "в листе заполнены ячейки дальше столбца 2000"}};
  WriteXlsx(dir / "good.xlsx");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::Workbook book;
    platform::Worksheet& sheet = book.AddSheet();
    sheet.SetText(1, 1, "x");
    sheet.SetText(2, 1, "1");
    sheet.SetText(3, 1, "2");
    sheet.SetText(c.row, c.col, "3");
    std::string error;
    const std::string file = std::to_string(c.row) + "-" + std::to_string(c.col) + ".xlsx";
    ASSERT_TRUE(book.SaveAs(dir / file, error)) << error;
    TExcelImporter im;
    im.SetFileName((dir / "good.xlsx").string());
    try {
      im.SetFileName((dir / file).string());
      ADD_FAILURE() << "read as rows " << im.MaxRow << ", columns " << im.MaxCol;
    } catch (const EWorksheetError& refused) {
      const std::string told = refused.what();
      EXPECT_EQ(told.rfind("Лист 1 файла " + file + " не удалось прочитать целиком: ", 0), 0U) << told;
      EXPECT_NE(told.find(c.told), std::string::npos)
          << "said in Russian, the row as the sheet counts it: " << told;
      EXPECT_EQ(told.find("Invalid"), std::string::npos) << told;
    }
    EXPECT_EQ(im.FileName(), (dir / "good.xlsx").string());
    EXPECT_EQ(im.PreviewCell(2, 4), "Вентилятор");
  }
}

}  // namespace

namespace {

// A name written once for three rows, in a cell merged over them, as a person lays out a sheet in
// a spreadsheet program (the file written by openpyxl): each of the rows takes the name, and the
// closing message says so, naming the rows as the sheet counts them. A name cell left empty and
// merged with nothing still gives an empty name.
TEST_F(ExcelImport, RowsUnderAMergedNameCellTakeItsNameAndAreTold) {
  using testsupport::OpenpyxlValue;
  std::vector<OpenpyxlValue> cells;
  const auto text = [&](int row, int col, const std::string& value) {
    cells.push_back({row, col, true, value, 0});
  };
  const auto number = [&](int row, int col, double value) { cells.push_back({row, col, false, {}, value}); };
  const char* header[] = {"x", "y", "z", "name"};
  for (int c = 0; c < 4; ++c) text(3, 3 + c, header[c]);
  for (int r = 4; r <= 8; ++r) {
    for (int c = 0; c < 3; ++c) number(r, 3 + c, 10.0 * r + c);
  }
  text(4, 6, "Насосная");
  text(7, 6, "Котельная");
  const std::filesystem::path file = dir / "merged.xlsx";
  testsupport::WriteXlsxWithOpenpyxl(file, cells, {"F4:F6"});
  const auto read = testsupport::ReadXlsxWithOpenpyxl(file);
  ASSERT_EQ(read.size(), 1U);
  EXPECT_EQ(read[0].merged, std::vector<std::string>{"F4:F6"}) << "openpyxl sees the merged name";
  EXPECT_FALSE(read[0].cells.contains({5, 6}));

  importer.SetFileName(file.string());
  importer.SetConvertType(1);
  importer.xCol = 1;
  importer.yCol = 2;
  importer.zCol = 3;
  importer.nameCol = 4;
  Import(importer, &world);
  std::vector<std::string> names;
  for (const auto& p : world.SoundCommander->Microfs) names.push_back(p->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Насосная", "Насосная", "Насосная", "Котельная", ""}));
  EXPECT_EQ(told, std::vector<std::string>{"Названия взяты из объединённых ячеек: 3 (строка листа 5) — "
                                           "«Насосная» (F4:F6), 4 (строка листа 6) — «Насосная» (F4:F6) "
                                           "(всего 2)"});
}

}  // namespace
