// The routines of the developer test bench: the lines each button writes for typed inputs.

#include "app/dialogs/TestBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "daylight/SolarPosition.h"
#include "factors/EMILib.h"
#include "noise/model/MicrofsGrid.h"
#include "platform/NumberFormat.h"
#include "platform/Workbook.h"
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
  // Whole turns are taken off and the sign is kept: 370 - 360 = 10 and -370 + 360 = -10.
  TBenchInputs turns370 = WithPoints({{"370", "0", "0"}});
  TBenchInputs turnsMinus370 = WithPoints({{"-370", "0", "0"}});
  TBenchInputs formatFloat;
  formatFloat.floatText = "0.1";
  // The # demands no digit before the point and the two zeros demand two after it, so 0.1 is
  // written as .10 without a leading zero.
  formatFloat.formatText = "#.00";
  TBenchInputs pattern = WithPoints({{"1.5", "-2", "3"}});
  // The values of the first row are taken in order: %.1f writes 1.5 with one decimal, a bare %f
  // writes -2 with two, and %% gives a single percent sign. The 3 is left over without complaint.
  pattern.formatText = "x=%.1f y=%f %%";
  // The first four points are the corners of a square of 10 by 10 and the fifth is the one asked
  // about: (5, 5) lies inside and gives -1, (15, 5) lies outside and gives 0.
  TBenchInputs inside = WithPoints({{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "0"}, {"0", "10", "0"}, {"5", "5", "0"}});
  TBenchInputs outside = WithPoints({{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "0"}, {"0", "10", "0"}, {"15", "5", "0"}});
  // The differences are 3, 4 and 0, so both routines must write 5.
  TBenchInputs distance = WithPoints({{"1", "2", "3"}, {"4", "6", "3"}});
  TBenchInputs rotate = WithPoints({{"1", "0", "0"}, {"0", "0", "0"}, {"0", "0", "0"}, {"0", "0", "90"}});
  // A rise of 5 over a run of 100 is a slope of 5 %.
  TBenchInputs slope = WithPoints({{"0", "0", "0"}, {"100", "0", "5"}});

  // clears is the expected clearMemo flag. An empty list of lines means that the loop compares
  // only the flag: Angs and Rotate have such rows, and their output is checked after the loop.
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
    if (!c.lines.empty()) {
      EXPECT_EQ(result.lines, c.lines) << c.button;
    }
  }
  const TBenchLines angs = BenchAngs(angles);
  // Stops the test before the indexing below could run past the end. The corner at p1 is a right
  // angle, which gives the 90.
  ASSERT_EQ(angs.lines.size(), 10u);
  EXPECT_EQ(angs.lines[0], "ang°=90");
  EXPECT_EQ(angs.lines[3], "Horiz ang=180");
  // 90 degrees about z takes (1, 0, 0) to (0, 1, 0), up to the sign of the turn.
  const TBenchLines turned = BenchRotate(rotate);
  // The comparison is on text, so a rounding residue must not show: the cosine of 90 degrees is
  // about 6e-17 in doubles, yet the line has to read 0.
  ASSERT_EQ(turned.lines.size(), 1u);
  EXPECT_TRUE(turned.lines[0] == "0 | 1 | 0" || turned.lines[0] == "0 | -1 | 0") << turned.lines[0];
}

