/*
 * Checks the text and dash helpers by their return values, and TGdiCanvas by the calls it makes on
 * another canvas. Each of the latter tests wraps a RecordingCanvas, sets pen, brush or font,
 * draws, and then compares the recorded drawing calls in order. Pen, brush and current position
 * carry over from one call to the next, so the order of the setters decides what is recorded.
 */
#include "views/drawings/canvas/Canvas.h"

#include <gtest/gtest.h>

#include "views/drawings/canvas/RecordingCanvas.h"

namespace {

using drawing::RecordingCanvas;
using drawing::TCanvasCall;
using drawing::TGdiCanvas;

// A pair of different break characters, in either order, is one break, while the same character
// twice is two breaks with an empty line between. A break at the end leaves an empty last line,
// and an empty text is still one line.
TEST(Canvas, EachLineBreakFormEndsOneLine) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  for (const Case& c : {Case{"one", {"one"}}, Case{"", {""}}, Case{"a\r\nb", {"a", "b"}}, Case{"a\n\rb", {"a", "b"}},
                        Case{"a\nb\rc", {"a", "b", "c"}}, Case{"a\n\nb", {"a", "", "b"}},
                        Case{"a\r\n\r\nb", {"a", "", "b"}}, Case{"a\r\r", {"a", "", ""}}, Case{"Рамка\n", {"Рамка", ""}}})
    EXPECT_EQ(drawing::SplitTextLines(c.text), c.lines) << c.text;
}

// The numbers alternate drawn and blank lengths, so Dash is three widths drawn and one blank. A
// solid line has an empty pattern.
TEST(Canvas, DashPatternsInPenWidths) {
  using drawing::TDashStyle;
  EXPECT_EQ(drawing::DashPatternOf(TDashStyle::Dash), (std::vector<float>{3, 1}));
  EXPECT_EQ(drawing::DashPatternOf(TDashStyle::Dot), (std::vector<float>{1, 1}));
  EXPECT_EQ(drawing::DashPatternOf(TDashStyle::DashDot), (std::vector<float>{3, 1, 1, 1}));
  EXPECT_EQ(drawing::DashPatternOf(TDashStyle::DashDotDot), (std::vector<float>{3, 1, 1, 1, 1, 1}));
  EXPECT_TRUE(drawing::DashPatternOf(TDashStyle::Solid).empty());
}

TEST(Canvas, TheOlderWindowsShapesLeaveOutTheirRightAndBottomEdges) {
  RecordingCanvas canvas;
  TGdiCanvas gdi(canvas, 96);
  // Colour values hold red in the lowest byte, so 0x0000FF is recorded as opaque red.
  gdi.SetPenColor(0x0000FF);
  gdi.SetBrushColor(0x00FF00);
  gdi.Rectangle(10, 20, 30, 40);
  gdi.Ellipse(0, 0, 11, 21);
  gdi.FillRect(TGPRect{1, 2, 3, 4});
  gdi.FrameRect(TGPRect{1, 2, 3, 4});
  const auto drawn = canvas.DrawingCalls();
  // The rectangle and the ellipse each give a fill and an outline, FillRect and FrameRect one call
  // each. Rectangle takes edges: 10 to 30 is a fill 20 wide, and its outline is 19 wide.
  ASSERT_EQ(drawn.size(), 6u);
  EXPECT_EQ(drawn[0].Kind, TCanvasCall::FillRectangle);
  EXPECT_EQ(drawn[0].Rect, (TGPRect{10, 20, 20, 20}));
  EXPECT_EQ(drawn[0].Brush.Fore, drawing::MakeArgb(255, 0, 255, 0));
  EXPECT_EQ(drawn[1].Kind, TCanvasCall::DrawRectangle);
  EXPECT_EQ(drawn[1].Rect, (TGPRect{10, 20, 19, 19}));
  EXPECT_EQ(drawn[1].Pen.Color, drawing::MakeArgb(255, 255, 0, 0));
  EXPECT_EQ(drawn[3].Kind, TCanvasCall::DrawEllipse);
  EXPECT_EQ(drawn[3].RectF, (TGPRectF{0, 0, 10, 20}));
  EXPECT_EQ(drawn[4].Rect, (TGPRect{1, 2, 3, 4}));
  EXPECT_EQ(drawn[5].Rect, (TGPRect{1, 2, 2, 3}));
  EXPECT_EQ(drawn[5].Pen.Color, drawing::MakeArgb(255, 0, 255, 0)) << "the frame in the brush's colour";
  EXPECT_FALSE(canvas.CallsOf(TCanvasCall::SetAntiAlias)[0].On);
}

