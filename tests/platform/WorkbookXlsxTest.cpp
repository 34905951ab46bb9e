// The workbook saved as .xlsx and read back by readers that share nothing with the writer.

#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "core/NumberText.h"
#include "platform/Workbook.h"
#include "support/TestPaths.h"
#include "support/XlsxReader.h"

using platform::FontScript;
using platform::Workbook;
using platform::Worksheet;
using platform::XlAlign;
using testsupport::XlsxCells;

namespace {

// The text a number shows with a display format "0" or "0.0..." (or "General").
std::string Displayed(const std::string& value, const std::string& format) {
  // from_chars leaves the number at 0 when the text does not parse. The decimals shown are the
  // characters after the point of the format: for "0.00" the size is 4 and the point is at 1, so 4
  // - 1 - 1 = 2 decimals; "0" has no point and gives none.
  double number = 0;
  std::from_chars(value.data(), value.data() + value.size(), number);
  if (format == "General") return value;
  const std::size_t point = format.find('.');
  return FormatFixed(number, point == std::string::npos ? 0 : static_cast<int>(format.size() - point - 1));
}

// Both helpers work in one temporary folder held by the fixture. The expectations in the tests
// depend on the exact cells, positions and sizes in FillSample, so a change there must be carried
// into them.
class WorkbookXlsxTest : public ::testing::Test {
 protected:
  // A sheet with a bit of everything the writer knows.
  void FillSample(Worksheet& sheet) {
    sheet.SetName("Образец");
    sheet.Row(1).SetBold(true).SetFontSize(14).SetRowHeight(40);
    sheet.Range(1, 1, 1, 3).Merge();
    sheet.SetText(1, 1, "Заголовок м2 и B1000");
    // Character positions count from 1 and in letters, not UTF-8 bytes: the "2" is the 12th
    // character and "1000" takes 17 to 20. The title therefore falls into four runs: "Заголовок
    // м", "2", " и B" and "1000".
    sheet.Characters(1, 1, 12, 1).SetFontScript(FontScript::Superscript);
    sheet.Characters(1, 1, 17, 4).SetFontScript(FontScript::Subscript);
    sheet.SetNumber(2, 1, 31.5);
    sheet.SetText(2, 2, "5.0");
    sheet.SetText(2, 3, "-3.25");
    // The leading blank keeps this one a text, unlike its neighbours that are plain decimals.
    sheet.SetText(2, 4, " 1");
    sheet.SetText(2, 5, "12");
    sheet.SetText(3, 1, "Требуемое снижение днём, DLтреб, дБ");
    sheet.Characters(3, 1, 26, 1).SetFontName("Symbol");
    sheet.SetText(3, 2, "красный");
    sheet.Cell(3, 2).SetFontColorIndex(platform::kRedColorIndex).SetHorizontalAlignment(XlAlign::Center);
    sheet.SetText(3, 3, "распределённо");
    sheet.Cell(3, 3)
        .SetVerticalAlignment(XlAlign::Distributed)
        .SetHorizontalAlignment(XlAlign::Left)
        .SetWrapText(true);
    sheet.Range(1, 1, 3, 5).SetBorders(true);
    sheet.Column(1).SetColumnWidth(33);
    sheet.Columns(2, 5).SetColumnWidth(4.5);
    // Far more rows are formatted than hold text; only row 4 gets a value.
    sheet.Range(4, 1, 65003, 5).SetRowHeight(30);
    sheet.SetText(4, 1, "последняя строка");
    sheet.PageSetup().Landscape = true;
    sheet.PageSetup().LeftMargin = 30;
    sheet.PageSetup().BottomMargin = 20;
    sheet.PageSetup().PrintTitleFirstRow = 2;
    sheet.PageSetup().PrintTitleLastRow = 2;
    sheet.Range(1, 1, 4, 5).Select();
  }

  std::filesystem::path Save(const Workbook& book) {
    const std::filesystem::path file = dir_ / "книга.xlsx";
    std::string error;
    EXPECT_TRUE(book.SaveAs(file, error)) << error;
    // No file with the ".part" suffix may remain beside the workbook once SaveAs has returned.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
    return file;
  }

