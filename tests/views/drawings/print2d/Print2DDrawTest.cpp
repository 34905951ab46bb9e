// The drawing routines of the print layout window's page on a recording canvas: sizes and
// places in pixels, the text size rule, labels of points, symbols of sources, pixel legends.
#include <gtest/gtest.h>

#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "views/drawings/print2d/Print2DFixtures.h"
#include "world/Architect.h"

namespace {

using namespace print2d;
using p2dtest::TCanvasCall;
using p2dtest::TRecordingPage;

TEST(Print2DDrawText, FirstFontSizeHigherThanTheTarget) {
  struct TCase {
    double height;  // metres at 10 px/m
    float pixels;   // the font size drawn, 0 for none
  };
  // Font sizes in points become pixels at 96 per inch; a line is 1.25 pixel sizes high.
  for (const TCase c : {TCase{0.1, 0}, TCase{0.4, 0}, TCase{0.5, 5}, TCase{1, 9}, TCase{10, 81}, TCase{20, 97}}) {
    // At 10 pixels per metre the expected places in these tests follow x = 20 + 10 * X and y = 520
    // - 10 * Y, with y growing downwards. The point (10, 10) thus lies at (120, 420).
    TRecordingPage page(10);
    page.plot.DrawTextUnderPoint(TXYZ{10, 10, 0}, 0, c.height, DefaultItemFont(), "подпись");
    const auto strings = page.Calls(TCanvasCall::DrawString);
    if (c.pixels == 0) {
      EXPECT_TRUE(strings.empty()) << c.height;
      continue;
    }
    ASSERT_EQ(strings.size(), 1u) << c.height;
    EXPECT_FLOAT_EQ(strings[0].Font.Size, c.pixels) << c.height;
    // 1.1 heights above the point.
    EXPECT_EQ(strings[0].Points[0], (TGPPointF{120, static_cast<float>(page.plot.IY(10 + 1.1 * c.height))}));
  }
}

TEST(Print2DDrawText, TurnedAboutItsAnchor) {
  TRecordingPage page(10);
  page.plot.DrawTextUnderPoint(TXYZ{10, 10, 0}, 90, 1, DefaultItemFont(), "90");
  const auto turns = page.Calls(TCanvasCall::RotateTransform);
  ASSERT_EQ(turns.size(), 2u);
  // Canvas angles run clockwise, so a text turned 90 degrees counter-clockwise needs a rotation of
  // -90.
  EXPECT_FLOAT_EQ(turns[0].A, -90);
  // The anchor lies 1.1 m to the left of the point, at right angles to the text.
  const auto moves = page.Calls(TCanvasCall::TranslateTransform);
  ASSERT_FALSE(moves.empty());
  // The offset turns with the text: what is above the point at 0 degrees is to its left at 90.
  // That gives 20 + 10 * 8.9 = 109 for x, while y stays at the point's own 420.
  EXPECT_FLOAT_EQ(moves[0].A, static_cast<float>(page.plot.IX(10 - 1.1)));
  EXPECT_FLOAT_EQ(moves[0].B, 420);
}

// The width in metres is multiplied by the scale of 50 and then limited. 0.01 m is half a pixel
// and becomes the one-pixel line, 0.5 m gives 25, and 2 m would give 100 but stops at 40.
TEST(Print2DDrawLines, DXFLineWidthInMetresWithinOneToFortyPixels) {
  struct TCase {
    double metres;
    float pen;  // the canvas pen: 0 is the one-pixel line
  };
  for (const TCase c : {TCase{0.01, 0}, TCase{0, 0}, TCase{0.5, 25}, TCase{2, 40}}) {
    TRecordingPage page(50);
    TDrawingPolyLine line;
    line.RealWidth = c.metres;
    line.PenColor = 0x0000FF;
    line.Poly = {{1, 1, 0}, {5, 1, 0}, {5, 4, 0}};
    page.plot.DrawRealPolyline(line);
    const auto calls = page.Calls(TCanvasCall::DrawLines);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(calls[0].Pen.Width, c.pen) << c.metres;
    // The drawing colours keep red in the lowest byte, so 0x0000FF arrives on the canvas as opaque
    // red and not as blue.
    EXPECT_EQ(calls[0].Pen.Color, drawing::MakeArgb(255, 255, 0, 0));
    EXPECT_EQ(calls[0].Points.size(), 3u);
  }
}

TEST(Print2DDrawLines, IsolinePiecesOfTwoPointsAreNotDrawn) {
  TRecordingPage page(10);
  TDrawingDelone field;
  TIsoline level;
  level.color = 0x00FF00;
  TSingleIsoline two;
  two.XY = {{1, 1, 0}, {9, 1, 0}};
  TSingleIsoline three;
  three.XY = {{1, 2, 0}, {5, 2, 0}, {9, 3, 0}};
  // The hidden piece is a copy of the one that is drawn, so nothing but its flag can be the reason
  // for its absence.
  TSingleIsoline hidden = three;
  hidden.visible = false;
  level.Lines = {two, three, hidden};
  field.Isolines = {level};
  page.plot.DrawIsolines(field, false);
  const auto lines = page.Calls(TCanvasCall::DrawLines);
  // Of three pieces one remains. Its three points tell it apart from the two-point piece.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Points.size(), 3u);
  EXPECT_FLOAT_EQ(lines[0].Pen.Width, 0);
  EXPECT_EQ(lines[0].Pen.Color, drawing::MakeArgb(255, 0, 255, 0));
}

TEST(Print2DDrawLines, IsolineLabelsFirstAndNothingWithoutLevels) {
  TRecordingPage page(10);
  page.plot.TextExtent = 1;
  TDrawingDelone field;
  field.IsolLabels = {{"55", 0x0000FF, {10, 10, 0}, 0}};
  page.plot.DrawIsolines(field, false);
  // The field has a label but no levels yet, and then even the label is left out.
  EXPECT_TRUE(page.canvas.DrawingCalls().empty());
  TIsoline level;
  TSingleIsoline piece;
  piece.XY = {{1, 2, 0}, {5, 2, 0}, {9, 3, 0}};
  level.Lines = {piece};
  field.Isolines = {level};
  page.plot.DrawIsolines(field, false);
  const auto drawn = page.canvas.DrawingCalls();
  // One label and one line are the least to expect. The label being the first call fixes the
  // order, with lines drawn over labels.
  ASSERT_GE(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].Kind, TCanvasCall::DrawString);
  EXPECT_EQ(drawn[0].Text, "55");
  EXPECT_EQ(drawn[0].Brush.Fore, drawing::MakeArgb(255, 255, 0, 0));
}

