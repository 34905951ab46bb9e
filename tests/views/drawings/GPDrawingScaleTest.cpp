/*
 * Checks the scale bar of a sheet: its proportions, the choice of its step, the recorded drawing
 * calls, hit testing, JSON form and finally real pixels. Bar adds the item to a sheet, Paint
 * records a drawing, and Fills and Texts reduce the recording to what concerns the bar. Painting
 * matters beyond its output, because UnderPoint needs the frame that a drawing leaves behind.
 * Expected positions are derived from the sheet's own mapping functions plus offsets in pixels.
 */
#include "views/drawings/GPDrawingScale.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cmath>

#include "views/drawings/GDIPPlot.h"
#include "views/drawings/SheetJson.h"
#include "views/drawings/RecordedSheet.h"
#include "views/drawings/SheetTestFixtures.h"
#include "views/drawings/canvas/RecordingCanvas.h"

namespace {

using drawing::MakeArgb;
using drawing::RecordingCanvas;
using drawing::TCanvasCall;
using drawing::TRecordedCall;
using sheet_tests::ExpectPagePoint;
using sheet_tests::OnPage;
using sheet_tests::PageF;
using sheet_tests::Paint;
using sheet_tests::PlanSheet;

// The scale bar's rectangles, without the page's white fill.
std::vector<TRecordedCall> Fills(const RecordingCanvas& canvas) {
  // The page's fill comes first, so the canvas must hold a painted sheet: erasing begin() of an
  // empty list is undefined. Of the rest, index 0 is the panel when the border is visible, and the
  // segments follow.
  auto calls = canvas.CallsOf(TCanvasCall::FillRectangle);
  calls.erase(calls.begin());
  return calls;
}

// Keeps the drawing order, which for a bar is the order of its numbers from left to right.
std::vector<std::string> Texts(const RecordingCanvas& canvas) {
  std::vector<std::string> texts;
  for (const TRecordedCall& call : canvas.CallsOf(TCanvasCall::DrawString)) texts.push_back(call.Text);
  return texts;
}

// The sheet holds the item, so the reference must not be used after the plot is gone.
TGPDrawingScale& Bar(TGDIPPlot& plot, double length, double step, const TXYZ& corner = {10, 40, 0}) {
  return MakeDrawingItem<TGPDrawingScale>(plot, nullptr, length, step, corner);
}

// The thickness is 5 % of the length below 100 m and 2.5 % from 100 m on, so 99 gives 4.95 but 100
// only 2.5. The other constructor takes heights in millimetres and leaves length and step at 0.
TEST(GPDrawingScale, CreatedWithALengthOrWithHeights) {
  const auto plot = PlanSheet();
  struct Case {
    double length;
    double thickness;
  };
  for (const Case& c : {Case{10, 0.5}, Case{99, 4.95}, Case{100, 2.5}, Case{400, 10}}) {
    const auto& bar = Bar(*plot, c.length, 2);
    EXPECT_DOUBLE_EQ(bar.LineHeight, c.thickness) << c.length;
    EXPECT_EQ(bar.LineWidth, c.length);
    EXPECT_EQ(bar.MaxTick, 2);
    EXPECT_TRUE(bar.BorderVisible);
    EXPECT_EQ(bar.PenColor, 0);
    EXPECT_EQ(bar.BrushColor, 0xFFFFFF);
    EXPECT_FALSE(bar.isPlane);
  }
  const auto& bar = MakeDrawingItem<TGPDrawingScale>(*plot, nullptr, TXYZ{1, 2, 3}, 1.5, 2.5);
  EXPECT_EQ(bar.LeftTop, (TXYZ{1, 2, 3}));
  EXPECT_EQ(bar.LineHeightMM, 1.5);
  EXPECT_EQ(bar.TextHeightMM, 2.5);
  EXPECT_EQ(bar.LineWidth, 0);
  EXPECT_EQ(bar.MaxTick, 0);
  EXPECT_EQ(bar.ClassName(), "TGPDrawingScale");
}

// The panel is 1.3 times the bar's length, 13 m or 130 pixels here. The 10 m hold five segments of
// 2 m, which need six numbers and six division lines, since both ends are marked.
TEST(GPDrawingScale, TenMetresInStepsOfTwo) {
  const auto plot = sheet_tests::PlanSheetAtScale(10);  // 10 pixels a metre
  auto& bar = Bar(*plot, 10, 2);
  const RecordingCanvas canvas = Paint(*plot);
  EXPECT_DOUBLE_EQ(bar.LineHeight, 0.5);
  EXPECT_DOUBLE_EQ(bar.Width, 13);
  EXPECT_DOUBLE_EQ(bar.Height, 5);
  const TGPPoint frame = plot->WorldToPage({10, 40, 0});
  const auto fills = Fills(canvas);
  ASSERT_EQ(fills.size(), 6u);
  EXPECT_EQ(fills[0].Rect, (TGPRect{frame.X, frame.Y, 130, 50}));
  EXPECT_EQ(bar.BoundRect, fills[0].Rect);
  // The bar a metre in and 3 m down: segments of 20 by 5 pixels.
  const TGPPoint barCorner = plot->PlaneToPage({11, 37, 0});
  const drawing::TArgb white = MakeArgb(255, 255, 255, 255);
  const drawing::TArgb black = MakeArgb(255, 0, 0, 0);
  // Colours alternate starting with white, and the panel at index 0 shifts the segments by one.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(fills[i + 1].Rect, (TGPRect{barCorner.X + 20 * i, barCorner.Y, 20, 5})) << i;
    EXPECT_EQ(fills[i + 1].Brush.Fore, i % 2 == 0 ? white : black) << i;
  }
  // Only the last number carries the unit.
  EXPECT_EQ(Texts(canvas), (std::vector<std::string>{"0", "2", "4", "6", "8", "10 м"}));
  const auto texts = canvas.CallsOf(TCanvasCall::DrawString);
  EXPECT_EQ(texts[0].Font.Size, 10) << "numbers 1 m high";
  EXPECT_EQ(texts[0].Font.Family, "Arial");
  // Each number starts 5 pixels left of its division and 15 above the bar's top.
  EXPECT_EQ(texts[1].Points[0], (TGPPointF{static_cast<float>(barCorner.X + 20 - 5), static_cast<float>(barCorner.Y - 15)}));
  EXPECT_EQ(texts[5].Points[0].X, static_cast<float>(barCorner.X + 100 - 5));
  // A division line at every number and one at the end, 2 pixels wide, from the bar's bottom to
  // 0.7 of its thickness above it.
  const auto lines = canvas.CallsOf(TCanvasCall::DrawLine);
  ASSERT_EQ(lines.size(), 6u);
  // 0.7 of 5 pixels is 3.5, which ends up as 3 whole pixels above the bar.
  EXPECT_EQ(lines[5].Points,
            (std::vector<TGPPointF>{{static_cast<float>(barCorner.X + 100), static_cast<float>(barCorner.Y + 5)},
                                    {static_cast<float>(barCorner.X + 100), static_cast<float>(barCorner.Y - 3)}}));
  EXPECT_EQ(lines[0].Pen.Width, 2);
}