// The geometry buttons on points whose answers are known without the kernel: crossing and
// parallel lines, crossing and apart segments, the cross product of a right triangle, points of
// a level plane taken into its frame and back, the 4-byte reals of 1/4 and an environment value.
TEST(TestBench, GeometryButtonsOnPointsWithKnownAnswers) {
  // The first line runs along x and the second passes over it at x = 5, 3 higher. The nearest
  // points are therefore (5, 0, 0) and (5, 0, 3), and the distance is 3.
  const TBenchInputs skew = WithPoints({{"0", "0", "0"}, {"10", "0", "0"}, {"5", "-5", "3"}, {"5", "5", "3"}});
  // Parallel lines have no single pair of nearest points, so only the line of the second way is
  // written, with the distance 1.
  const TBenchInputs parallel = WithPoints({{"0", "0", "0"}, {"10", "0", "0"}, {"0", "1", "0"}, {"10", "1", "0"}});
  // The skew points brought down to height 0, so the segments meet at (5, 0, 0). The -1 before the
  // point reports the crossing; segments that miss each other give 0.
  const TBenchInputs crossing = WithPoints({{"0", "0", "0"}, {"10", "0", "0"}, {"5", "-5", "0"}, {"5", "5", "0"}});
  // The sides from p1 are (2, 0, 0) and (0, 3, 0). Their cross product has only a z part, 2 * 3 =
  // 6, the same number that Det writes.
  const TBenchInputs triangle = WithPoints({{"0", "0", "0"}, {"2", "0", "0"}, {"0", "3", "0"}});
  // The third number is the first divided by the second. 1 / 4 = 0.25 is exact in binary, so the
  // 4-byte reals lose nothing and both sets of lines agree.
  TBenchInputs quarter = WithPoints({{"1", "4", "0"}});
  ::setenv("HG_BENCH_VARIABLE", "значение", 1);
  TBenchInputs variable;
  variable.environmentName = "HG_BENCH_VARIABLE";
  // A variable that is not set gives one empty line, neither an exception nor an empty list.
  TBenchInputs missing;
  missing.environmentName = "HG_BENCH_VARIABLE_THAT_IS_NOT_SET";

  const struct {
    const char* button;
    std::function<TBenchLines()> run;
    std::vector<std::string> lines;
  } cases[] = {
      {"LinesDist skew", [&] { return BenchLinesDist(skew); },
       {"Dist between lines =3", "5 | 0 | 0", "5 | 0 | 3", "Dist between lines (2 way) =3"}},
      {"LinesDist parallel", [&] { return BenchLinesDist(parallel); }, {"Dist between lines (2 way) =1"}},
      {"SegmentIntersect(1,2-3,4)", [&] { return BenchSegmentIntersect(crossing); },
       {"SegmentIntersect: -1 5 | 0 | 0", "SegmentIntersectOrParralel: -1 5 | 0 | 0",
        "PureSegmentIntersect: -1 5 | 0 | 0", "PureSegmentIntersectOrParallel: -1 5 | 0 | 0"}},
      {"Det(p1,p2,p3)", [&] { return BenchDet(triangle); }, {"Det = 6", "CrossProduct:0 | 0 | 6"}},
      {"single", [&] { return BenchSingle(quarter); },
       {"single a: 1", "single b: 4", "single c: 0.25", "real a: 1", "real b: 4", "real c: 0.25"}},
      {"GetEnvironmentVariable", [&] { return BenchEnvironmentVariable(variable); }, {"значение"}},
      {"GetEnvironmentVariable unset", [&] { return BenchEnvironmentVariable(missing); }, {""}},
  };
  for (const auto& c : cases) {
    const TBenchLines result = c.run();
    EXPECT_FALSE(result.clearMemo) << c.button;
    EXPECT_EQ(result.lines, c.lines) << c.button;
  }
  ::unsetenv("HG_BENCH_VARIABLE");

  // Segments apart: no crossing by any of the four routines.
  const TBenchLines apart =
      BenchSegmentIntersect(WithPoints({{"0", "0", "0"}, {"10", "0", "0"}, {"20", "-5", "0"}, {"20", "5", "0"}}));
  // The second segment stands at x = 20 while the first ends at 10. Its prolongation would cross
  // at (20, 0, 0), so the ends of the segments must count. Only the 0 after the colon is checked,
  // not what follows it.
  ASSERT_EQ(apart.lines.size(), 4U);
  for (const std::string& line : apart.lines) EXPECT_NE(line.find(": 0 "), std::string::npos) << line;

  // A level plane: each point goes into the plane's frame (height 0 there) and comes back as typed.
  const TBenchInputs level = WithPoints({{"1", "2", "5"}, {"4", "2", "5"}, {"1", "6", "5"}, {"7", "-3", "5"}});
  // The 4x4 routine gets 30 in floatText as well. The checks below hold for both routines because
  // they use only the height and the point that comes back.
  const TBenchInputs turned = [&] {
    TBenchInputs in = level;
    in.floatText = "30";
    return in;
  }();
  for (const TBenchLines& frame : {BenchPlaneToXY(level), BenchPlaneToXY4x4(turned)}) {
    ASSERT_EQ(frame.lines.size(), 4U);
    const auto p = BenchPoints(level);
    for (std::size_t i = 0; i < 4; ++i) {
      // Each line reads: the typed point, the point in the plane's frame, the point taken back,
      // with arrows between them.
      const std::string& line = frame.lines[i];
      const auto first = line.find(" --> ");
      // The arrow is five characters long with its spaces, which is the 5 added here and in the
      // cuts below.
      const auto second = line.find(" --> ", first + 5);
      ASSERT_NE(second, std::string::npos) << line;
      EXPECT_EQ(line.substr(0, first), BenchPoint(p[i])) << line;
      EXPECT_EQ(line.substr(second + 5), BenchPoint(p[i])) << line;
      // The part between the arrows. Its last field, after the last bar, is the height; the other
      // two depend on how the frame's axes lie and are not compared.
      const std::string local = line.substr(first + 5, second - first - 5);
      const double height = std::stod(local.substr(local.rfind(" | ") + 3));
      EXPECT_NEAR(height, 0, 1e-9) << line;
    }
  }
}