// The shaft is one line and each head adds two strokes. Kind 0 with heads at both ends makes 1 + 2
// + 2 = 5, kinds 1 and 2 with one head make 3, and kind 3 is the bare shaft.
TEST(Print2DDrawLines, ArrowHeadsByKind) {
  struct TCase {
    std::uint8_t kind;
    std::size_t lines;
  };
  for (const TCase c : {TCase{0, 5}, TCase{1, 3}, TCase{2, 3}, TCase{3, 1}}) {
    TRecordingPage page(10);
    page.plot.DrawLRArrow(c.kind, TXYZ{10, 10, 0}, TXYZ{30, 10, 0}, 2, 0, TPenStyle::Solid);
    EXPECT_EQ(page.Calls(TCanvasCall::DrawLineF).size(), c.lines) << int(c.kind);
  }
}

TEST(Print2DDrawMarks, ArcPointAndOutline) {
  TRecordingPage page(10);
  page.plot.DrawArc(TXYZ{50, 25, 0}, 10, 0, 90, 0, TPenStyle::Solid);
  const auto arcs = page.Calls(TCanvasCall::DrawArc);
  ASSERT_EQ(arcs.size(), 1u);
  // The centre falls on (520, 270) and the radius is 100 pixels, so the box starts at (420, 170).
  // Its side is 2 * 100 - 1 = 199.
  EXPECT_EQ(arcs[0].Rect, (TGPRect{420, 170, 199, 199}));
  EXPECT_FLOAT_EQ(arcs[0].A, 0);
  // The sweep changes its sign for the same reason as text angles: counter-clockwise in the
  // drawing is negative on the canvas.
  EXPECT_FLOAT_EQ(arcs[0].B, -90);
  page.plot.DrawPoint(TXYZ{10, 10, 0}, 5, 0x0000FF);
  const auto dots = page.Calls(TCanvasCall::FillEllipse);
  ASSERT_EQ(dots.size(), 1u);
  // A size of 5 gives a dot 4 pixels wide, placed 2 pixels left of and above (120, 420) so that it
  // stays centred on the point.
  EXPECT_EQ(dots[0].RectF, (TGPRectF{118, 418, 4, 4}));
  // The frame appears when it is switched on and the argument is 0. The two calls that miss one of
  // these conditions must add no line, which is why the check follows each of them.
  page.plot.DrawBorder(0);
  EXPECT_TRUE(page.Calls(TCanvasCall::DrawLines).empty());
  page.plot.FrameBorderVisible = true;
  page.plot.DrawBorder(1);
  EXPECT_TRUE(page.Calls(TCanvasCall::DrawLines).empty());
  page.plot.DrawBorder(0);
  const auto ring = page.Calls(TCanvasCall::DrawLines);
  ASSERT_EQ(ring.size(), 1u);
  // A closed ring of four corners repeats its first point at the end, hence five.
  EXPECT_EQ(ring[0].Points.size(), 5u);
  EXPECT_FLOAT_EQ(ring[0].Pen.Width, 2);
}