// Only whole steps are drawn: 105 / 20 gives five, so the scale ends at 100 and the last 5 m get
// no segment. Panel and thickness still follow the full length: 1.3 * 105 = 136.5 and 2.5 % of 105
// = 2.625.
TEST(GPDrawingScale, AHundredAndFiveMetresInStepsOfTwenty) {
  const auto plot = PlanSheet();
  auto& bar = Bar(*plot, 105, 20);
  const RecordingCanvas canvas = Paint(*plot);
  EXPECT_EQ(Texts(canvas), (std::vector<std::string>{"0", "20", "40", "60", "80", "100 м"}));
  EXPECT_EQ(Fills(canvas).size(), 6u) << "the frame and five segments";
  EXPECT_DOUBLE_EQ(bar.Width, 136.5);
  EXPECT_DOUBLE_EQ(bar.LineHeight, 2.625);
}

// A step that is zero, negative or longer than the bar is replaced by 2 for lengths below 100 and
// by 20 from 100 on. A step equal to the length is allowed, as is a fractional one. The
// replacement is stored in MaxTick, so it also reaches the JSON.
TEST(GPDrawingScale, AStepThatCannotServeIsReplacedAndKept) {
  struct Case {
    double length;
    double step;
    double kept;
  };
  for (const Case& c : {Case{10, 0, 2}, Case{10, -1, 2}, Case{10, 12, 2}, Case{99, 150, 2}, Case{100, 0, 20},
                        Case{300, -5, 20}, Case{300, 400, 20}, Case{10, 10, 10}, Case{10, 2.5, 2.5}}) {
    const auto plot = PlanSheet();
    auto& bar = Bar(*plot, c.length, c.step);
    Paint(*plot);
    EXPECT_EQ(bar.MaxTick, c.kept) << c.length << " / " << c.step;
    // Starts with a step of 1, which no case expects, so a match below can only come from the
    // JSON.
    TGPDrawingScale reader(plot.get(), nullptr, 1, 1, TXYZ{});
    reader.FromJSONString(bar.ToJSONString(false), false);
    EXPECT_EQ(reader.MaxTick, c.kept) << "written";
  }
}

// The five segments keep their own outlines; only the panel's fill and outline disappear, and
// numbers and divisions stay.
TEST(GPDrawingScale, WithoutItsBorderThePanelIsLeftOut) {
  const auto plot = PlanSheet();
  auto& bar = Bar(*plot, 10, 2);
  bar.BorderVisible = false;
  const RecordingCanvas canvas = Paint(*plot);
  EXPECT_EQ(Fills(canvas).size(), 5u);
  EXPECT_EQ(canvas.CallsOf(TCanvasCall::DrawRectangle).size(), 5u);
  EXPECT_EQ(Texts(canvas).size(), 6u);
  EXPECT_EQ(canvas.CallsOf(TCanvasCall::DrawLine).size(), 6u);
}