// The routines hand their lines back as a result, so an exception leaves the caller with none of
// them, whichever field is the bad one.
TEST(TestBench, ANonNumberWritesNothing) {
  TBenchInputs in = WithPoints({{"0", "abc", "0"}});
  EXPECT_THROW(BenchAngs(in), EConvertError);
  EXPECT_THROW(BenchVectorDistance(in), EConvertError);
  TBenchInputs angle = WithPoints({{"десять", "0", "0"}});
  EXPECT_THROW(BenchButton19(angle), EConvertError);
  TBenchInputs pattern;
  // The values are reals, so an integer form is refused.
  pattern.formatText = "%d";
  EXPECT_THROW(BenchFormat(pattern), EConvertError);
  // Four placeholders ask for more values than there are; this is refused too, instead of writing
  // the text with a gap.
  pattern.formatText = "%f %f %f %f";
  EXPECT_THROW(BenchFormat(pattern), EConvertError);
}

TEST(TestBench, SaveFileThenLoadFileGivesTheThreePointsBack) {
  testsupport::TempDir dir;
  const std::string file = (dir / "test.txt").string();
  // The file is binary, so 0.001 comes back as the same double and prints as it was typed.
  const TBenchInputs in = WithPoints({{"1.5", "-2", "3.25"}, {"10", "20", "30"}, {"0.001", "0", "-7"}});
  EXPECT_TRUE(BenchSaveFile(in, file).lines.empty());
  // Three points of three 8-byte doubles make 3 * 3 * 8 = 72 bytes, with no header.
  EXPECT_EQ(std::filesystem::file_size(file), 72u);
  const TBenchLines loaded = BenchLoadFile(file);
  EXPECT_TRUE(loaded.clearMemo);
  // A loaded line starts with the point's number, counted from 1, and a bar without spaces.
  EXPECT_EQ(loaded.lines, (std::vector<std::string>{"1|1.5 | -2 | 3.25", "2|10 | 20 | 30", "3|0.001 | 0 | -7"}));
  // A short file is no file of the bench.
  std::filesystem::resize_file(file, 40);
  // 40 bytes would hold the first point of 24 bytes and part of the second. The file is refused as
  // a whole; the point that is complete is not listed.
  EXPECT_THROW(BenchLoadFile(file), std::runtime_error);
  EXPECT_THROW(BenchLoadFile((dir / "none.txt").string()), std::runtime_error);
}