TEST(Print2DDrawSymbols, PointSourceCircleArcsAndName) {
  TWorld world;
  TSoundObj snd(&world);
  snd.Name = "ИШ7";
  TRecordingPage page(10);
  TDrawingPointSound record;
  // The record refers to the source by pointer and takes the name from it at drawing time, so the
  // source must outlive the drawing.
  record.Snd = &snd;
  record.Coord = {30, 20, 0};
  record.Color = kRed;
  page.plot.DrawPointSound(record);
  // The place (30, 20) in metres is 20 + 300 = 320 across and 520 - 200 = 320 down.
  const int cx = 320;
  const int cy = 320;
  const auto circles = page.Calls(TCanvasCall::DrawEllipse);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_TRUE(page.Calls(TCanvasCall::FillEllipse).empty());
  // The side follows the same rule as for arcs, 2 * 3 - 1 = 5 for a radius of 3. Being drawn and
  // not filled, the circle stays open in the middle.
  EXPECT_EQ(circles[0].RectF, (TGPRectF{cx - 3.0f, cy - 3.0f, 5, 5}));
  EXPECT_FLOAT_EQ(circles[0].Pen.Width, 3);
  const auto arcs = page.Calls(TCanvasCall::DrawArc);
  ASSERT_EQ(arcs.size(), 4u);
  struct TArc {
    TGPRect rect;
    float start;
  };
  // Two pairs of arcs with radii 7 and 9 surround the circle. Sweeping -90 from 45 ends at -45 and
  // covers the right side; sweeping -90 from -135 ends at -225 and covers the left one.
  const TArc expected[] = {{{cx - 7, cy - 7, 13, 13}, -135},
                           {{cx - 7, cy - 7, 13, 13}, 45},
                           {{cx - 9, cy - 9, 17, 17}, -135},
                           {{cx - 9, cy - 9, 17, 17}, 45}};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(arcs[k].Rect, expected[k].rect) << k;
    EXPECT_FLOAT_EQ(arcs[k].A, expected[k].start) << k;
    EXPECT_FLOAT_EQ(arcs[k].B, -90) << k;
    EXPECT_FLOAT_EQ(arcs[k].Pen.Width, 0);
  }
  EXPECT_EQ(page.Texts(), std::vector<std::string>{"ИШ7"});
}