  testsupport::TempDir dir_;
};

TEST_F(WorkbookXlsxTest, ValuesReadBackWithGdal) {
  Workbook book;
  FillSample(book.AddSheet());
  // The slash comes back as an underscore. The next sheet's name then differs from this one by
  // letter case only, which counts as a duplicate, so it comes back with " (2)" added.
  book.AddSheet().SetName("Окно 1/2");
  // Sheets are indexed from 0, rows and columns from 1.
  book.Sheet(1).SetText(1, 1, "второй");
  book.AddSheet().SetName("окно 1_2");
  book.Sheet(2).SetText(1, 1, "третий");
  const std::filesystem::path file = Save(book);

  const auto sheets = testsupport::ReadCellsWithGdal(file);
  ASSERT_EQ(sheets.size(), 3u);
  EXPECT_EQ(sheets[0].first, "Образец");
  EXPECT_EQ(sheets[1].first, "Окно 1_2");
  EXPECT_EQ(sheets[2].first, "окно 1_2 (2)");
  const XlsxCells& cells = sheets[0].second;
  EXPECT_EQ(cells.at({1, 1}), "Заголовок м2 и B1000");
  EXPECT_EQ(cells.at({2, 1}), "31.5");
  EXPECT_EQ(cells.at({2, 4}), " 1");
  EXPECT_EQ(cells.at({3, 1}), "Требуемое снижение днём, DLтреб, дБ");
  EXPECT_EQ(cells.at({4, 1}), "последняя строка");
  EXPECT_EQ(sheets[1].second.at({1, 1}), "второй");

  // Plain decimal texts are numbers whose display format shows exactly the text written.
  const testsupport::XlsxSheetXml xml = testsupport::ReadSheetXml(file, 1);
  for (const auto& [col, text] :
       std::vector<std::pair<int, std::string>>{{2, "5.0"}, {3, "-3.25"}, {5, "12"}}) {
    // Checked first because at() below throws for a cell without a format.
    ASSERT_TRUE(xml.numberFormats.count({2, col})) << text;
    // A value read as 5 with the format "0.0" shows "5.0" again, so the trailing zero survives in
    // the format, not in the number.
    EXPECT_EQ(Displayed(cells.at({2, col}), xml.numberFormats.at({2, col})), text);
  }
  EXPECT_EQ(xml.numberFormats.at({2, 1}), "General");
  EXPECT_FALSE(xml.numberFormats.count({2, 4}));
}

TEST_F(WorkbookXlsxTest, LayoutAndFontsReadBackFromThePackage) {
  Workbook book;
  FillSample(book.AddSheet());
  const std::filesystem::path file = Save(book);
  const testsupport::XlsxSheetXml xml = testsupport::ReadSheetXml(file, 1);

  EXPECT_EQ(xml.merges, std::vector<std::string>{"A1:C1"});
  EXPECT_DOUBLE_EQ(testsupport::ShownColumnWidth(xml.widths.at(1)), 33);
  // A seventh of a character is the tolerance: 33 * 7 = 231 is whole, but 4.5 * 7 = 31.5 is not,
  // so this width cannot be expected back exactly.
  EXPECT_NEAR(testsupport::ShownColumnWidth(xml.widths.at(5)), 4.5, 1.0 / 7);
  EXPECT_DOUBLE_EQ(xml.heights.at(1), 40);
  EXPECT_DOUBLE_EQ(xml.heights.at(4), 30);
  // The rows formatted ahead stop at the last row written.
  EXPECT_EQ(xml.heights.rbegin()->first, 4);
  EXPECT_EQ(xml.orientation, "landscape");
  // Margins are set in points and stored in inches, so 30 becomes 30 / 72, about 0.417. The right
  // margin was never set and shows the default.
  EXPECT_NEAR(xml.margins.at("left"), 30.0 / 72, 1e-4);
  EXPECT_NEAR(xml.margins.at("bottom"), 20.0 / 72, 1e-4);
  EXPECT_NEAR(xml.margins.at("right"), 0.7, 1e-4);
  // The 0 is the sheet's index from zero, while ReadSheetXml counts sheets from 1.
  EXPECT_EQ(testsupport::ReadDefinedNames(file).at({"_xlnm.Print_Titles", 0}), "'Образец'!$2:$2");

  // This includes cells without text, such as the merged ones and (3, 4): at() throws unless they
  // are written too.
  for (int row = 1; row <= 3; ++row)
    for (int col = 1; col <= 5; ++col) EXPECT_TRUE(xml.borders.at({row, col})) << row << "," << col;
  EXPECT_FALSE(xml.borders.at({4, 1}));

  // The merged cell holds its rich text in its first cell.
  const std::vector<testsupport::XlsxRun>& title = xml.richTexts.at({1, 1});
  ASSERT_EQ(title.size(), 4u);
  EXPECT_EQ(title[1].text, "2");
  EXPECT_EQ(title[1].vertAlign, "superscript");
  EXPECT_EQ(title[3].text, "1000");
  EXPECT_EQ(title[3].vertAlign, "subscript");
  EXPECT_TRUE(title[0].bold);
  EXPECT_DOUBLE_EQ(title[0].size, 14);

  const std::vector<testsupport::XlsxRun>& caption = xml.richTexts.at({3, 1});
  // "D" is the 26th character, so its font splits the caption into the text before it, "D" itself
  // and the rest.
  ASSERT_EQ(caption.size(), 3u);
  EXPECT_EQ(caption[1].text, "D");
  EXPECT_EQ(caption[1].font, "Symbol");
  EXPECT_EQ(caption[0].font, "Calibri");

  // The parts are horizontal, vertical and wrap; a part never set stays empty.
  EXPECT_EQ(xml.alignments.at({3, 2}), "center||");
  EXPECT_EQ(xml.alignments.at({3, 3}), "left|distributed|wrap");
  EXPECT_EQ(xml.alignments.at({2, 1}), "||");

  const auto styles = testsupport::ReadPackagePart(file, "xl/styles.xml");
  ASSERT_TRUE(styles);
  EXPECT_NE(styles->find("FFFF0000"), std::string::npos);  // colour index 3 is red
  const auto sheetXml = testsupport::ReadPackagePart(file, "xl/worksheets/sheet1.xml");
  // The selection of rows 1 to 4 and columns 1 to 5 is stored as A1:E4.
  EXPECT_NE(sheetXml->find("sqref=\"A1:E4\""), std::string::npos);
}

TEST_F(WorkbookXlsxTest, SavingIntoAMissingFolderFailsWithAReason) {
  Workbook book;
  book.AddSheet().SetText(1, 1, "x");
  std::string error;
  // The folder "нет" is never created, so SaveAs must return false and fill the error rather than
  // make the folder itself.
  EXPECT_FALSE(book.SaveAs(dir_ / "нет" / "книга.xlsx", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