TEST(Canvas, TheOlderWindowsPenStylesAndClearBrushes) {
  RecordingCanvas canvas;
  TGdiCanvas gdi(canvas, 96);
  gdi.SetBrushStyle(TGdiCanvas::TBrushStyle::Clear);
  gdi.SetPenStyle(TGdiCanvas::TPenStyle::Dash);
  gdi.Polygon({{0, 0}, {10, 0}, {10, 10}});
  gdi.SetPenWidth(3);
  gdi.Polyline({{0, 0}, {10, 0}});
  gdi.SetPenStyle(TGdiCanvas::TPenStyle::Clear);
  gdi.Polyline({{0, 0}, {10, 0}});
  gdi.SetBrushColor(0x0000FF);  // a colour makes a clear brush solid
  gdi.Polygon({{0, 0}, {10, 0}, {10, 10}});
  const auto drawn = canvas.DrawingCalls();
  // The clear brush leaves the first polygon only its outline, the clear pen drops the second
  // polyline, and the last polygon is only filled.
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].Kind, TCanvasCall::DrawPolygon);
  EXPECT_EQ(drawn[0].Pen.DashPattern, (std::vector<float>{18, 6}));
  EXPECT_EQ(drawn[1].Kind, TCanvasCall::DrawLines);
  EXPECT_TRUE(drawn[1].Pen.DashPattern.empty()) << "wider pens draw solid";
  EXPECT_EQ(drawn[1].Pen.Width, 3);
  EXPECT_EQ(drawn[2].Kind, TCanvasCall::FillPolygon);
}

TEST(Canvas, TheOlderWindowsLinesArcsAndTexts) {
  RecordingCanvas canvas;
  TGdiCanvas gdi(canvas, 96);
  gdi.MoveTo(0, 0);
  gdi.LineTo(10, 0);
  gdi.LineTo(10, 10);
  gdi.Arc(0, 0, 100, 100, 100, 50, 50, 0);  // from the right counter-clockwise to the top
  TFont font;
  font.Name = "Arial";
  font.Size = 12;
  font.Bold = true;
  font.Italic = true;
  font.Color = 0x0000FF;
  gdi.SetFont(font, 900);
  gdi.TextOut(20, 30, "Текст");
  EXPECT_EQ(gdi.TextWidth("Текст"), 40) << "5 characters half of 16 pixels each";
  EXPECT_EQ(gdi.TextHeight("Текст"), 20);
  const auto drawn = canvas.DrawingCalls();
  ASSERT_EQ(drawn.size(), 4u);
  // LineTo draws one pixel short but moves the current position to the full end, so the second
  // line starts at (10, 0) and not at (9, 0).
  EXPECT_EQ(drawn[0].Points, (std::vector<TGPPointF>{{0, 0}, {9, 0}})) << "the last pixel is left out";
  EXPECT_EQ(drawn[1].Points, (std::vector<TGPPointF>{{10, 0}, {10, 9}}));
  EXPECT_EQ(drawn[2].Kind, TCanvasCall::DrawArc);
  EXPECT_EQ(drawn[2].Rect, (TGPRect{0, 0, 99, 99}));
  EXPECT_NEAR(drawn[2].A, 0, 1e-4);
  // Angles grow clockwise because y points down, so the counter-clockwise quarter is -90.
  EXPECT_NEAR(drawn[2].B, -90, 1e-4);
  // 12 points at 96 dpi are 12 × 96 / 72 = 16 pixels.
  EXPECT_EQ(drawn[3].Font, (drawing::TCanvasFont{"Arial", 16, drawing::fsBold | drawing::fsItalic}));
  EXPECT_EQ(drawn[3].Brush.Fore, drawing::MakeArgb(255, 255, 0, 0));
  EXPECT_NEAR(drawn[3].Transform.Dx, 20, 1e-9);
  EXPECT_NEAR(drawn[3].Transform.M12, -1, 1e-9) << "turned counter-clockwise";
  // The shift and the 90 degree turn (900 tenths) last for the one text; later drawing is upright
  // again.
  EXPECT_NEAR(canvas.CurrentTransform().M11, 1, 1e-9);
}

}  // namespace
