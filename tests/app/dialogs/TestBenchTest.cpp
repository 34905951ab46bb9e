// The routines of the developer test bench: the lines each button writes for typed inputs.

#include "app/dialogs/TestBench.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/NumberFormat.h"
#include "support/TestPaths.h"

namespace {

TBenchInputs WithPoints(std::initializer_list<std::array<const char*, 3>> rows) {
  TBenchInputs in;
  for (auto& row : in.points) row = {"0", "0", "0"};
  std::size_t r = 0;
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < 3; ++c) in.points[r][c] = row[c];
    ++r;
  }
  return in;
}

TEST(TestBench, ButtonsWriteTheirLines) {
  TBenchInputs angles = WithPoints({{"0", "0", "0"}, {"1", "0", "0"}, {"0", "1", "0"}});
  TBenchInputs turns370 = WithPoints({{"370", "0", "0"}});
  TBenchInputs turnsMinus370 = WithPoints({{"-370", "0", "0"}});
  TBenchInputs formatFloat;
  formatFloat.floatText = "0.1";
  formatFloat.formatText = "#.00";
  TBenchInputs pattern = WithPoints({{"1.5", "-2", "3"}});
  pattern.formatText = "x=%.1f y=%f %%";
  TBenchInputs inside = WithPoints({{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "0"}, {"0", "10", "0"}, {"5", "5", "0"}});
  TBenchInputs outside = WithPoints({{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "0"}, {"0", "10", "0"}, {"15", "5", "0"}});
  TBenchInputs distance = WithPoints({{"1", "2", "3"}, {"4", "6", "3"}});
  TBenchInputs rotate = WithPoints({{"1", "0", "0"}, {"0", "0", "0"}, {"0", "0", "0"}, {"0", "0", "90"}});
  TBenchInputs slope = WithPoints({{"0", "0", "0"}, {"100", "0", "5"}});

  const struct {
    const char* button;
    std::function<TBenchLines()> run;
    bool clears;
    std::vector<std::string> lines;
  } cases[] = {
      {"Angs", [&] { return BenchAngs(angles); }, false, {}},
      {"Button19 370", [&] { return BenchButton19(turns370); }, false, {"10"}},
      {"Button19 -370", [&] { return BenchButton19(turnsMinus370); }, false, {"-10"}},
      {"formatfloat", [&] { return BenchFormatFloat(formatFloat); }, false, {".10"}},
      {"format", [&] { return BenchFormat(pattern); }, false, {"x=1.5 y=-2.00 %"}},
      {"Point(p5)InPoly in", [&] { return BenchPointInPoly(inside); }, false, {"-1"}},
      {"Point(p5)InPoly out", [&] { return BenchPointInPoly(outside); }, false, {"0"}},
      {"VectorDistance", [&] { return BenchVectorDistance(distance); }, true, {"new: 5", "old: 5"}},
      {"Rotate", [&] { return BenchRotate(rotate); }, false, {}},
      {"UklonVal%", [&] { return BenchUklonVal(slope); }, false, {"Уклон линии (p1-p2)=5 %"}},
      {"Cycle For test", [] { return BenchCycleFor(); }, false,
       {"while...", "0:0", "1:1", "2:2", "3:3", "4:4", "5:5", "6:6", "7:7", "8:8", "9:9"}},
      {"from clipboard", [] { return BenchFromClipboard("a;b c\td"); }, true,
       {"a;b c\td", "0 | a", "1 | b", "2 | c", "3 | d"}},
  };
  for (const auto& c : cases) {
    const TBenchLines result = c.run();
    EXPECT_EQ(result.clearMemo, c.clears) << c.button;
    if (!c.lines.empty()) EXPECT_EQ(result.lines, c.lines) << c.button;
  }
  const TBenchLines angs = BenchAngs(angles);
  ASSERT_EQ(angs.lines.size(), 10u);
  EXPECT_EQ(angs.lines[0], "ang°=90");
  EXPECT_EQ(angs.lines[3], "Horiz ang=180");
  // 90 degrees about z takes (1, 0, 0) to (0, 1, 0), up to the sign of the turn.
  const TBenchLines turned = BenchRotate(rotate);
  ASSERT_EQ(turned.lines.size(), 1u);
  EXPECT_TRUE(turned.lines[0] == "0 | 1 | 0" || turned.lines[0] == "0 | -1 | 0") << turned.lines[0];
}

TEST(TestBench, ANonNumberWritesNothing) {
  TBenchInputs in = WithPoints({{"0", "abc", "0"}});
  EXPECT_THROW(BenchAngs(in), EConvertError);
  EXPECT_THROW(BenchVectorDistance(in), EConvertError);
  TBenchInputs angle = WithPoints({{"десять", "0", "0"}});
  EXPECT_THROW(BenchButton19(angle), EConvertError);
  TBenchInputs pattern;
  pattern.formatText = "%d";
  EXPECT_THROW(BenchFormat(pattern), EConvertError);
  pattern.formatText = "%f %f %f %f";
  EXPECT_THROW(BenchFormat(pattern), EConvertError);
}

TEST(TestBench, SaveFileThenLoadFileGivesTheThreePointsBack) {
  testsupport::TempDir dir;
  const std::string file = (dir / "test.txt").string();
  const TBenchInputs in = WithPoints({{"1.5", "-2", "3.25"}, {"10", "20", "30"}, {"0.001", "0", "-7"}});
  EXPECT_TRUE(BenchSaveFile(in, file).lines.empty());
  EXPECT_EQ(std::filesystem::file_size(file), 72u);
  const TBenchLines loaded = BenchLoadFile(file);
  EXPECT_TRUE(loaded.clearMemo);
  EXPECT_EQ(loaded.lines, (std::vector<std::string>{"1|1.5 | -2 | 3.25", "2|10 | 20 | 30", "3|0.001 | 0 | -7"}));
  // A short file is no file of the bench.
  std::filesystem::resize_file(file, 40);
  EXPECT_THROW(BenchLoadFile(file), std::runtime_error);
  EXPECT_THROW(BenchLoadFile((dir / "none.txt").string()), std::runtime_error);
}

}  // namespace
