/*
 * Checks the text a drawing is written to as DXF and how the file reaches the disk. The tests of
 * the text build a TDXFObject in memory, take DXFText and compare its lines, which alternate
 * between a group code and its value, so fixed offsets and steps of two find the groups. The tests
 * of the file call WriteDXF in a temporary folder, then read the drawing back or look at the
 * bytes, the reported failure and what is left in the folder. One of them lowers the process's
 * file size limit to make a write stop halfway.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "DXFTestSupport.h"
#include "exchange/DXFObject.h"
#include "platform/ScriptedUserInteraction.h"
#include "platform/UserInteraction.h"
#include "support/TestPaths.h"

namespace {

using dxftest::TUserScope;

// The lines of a written file, without their CR LF ends (every line must have one).
std::vector<std::string> Lines(const std::string& text) {
  // A missing CR LF is reported as a non-fatal failure and the loop stops there, so the caller
  // gets only the lines before it. The last line needs its CR LF as well.
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find("\r\n", from);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF";
    if (end == std::string::npos) break;
    lines.push_back(text.substr(from, end - from));
    from = end + 2;
  }
  return lines;
}

// The code and value lines from the first entity line on (after "ENTITIES").
std::vector<std::string> EntityLines(const std::string& text) {
  // The result starts at a group code, so even indexes hold codes and odd ones values. The closing
  // ENDSEC and EOF pairs stay in: a section without entities gives four lines. The first line
  // reading ENTITIES is taken, so no layer in these tests may have that name.
  const std::vector<std::string> lines = Lines(text);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k] == "ENTITIES") return {lines.begin() + static_cast<std::ptrdiff_t>(k) + 1, lines.end()};
  }
  ADD_FAILURE() << "no ENTITIES section";
  return {};
}

// Thickness, Elevation and Height keep their defaults here; a test that needs them sets them on
// the result.
TSpline Polyline(std::vector<TXYZ> points, bool closed, int color) {
  TSpline s;
  s.XY = std::move(points);
  s.Closed = closed;
  s.Color = color;
  return s;
}

TEST(DXFWriter, AnEmptyDrawingIsWrittenExactly) {
  TDXFObject d;
  d.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(10, 20, 0)};
  // Codes are padded to three places and values are not. The extents come from BoundBox, and with
  // no layers the LAYER table is still written, with a count of 0.
  const std::string expected =
      "  0\r\nSECTION\r\n  2\r\nHEADER\r\n"
      "  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n"
      "  9\r\n$EXTMIN\r\n 10\r\n0\r\n 20\r\n0\r\n 30\r\n0\r\n"
      "  9\r\n$EXTMAX\r\n 10\r\n10\r\n 20\r\n20\r\n 30\r\n0\r\n"
      "  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_1251\r\n"
      "  0\r\nENDSEC\r\n"
      "  0\r\nSECTION\r\n  2\r\nTABLES\r\n"
      "  0\r\nTABLE\r\n  2\r\nLTYPE\r\n 70\r\n1\r\n"
      "  0\r\nLTYPE\r\n  2\r\nCONTINUOUS\r\n 70\r\n64\r\n  3\r\nSolid line\r\n"
      " 72\r\n65\r\n 73\r\n0\r\n 40\r\n0.000000\r\n"
      "  0\r\nENDTAB\r\n"
      "  0\r\nTABLE\r\n  2\r\nLAYER\r\n 70\r\n0\r\n"
      "  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n"
      "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n"
      "  0\r\nEOF\r\n";
  EXPECT_EQ(d.DXFText(), expected);
}

TEST(DXFWriter, RealsKeepFifteenDigitsAndTakeAnExponentOutsideTheFixedRange) {
  struct Case {
    double value;
    const char* text;
  };
  // The pairs around each limit matter: 0.0001 stays fixed while 0.00001 becomes 1E-5, and
  // 999999999999999 with its fifteen digits stays fixed while 1e15 takes an exponent. 2/3 shows
  // rounding in the last digit, and negative zero loses its sign.
  const std::vector<Case> cases = {
      {123.456, "123.456"}, {0.5, "0.5"},       {-2, "-2"},           {0.0001, "0.0001"},
      {0.00001, "1E-5"},    {1.0 / 3, "0.333333333333333"},              {1.5e20, "1.5E20"},
      {-0.0, "0"},          {1e15, "1E15"},     {999999999999999, "999999999999999"},
      {2.0 / 3, "0.666666666666667"},          {-0.000123, "-0.000123"}, {12345678.9, "12345678.9"},
  };
  for (const Case& c : cases) {
    TDXFObject d;
    d.BoundBox[0].x = c.value;
    const std::vector<std::string> lines = Lines(d.DXFText());
    ASSERT_GT(lines.size(), 11U);
    EXPECT_EQ(lines[10], " 10");
    EXPECT_EQ(lines[11], c.text) << c.value;
  }
}

TEST(DXFWriter, LayersTakeColour3AndEntitiesFollowInFourPasses) {
  TDXFObject d;
  TLayer& a = d.Layers.emplace_back();
  a.LayerName = "A";
  a.LayerColor = 7;
  a.TextLabels.emplace_back().Text = "t";
  a.Splines.push_back(Polyline({MakeXYZ(0, 0, 0)}, false, 1));
  // Adding a layer can move the vector's elements, so the reference a must not be used from here
  // on.
  TLayer& b = d.Layers.emplace_back();
  b.LayerName = "B";
  // B gets its line, point and polyline in the reverse of the order expected below, which shows
  // that the kind of entity decides the order and not the order of adding.
  b.AcLines.emplace_back().X2 = 4;
  b.DXFPoints.emplace_back().Thickness = 0.1;
  b.Splines.push_back(Polyline({MakeXYZ(1, 1, 1)}, true, 2));
  const std::vector<std::string> lines = Lines(d.DXFText());
  // The first exact match is the name of the table, not a layer's record. From there come 3 lines
  // (name, code 70, the count 2) and 10 for each of the two layers, 23 in all. A's colour 7 does
  // not reach the table.
  const auto layerTable = std::find(lines.begin(), lines.end(), "LAYER");
  ASSERT_NE(layerTable, lines.end());
  const std::vector<std::string> table(layerTable, layerTable + 23);
  EXPECT_EQ(table, (std::vector<std::string>{"LAYER", " 70", "2",
                                             "  0", "LAYER", "  2", "A", " 70", "64", " 62", "3", "  6", "CONTINUOUS",
                                             "  0", "LAYER", "  2", "B", " 70", "64", " 62", "3", "  6", "CONTINUOUS"}));
  std::vector<std::string> kinds;
  const std::vector<std::string> entities = EntityLines(d.DXFText());
  // Each step is one code and value pair. Code 0 starts an entity and the next pair is its layer,
  // so k + 3 is the layer's name. Vertices and sequence ends are skipped because they belong to a
  // polyline already counted.
  for (std::size_t k = 0; k + 3 < entities.size(); k += 2) {
    if (entities[k] == "  0" && entities[k + 1] != "VERTEX" && entities[k + 1] != "SEQEND" && entities[k + 1] != "ENDSEC" &&
        entities[k + 1] != "EOF")
      kinds.push_back(entities[k + 1] + " " + entities[k + 3]);
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"POLYLINE A", "POLYLINE B", "CIRCLE B", "TEXT A", "LINE B"}));
}

TEST(DXFWriter, APolylineIsWrittenAsA3DPolylineOpenOrClosed) {
  TDXFObject d;
  TLayer& layer = d.Layers.emplace_back();
  layer.LayerName = "Isolines_1";
  // The last point repeats the first although the polyline is marked closed; the count of five
  // below shows that the repeated point is written too.
  TSpline closed = Polyline({MakeXYZ(0, 0, 1), MakeXYZ(10, 0, 1), MakeXYZ(10, 5, 1), MakeXYZ(0, 5, 1), MakeXYZ(0, 0, 1)},
                            true, 5);
  closed.Thickness = 0.4;
  layer.Splines.push_back(closed);
  layer.Splines.push_back(Polyline({MakeXYZ(1, 2, 3), MakeXYZ(4, 5, 6)}, false, 1));
  const std::vector<std::string> e = EntityLines(d.DXFText());
  const std::vector<std::string> head(e.begin(), e.begin() + 16);
  // Eight pairs make the 16 lines. Flag 9 is 8 for a 3D polyline plus 1 for closed, and the
  // thickness of 0.4 gives no group 39.
  EXPECT_EQ(head, (std::vector<std::string>{"  0", "POLYLINE", "  8", "Isolines_1", " 62", "5", " 66", "1", " 10", "0",
                                            " 20", "0", " 30", "0", " 70", "9"}));
  const std::vector<std::string> vertex(e.begin() + 16, e.begin() + 28);
  EXPECT_EQ(vertex, (std::vector<std::string>{"  0", "VERTEX", "  8", "Isolines_1", " 10", "0", " 20", "0", " 30", "1",
                                              " 70", "32"}));
  int vertices = 0;
  int flags32 = 0;
  // Stops at the first SEQEND, so only the closed polyline's vertices are counted.
  for (std::size_t k = 0; k + 1 < e.size(); k += 2) {
    if (e[k + 1] == "SEQEND") break;
    vertices += e[k + 1] == "VERTEX" ? 1 : 0;
    flags32 += e[k] == " 70" && e[k + 1] == "32" ? 1 : 0;
  }
  EXPECT_EQ(vertices, 5);
  EXPECT_EQ(flags32, 5);
  // The search starts past index 1, where the first polyline's own name stands. If there is no
  // second one, the index equals the size and the assertion below ends the test before any access.
  const std::size_t second = static_cast<std::size_t>(std::find(e.begin() + 2, e.end(), "POLYLINE") - e.begin());
  ASSERT_LT(second + 13, e.size());
  EXPECT_EQ(e[second - 4], "SEQEND");
  EXPECT_EQ(e[second - 2], "Isolines_1") << "the end of the sequence names the layer";
  EXPECT_EQ(e[second + 13], " 70");
  EXPECT_EQ(e[second + 14], "8") << "an open 3D polyline";
}

TEST(DXFWriter, AStandingOutlineIsAPlanPolylineWithItsElevationAndThickness) {
  TDXFObject d;
  TLayer& layer = d.Layers.emplace_back();
  layer.LayerName = "Buildings";
  // The second corner is at 2.5 on purpose, to differ from the elevation of 2 set below.
  TSpline outline = Polyline({MakeXYZ(0, 0, 2), MakeXYZ(10, 0, 2.5), MakeXYZ(10, 5, 2), MakeXYZ(0, 0, 2)}, true, 5);
  outline.Elevation = 2;
  outline.Height = 9;
  layer.Splines.push_back(outline);
  const std::vector<std::string> e = EntityLines(d.DXFText());
  const std::vector<std::string> head(e.begin(), e.begin() + 18);
  // Compared with a 3D polyline, group 30 carries the elevation, group 39 with the height of 9 is
  // added, and the flag is 1, closed without the 8.
  EXPECT_EQ(head, (std::vector<std::string>{"  0", "POLYLINE", "  8", "Buildings", " 62", "5", " 66", "1", " 10", "0",
                                            " 20", "0", " 30", "2", " 39", "9", " 70", "1"}));
  // The head takes 18 lines and the first vertex 12, so the second vertex starts at 30. Its own
  // height of 2.5 is written as 2.
  const std::vector<std::string> vertex(e.begin() + 30, e.begin() + 42);
  EXPECT_EQ(vertex, (std::vector<std::string>{"  0", "VERTEX", "  8", "Buildings", " 10", "10", " 20", "0", " 30", "2",
                                              " 70", "0"}))
      << "every vertex of a plan polyline lies at its elevation";
}

TEST(DXFWriter, TextsPointsAndLinesAreWrittenWithTheirGroups) {
  TDXFObject d;
  TLayer& layer = d.Layers.emplace_back();
  layer.LayerName = "Точки";
  TTextLabel t;
  t.p = MakeXYZ(1.5, 2.5, 9);
  t.DefHeight = 2;
  // One text covers three cases: letters and a number sign that code page 1251 has, a character it
  // lacks, which becomes \U+4E2D, and a line break, which becomes \P.
  t.Text = "Дом № 5 中\nвторой";
  t.Angle = 45;
  t.Color = 3;
  t.Direction = 1;
  layer.TextLabels.push_back(t);
  TDXFPoint p;
  p.p = MakeXYZ(7, 8, 9);
  p.Thickness = 0.1;
  p.Color = 96;
  layer.DXFPoints.push_back(p);
  TAcLine l;
  l.X1 = 1;
  l.Y1 = 2;
  l.X2 = 3;
  l.Y2 = 4;
  l.p1 = MakeXYZ(1, 2, 5);
  l.p2 = MakeXYZ(3, 4, 6);
  l.Thickness = 0.5;
  l.Color = 1;
  layer.AcLines.push_back(l);
  const std::string cp1251Name = "\xD2\xEE\xF7\xEA\xE8";
  const std::vector<std::string> e = EntityLines(d.DXFText());
  // The point comes first, as a circle whose radius is its thickness. The text's position is
  // written twice, in groups 10 to 30 and again in 11 to 31 beside the direction in 72.
  const std::vector<std::string> expected = {
      "  0", "CIRCLE",   "  8", cp1251Name, " 62", "96",
      " 10", "7",        " 20", "8",        " 30", "9",
      " 40", "0.1",      "  0", "TEXT",     "  8", cp1251Name,
      " 62", "3",        " 10", "1.5",      " 20", "2.5",
      " 30", "9",        " 40", "2",        "  1", "\xC4\xEE\xEC \xB9 5 \\U+4E2D\\P\xE2\xF2\xEE\xF0\xEE\xE9",
      " 50", "45",       " 72", "1",        " 11", "1.5",
      " 21", "2.5",      " 31", "9",        "  0", "LINE",
      "  8", cp1251Name, " 62", "1",        " 39", "0.5",
      " 10", "1",        " 20", "2",        " 30", "5",
      " 11", "3",        " 21", "4",        " 31", "6",
      "  0", "ENDSEC",   "  0", "EOF"};
  EXPECT_EQ(e, expected);
}

TEST(DXFWriter, AWrittenDrawingReadsBackToTheSameEntities) {
  TDXFObject d;
  d.BoundBox = {MakeXYZ(-10, -20, 0), MakeXYZ(300.25, 400.125, 30)};
  TLayer& buildings = d.Layers.emplace_back();
  buildings.LayerName = "Buildings";
  buildings.Splines.push_back(
      Polyline({MakeXYZ(0.1, 0.2, 3), MakeXYZ(1.0 / 3, 5, 3), MakeXYZ(7, 8.25, 3), MakeXYZ(0.1, 0.2, 3)}, true, 5));
  // These values force exponents in the file, 1E-5 and 1.5E20, so the reader has to understand
  // them too.
  buildings.Splines.push_back(Polyline({MakeXYZ(-1e-5, 2, 0), MakeXYZ(123456.789, 2, 1.5e20)}, false, 0));
  // A copy is needed: adding the next layer may move the layers and leave the reference to this
  // one dangling.
  const std::vector<TSpline> written = buildings.Splines;
  TLayer& points = d.Layers.emplace_back();
  points.LayerName = "Расчётные точки";
  TTextLabel t;
  t.p = MakeXYZ(5, 6, 0);
  t.Text = "Точка 1 (54.3)";
  t.DefHeight = 1;
  t.Angle = 12.5;
  points.TextLabels.push_back(t);
  TDXFPoint p;
  p.p = MakeXYZ(5, 6, 1.5);
  p.Thickness = 0.1;
  p.Color = 3;
  points.DXFPoints.push_back(p);

  const testsupport::TempDir dir;
  TUserScope user;
  ASSERT_TRUE(d.WriteDXF((dir / "out.dxf").string()));
  TDXFObject back;
  ASSERT_TRUE(back.ReadFileUCase((dir / "out.dxf").string()));
  EXPECT_EQ(back.BoundBox[0], MakeXYZ(-10, -20, 0));
  EXPECT_EQ(back.BoundBox[1].x, 300.25);
  ASSERT_EQ(back.Layers.size(), 2U);
  EXPECT_EQ(back.Layers[1].LayerName, "Расчётные точки");
  ASSERT_EQ(back.Layers[0].Splines.size(), 2U);
  for (std::size_t k = 0; k < 2; ++k) {
    const TSpline& was = written[k];
    const TSpline& is = back.Layers[0].Splines[k];
    EXPECT_EQ(is.Closed, was.Closed);
    EXPECT_EQ(is.Color, was.Color);
    ASSERT_EQ(is.XY.size(), was.XY.size());
    // Rounding to fifteen digits changes a value by at most 5e-15 of its size, so 1e-14 leaves
    // room. For a zero the tolerance is zero and the match must be exact.
    for (std::size_t v = 0; v < was.XY.size(); ++v) {
      // Fifteen significant digits are kept.
      for (const auto& [a, b] : {std::pair(is.XY[v].x, was.XY[v].x), std::pair(is.XY[v].y, was.XY[v].y),
                                 std::pair(is.XY[v].z, was.XY[v].z)})
        EXPECT_NEAR(a, b, std::abs(b) * 1e-14);
    }
  }
  ASSERT_EQ(back.Layers[1].TextLabels.size(), 1U);
  EXPECT_EQ(back.Layers[1].TextLabels[0].Text, "Точка 1 (54.3)");
  EXPECT_EQ(back.Layers[1].TextLabels[0].Angle, 12.5);
  ASSERT_EQ(back.Layers[1].Circles.size(), 1U) << "a point is written as a circle";
  EXPECT_EQ(back.Layers[1].Circles[0].Radius, 0.1);
  EXPECT_EQ(back.Layers[1].Circles[0].Color, 3);
  EXPECT_TRUE(user.ui->Shown().empty());
}

TEST(DXFWriter, AnExistingFileIsReplacedAndAFailedWriteLeavesNoFileAndSaysWhy) {
  const testsupport::TempDir dir;
  TUserScope user;
  const std::string path = (dir / "out.dxf").string();
  testsupport::WriteFileBytes(path, "old");
  TDXFObject d;
  // A success must leave the string alone, so a marker is put in to show that it was not touched.
  std::string failure = "none";
  EXPECT_TRUE(d.WriteDXF(path, &failure));
  EXPECT_EQ(failure, "none");
  EXPECT_EQ(testsupport::FileBytes(path), d.DXFText());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
      << "no temporary file left";

  // The folder does not exist, and the writer must fail rather than create it.
  const std::string missing = (dir / "no folder" / "out.dxf").string();
  EXPECT_FALSE(d.WriteDXF(missing, &failure));
  EXPECT_TRUE(failure.starts_with("Не удалось записать файл " + missing + "!\n")) << failure;
  EXPECT_GT(failure.size(), ("Не удалось записать файл " + missing + "!\n").size()) << "with the reason";
  EXPECT_FALSE(std::filesystem::exists(missing));

  // A NaN in the header's extents must fail the write although the folder is there and the same
  // drawing was written above.
  d.BoundBox[1].x = std::numeric_limits<double>::quiet_NaN();
  const std::string target = (dir / "nan.dxf").string();
  EXPECT_FALSE(d.WriteDXF(target, &failure));
  EXPECT_TRUE(failure.starts_with("Не удалось записать файл " + target + "!\n")) << failure;
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_TRUE(user.ui->Shown().empty()) << "the writer asks and tells nobody";
}

// Files of this process may grow to the limit only while it stands; writes beyond it fail.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // Going past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write return an error instead, so this has to come before the limit is lowered.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    // Only the soft limit changes. The hard one stays, so the destructor may raise the soft limit
    // again without special rights.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit goes back before the handler, so the signal is never deadly while the low limit
    // stands.
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST(DXFWriter, AWriteThatFailsInTheMiddleLeavesTheExistingFileAsItWas) {
  const testsupport::TempDir dir;
  const std::string path = (dir / "out.dxf").string();
  testsupport::WriteFileBytes(path, "the drawing written before");
  TDXFObject d;
  TLayer& layer = d.Layers.emplace_back();
  layer.LayerName = "Buildings";
  for (int k = 0; k < 200; ++k) layer.Splines.push_back(Polyline({MakeXYZ(k, k, k), MakeXYZ(k + 1, k, k)}, true, 1));
  // Makes sure the text is more than twice the limit of 4096 bytes set below, so the write cannot
  // finish under it.
  ASSERT_GT(d.DXFText().size(), 8192U);
  std::string failure;
  {
    // The limit holds for the whole process, so the block keeps it to this one call; the checks
    // after it run with the old limit. The object needs its name, as an unnamed one would be
    // destroyed at once.
    const FileSizeLimit limit(4096);
    EXPECT_FALSE(d.WriteDXF(path, &failure));
  }
  EXPECT_TRUE(failure.starts_with("Не удалось записать файл " + path + "!\n")) << failure;
  EXPECT_EQ(testsupport::FileBytes(path), "the drawing written before");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "no temporary file left";
}

}  // namespace