TEST(Print2DDrawSymbols, CalculationPointFlagAndLabel) {
  TWorld world;
  TMicrofObj mic(&world);
  mic.Name = "РТ1";
  mic.Lp.Day.La = 55.3;
  mic.Lp.Day.MaxLa = 70;
  mic.Lp.Day.Okt[2] = 48.126;
  mic.Lp.Night.Okt[1] = 41;
  mic.Lp.Night.La = 45;
  struct TCase {
    bool show;
    int index;
    const char* text;
  };
  // The index runs through the day values first: 2 is Okt[2], 9 is La and 10 is MaxLa. The night
  // values follow from 11 on, so 12 is Okt[1] and 20 is La (11 + 9). Octave values are given in
  // дБ, the others in дБА. 48.126 is rounded to two decimals, and 70 shows no empty ones. An index
  // outside the range, 22 or -1, leaves the name alone, just as switching the values off does.
  const TCase cases[] = {{true, 9, "РТ1 (55.3, дБА)"}, {false, 9, "РТ1"},       {true, 10, "РТ1 (70, дБА)"},
                         {true, 2, "РТ1 (48.13, дБ)"}, {true, 12, "РТ1 (41, дБ)"}, {true, 20, "РТ1 (45, дБА)"},
                         {true, 22, "РТ1"},             {true, -1, "РТ1"}};
  for (const TCase& c : cases) {
    TRecordingPage page(10);
    page.plot.ShowMicValue = c.show;
    page.plot.MicValueIndex = c.index;
    page.plot.WorldMicrofs = {TDrawingMicrof{&mic, TXYZ{30, 20, 0}, kGreen, 0, false}};
    page.plot.DrawMicrofs();
    EXPECT_EQ(page.Texts(), std::vector<std::string>{c.text}) << c.index;
    const auto dot = page.Calls(TCanvasCall::FillEllipse);
    ASSERT_EQ(dot.size(), 1u);
    // The circle is 8 pixels wide and centred on the point, 320 - 4 = 316.
    EXPECT_EQ(dot[0].RectF, (TGPRectF{316, 316, 8, 8}));
    // The flag: up from the circle, out to the right and back to the pole.
    const auto flag = page.Calls(TCanvasCall::DrawLineF);
    ASSERT_EQ(flag.size(), 3u);
    EXPECT_EQ(flag[0].Points[0], (TGPPointF{320, 317}));
    EXPECT_EQ(flag[1].Points[0], (TGPPointF{320, 304}));
    EXPECT_EQ(flag[2].Points[0], (TGPPointF{328, 308}));
  }
}

TEST(Print2DDrawLegend, TenPlacementsAndNoOther) {
  p2dtest::TSchemeShell shell(5, 5, 100);
  struct TCase {
    int placement;
    TGPRect box;
  };
  // Placements 0 to 5 lay the legend out as a flat box of 118 by 30, and 6 to 9 as an upright one
  // of 70 by 76. The places depend on the window size of 800 by 600 set below, so both must be set
  // before drawing.
  const TCase cases[] = {{0, {26, 26, 118, 30}},  {1, {338, 6, 118, 30}},   {2, {666, 6, 118, 30}},
                         {3, {6, 560, 118, 30}},  {4, {338, 560, 118, 30}}, {5, {666, 560, 118, 30}},
                         {6, {6, 6, 70, 76}},     {7, {6, 508, 70, 76}},    {8, {720, 6, 70, 76}},
                         {9, {720, 508, 70, 76}}};
  for (const TCase& c : cases) {
    TRecordingPage page(10);
    page.plot.FormWidth = 800;
    page.plot.FormHeight = 600;
    page.plot.DrawLegend(0, static_cast<std::uint8_t>(c.placement));
    const auto fills = page.Calls(TCanvasCall::FillRectangle);
    ASSERT_EQ(fills.size(), 6u) << c.placement;
    // The white background is the first fill, because anything filled before it would be covered.
    EXPECT_EQ(fills[0].Rect, c.box) << c.placement;
    EXPECT_EQ(fills[0].Brush.Fore, drawing::MakeArgb(255, 255, 255, 255));
    const std::vector<std::string> texts = page.Texts();
    ASSERT_EQ(texts.size(), 5u);
    // In the upright form each checked value has a dash in front, as it stands beside its colour.
    // The text at index 0 comes before the four values, which run from 5 to 20.
    EXPECT_EQ(texts[1], c.placement >= 6 ? " - 5" : "5");
    EXPECT_EQ(texts[4], c.placement >= 6 ? " - 20" : "20");
  }
  TRecordingPage page(10);
  page.plot.FormWidth = 800;
  page.plot.FormHeight = 600;
  // Ten is one past the last placement and draws nothing at all, not even the background.
  page.plot.DrawLegend(0, 10);
  EXPECT_TRUE(page.canvas.DrawingCalls().empty());
  // The placement is valid here, so the exception comes from the first argument. Unlike a wrong
  // placement, it is not passed over in silence.
  EXPECT_THROW(page.plot.DrawLegend(3, 0), std::out_of_range);
}

