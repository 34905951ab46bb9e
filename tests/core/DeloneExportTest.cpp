// The node values of a field written for other programs: the text file and the worksheet.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DeloneTestSupport.h"
#include "core/Delone.h"
#include "platform/NumberFormat.h"
#include "platform/Workbook.h"
#include "support/TestPaths.h"

namespace {

// Three nodes with 23 series: node n has the value n * 100 + s + s / 1000 in series s, but the
// last series of node 1 holds a third (a value with all the digits the form can write).
std::unique_ptr<TDelone> ThreeNodeField() {
  // The coordinates are picked so that rounding to three decimals shows: 1.23456 becomes 1.235 and
  // 0.0004 becomes 0.000. The tests below expect exactly these results.
  auto field = deltest::HandField({MakeXYZ(1.23456, -2, 0), MakeXYZ(10, 0.0004, 0), MakeXYZ(5, 7.5, 0)}, {{0, 1, 2}});
  std::vector<std::string> names;
  for (int s = 0; s < kStandardSeriesCount; ++s) names.push_back("Серия " + std::to_string(s));
  field->InitValuesArray(names, std::vector<double>(names.size(), 0.0), 0);
  int n = 0;
  for (TNode* node : field->NodesList) {
    // The divisor is a double because s / 1000 in integers would be 0 for each s here. Node 0 gets
    // 22.022 in series 22, and node 2 gets 200 in series 0.
    for (int s = 0; s < kStandardSeriesCount; ++s) node->Values[static_cast<size_t>(s)] = n * 100 + s + s / 1000.0;
    ++n;
  }
  int k = 0;
  for (TNode* node : field->NodesList)
    if (k++ == 1) node->Values.back() = 1.0 / 3.0;
  return field;
}

// Splits the file into rows of tab-separated cells. A file that cannot be opened gives no rows, so
// callers check the row count before indexing. Binary mode keeps a carriage return, if there is
// one, in the last cell, where a comparison of that cell would show it.
std::vector<std::vector<std::string>> ReadTable(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream split(line);
    std::string cell;
    while (std::getline(split, cell, '\t')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

TEST(DeloneExport, TextFileHasTheHeaderAndOneRowPerNodeThatReadsBack) {
  const auto field = ThreeNodeField();
  testsupport::TempDir dir;
  const auto file = dir / "узлы.txt";
  ASSERT_TRUE(field->SaveCalcToFile(file.string()));
  const auto rows = ReadTable(file);
  ASSERT_EQ(rows.size(), 4u);
  ASSERT_EQ(rows[0].size(), 3u + kStandardSeriesCount);
  EXPECT_EQ(rows[0][0], "X");
  EXPECT_EQ(rows[0][1], "Y");
  EXPECT_EQ(rows[0][2], "Z");
  EXPECT_EQ(rows[0][3], "Серия 0");
  EXPECT_EQ(rows[0].back(), "Серия 22");
  // Coordinates with three decimals, as the field file has them.
  EXPECT_EQ(rows[1][0], "1.235");
  EXPECT_EQ(rows[1][1], "-2.000");
  EXPECT_EQ(rows[2][1], "0.000");
  int n = 0;
  for (const TNode* node : field->NodesList) {
    // Row 0 is the header, so node n is expected in row n + 1: the file must keep the order of
    // NodesList.
    const auto& row = rows[static_cast<size_t>(n) + 1];
    ASSERT_EQ(row.size(), 3u + kStandardSeriesCount);
    for (int s = 0; s < kStandardSeriesCount; ++s) {
      double value = 0;
      ASSERT_TRUE(TryStrToFloat(row[static_cast<size_t>(s) + 3], value)) << row[static_cast<size_t>(s) + 3];
      // Between 64 and 256 neighbouring doubles lie more than 1e-14 apart, so values such as
      // 222.022 must read back exactly; the third only has to be right to about 14 decimals.
      EXPECT_NEAR(value, node->Values[static_cast<size_t>(s)], 1e-14) << n << " " << s;
    }
    ++n;
  }
  // Nothing is left beside the file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(DeloneExport, AFileThatCannotBeWrittenIsFalseAndTheOldOneStays) {
  const auto field = ThreeNodeField();
  testsupport::TempDir dir;
  EXPECT_FALSE(field->SaveCalcToFile((dir / "нет" / "узлы.txt").string()));
  const auto file = dir / "узлы.txt";
  // A directory under the target name makes the save fail. It is empty, so a save that first
  // removed whatever stood there could delete it; the last check rules that out.
  std::filesystem::create_directory(file);
  EXPECT_FALSE(field->SaveCalcToFile(file.string()));
  EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST(DeloneExport, WorksheetHoldsTheSameRowsWithNumbers) {
  const auto field = ThreeNodeField();
  platform::Workbook book;
  platform::Worksheet& sheet = book.AddSheet();
  field->SaveCalcToExcel(sheet);
  // Cells are addressed by row and column from 1, so node n stands in row n + 2 and series s in
  // column s + 4.
  EXPECT_EQ(sheet.Text(1, 1), "X");
  EXPECT_EQ(sheet.Text(1, 4), "Серия 0");
  EXPECT_EQ(sheet.Text(1, 3 + kStandardSeriesCount), "Серия 22");
  EXPECT_EQ(sheet.Value(2, 1).kind, platform::TCellValue::Kind::Number);
  // The worksheet gets the rounded coordinate as well, not 1.23456.
  EXPECT_DOUBLE_EQ(sheet.Value(2, 1).number, 1.235);
  EXPECT_DOUBLE_EQ(sheet.Value(3, 2).number, 0.0);
  EXPECT_DOUBLE_EQ(sheet.Value(4, 4).number, 200.0);
  EXPECT_NEAR(sheet.Value(3, 3 + kStandardSeriesCount).number, 1.0 / 3.0, 1e-14);
  EXPECT_DOUBLE_EQ(sheet.Value(2, 3 + kStandardSeriesCount).number, 22.022);
  const auto used = sheet.UsedArea();
  ASSERT_TRUE(used.has_value());
  EXPECT_EQ(used->RowCount(), 4);
  EXPECT_EQ(used->ColCount(), 3 + kStandardSeriesCount);
}

}  // namespace