TEST(TestBench, RayCountsOfTheTwoAngles) {
  // From 0 to 60 degrees the cosine falls from 1 to 0.5, so N1 = 50 * 0.5 = 25. For -90 and 90
  // both cosines are 0 and N1 is 0, while g runs from -pi to pi and N2 = 50 / pi * 2 pi = 100. The
  // last row has its angles in falling order: the absolute values keep N1 and N2 positive, and N3
  // is g(90 degrees) = pi.
  const struct {
    const char* low;
    const char* up;
    std::string n1, n2, n3;
  } cases[] = {
      // 50 |cos b - cos a|; (50 / pi) |g(b) - g(a)| with g(x) = 2x + sin 2x; g(low).
      {"0", "60", "N1=25", "N2=" + FloatToStr(50.0 / M_PI * (2 * M_PI / 3 + std::sin(2 * M_PI / 3))), "N3=0"},
      {"-90", "90", "N1=0", "N2=100", "N3=" + FloatToStr(-M_PI)},
      {"90", "0", "N1=50", "N2=50", "N3=" + FloatToStr(M_PI)},
  };
  for (const auto& c : cases) {
    TBenchInputs in;
    in.lowLeft = c.low;
    in.upRight = c.up;
    EXPECT_EQ(BenchN1(in).lines, std::vector<std::string>{c.n1}) << c.low << " " << c.up;
    EXPECT_EQ(BenchN2(in).lines, std::vector<std::string>{c.n2}) << c.low << " " << c.up;
    EXPECT_EQ(BenchN3(in).lines, std::vector<std::string>{c.n3}) << c.low;
    EXPECT_FALSE(BenchN1(in).clearMemo);
  }
  TBenchInputs badUp;
  // N1 and N2 need both angles, so a bad upper one stops them.
  badUp.upRight = "девяносто";
  EXPECT_THROW(BenchN1(badUp), EConvertError);
  EXPECT_THROW(BenchN2(badUp), EConvertError);
  EXPECT_EQ(BenchN3(badUp).lines, std::vector<std::string>{"N3=0"}) << "N3 reads only Low/Left";
  TBenchInputs badLow;
  // The trailing letter makes this no number, whichever decimal mark is in use.
  badLow.lowLeft = "1,5x";
  EXPECT_THROW(BenchN3(badLow), EConvertError);
}

TEST(TestBench, InvertRingListsTheRingBothWays) {
  const TBenchInputs in = WithPoints({{"0", "0", "0"}, {"10", "0", "0"}, {"10", "5", "1"}, {"0", "5", "0"}});
  // The inverted ring keeps its first point and reverses the others: 1 2 3 4 becomes 1 4 3 2. It
  // runs the other way round but starts at the same corner.
  EXPECT_EQ(BenchInvertRing(in).lines,
            (std::vector<std::string>{"--forward---", "0 | 0 | 0", "10 | 0 | 0", "10 | 5 | 1", "0 | 5 | 0",
                                      "--inverted---", "0 | 0 | 0", "0 | 5 | 0", "10 | 5 | 1", "10 | 0 | 0"}));
  // The bad value is in the last row of the ring, so all four rows have to be read before a result
  // is returned.
  EXPECT_THROW(BenchInvertRing(WithPoints({{"0", "0", "0"}, {"1", "0", "0"}, {"1", "1", "0"}, {"0", "y", "0"}})),
               EConvertError);
}