// The step of 2 is longer than the bar, but the replacement for short bars is 2 again. No whole
// step fits into 1.5 m, so not even the zero is written.
TEST(GPDrawingScale, ABarShorterThanItsStepShowsItsFrameOnly) {
  const auto plot = PlanSheet();
  auto& bar = Bar(*plot, 1.5, 2);
  const RecordingCanvas canvas = Paint(*plot);
  EXPECT_EQ(bar.MaxTick, 2);
  EXPECT_EQ(Fills(canvas).size(), 1u);
  EXPECT_TRUE(canvas.CallsOf(TCanvasCall::DrawString).empty());
  EXPECT_TRUE(canvas.CallsOf(TCanvasCall::DrawLine).empty());
}

// The hit area is the panel as last drawn, 13 by 5 m from its upper left corner, so an item never
// painted cannot be hit. Points exactly on an edge are outside, and hiding the bar turns hits off
// although the frame is still known.
TEST(GPDrawingScale, UnderPointIsStrictOnAllFourEdges) {
  const auto plot = PlanSheet();
  auto& bar = Bar(*plot, 10, 2);
  EXPECT_FALSE(bar.UnderPoint({12, 38, 0})) << "never drawn";
  Paint(*plot);
  // The frame from (10, 40) to (23, 35).
  EXPECT_TRUE(bar.UnderPoint({12, 38, 0}));
  EXPECT_TRUE(bar.UnderPoint({22.99, 35.01, 0}));
  for (const TXYZ& p : {TXYZ{10, 38, 0}, TXYZ{23, 38, 0}, TXYZ{12, 40, 0}, TXYZ{12, 35, 0}, TXYZ{24, 38, 0}})
    EXPECT_FALSE(bar.UnderPoint(p)) << p.x << ", " << p.y;
  bar.visible = false;
  EXPECT_FALSE(bar.UnderPoint({12, 38, 0}));
}

// With isPlane set, LeftTop is taken as a point of the drawing plane and not of the world, which a
// section sheet can tell apart.
TEST(GPDrawingScale, APlaneCornerIsMappedAsAPlanePoint) {
  const auto plot = sheet_tests::SectionSheet();
  auto& bar = Bar(*plot, 10, 2, TXYZ{30, 20, 0});
  bar.isPlane = true;
  const RecordingCanvas canvas = Paint(*plot);
  EXPECT_EQ(Fills(canvas)[0].Rect.X, plot->PlaneToPage({30, 20, 0}).X);
  EXPECT_EQ(Fills(canvas)[0].Rect.Y, plot->PlaneToPage({30, 20, 0}).Y);
}

// Flags are written as the strings "-1" and "0", points as x:y:z and these colours by name. The
// LineHeight of 2.5 is 5 % of the length 50.
TEST(GPDrawingScale, JsonKeysInTheirOrder) {
  const auto plot = PlanSheet();
  auto& bar = Bar(*plot, 50, 5, TXYZ{1.25, -3, 0});
  bar.Alfa = 0.75;
  bar.MinTick = 1;
  bar.PenColor = 0x0000FF;
  const std::string json = bar.ToJSONString(false);
  EXPECT_EQ(json, "{\"Alfa\":0.75,\"isPlane\":\"0\",\"LeftTop\":\"1.25:-3:0\",\"LineWidth\":50,\"LineHeight\":2.5,"
                  "\"BorderVisible\":\"-1\",\"MinTick\":1,\"MaxTick\":5,\"LineHeightMM\":0,\"TextHeightMM\":0,"
                  "\"PenColor\":\"clRed\",\"BrushColor\":\"clWhite\"}");
  auto& copy = Bar(*plot, 10, 2);
  copy.FromJSONString(json, true);
  EXPECT_EQ(copy.ToJSONString(false), json);
  // Reading assigns key by key and throws at the first bad value. Alfa, isPlane and LeftTop are
  // already changed by then, while LineWidth keeps its 50, so an item is left half read after the
  // exception.
  EXPECT_THROW(copy.FromJSONString(R"({"Alfa":0.5,"isPlane":"-1","LeftTop":"7:8:9","LineWidth":"много"})", false),
               ESheetJsonError);
  EXPECT_EQ(copy.Alfa, 0.5);
  EXPECT_TRUE(copy.isPlane);
  EXPECT_EQ(copy.LeftTop, (TXYZ{7, 8, 9}));
  EXPECT_EQ(copy.LineWidth, 50);
}

// Draws to a real image in place of recorded calls.
TEST(GPDrawingScale, ARenderedBarAlternatesWhiteAndBlack) {
  const auto plot = sheet_tests::PlanSheetAtScale(10);
  Bar(*plot, 10, 2);
  QImage page;
  ASSERT_EQ(plot->DrawToTImage2(page), TDrawStatus::dsDone);
  const TGPPoint barCorner = plot->PlaneToPage({11, 37, 0});
  for (int i = 0; i < 5; ++i) {
    // Samples 10 pixels into a 20 pixel segment and 2 down of 5, away from the outlines and
    // division lines.
    const QColor inside = page.pixelColor(barCorner.X + 20 * i + 10, barCorner.Y + 2);
    EXPECT_EQ(inside.rgb(), QColor(i % 2 == 0 ? Qt::white : Qt::black).rgb()) << i;
  }
}

}  // namespace
