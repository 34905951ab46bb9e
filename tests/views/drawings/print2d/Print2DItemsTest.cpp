// The page items of the print layout window: free texts, the scale bar, legends and the frame,
// drawn on a recording canvas with its fixed text metrics (a character is half the font size
// wide, a line 1.25 font sizes high; points become pixels at 96 per inch).
#include "views/drawings/print2d/Print2DItems.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/MainWindowServices.h"
#include "views/drawings/print2d/Print2DFixtures.h"
#include "views/drawings/editor/TextLabelEdit.h"

namespace {

using namespace print2d;
using p2dtest::TCanvasCall;
using p2dtest::TRecordingPage;

constexpr drawing::TArgb kOpaqueWhite = drawing::MakeArgb(255, 255, 255, 255);
constexpr drawing::TArgb kOpaqueBlack = drawing::MakeArgb(255, 0, 0, 0);
constexpr drawing::TArgb kOpaqueBlue = drawing::MakeArgb(255, 0, 0, 255);

// Compares x and y to within 1e-9, which absorbs rounding in values such as 10 + 1.4. The z of the
// point is not looked at, so a wrong height passes unnoticed.
void ExpectPoint(const TXYZ& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

TEST(PlotTextSetStrings, SplitsAtBackslashesAndLineBreaks) {
  struct TCase {
    const char* text;
    std::vector<std::string> lines;
  };
  // The literals hold one backslash each, written doubled for C++. A "\r\n" counts as one
  // separator, so "a\r\nb" gives two pieces with no empty one between them. An empty text still
  // gives one empty line, and a separator at the end leaves an empty last piece.
  const TCase cases[] = {
      {"a\\b", {"a", "b"}},
      {"a\r\nb\r\nc", {"a", "b", "c"}},
      {"a\nb", {"a", "b"}},
      {"одна строка", {"одна строка"}},
      {"", {""}},
      {"a\\", {"a", ""}},
      // Each piece of a text mixing the separators comes once, in order.
      {"a\\b\r\nc\nd", {"a", "b", "c", "d"}},
      {"a\r\nb\\c", {"a", "b", "c"}},
  };
  for (const TCase& c : cases) {
    // Splitting happens in the constructor and needs no page, so the plot may be null here.
    TPlotText text(nullptr, TXYZ{}, 0, 1, c.text);
    EXPECT_EQ(text.StrLines, c.lines) << c.text;
    // After construction Text holds the last piece, not the whole source: "a\b" leaves "b", and
    // "a\" leaves an empty string.
    EXPECT_EQ(text.Text, c.lines.back()) << c.text;
  }
}

TEST(PlotTextDraw, TooLowForTheSmallestFontDrawsNothingAndKeepsItsOutline) {
  TRecordingPage page(10);
  // 0.1 m at 10 px/m is a single pixel of height, below what the smallest font can show.
  TPlotText text(&page.plot, TXYZ{10, 10, 0}, 0, 0.1, "мелко");
  const TAXYZ before{{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {1, 1, 0}};
  // The planted square has nothing to do with the text's own position, so an outline recomputed by
  // Draw would show up as changed corners.
  text.PolyRect = before;
  text.Draw();
  EXPECT_TRUE(page.Texts().empty());
  EXPECT_EQ(text.PolyRect.size(), 5u);
  for (std::size_t k = 0; k < 5; ++k) ExpectPoint(text.PolyRect[k], before[k].x, before[k].y);
}

TEST(PlotTextDraw, LinesOutlineAndHandles) {
  TRecordingPage page(10);
  TPlotText text(&page.plot, TXYZ{10, 10, 0}, 0, 1, "ab\\cde");
  text.selected = true;
  text.Draw();
  // 1 m at 10 px/m: 7 pt is the first size higher than 10 px (9 px, 11 px high).
  const auto strings = page.Calls(TCanvasCall::DrawString);
  ASSERT_EQ(strings.size(), 2u);
  EXPECT_EQ(strings[0].Text, "ab");
  EXPECT_FLOAT_EQ(strings[0].Font.Size, 9);
  // P0 (10, 10) lies at pixel (120, 420): 20 px of margin plus 100 px across, and 20 px plus 40 m
  // × 10 from the top. The first line starts one text height, 10 px, above that. The second
  // follows 10 px lower, so the line step is the wanted height of 1 m and not the font's 11 px.
  EXPECT_EQ(strings[0].Points[0], (TGPPointF{120, 410}));
  EXPECT_EQ(strings[1].Text, "cde");
  EXPECT_EQ(strings[1].Points[0], (TGPPointF{120, 420}));
  // IntH is the font's line height in whole pixels: 9 × 1.25 = 11.25, cut to 11. IntY is measured
  // with it, 420 - 11 = 409, and so differs by one from the 410 at which the string is drawn.
  EXPECT_EQ(text.IntH, 11);
  EXPECT_EQ(text.IntX, 120);
  EXPECT_EQ(text.IntY, 409);
  // The widest line, 3 × 4.5 px rounded to 14 px, is 1.4 m.
  ASSERT_EQ(text.PolyRect.size(), 5u);
  // The outline starts at the upper left and is closed by repeating that corner. Two lines of 1 m
  // reach from y = 11, one height above P0, down to y = 9.
  ExpectPoint(text.PolyRect[0], 10, 11);
  ExpectPoint(text.PolyRect[1], 11.4, 11);
  ExpectPoint(text.PolyRect[2], 11.4, 9);
  ExpectPoint(text.PolyRect[3], 10, 9);
  ExpectPoint(text.PolyRect[4], 10, 11);
  EXPECT_TRUE(text.UnderPoint(TXYZ{10.5, 10, 0}));
  // x = 12 lies past the right edge at 11.4, though it is level with the first line.
  EXPECT_FALSE(text.UnderPoint(TXYZ{12, 10, 0}));
  // A hidden text cannot be hit, even at the point that hit it a moment ago; its outline is still
  // there.
  text.visible = false;
  EXPECT_FALSE(text.UnderPoint(TXYZ{10.5, 10, 0}));
  // Blue handles at the five corners.
  std::vector<TGPRect> handles;
  for (const auto& call : page.Calls(TCanvasCall::FillRectangle))
    if (call.Brush.Fore == kOpaqueBlue) handles.push_back(call.Rect);
  ASSERT_EQ(handles.size(), 5u);
  // Each handle is a 3 × 3 px square whose upper left pixel is the corner itself: (10, 11) becomes
  // (120, 410), and (11.4, 9) becomes (134, 430).
  EXPECT_EQ(handles[0], (TGPRect{120, 410, 3, 3}));
  EXPECT_EQ(handles[2], (TGPRect{134, 430, 3, 3}));
}

TEST(PlotTextDraw, TurnedTextWritesWithItsEscapement) {
  TRecordingPage page(10);
  TPlotText text(&page.plot, TXYZ{10, 10, 0}, 90, 1, "ab");
  text.Draw();
  const auto turns = page.Calls(TCanvasCall::RotateTransform);
  ASSERT_FALSE(turns.empty());
  // The text's angle runs counterclockwise while a positive canvas rotation runs clockwise,
  // because y points down there; hence the changed sign.
  EXPECT_FLOAT_EQ(turns[0].A, -90);
  // The outline runs up the page from P0.
  ExpectPoint(text.PolyRect[0], 10, 11);
  EXPECT_NEAR(text.PolyRect[1].x, 10, 1e-9);
  // Two characters of 4.5 px make 9 px, or 0.9 m, which now adds to y instead of x: 11 + 0.9.
  EXPECT_NEAR(text.PolyRect[1].y, 11.9, 1e-9);
}

TEST(PlotTextDialog, TheLabelShowsAndWritesTheLines) {
  TPlotText empty(nullptr, TXYZ{}, 0, 1, "");
  auto label = PlotTextLabel(empty);
  // The single empty line that an empty text holds is shown to the editor as no lines at all.
  EXPECT_TRUE(label->Lines().empty());
  // Writing goes straight through to the text the label was made for. An empty list comes back as
  // one empty line, so StrLines keeps at least one entry for code that takes its first or last
  // line.
  label->Write({}, 15, 2.5);
  EXPECT_EQ(empty.StrLines, std::vector<std::string>{""});
  EXPECT_EQ(empty.Text, "");
  EXPECT_DOUBLE_EQ(empty.TxtAngle, 15);
  EXPECT_DOUBLE_EQ(empty.TxtHeight, 2.5);
  TPlotText two(nullptr, TXYZ{}, 0, 1, "a\\b");
  auto other = PlotTextLabel(two);
  EXPECT_EQ(other->Lines(), (std::vector<std::string>{"a", "b"}));
  other->Write({"x", "y", "z"}, 0, 1);
  EXPECT_EQ(two.StrLines, (std::vector<std::string>{"x", "y", "z"}));
  // After a write Text holds all the lines joined, unlike after construction, where it holds the
  // last piece.
  EXPECT_EQ(two.Text, editor::JoinLines({"x", "y", "z"}));
}

// ---- Scale bar ----

TEST(DrawingScaleDraw, SegmentsByLengthAndStep) {
  struct TCase {
    double length, step;
    double stepAfter;
    int segments;
    std::vector<std::string> labels;
  };
  // Steps of 0 and -5 are replaced by 10, and a step of 80 on a bar of 50 m by 1. With 25 m and a
  // step of 10 two whole segments fit, and the remaining 5 m get neither a segment nor a label. An
  // empty label list means the wording is not compared for that case.
  const TCase cases[] = {
      {100, 0, 10, 10, {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}},
      {50, 80, 1, 50, {}},
      {25, 10, 10, 2, {"0", "10", "20"}},
      {150, -5, 10, 15, {}},
  };
  for (const TCase& c : cases) {
    TRecordingPage page(10);
    TDrawingScale bar(&page.plot);
    bar.visible = true;
    bar.LeftTop = {0, 50, 0};
    bar.LineWidth = c.length;
    bar.LineHeight = 0.5;
    bar.MaxTick = c.step;
    bar.Draw();
    // Draw writes the corrected step back into the bar, so the field itself is changed and not
    // just the picture.
    EXPECT_DOUBLE_EQ(bar.MaxTick, c.stepAfter) << c.length;
    const auto fills = page.Calls(TCanvasCall::FillRectangle);
    // With no box frame asked for, the segments are the sole filled rectangles, so their count is
    // the number of segments. They alternate from white to black.
    ASSERT_EQ(fills.size(), static_cast<std::size_t>(c.segments)) << c.length;
    EXPECT_EQ(fills[0].Brush.Fore, kOpaqueWhite);
    EXPECT_EQ(fills[1].Brush.Fore, kOpaqueBlack);
    // Segment i spans i steps from the bar's left end, one tenth of the length in.
    const int left = page.plot.IX(c.length / 10 + c.stepAfter);
    EXPECT_EQ(fills[1].Rect.X, left) << c.length;
    std::vector<std::string> texts = page.Texts();
    // One label more than there are segments, since both ends are labelled, plus the title, which
    // is drawn last.
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(c.segments) + 2);
    EXPECT_EQ(texts.back(), kScaleTitle);
    if (!c.labels.empty()) {
      texts.pop_back();
      EXPECT_EQ(texts, c.labels);
    }
    // The box is a fifth wider than the bar, and ten times as high as the bar is thick: 10 × 0.5 =
    // 5.
    EXPECT_DOUBLE_EQ(bar.Width, 1.2 * c.length);
    EXPECT_DOUBLE_EQ(bar.Height, 5);
  }
}

TEST(DrawingScaleDraw, HiddenDrawsNothingAndTheBoxFrameOnlyWhenAsked) {
  TRecordingPage page(10);
  TDrawingScale bar(&page.plot);
  bar.LeftTop = {10, 40, 0};
  bar.LineWidth = 10;
  bar.LineHeight = 0.5;
  bar.MaxTick = 1;
  // The first Draw runs while the bar is still hidden and must leave the canvas empty. The later
  // checks rely on this, as they read the same canvas and expect the box background as its first
  // fill.
  bar.Draw();
  EXPECT_TRUE(page.canvas.DrawingCalls().empty());
  bar.visible = true;
  bar.BorderVisible = true;
  // The colour keeps red in its lowest byte, so 0x00FFFF is red and green at full strength, which
  // is yellow.
  bar.BrushColor = 0x00FFFF;
  bar.Draw();
  const auto fills = page.Calls(TCanvasCall::FillRectangle);
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills[0].Brush.Fore, drawing::MakeArgb(255, 255, 255, 0));
  // A bar of 10 m gives a box 12 m wide and 5 m high, so from (10, 40) it reaches x = 22 and y =
  // 35.
  EXPECT_EQ(bar.MainBoundRect, (TPixelRect{page.plot.IX(10), page.plot.IY(40), page.plot.IX(22), page.plot.IY(35)}));
  // Strictly inside the box only.
  EXPECT_TRUE(bar.UnderPoint(TXYZ{11, 39, 0}));
  EXPECT_FALSE(bar.UnderPoint(TXYZ{10, 39, 0}));
  EXPECT_FALSE(bar.UnderPoint(TXYZ{11, 35, 0}));
}

// ---- Legend ----

TEST(DrawingLegendDraw, SizeOfAFiveColourLegendUprightAndLying) {
  p2dtest::TSchemeShell shell(5, 5, 40);
  for (const bool upright : {true, false}) {
    TRecordingPage page(10);
    TDrawingLegend legend(&page.plot, 0, TXYZ{10, 40, 0}, 2, upright);
    legend.visible = true;
    legend.Draw();
    // With u = 2 m the upright height of 16.8 m is six times the swatch step of 1.4 u. Lying, the
    // width of 22 m is five steps of 2 u and one more u.
    EXPECT_DOUBLE_EQ(legend.Width, upright ? 10 : 22);
    EXPECT_DOUBLE_EQ(legend.Height, upright ? 16.8 : 6.4);
    // BoundBox runs from the lower left to the upper right corner, while the legend is placed by
    // its upper left one.
    ExpectPoint(legend.BoundBox[0], 10, 40 - legend.Height);
    ExpectPoint(legend.BoundBox[1], 10 + legend.Width, 40);
    EXPECT_EQ(page.Texts(), (std::vector<std::string>{"40", "45", "50", "55", "60"}));
    // A white background, framed only when upright, then five framed swatches.
    const auto frames = page.Calls(TCanvasCall::DrawRectangle);
    EXPECT_EQ(frames.size(), upright ? 6u : 5u);
    const auto fills = page.Calls(TCanvasCall::FillRectangle);
    ASSERT_EQ(fills.size(), 6u);
    // The expected pixels are truncated from the same doubles, so a rounding error in Width × 10
    // cannot put the test one pixel off.
    EXPECT_EQ(fills[0].Rect, (TGPRect{120, 120, static_cast<int>(std::trunc(legend.Width * 10)),
                                      static_cast<int>(std::trunc(legend.Height * 10))}));
    // u = 20 px: the second swatch is 36 × 20 px, 28 px lower or 40 px further right.
    EXPECT_EQ(fills[2].Rect, upright ? (TGPRect{140, 168, 36, 20}) : (TGPRect{180, 140, 36, 20}));
    // The corner itself counts as inside, unlike for the scale bar, whose edges are excluded.
    EXPECT_TRUE(legend.UnderPoint(TXYZ{10, 40, 0}));
    EXPECT_FALSE(legend.UnderPoint(TXYZ{9.9, 40, 0}));
  }
}

TEST(DrawingLegendDraw, AnUnknownSchemeDrawsNothingAndIsRecorded) {
  p2dtest::TSchemeShell shell(5);
  TRecordingPage page(10);
  TDrawingLegend legend(&page.plot, 7, TXYZ{10, 40, 0}, 2, true);
  legend.visible = true;
  legend.Draw();
  EXPECT_TRUE(page.canvas.DrawingCalls().empty());
  // The bad index does not throw out of Draw; it leaves one entry in the plot's list of failures.
  EXPECT_EQ(page.plot.DrawingFailures().size(), 1u);
}

TEST(DrawingLegendQuerySheme, OnlyTheChoiceChangesTheScheme) {
  TRecordingPage page(10);
  auto services = std::make_unique<platform::RecordingMainWindow>();
  // The pointer is taken before the move hands the recorder to the scope, and is valid as long as
  // the scope lives.
  platform::RecordingMainWindow* main = services.get();
  platform::ScopedMainWindowServices scope(std::move(services));
  TDrawingLegend legend(&page.plot, 3, TXYZ{}, 1, true);
  // No answer has been set yet, so this query ends without a choice and the scheme must stay 3,
  // though the question was asked.
  legend.QuerySheme();
  EXPECT_EQ(legend.ShemeIDX, 3);
  ASSERT_EQ(main->ColorShemeQueries().size(), 1u);
  EXPECT_EQ(main->ColorShemeQueries()[0].SenderObject, &legend);
  EXPECT_EQ(main->ColorShemeQueries()[0].ShemeIDX, 3);
  main->SetColorShemeAnswer(1);
  int shown = 0;
  page.plot.OnShowProperties = [&shown](TPlotObject*) { ++shown; };
  page.plot.Selection = &legend;
  legend.QuerySheme();
  EXPECT_EQ(legend.ShemeIDX, 1);
  // The legend is the selected item, and its new scheme brings exactly one refresh of the
  // properties.
  EXPECT_EQ(shown, 1);
}

// ---- Frame ----

TEST(DrawingBorderGrid, PositionsOfTheGrid) {
  struct TCase {
    double lower, upper;
    int step;
    std::vector<int> positions;
  };
  // The bounds are narrowed to whole numbers first, and the step must be smaller than the distance
  // left. From 0 to 100 a step of 99 fits; from 0.5 to 100.5 the whole numbers run from 1 to 100,
  // just 99 apart, so the list is empty although 99 lies inside. Positions are multiples of the
  // step, not offsets from the lower bound. A step of zero or less gives none.
  const TCase cases[] = {
      {12.5, 57.9, 10, {20, 30, 40, 50}},
      {0, 100, 100, {}},
      {0, 100, 99, {0, 99}},
      {0.5, 100.5, 99, {}},
      {0, 50, 0, {}},
      {0, 50, -10, {}},
      {-15.5, 15.5, 10, {-10, 0, 10}},
  };
  for (const TCase& c : cases) EXPECT_EQ(GridPositions(c.lower, c.upper, c.step), c.positions) << c.lower << " " << c.step;
}

TEST(DrawingBorderDraw, FrameGridLinesAndLabels) {
  TRecordingPage page(10);
  TDrawingBorder frame(&page.plot);
  frame.visible = true;
  frame.LineHeight = 3;
  frame.TicksHeight = 1;
  frame.NetXStep = 25;
  frame.NetYStep = 20;
  frame.Draw();
  ASSERT_EQ(frame.PolyRect.size(), 5u);
  ExpectPoint(frame.PolyRect[2], 100, 50);
  const auto ring = page.Calls(TCanvasCall::DrawLines);
  ASSERT_EQ(ring.size(), 1u);
  // The frame's LineHeight is a pen width in pixels: it stays 3 at 10 px/m, whereas the scale
  // bar's LineHeight is in metres.
  EXPECT_FLOAT_EQ(ring[0].Pen.Width, 3);
  EXPECT_EQ(ring[0].Pen.Color, drawing::MakeArgb(255, 128, 128, 128));
  // x at 0, 25, 50, 75, 100 and y at 0, 20, 40: five and three lines with their labels.
  std::size_t lines = page.Calls(TCanvasCall::DrawLine).size() + page.Calls(TCanvasCall::DrawLineF).size();
  // Both kinds of line call are added up, so the test does not depend on whether a grid line is
  // drawn with whole or fractional pixels.
  EXPECT_EQ(lines, 8u);
  EXPECT_EQ(page.Texts(), (std::vector<std::string>{"0", "25", "50", "75", "100", "0", "20", "40"}));
  EXPECT_EQ(frame.TxtFont.Color, kGrey);
}

TEST(DrawingBorderDraw, AStepAsWideAsThePlanLeavesOutTheWholeGrid) {
  for (const bool ticks : {true, false}) {
    TRecordingPage page(10);
    TDrawingBorder frame(&page.plot);
    frame.visible = true;
    frame.LineHeight = 1;
    frame.TicksHeight = 1;
    frame.TicksVisible = ticks;
    frame.NetXStep = 10;
    // The plan is 50 m high, so this step fails for y. The step of 10 would fit for x, yet one
    // direction that does not fit drops the lines and labels of both.
    frame.NetYStep = 50;
    frame.Draw();
    EXPECT_EQ(page.Calls(TCanvasCall::DrawLines).size(), 1u);
    EXPECT_TRUE(page.Calls(TCanvasCall::DrawLineF).empty());
    EXPECT_TRUE(page.Texts().empty());
  }
}

TEST(DrawingBorderDraw, WithoutTicksTheLinesStopAtTheFrame) {
  TRecordingPage page(10);
  TDrawingBorder frame(&page.plot);
  frame.visible = true;
  frame.LineHeight = 1;
  frame.TicksHeight = 2;
  frame.TicksVisible = false;
  frame.NetXStep = 50;
  frame.NetYStep = 20;
  frame.Draw();
  EXPECT_TRUE(page.Texts().empty());
  const auto lines = page.Calls(TCanvasCall::DrawLineF);
  // Three x lines at 0, 50 and 100 and three y lines at 0, 20 and 40.
  ASSERT_EQ(lines.size(), 6u);
  // The first x line from the bottom edge up.
  EXPECT_FLOAT_EQ(lines[0].Points[0].Y, static_cast<float>(page.plot.IY(0)));
}

TEST(DrawingBorderMargins, ChangeTicksHeightGivesTheLeftAndBottomMargins) {
  TRecordingPage page(10);
  TDrawingBorder frame(&page.plot);
  frame.TicksHeight = 1.5;
  frame.ChangeTicksHeight();
  // Each of the two margins is twice the label height, 2 × 1.5 = 3 m, which makes 30 px at 10
  // px/m. The page width below shows that the new margin already counts.
  EXPECT_DOUBLE_EQ(page.plot.BordersReal.Left, 3);
  EXPECT_DOUBLE_EQ(page.plot.BordersReal.Bottom, 3);
  EXPECT_EQ(page.plot.BordersInt.Left, 30);
  EXPECT_EQ(page.plot.BordersInt.Bottom, 30);
  EXPECT_EQ(page.plot.PageWidth(), 1000 + 30 + page.plot.BordersInt.Right);
}

}  // namespace