TEST(TestBench, SolarCalcFillsTheDayTableOfThePickedDate) {
  // The first row holds the place, with the latitude in front. The third field must be a number as
  // well, which the refused input at the end relies on.
  TBenchInputs in = WithPoints({{"60", "30", "3"}});
  in.year = 2026;
  in.month = 6;
  in.day = 21;
  platform::Workbook book;
  BenchSolarCalc(in, book);
  ASSERT_EQ(book.SheetCount(), 1);
  const platform::Worksheet& sheet = book.Sheet(0);
  EXPECT_EQ(sheet.Text(1, 1), "Date");
  EXPECT_EQ(sheet.Text(1, 2), "Time");
  EXPECT_EQ(sheet.Text(1, 3), "result[0]");
  EXPECT_EQ(sheet.Text(1, 30), "result[27]");
  const auto used = sheet.UsedArea();
  ASSERT_TRUE(used.has_value());
  // One title row and 241 rows of data. The last column runs from 0 to 1440 with both ends
  // included, which in even steps is 1440 / 6 + 1 = 241 rows.
  EXPECT_EQ(used->LastRow, 242);
  // Date and time, 28 results in columns 3 to 30 and the closing column make 31.
  EXPECT_EQ(used->LastCol, 31);
  EXPECT_DOUBLE_EQ(sheet.Value(2, 1).number, DateTimeOfDate(2026, 6, 21));
  EXPECT_DOUBLE_EQ(sheet.Value(2, 31).number, 0);
  EXPECT_DOUBLE_EQ(sheet.Value(242, 31).number, 1440);
  // At 60 degrees north on the solstice the sun culminates near 90 - 60 + 23.44 degrees.
  double highest = -90;
  // result[0] stands in column 3, so 3 + 26 is the column of result[26], the sun's height in
  // degrees.
  for (int row = 2; row <= 242; ++row) highest = std::max(highest, sheet.Value(row, 3 + 26).number);
  EXPECT_NEAR(highest, 53.44, 0.5);

  platform::Workbook untouched;
  in.points[0][2] = "UTC+3";
  EXPECT_THROW(BenchSolarCalc(in, untouched), EConvertError);
  // The inputs are read before a sheet is added, so a refused field leaves the workbook empty.
  EXPECT_EQ(untouched.SheetCount(), 0);
}

