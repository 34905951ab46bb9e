// The settings sheet of the spreadsheet import window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/ExcelImport.h"
#include "platform/Workbook.h"
#include "support/TestPaths.h"
#include "views/inspector/ExcelImportSheet.h"
#include "views/inspector/FactorSheetFixture.h"

namespace {

// Checks which rows the import settings sheet offers and how an edit of one setting changes
// others. The constructor binds the sheet to an importer owned by the fixture, so tests can either
// edit rows or change the importer directly. After a direct change the sheet is refilled with
// ReAddValuseList before its rows are read again.
class ExcelImportSheetTest : public factorsheets::SheetFixture {
 protected:
  ExcelImportSheetTest() { AddExcelImportToProxy(engine, &importer); }
  std::vector<std::string> SheetPicks() const {
    const TProxyItem* row = engine.GetItemByRow(editor.LineOf("Номер листа"));
    // A missing row gives a marker instead of an empty list, so a test that expects no picks can't
    // pass just because the row is gone.
    return row != nullptr ? row->PickList : std::vector<std::string>{"<none>"};
  }
  TExcelImporter importer;
};

TEST_F(ExcelImportSheetTest, SourcesOfferEveryColumnAndPointsOnlyPositionAndName) {
  const std::vector<std::string> sources{
      "Файл",         "Номер листа",  "Что импортируем", "Начать со строки", "X координата",
      "Y координата", "Z координата", "Название",        "Пространственный угол", "31.5 Гц",
      "63 Гц",        "125 Гц",       "250 Гц",          "500 Гц",           "1000 Гц",
      "2000 Гц",      "4000 Гц",      "8000 Гц"};
  EXPECT_EQ(Captions(), sources);
  EXPECT_TRUE(SheetPicks().empty()) << "no workbook read";
  EXPECT_EQ(editor.ValueOf("Начать со строки"), "2");
  Edit("Пространственный угол", "5");
  // Points: eight rows; the angle stays stored and comes back with the sources.
  importer.SetConvertType(1);
  engine.ReAddValuseList();
  // The first eight captions run from the file to the name; the angle and the nine bands drop out.
  EXPECT_EQ(Captions(), std::vector<std::string>(sources.begin(), sources.begin() + 8));
  importer.SetConvertType(0);
  engine.ReAddValuseList();
  EXPECT_EQ(editor.ValueOf("Пространственный угол"), "5");
  EXPECT_EQ(importer.TetaCol, 5);
}

TEST_F(ExcelImportSheetTest, TheBandColumnsFollowThe31And63HzRows) {
  Edit("31.5 Гц", "5");
  // The 31.5 Hz column numbers the bands after it in sequence: 5 gives 6 for 63 Hz and 5 + 8 = 13
  // for 8000 Hz.
  for (int band = 1; band < 9; ++band) EXPECT_EQ(importer.oktavCols[band], 5 + band) << band;
  EXPECT_EQ(editor.ValueOf("8000 Гц"), "13");
  Edit("63 Гц", "20");
  EXPECT_EQ(importer.oktavCols[0], 5) << "31.5 Hz stays";
  EXPECT_EQ(editor.ValueOf("125 Гц"), "21");
  // Renumbering starts from the edited row: 8000 Hz lies seven bands above 63 Hz, so 20 + 7 = 27.
  EXPECT_EQ(editor.ValueOf("8000 Гц"), "27");
  Edit("31.5 Гц", "0");
  EXPECT_EQ(importer.oktavCols[1], 20) << "a column of 0 changes nothing else";
  // A start row of 0 is refused and the sheet shows the old one.
  Edit("Начать со строки", "0");
  EXPECT_EQ(importer.StartRow(), 2);
  EXPECT_EQ(editor.ValueOf("Начать со строки"), "2");
}

TEST_F(ExcelImportSheetTest, AWorkbookOfThreeSheetsOffersThreeAndTheChosenOneIsRead) {
  testsupport::TempDir dir;
  platform::Workbook book;
  for (int s = 0; s < 3; ++s) {
    platform::Worksheet& sheet = book.AddSheet();
    // The sheets get 2, 3 and 4 rows, so the row count tells which one was read.
    for (int r = 1; r <= s + 2; ++r) sheet.SetText(r, 1, std::to_string(r));
  }
  std::string error;
  ASSERT_TRUE(book.SaveAs(dir / "three.xlsx", error)) << error;
  Edit("Файл", (dir / "three.xlsx").string());
  EXPECT_EQ(importer.FileName(), (dir / "three.xlsx").string());
  engine.ReAddValuseList();
  EXPECT_EQ(SheetPicks(), (std::vector<std::string>{"1=1", "2=2", "3=3"}));
  EXPECT_EQ(importer.MaxRow, 2);
  TIniPersist::SetPropFromString(importer, "SheetIndex", "3");
  // Sheet numbers start at 1: number 3 is the sheet with four rows, and setting it reads that
  // sheet at once.
  EXPECT_EQ(importer.MaxRow, 4);
}

}  // namespace