TEST(Print2DDrawScale, TheSecondDrawingKeepsTheStep) {
  TRecordingPage page(10);
  TDrawingScale bar(&page.plot);
  bar.visible = true;
  bar.LeftTop = {0, 50, 0};
  bar.LineWidth = 50;
  bar.LineHeight = 0.5;
  // A step that is already set must be used as it is and not worked out again. 80 is longer than
  // the line of 50, so no filled piece appears and just the zero and the title are written.
  bar.MaxTick = 80;
  page.plot.DrawScale(bar);
  EXPECT_DOUBLE_EQ(bar.MaxTick, 80);
  EXPECT_TRUE(page.Calls(TCanvasCall::FillRectangle).empty());
  EXPECT_EQ(page.Texts(), (std::vector<std::string>{"0", kScaleTitle}));
}

TEST(Print2DDrawAll, DrawingOrderOfThePage) {
  TWorld world;
  TSoundObj snd(&world);
  snd.Name = "ИШ";
  TMicrofObj mic(&world);
  mic.Name = "РТ";
  TPrint2DPlot plot;
  // The plot gets its area and scale here, so the test cannot go on if this fails.
  ASSERT_TRUE(plot.InitPlot(world, TXYZ{0, 0, 0}, TXYZ{100, 50, 0}, 1000));
  // With the values off, the point's text is its bare name, which keeps the comparison below
  // simple.
  plot.ShowMicValue = false;
  TDrawingDelone field;
  TSimpleTriang triangle;
  triangle.Color = 0x00FFFF;
  triangle.Nodes[1].pnt = {10, 0, 0};
  triangle.Nodes[2].pnt = {0, 10, 0};
  field.ColorTriangs = {triangle};
  plot.WorldDelones = {field};
  TDrawingPolygon body;
  body.Poly = {{20, 20, 0}, {30, 20, 0}, {30, 30, 0}};
  body.BrushColor = 0x55AAFF;
  plot.WorldPolygons = {body};
  plot.WorldPointSounds = {TDrawingPointSound{&snd, 0, TXYZ{40, 40, 0}, kRed, 0, false}};
  plot.WorldMicrofs = {TDrawingMicrof{&mic, TXYZ{60, 40, 0}, kGreen, 0, false}};
  plot.DXFTexts.push_back(std::make_unique<TPlotText>(&plot, TXYZ{70, 10, 0}, 0, 2, "DXF"));
  plot.ScaleLine->visible = true;
  plot.DrawAll();
  std::vector<TCanvasCall> kinds;
  std::vector<std::string> texts;
  for (const auto& call : plot.PagePicture().DrawingCalls()) {
    if (call.Kind == TCanvasCall::FillPolygon) kinds.push_back(call.Kind);
    if (call.Kind == TCanvasCall::DrawString) texts.push_back(call.Text);
  }
  // One polygon comes from the field and one from the body. The yellow triangle is recorded first,
  // so the body covers the coloured field and not the other way round.
  ASSERT_EQ(kinds.size(), 2u);
  const auto polygons = plot.PagePicture().CallsOf(TCanvasCall::FillPolygon);
  EXPECT_EQ(polygons[0].Brush.Fore, drawing::MakeArgb(255, 255, 255, 0));
  EXPECT_EQ(polygons[1].Brush.Fore, drawing::MakeArgb(255, 255, 170, 85));
  // The scale adds several texts of its own, so the total is not fixed. Its title being the last
  // one shows that the scale is drawn on top of the rest.
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(texts[0], "ИШ");
  EXPECT_EQ(texts[1], "РТ");
  EXPECT_EQ(texts[2], "DXF");
  EXPECT_EQ(texts.back(), kScaleTitle);
  // Without the fill the field's triangles are left out.
  plot.ShowColorFields = false;
  plot.DrawAll();
  // A single polygon, not three, also shows that DrawAll starts the page afresh instead of adding
  // to the earlier drawing.
  EXPECT_EQ(plot.PagePicture().CallsOf(TCanvasCall::FillPolygon).size(), 1u);
}