namespace {

// A pattern file: attenuation i / 10 dB at degree i horizontally, 1 + i / 10 vertically.
std::string WritePatternFile(const testsupport::TempDir& dir, const std::string& name, bool withVertical = true) {
  std::string text = "NAME Panel\r\nGAIN 17 dBi\r\nHORIZONTAL 360\r\n";
  for (int i = 0; i < 360; ++i) text += std::to_string(i) + " " + FloatToStr(i / 10.0) + "\r\n";
  if (withVertical) {
    text += "VERTICAL 360\r\n";
    // The vertical values lie 1 dB above the horizontal ones at each degree, so a mix-up of the
    // two tables would show in the results.
    for (int i = 0; i < 360; ++i) text += std::to_string(i) + " " + FloatToStr(1 + i / 10.0) + "\r\n";
  }
  const std::string path = (dir / name).string();
  // Binary mode keeps each \r\n as written. The temporary stream is closed at the end of this
  // statement, so the file is complete when its path is returned.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

}  // namespace

TEST(TestBench, LoadMSIFileListsThePatternAndTabulatesTheField) {
  testsupport::TempDir dir;
  // The first field is the power of 10 W and the second the factor 2 in the field formula worked
  // out below; the file's GAIN 17 does not enter the expected values.
  const std::unique_ptr<TPointAntenna> antenna = BenchAntenna(WithPoints({{"10", "2", "0"}}));
  platform::Workbook book;
  const TBenchLines result = BenchLoadMSIFile(*antenna, WritePatternFile(dir, "panel.msi"), book);
  EXPECT_FALSE(result.clearMemo);
  ASSERT_EQ(result.lines.size(), 721u);
  EXPECT_EQ(result.lines[0], "0: 0");
  EXPECT_EQ(result.lines[10], "10: 1");
  EXPECT_EQ(result.lines[359], "359: 35.9");
  EXPECT_EQ(result.lines[360], "Vertical");
  EXPECT_EQ(result.lines[361], "0: 1");
  EXPECT_EQ(result.lines[720], "359: 36.9");

  ASSERT_EQ(book.SheetCount(), 1);
  const platform::Worksheet& sheet = book.Sheet(0);
  const std::vector<std::string> titles{"angle", "HorDiag", "VertDiag", "HorE", "VertE"};
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(sheet.Text(1, c), titles[static_cast<std::size_t>(c - 1)]);
  // A title row and one row for each degree: degree d stands in row d + 2, so 10 degrees is row 12
  // and 0 degrees is row 2.
  EXPECT_EQ(sheet.UsedArea()->LastRow, 361);
  EXPECT_EQ(sheet.UsedArea()->LastCol, 5);
  // Row of 10 degrees: sqrt(30 * 10 W * 2) / 20 m = 1.22474 V/m; horizontally 1 dB off the
  // pattern and 1 dB of the vertical pattern at 0 degrees, vertically 0 dB and 2 dB.
  EXPECT_DOUBLE_EQ(sheet.Value(12, 1).number, 10);
  EXPECT_DOUBLE_EQ(sheet.Value(12, 2).number, 1);
  EXPECT_DOUBLE_EQ(sheet.Value(12, 3).number, 2);
  // Both directions add up to 2 dB here, so the two columns agree: 1.22474 * 10^(-2/20) = 1.22474
  // * 0.794328 = 0.972849.
  EXPECT_NEAR(sheet.Value(12, 4).number, 0.972849, 1e-5);
  EXPECT_NEAR(sheet.Value(12, 5).number, 0.972849, 1e-5);
  // At 0 degrees only the 1 dB of the vertical pattern is left: 1.22474 * 0.891251 = 1.091555.
  EXPECT_NEAR(sheet.Value(2, 4).number, 1.091555, 1e-5);
  EXPECT_NEAR(sheet.Value(2, 5).number, 1.091555, 1e-5);
  EXPECT_TRUE(sheet.HasColumnWidth(1)) << "columns fitted";
}

TEST(TestBench, LoadMSIFileRefusesBadInputsAndWritesNothing) {
  testsupport::TempDir dir;
  EXPECT_THROW(BenchAntenna(WithPoints({{"10", "два", "0"}})), EConvertError);
  // An empty field is refused like a word and is not taken for 0.
  EXPECT_THROW(BenchAntenna(WithPoints({{"", "2", "0"}})), EConvertError);
  const std::unique_ptr<TPointAntenna> antenna = BenchAntenna(WithPoints({{"10", "2", "0"}}));
  // The first file does not exist and the second lacks its vertical table; both must be refused
  // with the same opening words.
  for (const std::string& file : {(dir / "none.msi").string(), WritePatternFile(dir, "half.msi", false)}) {
    platform::Workbook book;
    // A try block instead of EXPECT_THROW, because the text is checked too: it must begin with the
    // fixed words and the file's path, and may go on with a reason.
    try {
      BenchLoadMSIFile(*antenna, file, book);
      // Reached only if the call returned without throwing.
      ADD_FAILURE() << file << " was taken";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()).rfind("Не удалось загрузить диаграмму направленности из файла " + file, 0), 0u)
          << error.what();
    }
    EXPECT_EQ(book.SheetCount(), 0);
    // The antenna serves both files, so a pattern kept from a refused one would show here.
    EXPECT_TRUE(antenna->AntDiagram.isEmpty);
  }
}

