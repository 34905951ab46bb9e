/*
 * Checks the DXF reader from bytes or fixture files to the finished drawing: layers, entities,
 * header extents, encoding and placed blocks. Small inputs are composed as pairs of group code and
 * value, so an expected error line can be counted by hand, two lines to a pair. The reader answers
 * in three ways: it returns false with a notice when a file cannot be opened, throws EDXFReadError
 * on broken content, and succeeds with a notice when some block inserts are left out. Layers and
 * entities are picked by position, so the order in which the reader stores them is part of what is
 * checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "DXFTestSupport.h"
#include "exchange/DXFObject.h"
#include "platform/ScriptedUserInteraction.h"
#include "platform/UserInteraction.h"
#include "support/TestPaths.h"
#include "world/Architect.h"

namespace {

using dxftest::TUserScope;
using dxftest::EntitiesDxf;
using dxftest::LayerNamed;
using dxftest::ReadDxf;
using dxftest::TPairs;

// The fixture read with nothing to tell.
TDXFObject ReadFixture(const std::string& name) {
  TDXFObject drawing;
  std::string notice;
  // The notice has to stay empty as well: a successful read can still report inserts that were
  // left out.
  EXPECT_TRUE(drawing.ReadFileUCase(dxftest::Fixture(name).string(), &notice));
  EXPECT_EQ(notice, "") << name;
  return drawing;
}

// The message of a read that fails.
std::string ReadError(const std::string& bytes) {
  try {
    const TDXFObject drawing = ReadDxf(bytes);
  } catch (const EDXFReadError& e) {
    return e.what();
  }
  // A read that succeeds returns this word, so a comparison with an expected message fails with a
  // readable difference. Exceptions of another type pass through and fail the test.
  return "read";
}

// The tolerance absorbs the rounding of scaling and rotation; values that come through the
// shortened pi need a wider one.
void ExpectPoint(const TXYZ& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_NEAR(p.z, z, 1e-9);
}

TEST(DXFReader, ReadsEveryKindOfEntityWithItsLayerAndHeader) {
  const TDXFObject d = ReadFixture("entities-marked.dxf");
  EXPECT_TRUE(d.TopoExists);
  EXPECT_TRUE(d.Topo.NeedSave);
  EXPECT_EQ(d.Topo.FileName, dxftest::Fixture("entities-marked.dxf").string());
  EXPECT_EQ(d.DefXmin, -5);
  EXPECT_EQ(d.DefYmin, -6);
  EXPECT_EQ(d.DefXmax, 50);
  EXPECT_EQ(d.Ymax, 40);
  // The box comes from the header extents with z 0, although the point and the face below reach z
  // 3. Measuring the content is the separate step ReduceBBox.
  ExpectPoint(d.BoundBox[0], -5, -6, 0);
  ExpectPoint(d.BoundBox[1], 50, 40, 0);
  ASSERT_EQ(d.LineTypes.size(), 1U);
  EXPECT_EQ(d.LineTypes[0].Name, "Dashed");
  EXPECT_EQ(d.LineTypes[0].Thickness, 0.75);

  // ASSERT, because the rest of the test takes references by index and would read past the end if
  // a layer were missing.
  ASSERT_EQ(d.Layers.size(), 6U);
  const std::vector<std::string> names = {"Walls", "Roads", "Labels", "Points", "Relief", "Curves"};
  for (std::size_t k = 0; k < names.size(); ++k) {
    EXPECT_EQ(d.Layers[k].LayerName, names[k]);
    EXPECT_TRUE(d.Layers[k].Visible && d.Layers[k].isNew && d.Layers[k].SplinesVisible && d.Layers[k].TextsVisible &&
                d.Layers[k].Faces3DVisible && d.Layers[k].DXFPointsVisible);
  }

  const TLayer& walls = d.Layers[0];
  EXPECT_EQ(walls.LayerColor, 5);
  EXPECT_EQ(walls.Thickness, 0.75) << "the pattern length of its line type";
  ASSERT_EQ(walls.AcLines.size(), 1U);
  EXPECT_EQ(walls.LinesCount, 1);
  ExpectPoint(walls.AcLines[0].p1, 1, 2, 0);
  ExpectPoint(walls.AcLines[0].p2, 4, 6, 0);
  EXPECT_EQ(walls.AcLines[0].Color, 5);
  EXPECT_EQ(walls.AcLines[0].Thickness, 0.75);
  ASSERT_EQ(walls.Splines.size(), 2U) << "the LWPOLYLINE on \"walls\" joins the layer";
  EXPECT_EQ(walls.SplinesCount, 2);
  const TSpline& lw = walls.Splines[0];
  EXPECT_TRUE(lw.Closed);
  // The LWPOLYLINE has 0.3 against its layer's 0.75, while the POLYLINE after it shows the layer's
  // value.
  EXPECT_EQ(lw.Thickness, 0.3);
  ASSERT_EQ(lw.XY.size(), 4U);
  ExpectPoint(lw.XY[2], 10, 5, 0);
  const TSpline& poly = walls.Splines[1];
  EXPECT_FALSE(poly.Closed);
  EXPECT_EQ(poly.Thickness, 0.75);
  ASSERT_EQ(poly.XY.size(), 3U);
  // The vertices of a POLYLINE keep their own heights, here 1, 2 and 0.
  ExpectPoint(poly.XY[0], 1, 1, 1);
  ExpectPoint(poly.XY[1], 2, 2, 2);
  ExpectPoint(poly.XY[2], 3, 1, 0);

  const TLayer& roads = d.Layers[1];
  EXPECT_EQ(roads.LayerColor, 1);
  EXPECT_EQ(roads.Thickness, 0.25) << "the lineweight after the line type";
  ASSERT_EQ(roads.Circles.size(), 1U);
  const TCircle& c = roads.Circles[0];
  EXPECT_EQ(c.Color, 3);
  EXPECT_EQ(c.Radius, 2.5);
  ExpectPoint(c.Centr, 10, 10, 0);
  // p1 and p2 are the upper left and lower right corners of the square around the circle: 10 - 2.5
  // = 7.5 and 10 + 2.5 = 12.5. They have to agree with Centr and Radius, so code that moves or
  // scales a circle must treat them together.
  ExpectPoint(c.p1, 7.5, 12.5, 0);
  ExpectPoint(c.p2, 12.5, 7.5, 0);
  ASSERT_EQ(roads.Arcs.size(), 1U);
  const TArc& a = roads.Arcs[0];
  EXPECT_EQ(a.EndAng, 90);
  // p3 and p4 are the start and the end of the arc, while p1 is a corner of the box around its
  // circle, as with the circle above.
  ExpectPoint(a.p3, 1, 0, 0);
  // With pi cut to 3.1415926, the cosine of 90 degrees comes out near 2.7e-8 instead of 0. That is
  // too large for the 1e-9 of ExpectPoint, hence the wider limit.
  EXPECT_NEAR(a.p4.x, 0, 1e-7);
  EXPECT_NE(a.p4.x, 0) << "pi is taken as 3.1415926";
  EXPECT_NEAR(a.p4.y, 1, 1e-9);
  ExpectPoint(a.p1, -1, 1, 0);

  const TLayer& labels = d.Layers[2];
  ASSERT_EQ(labels.TextLabels.size(), 2U);
  const TTextLabel& text = labels.TextLabels[0];
  EXPECT_EQ(text.Text, "Walls 12'30");
  EXPECT_EQ(text.Source, "Walls 12'30");
  EXPECT_EQ(text.Angle, 30);
  EXPECT_EQ(text.Direction, 1);
  EXPECT_EQ(text.DefHeight, 2);
  EXPECT_EQ(text.Color, 0);
  ExpectPoint(text.p, 5, 6, 0);
  ASSERT_TRUE(text.Font.has_value());
  EXPECT_EQ(text.Font->Name, "");
  const TTextLabel& mtext = labels.TextLabels[1];
  EXPECT_EQ(mtext.Text, "Первая часть и конец\nвторая строка");
  // Source keeps the text as written, with its codes, while Text holds the decoded form, where \P
  // has become a line break.
  EXPECT_EQ(mtext.Source, "{\\fArial|b0;Первая часть} и конец\\Pвторая строка");
  EXPECT_NEAR(mtext.Angle, 90, 1e-5);
  EXPECT_EQ(mtext.Direction, 0);
  ASSERT_TRUE(mtext.Font.has_value());
  // The font name is taken from the \f code inside the text and ends at the bar, so the bold flag
  // after it is no part of the name.
  EXPECT_EQ(mtext.Font->Name, "Arial");
  EXPECT_EQ(mtext.Font->Size, 1.5);

  const TLayer& points = d.Layers[3];
  ASSERT_EQ(points.DXFPoints.size(), 1U);
  EXPECT_EQ(points.DXFPoints[0].Color, 2);
  EXPECT_EQ(points.DXFPoints[0].Thickness, 0.2);
  ExpectPoint(points.DXFPoints[0].p, 1, 2, 3);

  const TLayer& relief = d.Layers[4];
  ASSERT_EQ(relief.Faces3D.size(), 1U);
  EXPECT_EQ(relief.Faces3DCount, 1);
  ExpectPoint(relief.Faces3D[0].Verts[0], 0, 0, 1);
  ExpectPoint(relief.Faces3D[0].Verts[1], 1, 0, 2);
  ExpectPoint(relief.Faces3D[0].Verts[2], 0, 1, 3);

  const TLayer& curves = d.Layers[5];
  // A SPLINE and a LEADER share this list with the polylines. For the spline the control points
  // are stored, not points on the fitted curve.
  ASSERT_EQ(curves.Splines.size(), 2U);
  ASSERT_EQ(curves.Splines[0].XY.size(), 4U) << "the spline's control polygon";
  ExpectPoint(curves.Splines[0].XY[1], 1, 2, 0);
  EXPECT_FALSE(curves.Splines[0].Closed);
  ASSERT_EQ(curves.Splines[1].XY.size(), 2U) << "the leader's path";
  ExpectPoint(curves.Splines[1].XY[1], 8, 9, 0);
}

TEST(DXFReader, AFileWithoutSubclassMarkersReadsAsItsMarkedTwin) {
  const TDXFObject marked = ReadFixture("entities-marked.dxf");
  const TDXFObject r12 = ReadFixture("entities-r12.dxf");
  EXPECT_EQ(dxftest::Summary(r12), dxftest::Summary(marked));
  // Two empty summaries would be equal as well, so the comparison above proves something only
  // together with this check.
  EXPECT_FALSE(dxftest::Summary(marked).empty());
}

TEST(DXFReader, PolylinesAreClosedByTheFirstBitOfTheirFlags) {
  struct Case {
    const char* kind;
    const char* flags;
    bool closed;
  };
  // 129 is 128 + 1 and 9 is 8 + 1, so both are closed, while 128 and 8 lack the first bit.
  // Comparing the whole value with 1 would leave 129 and 9 open.
  for (const Case& c : {Case{"LWPOLYLINE", "1", true}, Case{"LWPOLYLINE", "129", true}, Case{"LWPOLYLINE", "128", false},
                        Case{"LWPOLYLINE", "0", false}, Case{"POLYLINE", "9", true}, Case{"POLYLINE", "1", true},
                        Case{"POLYLINE", "8", false}}) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.flags);
    TPairs pairs = {{0, c.kind}, {8, "A"}, {70, c.flags}};
    // An LWPOLYLINE carries its points inline as repeated groups 10 and 20 after a count in group
    // 90. A POLYLINE has a VERTEX entity for each point and ends with SEQEND. Both have to end up
    // as the same TSpline.
    if (std::string(c.kind) == "LWPOLYLINE") {
      pairs.insert(pairs.end(), {{90, "2"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}});
    } else {
      pairs.insert(pairs.end(), {{0, "VERTEX"}, {10, "0"}, {20, "0"}, {0, "VERTEX"}, {10, "1"}, {20, "1"}, {0, "SEQEND"}});
    }
    const TDXFObject d = ReadDxf(EntitiesDxf(pairs));
    ASSERT_EQ(d.Layers.size(), 1U);
    ASSERT_EQ(d.Layers[0].Splines.size(), 1U);
    EXPECT_EQ(d.Layers[0].Splines[0].Closed, c.closed);
    EXPECT_EQ(d.Layers[0].Splines[0].XY.size(), 2U);
  }
}

TEST(DXFReader, MultiLineTextJoinsItsChunksAndTurnsItsAngleIntoDegrees) {
  const std::string first(250, 'a');
  const std::string second(250, 'b');
  // Group 3 holds the leading chunks of a long text and group 1 its last piece, so they are joined
  // in file order. The second text has both an angle of 0.3 and the direction vector (0, 2), which
  // points along y.
  const TDXFObject d = ReadDxf(EntitiesDxf({{0, "MTEXT"},
                                            {8, "T"},
                                            {10, "1"},
                                            {20, "2"},
                                            {40, "3"},
                                            {3, first},
                                            {3, second},
                                            {1, "end"},
                                            {50, "1.5707963"},
                                            {72, "5"},
                                            {0, "MTEXT"},
                                            {8, "T"},
                                            {1, "along y"},
                                            {50, "0.3"},
                                            {11, "0"},
                                            {21, "2"}}));
  ASSERT_EQ(d.Layers.size(), 1U);
  ASSERT_EQ(d.Layers[0].TextLabels.size(), 2U);
  const TTextLabel& t = d.Layers[0].TextLabels[0];
  EXPECT_EQ(t.Text, first + second + "end");
  // 1.5707963 is half of pi cut to seven decimals. Converted with full pi it falls about 1.5e-6 of
  // a degree short of 90, which the tolerance allows for.
  EXPECT_NEAR(t.Angle, 90, 1e-5);
  EXPECT_EQ(t.Direction, 0) << "group 72 of a multi-line text is its drawing direction";
  EXPECT_EQ(d.Layers[0].TextLabels[1].Angle, 90) << "the direction vector wins over the angle";
}

TEST(DXFReader, ConsecutiveTextsAreAllReadWithTheirValuesAsWritten) {
  // Three texts in a row show that the end of one does not swallow the start of the next. The
  // second holds look-alikes without a backslash, which must not be decoded; only the third has a
  // real escape.
  const TDXFObject d = ReadDxf(EntitiesDxf({{0, "TEXT"},
                                            {8, "T"},
                                            {1, "first one"},
                                            {0, "TEXT"},
                                            {8, "T"},
                                            {1, "ПК5+00 u+0041 +0041"},
                                            {0, "TEXT"},
                                            {8, "T"},
                                            {1, "A\\U+0410B"}}));
  ASSERT_EQ(d.Layers.size(), 1U);
  ASSERT_EQ(d.Layers[0].TextLabels.size(), 3U);
  EXPECT_EQ(d.Layers[0].TextCount, 3);
  EXPECT_EQ(d.Layers[0].TextLabels[0].Text, "first one");
  EXPECT_EQ(d.Layers[0].TextLabels[1].Text, "ПК5+00 u+0041 +0041");
  EXPECT_EQ(d.Layers[0].TextLabels[2].Text, "AАB");
  EXPECT_EQ(d.Layers[0].TextLabels[2].Source, "A\\U+0410B");
}

TEST(DXFReader, LayersAreFoundWithoutRegardToCaseAndTheFirstSpellingNamesThem) {
  // The lower-case "line" shows that entity kinds are matched without regard to case too. The
  // Cyrillic pair needs case folding beyond ASCII: without it "ЗДАНИЯ" would open a fourth layer.
  // The last POINT has no group 8 and goes to layer "0".
  const TDXFObject d = ReadDxf(EntitiesDxf({{0, "LINE"},
                                            {8, "Walls"},
                                            {10, "1"},
                                            {20, "2"},
                                            {11, "3"},
                                            {21, "4"},
                                            {0, "line"},
                                            {8, "WALLS"},
                                            {0, "CIRCLE"},
                                            {8, "Здания"},
                                            {40, "1"},
                                            {0, "POINT"},
                                            {8, "ЗДАНИЯ"},
                                            {0, "POINT"},
                                            {10, "7"}}));
  ASSERT_EQ(d.Layers.size(), 3U);
  EXPECT_EQ(d.Layers[0].LayerName, "Walls");
  EXPECT_EQ(d.Layers[0].AcLines.size(), 2U);
  EXPECT_EQ(d.Layers[1].LayerName, "Здания");
  EXPECT_EQ(d.Layers[1].Circles.size(), 1U);
  EXPECT_EQ(d.Layers[1].DXFPoints.size(), 1U);
  EXPECT_EQ(d.Layers[2].LayerName, "0") << "an entity without a layer";
  ASSERT_EQ(d.Layers[2].DXFPoints.size(), 1U);
  EXPECT_EQ(d.Layers[2].DXFPoints[0].p.x, 7);
}

TEST(DXFReader, ADecimalCommaIsReadInAFaceAndRefusedElsewhereNamingTheLine) {
  // In a face the last digit of the group code is the corner and the tens give the axis: 10 is x
  // of corner 0, 21 is y of corner 1 and 32 is z of corner 2. Coordinates that are not given stay
  // 0.
  const TDXFObject face = ReadDxf(EntitiesDxf({{0, "3DFACE"}, {8, "R"}, {10, "1,5"}, {21, "2"}, {32, "x"}}));
  ASSERT_EQ(face.Layers.size(), 1U);
  ASSERT_EQ(face.Layers[0].Faces3D.size(), 1U);
  EXPECT_EQ(face.Layers[0].Faces3D[0].Verts[0].x, 1.5);
  EXPECT_EQ(face.Layers[0].Faces3D[0].Verts[1].y, 2);
  EXPECT_EQ(face.Layers[0].Faces3D[0].Verts[2].z, 0) << "what is no number reads as 0";
  // SECTION, ENTITIES, LINE, 8 take lines 1 to 8; the value of group 10 is line 10.
  EXPECT_EQ(ReadError(EntitiesDxf({{0, "LINE"}, {8, "W"}, {10, "1,5"}, {20, "2"}})), "Ошибка в файле DXF, строка 10.");
}

TEST(DXFReader, AFileThatFailsLeavesTheDrawingUntouched) {
  const testsupport::TempDir dir;
  // A good line comes before the broken one, so a reader that filled the drawing as it went would
  // leave a layer behind.
  testsupport::WriteFileBytes(
      dir / "bad.dxf", EntitiesDxf({{0, "LINE"}, {8, "W"}, {10, "1"}, {0, "LINE"}, {8, "W"}, {10, "x"}}));
  TDXFObject d;
  d.CubeShift = MakeXYZ(1, 2, 3);
  EXPECT_THROW(d.ReadFileUCase((dir / "bad.dxf").string()), EDXFReadError);
  EXPECT_TRUE(d.Layers.empty()) << "the first line is not kept";
  EXPECT_FALSE(d.TopoExists);
  EXPECT_TRUE(d.Topo.FileName.empty());
}

TEST(DXFReader, AnEmptyDrawingEndsAtItsFirstPair) {
  const TDXFObject d = ReadDxf("  0\nEOF\n");
  // A successful read sets TopoExists even if it finds no layer, so the flag tells an empty
  // drawing from one that was not read.
  EXPECT_TRUE(d.TopoExists);
  EXPECT_TRUE(d.Layers.empty());
}

TEST(DXFReader, ALayersLineweightAndLineTypeGiveItsThicknessAndAnEntitysOwnLineTypeReplacesIt) {
  // A lineweight in group 370 counts in hundredths, so 25 gives 0.25, while the negative -3 is no
  // width and gives 0. Group 40 of the line type is its pattern length, 1.25. The second LINE
  // names its line type as "dash", which must find "DASH".
  const std::string dxf = dxftest::DxfOf({{0, "SECTION"},   {2, "TABLES"},   {0, "TABLE"},      {2, "LTYPE"},
                                          {0, "LTYPE"},     {2, "DASH"},     {40, "1.25"},      {0, "ENDTAB"},
                                          {0, "TABLE"},     {2, "LAYER"},    {0, "LAYER"},      {2, "Thin"},
                                          {62, "-3"},       {370, "-3"},     {0, "LAYER"},      {2, "Wide"},
                                          {370, "25"},      {0, "ENDTAB"},   {0, "ENDSEC"},     {0, "SECTION"},
                                          {2, "ENTITIES"},  {0, "LINE"},     {8, "Wide"},       {0, "LINE"},
                                          {8, "wide"},      {6, "dash"},     {0, "LINE"},       {8, "Thin"},
                                          {0, "ENDSEC"},    {0, "EOF"}});
  const TDXFObject d = ReadDxf(dxf);
  // The layers stand in the order of the LAYER table, Thin before Wide, although the first line
  // drawn is on Wide.
  ASSERT_EQ(d.Layers.size(), 2U);
  EXPECT_EQ(d.Layers[0].Thickness, 0);
  EXPECT_EQ(d.Layers[0].LayerColor, -3) << "a layer switched off keeps its negative colour";
  EXPECT_EQ(d.Layers[1].Thickness, 0.25);
  ASSERT_EQ(d.Layers[1].AcLines.size(), 2U);
  // This line names no line type and takes the 0.25 of its layer; the next one replaces it with
  // the 1.25 of its own.
  EXPECT_EQ(d.Layers[1].AcLines[0].Thickness, 0.25);
  EXPECT_EQ(d.Layers[1].AcLines[1].Thickness, 1.25);
  // The line has no colour of its own and takes the layer's, sign included.
  EXPECT_EQ(d.Layers[0].AcLines[0].Color, -3);
}

TEST(DXFReader, CountsBoundOnlyWhatIsReservedAndAPolylineEndsAtTheNextEntity) {
  // The count claims two billion points but only two follow. Sizing the list by the count would
  // exhaust memory or leave empty points, so the points actually read decide the size.
  const TDXFObject huge = ReadDxf(EntitiesDxf({{0, "LWPOLYLINE"},
                                               {8, "A"},
                                               {90, "2000000000"},
                                               {10, "1"},
                                               {20, "2"},
                                               {10, "3"},
                                               {20, "4"},
                                               {0, "LINE"},
                                               {8, "A"},
                                               {10, "5"},
                                               {20, "6"}}));
  ASSERT_EQ(huge.Layers.size(), 1U);
  ASSERT_EQ(huge.Layers[0].Splines.size(), 1U);
  EXPECT_EQ(huge.Layers[0].Splines[0].XY.size(), 2U);
  ASSERT_EQ(huge.Layers[0].AcLines.size(), 1U) << "the line keeps its own points";
  EXPECT_EQ(huge.Layers[0].AcLines[0].p1.x, 5);

  // The LINE on layer B ends the first polyline in place of SEQEND. The VERTEX with x = 9 comes
  // after that line and belongs to nothing: the first polyline must keep two points, and the
  // second starts afresh with one.
  const TDXFObject noSeqend = ReadDxf(EntitiesDxf({{0, "POLYLINE"},
                                                   {8, "A"},
                                                   {0, "VERTEX"},
                                                   {10, "1"},
                                                   {0, "VERTEX"},
                                                   {10, "2"},
                                                   {0, "LINE"},
                                                   {8, "B"},
                                                   {0, "VERTEX"},
                                                   {10, "9"},
                                                   {0, "POLYLINE"},
                                                   {8, "A"},
                                                   {0, "VERTEX"},
                                                   {10, "3"}}));
  ASSERT_EQ(noSeqend.Layers.size(), 2U);
  ASSERT_EQ(noSeqend.Layers[0].Splines.size(), 2U);
  EXPECT_EQ(noSeqend.Layers[0].Splines[0].XY.size(), 2U);
  EXPECT_EQ(noSeqend.Layers[0].Splines[1].XY.size(), 1U) << "a stray VERTEX is no part of a polyline";
  EXPECT_EQ(noSeqend.Layers[1].AcLines.size(), 1U);
}

TEST(DXFReader, BrokenFilesAreRefusedWithAMessage) {
  const std::string whole = testsupport::FileBytes(dxftest::Fixture("entities-marked.dxf"));
  struct Case {
    std::string name;
    std::string bytes;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"cut in the middle", whole.substr(0, whole.size() / 2), "Файл DXF оборван: в нём нет конца файла (EOF)."},
      {"cut after a code", "  0\nSECTION\n  2\n", "Ошибка в файле DXF, строка 4."},
      {"empty", "", "Файл DXF оборван: в нём нет конца файла (EOF)."},
      {"a code that is no number", "  0\nSECTION\nabc\nHEADER\n  0\nEOF\n", "Ошибка в файле DXF, строка 3."},
      {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "\x01\x02", kDXFBinaryNotSupported},
      {"a count that is no number", EntitiesDxf({{0, "LWPOLYLINE"}, {8, "A"}, {90, "many"}}),
       "Ошибка в файле DXF, строка 10."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadError(c.bytes), c.message);
  }
}

TEST(DXFReader, AFileThatCannotBeOpenedIsSaidAndLeavesTheDrawingEmpty) {
  TUserScope user;
  const testsupport::TempDir dir;
  TDXFObject d;
  std::string missing;
  std::string folder;
  // A file that cannot be opened gives false and a text through the second argument, unlike
  // damaged content, which throws. Callers have to handle both.
  EXPECT_FALSE(d.ReadFileUCase((dir / "missing.dxf").string(), &missing));
  // On Linux a folder can be opened for reading and fails only when it is read, so it needs a
  // check apart from the missing file.
  EXPECT_FALSE(d.ReadFileUCase(dir.Path().string(), &folder)) << "a folder";
  EXPECT_EQ(missing, kDXFCannotOpen);
  EXPECT_EQ(folder, kDXFCannotOpen);
  EXPECT_TRUE(user.ui->Messages().empty()) << "the reader tells nobody";
  EXPECT_FALSE(d.TopoExists);
  EXPECT_TRUE(d.Layers.empty());
}

// A layer "Здания" with a text, in the given header and bytes.
std::string BuildingsLayer(const TPairs& header, const std::string& name, const std::string& text) {
  // The name and the text go in as raw bytes in whatever encoding the case needs. The lines end in
  // CR LF, so a reader that left the CR on a value would spoil the layer name.
  TPairs pairs = {{0, "SECTION"}, {2, "HEADER"}};
  pairs.insert(pairs.end(), header.begin(), header.end());
  pairs.insert(pairs.end(), {{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}, {0, "TEXT"}, {8, name}, {1, text},
                             {0, "ENDSEC"}, {0, "EOF"}});
  return dxftest::DxfOf(pairs, "\r\n");
}

TEST(DXFReader, TextsAreDecodedFromTheFilesEncoding) {
  const std::string utf8 = "Здания";
  // The same word as above with one byte for each letter. Whichever form a file holds, the drawing
  // must end up with the UTF-8 one.
  const std::string cp1251 = "\xC7\xE4\xE0\xED\xE8\xFF";
  const std::string textUtf8 = "№ 5";
  const std::string textCp1251 = "\xB9 5";
  struct Case {
    std::string name;
    std::string bytes;
    std::uint8_t codePage;
  };
  // DXFCodePage becomes 1 when the bytes were taken as UTF-8 and 0 when they were converted from a
  // code page. In the AC1024 case the version outweighs the declared ANSI_1252, while for AC1015
  // the declaration counts, in lower case too. With nothing declared the bytes decide: the
  // single-byte word is not valid UTF-8.
  const std::vector<Case> cases = {
      {"declared ANSI_1251", BuildingsLayer({{9, "$DWGCODEPAGE"}, {3, "ANSI_1251"}}, cp1251, textCp1251), 0},
      {"a 2010 file in UTF-8",
       BuildingsLayer({{9, "$ACADVER"}, {1, "AC1024"}, {9, "$DWGCODEPAGE"}, {3, "ANSI_1252"}}, utf8, textUtf8), 1},
      {"undeclared UTF-8", BuildingsLayer({}, utf8, textUtf8), 1},
      {"undeclared bytes that are no UTF-8", BuildingsLayer({}, cp1251, textCp1251), 0},
      {"a 2000 file that says ANSI_1251", BuildingsLayer({{9, "$ACADVER"}, {1, "AC1015"}, {9, "$DWGCODEPAGE"},
                                                          {3, "ansi_1251"}}, cp1251, textCp1251), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TDXFObject d = ReadDxf(c.bytes);
    ASSERT_EQ(d.Layers.size(), 1U);
    EXPECT_EQ(d.Layers[0].LayerName, utf8);
    ASSERT_EQ(d.Layers[0].TextLabels.size(), 1U);
    EXPECT_EQ(d.Layers[0].TextLabels[0].Text, textUtf8);
    EXPECT_EQ(d.DXFCodePage, c.codePage);
  }
  // A code page declared wrongly: the recoding mends it, once.
  TDXFObject wrong = ReadDxf(BuildingsLayer({{9, "$DWGCODEPAGE"}, {3, "ANSI_1251"}}, utf8, textUtf8));
  ASSERT_EQ(wrong.Layers.size(), 1U);
  EXPECT_NE(wrong.Layers[0].LayerName, utf8);
  // The wrong declaration turned each UTF-8 byte into a character of its own. The call has to take
  // those characters back to bytes and read them as UTF-8, and it then sets DXFCodePage to 1 so
  // that a repeated call changes nothing.
  wrong.DxfUTF8toAnsi();
  EXPECT_EQ(wrong.Layers[0].LayerName, utf8);
  EXPECT_EQ(wrong.Layers[0].TextLabels[0].Text, textUtf8);
  EXPECT_EQ(wrong.DXFCodePage, 1);
}

// The world owns the drawings loaded into it and frees them with itself (the sanitizer build sees
// a drawing left behind).
TEST(DXFReader, AWorldHoldsTheDrawingsReadIntoIt) {
  auto world = std::make_unique<TWorld>();
  // release gives up ownership, so from here on only the world may delete the drawing; a second
  // owner in the test would free it twice.
  world->DXFList.emplace_back(std::make_unique<TDXFObject>().release());
  ASSERT_TRUE(world->DXFList.back()->ReadFileUCase(dxftest::Fixture("entities-r12.dxf").string()));
  EXPECT_EQ(world->DXFList.back()->Layers.size(), 6U);
  world.reset();
}

}  // namespace

namespace {

// Every point of every entity of the drawing, for looking where things are.
std::vector<TXYZ> AllPoints(const TDXFObject& drawing) {
  // Circles and arcs are represented by their centre alone, not by their box corners or ends,
  // while lines give both ends.
  std::vector<TXYZ> out;
  for (const TLayer& layer : drawing.Layers) {
    for (const TSpline& s : layer.Splines) out.insert(out.end(), s.XY.begin(), s.XY.end());
    for (const TAcLine& l : layer.AcLines) out.insert(out.end(), {l.p1, l.p2});
    for (const TCircle& c : layer.Circles) out.push_back(c.Centr);
    for (const TArc& a : layer.Arcs) out.push_back(a.Centr);
    for (const TTextLabel& t : layer.TextLabels) out.push_back(t.p);
    for (const TDXFPoint& p : layer.DXFPoints) out.push_back(p.p);
  }
  return out;
}

// The drawing another CAD program wrote (tests/exchange/fixtures/make_plan_drawings.py): the
// block «ДЕРЕВО» (a circle of radius 2 about its base point (1, 1) and a line 3 long from it, on
// layer "0") is inserted three times on layer «Деревья»: as drawn at (220, 60), scaled by 2 at
// (240, 60), turned by 90 degrees at (260, 60).
TEST(DXFReader, InsertsPlaceTheirBlockByPointScaleAndRotationOnTheirLayer) {
  // The same plan in two versions of the format must give the same result, so one set of
  // expectations serves both files.
  for (const char* file : {"plan-r12.dxf", "plan-r2018.dxf"}) {
    SCOPED_TRACE(file);
    TUserScope user;
    const TDXFObject d = ReadFixture(file);
    EXPECT_TRUE(user.ui->Messages().empty());
    const TLayer* trees = LayerNamed(d, "Деревья");
    ASSERT_NE(trees, nullptr);
    ASSERT_EQ(trees->Circles.size(), 3U);
    ASSERT_EQ(trees->AcLines.size(), 3U);
    struct Placed {
      double x, y, radius, lineEndX, lineEndY;
    };
    // The base point is taken off first, then come scale, rotation and shift. The line, 3 long,
    // ends at 220 + 3 = 223 as drawn and at 240 + 2 * 3 = 246 when doubled, where the radius grows
    // from 2 to 4. Turned by 90 degrees it points up and ends at y = 60 + 3 = 63.
    const Placed placed[] = {{220, 60, 2, 223, 60}, {240, 60, 4, 246, 60}, {260, 60, 2, 260, 63}};
    for (std::size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      ExpectPoint(trees->Circles[k].Centr, placed[k].x, placed[k].y, 0);
      EXPECT_NEAR(trees->Circles[k].Radius, placed[k].radius, 1e-9);
      ExpectPoint(trees->AcLines[k].p1, placed[k].x, placed[k].y, 0);
      ExpectPoint(trees->AcLines[k].p2, placed[k].lineEndX, placed[k].lineEndY, 0);
    }
    EXPECT_EQ(trees->CirclesCount, 3);
    // Layer "0" may be absent or present, but it must hold no entities. The layer is wrapped in a
    // drawing because AllPoints takes a whole one.
    if (const TLayer* zero = LayerNamed(d, "0")) {
      TDXFObject onlyZero;
      onlyZero.Layers.push_back(*zero);
      EXPECT_TRUE(AllPoints(onlyZero).empty()) << "the block's entities on \"0\" take the insert's layer";
    }
    // The block is drawn around (1, 1), less than 10 from the origin, and its inserts lie beyond
    // 200. A point closer than 10 would mean that the definition itself was read as content.
    for (const TXYZ& p : AllPoints(d)) EXPECT_GT(std::hypot(p.x, p.y), 10) << "nothing stays where the block is drawn";

    const TLayer* buildings = LayerNamed(d, "Здания");
    ASSERT_NE(buildings, nullptr);
    ASSERT_EQ(buildings->Splines.size(), 4U);
    for (const TSpline& s : buildings->Splines) EXPECT_TRUE(s.Closed);
    const TLayer* texts = LayerNamed(d, "Подписи");
    ASSERT_NE(texts, nullptr);
    ASSERT_EQ(texts->TextLabels.size(), 1U);
    EXPECT_EQ(texts->TextLabels[0].Text, "Улица Садовая");
    EXPECT_EQ(texts->Arcs.size(), 1U);
    ASSERT_NE(LayerNamed(d, "Дороги"), nullptr);
    EXPECT_EQ(LayerNamed(d, "Дороги")->AcLines.size(), 1U);
  }
}

// Blocks defined by pairs: each name with its base point and the pairs of its entities.
std::string BlocksDxf(const std::vector<std::pair<std::string, TPairs>>& blocks, const TPairs& entities) {
  // The blocks come before the entities that insert them. Their base point is fixed at the origin,
  // so in these tests a placed point is just the drawn one scaled, turned and moved to the insert
  // point.
  TPairs pairs = {{0, "SECTION"}, {2, "BLOCKS"}};
  for (const auto& [name, content] : blocks) {
    pairs.insert(pairs.end(), {{0, "BLOCK"}, {8, "0"}, {2, name}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}});
    pairs.insert(pairs.end(), content.begin(), content.end());
    pairs.insert(pairs.end(), {{0, "ENDBLK"}, {8, "0"}});
  }
  pairs.insert(pairs.end(), {{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}});
  pairs.insert(pairs.end(), entities.begin(), entities.end());
  pairs.insert(pairs.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  return dxftest::DxfOf(pairs);
}

// The defaults insert the block unscaled and unturned; rotation is in degrees. std::to_string
// follows the C locale, which must use a decimal point here, since the reader refuses a comma
// outside 3D faces.
TPairs InsertPairs(const std::string& block, const std::string& layer, double x, double y, double rotation = 0,
                   double sx = 1, double sy = 1) {
  return {{0, "INSERT"},  {8, layer},          {2, block},          {10, std::to_string(x)},
          {20, std::to_string(y)}, {30, "0"}, {41, std::to_string(sx)}, {42, std::to_string(sy)},
          {50, std::to_string(rotation)}};
}

// Lies on layer "0" so that it takes the layer of the insert, which lets the tests below find it
// by the layer name they insert on.
const TPairs kUnitLine = {{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"}};

TEST(DXFReader, BlocksInsertedInBlocksArePlacedThroughEveryLevel) {
  // INNER's line on "0" is inserted in OUTER at (5, 0) turned by 90, on "0" again; OUTER is
  // inserted at (100, 100) scaled by 2 on «Верх», whose layer the line takes.
  TPairs outer = InsertPairs("INNER", "0", 5, 0, 90);
  // Sits beside the insert in OUTER but on a layer of its own, so it must be placed with OUTER and
  // still keep that layer.
  TPairs ownLine = {{0, "LINE"}, {8, "Свой"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "0"}, {21, "1"}, {31, "0"}};
  outer.insert(outer.end(), ownLine.begin(), ownLine.end());
  TUserScope user;
  std::string notice;
  const TDXFObject d = ReadDxf(
      BlocksDxf({{"INNER", kUnitLine}, {"OUTER", outer}}, InsertPairs("OUTER", "Верх", 100, 100, 0, 2, 2)),
      &notice);
  EXPECT_EQ(notice, "");
  EXPECT_TRUE(user.ui->Messages().empty());
  const TLayer* top = LayerNamed(d, "Верх");
  ASSERT_NE(top, nullptr);
  ASSERT_EQ(top->AcLines.size(), 1U);
  // INNER's line from (0, 0) to (1, 0), turned by 90 and moved to (5, 0), runs from (5, 0) to (5,
  // 1) within OUTER. Doubled and moved by (100, 100) it runs from (110, 100) to (110, 102).
  // Applying the outer placement first would give other points.
  ExpectPoint(top->AcLines[0].p1, 110, 100, 0);
  ExpectPoint(top->AcLines[0].p2, 110, 102, 0);
  const TLayer* own = LayerNamed(d, "Свой");
  ASSERT_NE(own, nullptr) << "an entity on a layer of its own keeps it";
  ASSERT_EQ(own->AcLines.size(), 1U);
  ExpectPoint(own->AcLines[0].p2, 100, 102, 0);
}

TEST(DXFReader, ABlockThatInsertsItselfOrNestsTooDeeplyIsLeftOutAndTold) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, TPairs>> blocks;
    std::size_t lines;
    std::string message;
  };
  // A chain of blocks B1 .. Bn, each inserting the next, the last holding the line.
  const auto chain = [](int n) {
    std::vector<std::pair<std::string, TPairs>> blocks;
    // The blocks before the last hold nothing but an insert, so a chain cut at any level places no
    // line at all.
    for (int k = 1; k < n; ++k) blocks.push_back({"B" + std::to_string(k), InsertPairs("B" + std::to_string(k + 1), "0", 1, 0)});
    blocks.push_back({"B" + std::to_string(n), kUnitLine});
    return blocks;
  };
  // B1 holds a line and an insert of itself. Its line is placed once through the outer insert, and
  // only the inner insert is left out.
  TPairs selfInsert = kUnitLine;
  const TPairs again = InsertPairs("B1", "0", 10, 0);
  selfInsert.insert(selfInsert.end(), again.begin(), again.end());
  // Sixteen levels are the deepest nesting accepted, so 16 and 17 test both sides of the limit. In
  // the undefined case only B2 is described, while the drawing inserts B1.
  const std::vector<Case> cases = {
      {"sixteen levels", chain(16), 1, ""},
      {"seventeen levels", chain(17), 0, "Блок «B17» вложен глубже 16 уровней: такая вставка пропущена."},
      {"itself", {{"B1", selfInsert}}, 1, "Блок «B1» вставляет сам себя: такая вставка пропущена."},
      {"undefined", {{"B2", kUnitLine}}, 0, "Блок «B1» не описан в файле: его вставки пропущены."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TUserScope user;
    std::string notice;
    const TDXFObject d = ReadDxf(BlocksDxf(c.blocks, InsertPairs("B1", "Верх", 0, 0)), &notice);
    const TLayer* top = LayerNamed(d, "Верх");
    // When nothing was placed, layer «Верх» may not exist, which counts as no lines.
    EXPECT_EQ(top != nullptr ? top->AcLines.size() : 0U, c.lines);
    EXPECT_TRUE(user.ui->Messages().empty()) << "the reader tells nobody";
    if (c.message.empty()) {
      EXPECT_EQ(notice, "");
    } else {
      // rfind with position 0 matches only at the start, so this is a prefix check. The notice is
      // compared in pieces because the text between the prefix and the next phrase is not fixed by
      // this test.
      EXPECT_EQ(notice.rfind("В файле ", 0), 0U) << notice;
      EXPECT_NE(notice.find(" не всё удалось разместить:\n"), std::string::npos) << notice;
      EXPECT_NE(notice.find(c.message), std::string::npos) << notice;
    }
  }
}

}  // namespace
