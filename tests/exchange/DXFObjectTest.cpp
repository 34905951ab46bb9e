/*
 * Checks the drawing object in memory, without parsing a file: palette lookups in both directions,
 * the bounding box, the shift, the recoding of names and texts, and the removal of text formatting
 * codes. Tests on the shipped palette connect to a copied database before they construct a
 * drawing, which then holds the 256 colours; the others set DXFColors by hand. The box and shift
 * tests share one hand-built drawing whose coordinates decide the expected corners, so moving a
 * point there changes several expectations.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DXFTestSupport.h"
#include "exchange/DXFObject.h"
#include "platform/SqlDatabase.h"
#include "platform/TextEncoding.h"
#include "support/ReferenceDatabaseFixture.h"

namespace {

using dxftest::Rgb;
using testsupport::ReferenceDatabaseTest;

// Red sits in the lowest byte and blue in the highest: (0, 128, 0) gives 256 * 128 = 32768, the
// literal used below. Components must stay within 0..255, or they carry into the next colour.
TColor ColorOf(int r, int g, int b) {
  return r + 256 * g + 65536 * b;
}

class DXFColorTable : public ReferenceDatabaseTest {};

TEST_F(DXFColorTable, TheShippedTableHoldsEveryIndexOnceInOrder) {
  ASSERT_TRUE(Connect(CopyShipped()));
  platform::SqlQuery query(dm.Connection(), "select ACI from ACItoRGB order by ACI");
  std::vector<std::int64_t> indexes;
  while (query.Next()) indexes.push_back(query.AsInteger(0));
  // 256 rows, with row k holding k, rule out gaps and duplicates together.
  ASSERT_EQ(indexes.size(), 256U);
  for (std::size_t k = 0; k < indexes.size(); ++k) EXPECT_EQ(indexes[k], static_cast<std::int64_t>(k));
}

TEST_F(DXFColorTable, ADrawingLoadsTheTableAndConvertsBothWays) {
  ASSERT_TRUE(Connect(CopyShipped()));
  const TDXFObject d;
  ASSERT_EQ(d.DXFColors.size(), 256U);
  EXPECT_EQ(d.ACIToColor(1), ColorOf(255, 0, 0));
  EXPECT_EQ(d.ACIToColor(3), ColorOf(0, 255, 0));
  EXPECT_EQ(d.ACIToColor(5), ColorOf(0, 0, 255));
  // 7 lies within the table and is still expected to give 0; -1 and 256 are the first values
  // outside 0..255 on either side.
  for (const int index : {7, -1, 256}) EXPECT_EQ(d.ACIToColor(index), 0) << index;
  EXPECT_EQ(d.ColorToACI(ColorOf(255, 0, 0)), 1) << "index 10 is red too; the lower index wins";
  EXPECT_EQ(d.ColorToACI(32768), 94) << "0,127,0 of the palette is nearest to 0,128,0";
  EXPECT_EQ(d.ColorToACI(ColorOf(0, 255, 0)), 3);
}

TEST(DXFColors, WithoutATableIndexesAreBlackAndColoursIndex21) {
  TDXFObject d;
  d.DXFColors.clear();
  EXPECT_EQ(d.ACIToColor(1), 0);
  EXPECT_EQ(d.ColorToACI(ColorOf(255, 0, 0)), 21);
  EXPECT_EQ(d.ColorToACI(0), 21);
  d.DXFColors = {Rgb(0, 0, 0), Rgb(255, 0, 0)};
  EXPECT_EQ(d.ACIToColor(1), ColorOf(255, 0, 0));
  EXPECT_EQ(d.ACIToColor(2), 0) << "an index a short table does not hold";
}

TEST(DXFColors, TheNearestIndexIsMatchedRedFirstThenGreenThenBlue) {
  TDXFObject d;
  // Entries 3 and 4 are equal, so that a tie has to go to the lower index.
  d.DXFColors = {Rgb(0, 0, 0), Rgb(10, 200, 200), Rgb(12, 0, 0), Rgb(10, 0, 5), Rgb(10, 0, 5)};
  struct Case {
    TColor color;
    int index;
  };
  // For red 11 the entries with red 10 and 12 are equally near, so green decides and drops entry
  // 1, then blue 0 picks entry 2 over 3 and 4. For (200, 200, 200) red alone settles on entry 2,
  // although entry 1 matches green and blue exactly.
  for (const Case& c : {Case{ColorOf(10, 0, 0), 3}, Case{ColorOf(11, 0, 0), 2}, Case{ColorOf(10, 190, 0), 1},
                        Case{ColorOf(10, 0, 9), 3}, Case{ColorOf(200, 200, 200), 2}, Case{ColorOf(0, 255, 255), 0}}) {
    EXPECT_EQ(d.ColorToACI(c.color), c.index) << c.color;
  }
}

// A drawing with one entity of every kind, each on a point of x = 1 and y = 2.
TDXFObject DrawingOfEveryKind() {
  TDXFObject d;
  TLayer& layer = d.Layers.emplace_back();
  TAcLine line;
  line.p1 = MakeXYZ(1, 2, 0);
  line.p2 = MakeXYZ(30, 2, 0);
  line.X1 = 1;
  layer.AcLines.push_back(line);
  TCircle circle;
  circle.Centr = MakeXYZ(1, 2, 0);
  circle.p1 = MakeXYZ(-4, 7, 0);
  circle.p2 = MakeXYZ(6, -3, 0);
  layer.Circles.push_back(circle);
  TArc arc;
  arc.Centr = arc.p1 = arc.p2 = arc.p3 = arc.p4 = MakeXYZ(1, 2, 0);
  layer.Arcs.push_back(arc);
  TSpline spline;
  // The only height other than 0 in this drawing: it gives the box its upper z of 8, and 13 after
  // the shift by 5.
  spline.XY = {MakeXYZ(1, 2, 0), MakeXYZ(1, 40, 8)};
  layer.Splines.push_back(spline);
  TTextLabel text;
  text.p = MakeXYZ(1, 2, 0);
  layer.TextLabels.push_back(text);
  TDXFPoint point;
  // Sets the upper x and y of the content by itself, since the other entities reach only x = 30
  // and y = 40.
  point.p = MakeXYZ(100, 200, 0);
  layer.DXFPoints.push_back(point);
  TFace3D face;
  face.Verts = {MakeXYZ(-100, -100, 0), MakeXYZ(1, 2, 0), MakeXYZ(1, 2, 0)};
  layer.Faces3D.push_back(face);
  return d;
}

TEST(DXFBox, GrowingAFreshBoxSetsBothCorners) {
  TDXFObject d;
  // BBoxAssigned is still false here, so the first point has to replace these corners. Extending
  // them would leave -9 and 9 in place.
  d.BoundBox = {MakeXYZ(-9, -9, -9), MakeXYZ(9, 9, 9)};
  d.GrowBBox(MakeXYZ(1, 2, 3));
  EXPECT_TRUE(d.BBoxAssigned);
  EXPECT_EQ(d.BoundBox[0], MakeXYZ(1, 2, 3));
  EXPECT_EQ(d.BoundBox[1], MakeXYZ(1, 2, 3));
  d.GrowBBox(MakeXYZ(0, 5, 3));
  EXPECT_EQ(d.BoundBox[0], MakeXYZ(0, 2, 3));
  EXPECT_EQ(d.BoundBox[1], MakeXYZ(1, 5, 3));
}

TEST(DXFBox, TheContentBoxIsCutToValidHeaderExtentsOnly) {
  struct Case {
    std::string name;
    std::array<double, 4> header;  // xmin, ymin, xmax, ymax as read
    std::array<TXYZ, 2> expected;
  };
  // The content spans x -100..100, y -100..200, z 0..8: every entity drawn counts, the point at
  // (100, 200) and the 3D face reaching (-100, -100) too.
  const std::vector<Case> cases = {
      {"header extents inside the content", {0, 0, 20, 25}, {MakeXYZ(0, 0, 0), MakeXYZ(20, 25, 8)}},
      {"no header extents", {0, 0, 0, 0}, {MakeXYZ(-100, -100, 0), MakeXYZ(100, 200, 8)}},
      {"the inverted extents of an empty CAD drawing", {1e20, 1e20, -1e20, -1e20},
       {MakeXYZ(-100, -100, 0), MakeXYZ(100, 200, 8)}},
      {"extents away from the content", {500, 500, 600, 600}, {MakeXYZ(-100, -100, 0), MakeXYZ(100, 200, 8)}},
  };
  // A valid header limits x and y only. In the first case the upper z stays 8, taken from the
  // spline, although the box handed in has z 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDXFObject d = DrawingOfEveryKind();
    d.DefXmin = d.Xmin = c.header[0];
    d.DefYmin = d.Ymin = c.header[1];
    d.DefXmax = d.Xmax = c.header[2];
    d.DefYmax = d.Ymax = c.header[3];
    d.BoundBox = {MakeXYZ(c.header[0], c.header[1], 0), MakeXYZ(c.header[2], c.header[3], 0)};
    EXPECT_TRUE(d.ReduceBBox());
    EXPECT_EQ(d.BoundBox[0], c.expected[0]);
    EXPECT_EQ(d.BoundBox[1], c.expected[1]);
  }
  // A drawing of faces alone, or of points alone, is bounded by them.
  TDXFObject faces = DrawingOfEveryKind();
  faces.Layers[0] = TLayer{};
  faces.Layers[0].Faces3D.push_back({0, {MakeXYZ(0, 0, 2), MakeXYZ(300, 0, 3), MakeXYZ(300, 300, 6)}});
  faces.Layers.emplace_back().DXFPoints.push_back({0, 0, MakeXYZ(-5, 310, 4), 0});
  // The starting z of 0 is below the lowest content z of 2, so the expected 2 shows that the
  // content replaces the box instead of growing it.
  faces.BoundBox = {MakeXYZ(1e20, 1e20, 0), MakeXYZ(-1e20, -1e20, 0)};
  EXPECT_TRUE(faces.ReduceBBox());
  EXPECT_EQ(faces.BoundBox[0], MakeXYZ(-5, 0, 2));
  EXPECT_EQ(faces.BoundBox[1], MakeXYZ(300, 310, 6));

  TDXFObject empty;
  empty.Layers.emplace_back().LayerName = "0";
  empty.BoundBox = {MakeXYZ(-1, -2, -3), MakeXYZ(4, 5, 6)};
  EXPECT_FALSE(empty.ReduceBBox()) << "nothing to bound";
  EXPECT_EQ(empty.BoundBox[0], MakeXYZ(-1, -2, -3)) << "a drawing without entities keeps its box";
  EXPECT_EQ(empty.BoundBox[1], MakeXYZ(4, 5, 6));
}

TEST(DXFBox, AShiftMovesTheBoxAndTheDrawnEntitiesButNotPointsAndFaces) {
  TDXFObject d = DrawingOfEveryKind();
  d.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1)};
  d.Shift(MakeXYZ(0, 0, 5));
  EXPECT_EQ(d.BoundBox[0], MakeXYZ(0, 0, 5));
  EXPECT_EQ(d.BoundBox[1], MakeXYZ(1, 1, 6));
  const TLayer& l = d.Layers[0];
  EXPECT_EQ(l.AcLines[0].p1, MakeXYZ(1, 2, 5));
  EXPECT_EQ(l.AcLines[0].p2, MakeXYZ(30, 2, 5));
  EXPECT_EQ(l.AcLines[0].X1, 1) << "the plan ends of the export stay";
  EXPECT_EQ(l.Circles[0].Centr, MakeXYZ(1, 2, 5));
  EXPECT_EQ(l.Circles[0].p2, MakeXYZ(6, -3, 5));
  for (const TXYZ& p : {l.Arcs[0].Centr, l.Arcs[0].p1, l.Arcs[0].p2, l.Arcs[0].p3, l.Arcs[0].p4})
    EXPECT_EQ(p, MakeXYZ(1, 2, 5));
  EXPECT_EQ(l.Splines[0].XY[1], MakeXYZ(1, 40, 13));
  EXPECT_EQ(l.TextLabels[0].p, MakeXYZ(1, 2, 5));
  // Points and faces stay where they are, although ReduceBBox counts them when it measures the
  // content.
  EXPECT_EQ(l.DXFPoints[0].p, MakeXYZ(100, 200, 0));
  EXPECT_EQ(l.Faces3D[0].Verts[1], MakeXYZ(1, 2, 0));
}

// The UTF-8 bytes of the text read as Windows-1251.
std::string ReadAsCp1251(const std::string& text) {
  std::string out;
  std::string error;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
  // function that returns a string.
  EXPECT_TRUE(platform::ConvertToUtf8(text, "CP1251", out, error)) << error;
  return out;
}

TEST(DXFRecoding, NamesAndTextsReadByteByByteAreRecodedOnce) {
  const std::string once = ReadAsCp1251("Здания");
  // Misread twice on purpose: one call must undo just one misreading. If the second call worked
  // again, the name would become the plain word and the last check on it would fail.
  const std::string twice = ReadAsCp1251(once);
  TDXFObject d;
  d.TextEncoding = "CP1251";
  TLayer& layer = d.Layers.emplace_back();
  layer.LayerName = twice;
  layer.TextLabels.emplace_back().Text = ReadAsCp1251("дом 5");
  layer.TextLabels.emplace_back().Text = "plain";
  d.DxfUTF8toAnsi();
  // The call leaves 1 here, the same value that makes it pass over the drawing decoded from UTF-8
  // below.
  EXPECT_EQ(d.DXFCodePage, 1);
  EXPECT_EQ(layer.LayerName, once);
  EXPECT_EQ(layer.TextLabels[0].Text, "дом 5");
  EXPECT_EQ(layer.TextLabels[1].Text, "plain");
  d.DxfUTF8toAnsi();
  EXPECT_EQ(layer.LayerName, once) << "recoded once";
  TDXFObject fromUtf8;
  fromUtf8.DXFCodePage = 1;
  fromUtf8.Layers.emplace_back().LayerName = once;
  fromUtf8.DxfUTF8toAnsi();
  EXPECT_EQ(fromUtf8.Layers[0].LayerName, once) << "a drawing decoded from UTF-8 is left alone";
}

TEST(DXFTextDecoding, FormattingCodesGoAndTheTextStays) {
  struct Case {
    std::string in;
    std::string text;
  };
  // A code with a parameter goes up to its semicolon, or to the end of the text when there is
  // none, as in the lone font switch. A broken \U+ escape becomes one space, so "cut " ends in
  // two. A stacked fraction keeps both parts: 1 followed by 1^2 reads 11/2. An escaped backslash
  // or brace stays as a character, and look-alikes such as ПК5+00 or u+0041 without a backslash
  // pass unchanged.
  const std::vector<Case> cases = {
      {"A\\U+0410B", "AАB"},
      {"\\U+0009", " "},
      {"\\u+0041x", "Ax"},
      {"cut \\U+04", "cut  "},
      {"bad \\U+ZZZZ!", "bad  !"},
      {"{\\fArial;WORD}", "WORD"},
      {"A {\\fArial;B} C", "A B C"},
      {"ПК5+00", "ПК5+00"},
      {"12'30", "12'30"},
      {"u+0041 +0041", "u+0041 +0041"},
      {"ab\\Pcd", "ab\ncd"},
      {"{open to the end", "open to the end"},
      {"x\\fArial", "x"},
      {"x\\C1;red\\c255;y\\Q15;z\\q2;", "xredyz"},
      {"\\H2.5x;\\W0.8;\\A1;\\T1.1;big", "big"},
      {"\\Lunder\\l \\Oover\\o \\Kstrike\\k", "under over strike"},
      {"1\\S1^2; in", "11/2 in"},
      {"a\\\\b \\{c\\}", "a\\b {c}"},
      {"\\pxqc;centred", "centred"},
      {"Walls\\~12'30", "Walls 12'30"},
      {"\\M+182A0", "\xE3\x81\x82"},
      {"lone \\ stays", "lone \\ stays"},
  };
  for (const Case& c : cases) EXPECT_EQ(TDXFObject::DecodeText(c.in), c.text) << c.in;
  // The braces and the font switch survive here, where DecodeText would drop them; only the
  // character escape and the paragraph break are turned.
  EXPECT_EQ(TDXFObject::DecodeTextLine("{\\fArial;A\\U+0410}\\P"), "{\\fArial;AА}\n") << "escapes only";
}

}  // namespace