TEST(TestBench, FacadeGridTakesTheValuesThatFitAndListsItsPointsPerFloor) {
  // p1 to p2 spans the facade's width of 10 m, p1 to p3 its height of 6 m.
  const TBenchInputs in = WithPoints({{"0", "0", "0"}, {"10", "0", "0"}, {"0", "0", "6"}});
  TBenchFacadeGrid bench;
  EXPECT_TRUE(bench.BringToWorld().lines.empty()) << "no grid made yet";
  // A point that is no number stops a "set" before the grid is made.
  EXPECT_THROW(bench.Set(TBenchGridValue::GapCount, WithPoints({{"0", "0", "x"}}), "3"), EConvertError);
  EXPECT_EQ(bench.Grid(), nullptr);

  // kept is the value in force after the call, which Set returns: a value that does not fit is
  // dropped and the former one stays. The rows build on one another, so their order matters. A
  // width of 4 is refused because three windows are already set and 3 * 4 = 12 exceeds 10; five
  // floors fail because the height is already 3 and 5 * 3 = 15 exceeds 6.
  const struct {
    TBenchGridValue value;
    const char* typed;
    const char* kept;
  } sets[] = {
      {TBenchGridValue::GapCount, "3", "3"},
      {TBenchGridValue::GapCount, "20", "3"},     // 20 windows of 1 m do not fit in 10 m
      {TBenchGridValue::LeftShift, "0.3", "0"},   // not more than half a window
      {TBenchGridValue::GapWidth, "4", "1"},      // three windows of 4 m do not fit
      {TBenchGridValue::FloorHeight, "3", "3"},
      {TBenchGridValue::FloorCount, "5", "1"},    // five floors of 3 m do not fit in 6 m
      {TBenchGridValue::FloorCount, "2", "2"},
      {TBenchGridValue::DownShift, "4", "0"},     // the second floor would stand above the top
  };
  for (const auto& s : sets) EXPECT_EQ(bench.Set(s.value, in, s.typed), s.kept) << s.typed;
  // A count must be whole: 2.5 throws and is not rounded.
  EXPECT_THROW(bench.Set(TBenchGridValue::FloorCount, in, "2.5"), EConvertError);
  EXPECT_THROW(bench.Set(TBenchGridValue::GapWidth, in, "широко"), EConvertError);
  // The calls that threw have left the grid as it was.
  EXPECT_EQ(bench.Grid()->FloorCount(), 2);

  const TBenchLines made = bench.MakePoints(in);
  EXPECT_TRUE(made.clearMemo);
  // Four lines describe the layout, then each of the two floors has a title and three points: 4 +
  // 2 * 4 = 12.
  ASSERT_EQ(made.lines.size(), 12u);
  EXPECT_EQ(made.lines[0], "w = 1 shift = 0 count = 3");
  // Three windows of 1 m leave 7 m of the 10, shared by four gaps: 7 / 4 = 1.75.
  EXPECT_EQ(made.lines[1], "delta = 1.75");
  EXPECT_EQ(made.lines[2], "h = 3 Vshift = 0 fcount = 2");
  EXPECT_EQ(made.lines[3], "delta = 1.333");
  EXPECT_EQ(made.lines[4], "1 - й этаж");
  EXPECT_EQ(made.lines[8], "2 - й этаж");
  const TMicrofsGrid& grid = *bench.Grid();
  ASSERT_EQ(grid.Points.size(), 2u);
  // Windows centred 2.25, 5 and 7.75 m along the facade, floors' points 1.5 and 4.5 m up, on the
  // facade plane through the origin: distances from p1 tell the layout whatever the frame.
  const double along[] = {2.25, 5, 7.75};
  // Half of the floor height of 3 m, then the same above the first floor: 3 + 1.5 = 4.5.
  const double up[] = {1.5, 4.5};
  for (std::size_t f = 0; f < 2; ++f) {
    ASSERT_EQ(grid.Points[f].size(), 3u);
    for (std::size_t j = 0; j < 3; ++j) {
      const TXYZ& p = grid.Points[f][j];
      EXPECT_NEAR(std::hypot(p.x, p.y, p.z), std::hypot(along[j], up[f]), 1e-9) << f << " " << j;
      EXPECT_EQ(made.lines[5 + f * 4 + j], BenchPoint(p));
    }
  }

  // Button31 applies the frame once more and lists the same number of points per floor.
  const TBenchLines moved = bench.BringToWorld();
  EXPECT_FALSE(moved.clearMemo);
  // The layout lines are not repeated this time, so only 2 * (1 + 3) = 8 remain.
  ASSERT_EQ(moved.lines.size(), 8u);
  EXPECT_EQ(moved.lines[0], "1 - й этаж");
  EXPECT_EQ(moved.lines[4], "2 - й этаж");
  // Compared with the grid as it stands after the call, not with the points listed earlier.
  EXPECT_EQ(moved.lines[7], BenchPoint(bench.Grid()->Points[1][2]));
}

}  // namespace