TEST(Print2DDrawLines, ValueAtTheSixthPointSmoothAndClosedPieces) {
  TRecordingPage page(10);
  TDrawingDelone field;
  TIsoline level;
  level.val = 55;
  level.color = 0x0000FF;
  level.style = 1;
  TSingleIsoline longPiece;
  for (int k = 0; k < 7; ++k) longPiece.XY.push_back({10.0 + k, 10, 0});
  TSingleIsoline ring;
  ring.closed = true;
  // The ring names its first corner again at the end. For a closed piece the repeat is dropped,
  // which leaves the three corners expected below.
  ring.XY = {{50, 10, 0}, {60, 10, 0}, {60, 20, 0}, {50, 10, 0}};
  level.Lines = {longPiece, ring};
  field.Isolines = {level};
  page.plot.DrawIsolines(field, false);
  // The value in 7 pt at the sixth pixel point, over white.
  const auto strings = page.Calls(TCanvasCall::DrawString);
  // The ring has four points and never reaches a sixth, so the long piece alone carries a value.
  ASSERT_EQ(strings.size(), 1u);
  EXPECT_EQ(strings[0].Text, "55");
  // The sixth point has index 5 and lies at x = 15 m, that is 20 + 150 = 170 pixels.
  EXPECT_EQ(strings[0].Points[0], (TGPPointF{170, 420}));
  // 7 pt are 9.33 pixels at 96 per inch, cut to 9.
  EXPECT_FLOAT_EQ(strings[0].Font.Size, 9);
  // A one-pixel dashed pen; the ring as an outline of three corners without a fill.
  const auto lines = page.Calls(TCanvasCall::DrawLines);
  // Only the open piece is drawn as lines; the closed one goes through DrawPolygon.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Pen.DashStyle, drawing::TDashStyle::Custom);
  const auto outlines = page.Calls(TCanvasCall::DrawPolygon);
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0].Points.size(), 3u);
  EXPECT_TRUE(page.Calls(TCanvasCall::FillPolygon).empty());

  // Smoothed: the piece grows to 3k + 4 points with copies of its last point.
  TRecordingPage smooth(10);
  TDrawingDelone curve;
  TIsoline plain;
  TSingleIsoline five;
  for (int k = 0; k < 5; ++k) five.XY.push_back({10.0 + k, 20, 0});
  plain.Lines = {five};
  curve.Isolines = {plain};
  smooth.plot.DrawIsolines(curve, true);
  // A chain of cubic curves needs four points for the first curve and three for each further one.
  // Five points are therefore filled up to 7, the value for k = 1. The points are added to the
  // field itself, so the caller's piece is longer after the drawing.
  EXPECT_EQ(curve.Isolines[0].Lines[0].XY.size(), 7u);
  const auto beziers = smooth.Calls(TCanvasCall::DrawBeziers);
  ASSERT_EQ(beziers.size(), 1u);
  EXPECT_EQ(beziers[0].Points.size(), 7u);
}

TEST(Print2DDrawLines, ASelectedPieceShowsItsPointsAndTheirNumbers) {
  TRecordingPage page(10);
  TDrawingDelone field;
  TIsoline level;
  TSingleIsoline piece;
  piece.selected = true;
  piece.XY = {{10, 10, 0}, {12, 10, 0}, {14, 11, 0}};
  level.Lines = {piece};
  field.Isolines = {level};
  page.plot.DrawIsolines(field, false);
  // The numbers start at 0. The piece has three points, too few for a value at the sixth, so no
  // other text mixes in.
  EXPECT_EQ(page.Texts(), (std::vector<std::string>{"0", "1", "2"}));
  const auto marks = page.Calls(TCanvasCall::FillRectangle);
  ASSERT_EQ(marks.size(), 3u);
  // Each mark is a square of 2 pixels set one pixel left of and above its point, here (120, 420).
  EXPECT_EQ(marks[0].Rect, (TGPRect{119, 419, 2, 2}));
}

}  // namespace
