/*
 * Checks the frame drawn round a sheet: its rectangle, the grid at whole steps, the coordinate
 * labels and the JSON form. Most drawing tests build a sheet over a known plane rectangle, set the
 * grid steps, paint the page onto a recording canvas and sort the recorded calls into grid lines,
 * frame lines and labels. Expected positions come from the sheet's own plane-to-page conversion or
 * from worked pixel values. The JSON tests use loose frames without a sheet.
 */
#include "views/drawings/DrawingBorder.h"

#include <gtest/gtest.h>

#include "views/drawings/GDIPPlot.h"
#include "views/drawings/SheetJson.h"
#include "views/drawings/SheetTestFixtures.h"
#include "views/drawings/canvas/RecordingCanvas.h"

namespace {

using drawing::MakeArgb;
using drawing::RecordingCanvas;
using drawing::TCanvasCall;
using drawing::TRecordedCall;
using sheet_tests::TProbeItem;

// A sheet whose plane extent is the rectangle from (x0, y0) to (x1, y1), 1000 pixels at 96 dpi.
std::unique_ptr<TGDIPPlot> SheetOver(double x0, double y0, double x1, double y1) {
  // The page width is set after Init, when the plane extent is known, because the scale follows
  // from both.
  auto plot = std::make_unique<TGDIPPlot>();
  plot->Init(96, TXYZ{0, 0, 0}, TXYZ{0, 0, 1}, {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}, 0);
  plot->SetPageWidth(1000, 96);
  return plot;
}

struct TFrameDrawing {
  std::vector<TRecordedCall> gridLines;
  std::vector<TRecordedCall> frameLines;
  std::vector<TRecordedCall> labels;
};

// The frame's lines split into grid and frame lines by their colours, and its labels.
TFrameDrawing DrawFrame(TGDIPPlot& plot, const TDrawingBorder& frame) {
  RecordingCanvas canvas;
  plot.PaintPageOn(canvas);
  TFrameDrawing drawing;
  // The frame's own alpha goes into the colour, so the sorting also works for a half-transparent
  // frame.
  const drawing::TArgb gridColour = TGDIPPlot::ColorToColor(frame.NetColor, frame.AlphaByte());
  for (const TRecordedCall& call : canvas.CallsOf(TCanvasCall::DrawLine))
    (call.Pen.Color == gridColour ? drawing.gridLines : drawing.frameLines).push_back(call);
  drawing.labels = canvas.CallsOf(TCanvasCall::DrawString);
  return drawing;
}

std::vector<std::string> Texts(const std::vector<TRecordedCall>& labels) {
  std::vector<std::string> texts;
  for (const TRecordedCall& label : labels) texts.push_back(label.Text);
  return texts;
}

// The grid is switched on from the start, but NetXStep is 0, and with such a step no grid is drawn
// until a step is set.
TEST(DrawingBorder, CreatedWithItsDefaults) {
  const auto frame = MakeLooseDrawingItem<TDrawingBorder>();
  EXPECT_EQ(frame->tag, 1);
  EXPECT_EQ(frame->PenColor, 0);
  EXPECT_EQ(frame->BorderWidthMM, 0);
  EXPECT_EQ(frame->NetLineHeightMM, 0.1);
  EXPECT_EQ(frame->NetXStep, 0);
  EXPECT_TRUE(frame->NetVisible);
  EXPECT_FALSE(frame->SubNetVisible);
  EXPECT_EQ(frame->NetColor, 0x808080);
  EXPECT_EQ(frame->TicksHeightMM, 3.0);
  EXPECT_TRUE(frame->TicksVisible);
  EXPECT_EQ(frame->TxtFont.Name, "Arial");
  EXPECT_EQ(frame->TxtFont.Color, 0x808080);
  EXPECT_EQ(frame->ClassName(), "TDrawingBorder");
}

// Lines stand at multiples of the step, not at distances from the corner. Between 12.4 and 212
// these are 50, 100, 150 and 200, and between -7.5 and 93.9 they are 0 and 50, so six lines. The
// vertical ones are recorded first, and the labels follow the same order.
TEST(DrawingBorder, GridLinesSnapToTheStepsInsideTheExtent) {
  const auto plot = SheetOver(12.4, -7.5, 212.0, 93.9);
  auto& frame = MakeDrawingItem<TDrawingBorder>(*plot, nullptr);
  frame.NetXStep = 50;
  frame.NetYStep = 50;
  const TFrameDrawing drawn = DrawFrame(*plot, frame);
  ASSERT_EQ(drawn.gridLines.size(), 6u);
  const double xs[] = {50, 100, 150, 200};
  for (int k = 0; k < 4; ++k) {
    // PlaneToPage gives whole pixels, while the canvas records floats, hence the casts in the
    // comparison.
    const TGPPoint from = plot->PlaneToPage(TXYZ{xs[k], -7.5, 0});
    const TGPPoint to = plot->PlaneToPage(TXYZ{xs[k], 93.9, 0});
    EXPECT_EQ(drawn.gridLines[k].Points,
              (std::vector<TGPPointF>{{static_cast<float>(from.X), static_cast<float>(from.Y)},
                                      {static_cast<float>(to.X), static_cast<float>(to.Y)}}))
        << xs[k];
  }
  for (int k = 0; k < 2; ++k) {
    const TGPPoint from = plot->PlaneToPage(TXYZ{12.4, 50.0 * k, 0});
    const TGPPoint to = plot->PlaneToPage(TXYZ{212, 50.0 * k, 0});
    EXPECT_EQ(drawn.gridLines[4 + k].Points[0].Y, static_cast<float>(from.Y));
    EXPECT_EQ(drawn.gridLines[4 + k].Points[1].X, static_cast<float>(to.X));
  }
  EXPECT_EQ(Texts(drawn.labels), (std::vector<std::string>{"50", "100", "150", "200", "0", "50"}));
  // A label's upper-left corner: on its line, 1.2 label heights above the frame's lower edge.
  const double lift = 1.2 * 3 * 3 / plot->SK;
  EXPECT_EQ(drawn.labels[1].Points[0], plot->PlaneToPageF(TXYZ{100, -7.5 + lift, 0}));
  EXPECT_EQ(drawn.labels[4].Points[0], plot->PlaneToPageF(TXYZ{12.4, 0 + lift, 0}));
  EXPECT_EQ(drawn.labels[0].Font.Size, 9);
  EXPECT_EQ(drawn.labels[0].Font.Family, "Arial");
  EXPECT_EQ(drawn.labels[0].Brush.Fore, MakeArgb(255, 128, 128, 128));
}

TEST(DrawingBorder, TheFrameRectangleJoinsTheExtentsCorners) {
  const auto plot = SheetOver(0, 0, 100, 50);
  auto& frame = MakeDrawingItem<TDrawingBorder>(*plot, nullptr);
  frame.BorderWidthMM = 0.5;
  // Colours keep red in the lowest byte, so 0x0000FF is red and the expected ARGB value has its
  // 255 in the red place.
  frame.PenColor = 0x0000FF;
  const TFrameDrawing drawn = DrawFrame(*plot, frame);
  ASSERT_EQ(drawn.frameLines.size(), 4u);
  // The 100 units of width take the 880 pixels from 60 to 940, which is 8.8 pixels a unit, so the
  // height of 50 takes 440, from 60 to 500. Page y grows downwards, so plane y = 0 lies at 500.
  // The sides run up the left, along the top, down the right and back.
  const std::vector<std::vector<TGPPointF>> expected{{{60, 500}, {60, 60}},
                                                     {{60, 60}, {940, 60}},
                                                     {{940, 60}, {940, 500}},
                                                     {{940, 500}, {60, 500}}};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(drawn.frameLines[k].Points, expected[k]) << k;
    EXPECT_EQ(drawn.frameLines[k].Pen.Width, 2) << "Ceil(0.5 mm × 3 pixels)";
    EXPECT_EQ(drawn.frameLines[k].Pen.Color, MakeArgb(255, 255, 0, 0));
  }
}

// One unusable step switches off the grid and the labels in both axes, not just in its own. A step
// has to be positive and smaller than the whole-metre range of its axis.
TEST(DrawingBorder, StepsOutsideTheRangeDrawNoGridInEitherAxis) {
  // The whole-metre ranges are 13..212 (width 199) and -7..93 (width 100).
  struct Case {
    int x;
    int y;
    std::size_t lines;
  };
  // 199 equals the x range and 100 the y range, so both are refused. With 198 and 99 each axis has
  // one multiple inside, x = 198 and y = 0, which makes two lines.
  for (const Case& c : {Case{0, 50, 0}, Case{50, 0, 0}, Case{-50, 50, 0}, Case{50, -10, 0}, Case{199, 50, 0},
                        Case{50, 100, 0}, Case{198, 99, 2}}) {
    const auto plot = SheetOver(12.4, -7.5, 212.0, 93.9);
    auto& frame = MakeDrawingItem<TDrawingBorder>(*plot, nullptr);
    frame.NetXStep = c.x;
    frame.NetYStep = c.y;
    const TFrameDrawing drawn = DrawFrame(*plot, frame);
    EXPECT_EQ(drawn.gridLines.size(), c.lines) << c.x << " " << c.y;
    EXPECT_EQ(drawn.labels.size(), c.lines) << c.x << " " << c.y;
    EXPECT_EQ(drawn.frameLines.size(), 4u) << "the rectangle is always drawn";
  }
}

TEST(DrawingBorder, GridAndLabelSwitches) {
  struct Case {
    bool net;
    bool ticks;
    std::size_t lines;
    std::size_t labels;
  };
  // Labels belong to the grid: with the net off there are none, even though the ticks are switched
  // on. Turning off the ticks alone leaves the six lines in place.
  for (const Case& c : {Case{true, true, 6, 6}, Case{true, false, 6, 0}, Case{false, true, 0, 0}}) {
    const auto plot = SheetOver(12.4, -7.5, 212.0, 93.9);
    auto& frame = MakeDrawingItem<TDrawingBorder>(*plot, nullptr);
    frame.NetXStep = 50;
    frame.NetYStep = 50;
    frame.NetVisible = c.net;
    frame.TicksVisible = c.ticks;
    const TFrameDrawing drawn = DrawFrame(*plot, frame);
    EXPECT_EQ(drawn.gridLines.size(), c.lines);
    EXPECT_EQ(drawn.labels.size(), c.labels);
  }
}

// The multiples of 50 from -120 to 80 are -100, -50, 0 and 50, and from -60 to 40 they are -50 and
// 0. Zero is written without a sign.
TEST(DrawingBorder, NegativeCoordinatesCarryAMinusSign) {
  const auto plot = SheetOver(-120, -60, 80, 40);
  auto& frame = MakeDrawingItem<TDrawingBorder>(*plot, nullptr);
  frame.NetXStep = 50;
  frame.NetYStep = 50;
  frame.Alfa = 0.5;
  const TFrameDrawing drawn = DrawFrame(*plot, frame);
  EXPECT_EQ(Texts(drawn.labels), (std::vector<std::string>{"-100", "-50", "0", "50", "-50", "0"}));
  // An opacity of 0.5 becomes the alpha byte 127, and the labels carry it as the lines do.
  EXPECT_EQ(drawn.labels[0].Brush.Fore, MakeArgb(127, 128, 128, 128));
  EXPECT_EQ(drawn.frameLines.size(), 4u);
}

// At 600 dpi a millimetre is 23.6 pixels, cut to 23. The line width is rounded up, so 0.1 × 23 =
// 2.3 gives 3, while the default border width of 0 mm stays 0.
TEST(DrawingBorder, GridLineWidthAndLabelHeightFollowTheResolution) {
  auto plot = std::make_unique<TGDIPPlot>();
  plot->Init(600, TXYZ{0, 0, 0}, TXYZ{0, 0, 1}, {{0, 0, 0}, {200, 0, 0}, {200, 100, 0}, {0, 100, 0}}, 0);
  plot->SetPageWidth(6000, 600);
  auto& frame = MakeDrawingItem<TDrawingBorder>(*plot, nullptr);
  frame.NetXStep = 50;
  frame.NetYStep = 50;
  const TFrameDrawing drawn = DrawFrame(*plot, frame);
  ASSERT_FALSE(drawn.gridLines.empty());
  EXPECT_EQ(drawn.gridLines[0].Pen.Width, 3) << "Ceil(0.1 mm × 23 pixels)";
  EXPECT_EQ(drawn.labels[0].Font.Size, 69) << "3 mm × 23 pixels";
  EXPECT_EQ(drawn.frameLines[0].Pen.Width, 0) << "the thinnest line";
}

TEST(DrawingBorder, TheFrameDrawsItsChildrenAfterItself) {
  const auto plot = SheetOver(0, 0, 100, 50);
  auto& frame = MakeDrawingItem<TDrawingBorder>(*plot, nullptr);
  std::vector<std::string> log;
  MakeDrawingItem<TProbeItem>(*plot, &frame, &log);
  RecordingCanvas canvas;
  plot->PaintPageOn(canvas);
  EXPECT_EQ(log, (std::vector<std::string>{"#1"}));
  // The probe draws with DrawLineF and the frame's own lines are DrawLine, so the kind of the last
  // call shows whose it is.
  EXPECT_EQ(canvas.DrawingCalls().back().Kind, TCanvasCall::DrawLineF) << "the child's line comes last";
}

// Switches are written as the strings "-1" and "0" and colours by name. In the font style the
// first digit stands for bold and the third for underline, so these two together give "1010".
TEST(DrawingBorder, JsonFormHoldsTheWholeFrame) {
  const auto frame = MakeLooseDrawingItem<TDrawingBorder>();
  frame->NetXStep = 100;
  frame->NetYStep = 50;
  frame->SubNetXStep = 10;
  frame->SubNetYStep = 5;
  frame->BorderWidthMM = 0.5;
  frame->TxtFont.Bold = true;
  frame->TxtFont.Underline = true;
  const std::string text = frame->ToJSONString(false);
  EXPECT_EQ(text,
            "{\"PenColor\":\"clBlack\",\"BorderWidthMM\":0.5,\"NetLineHeightMM\":0.1,\"NetXStep\":100,\"NetYStep\":50,"
            "\"NetVisible\":\"-1\",\"SubNetVisible\":\"0\",\"NetColor\":\"clGray\",\"SubNetXStep\":10,"
            "\"SubNetYStep\":5,\"TicksVisible\":\"-1\",\"TicksHeightMM\":3,\"TxtFontName\":\"Arial\","
            "\"TxtFontStyle\":\"1010\"}");
  EXPECT_EQ(frame->ToJSONString(true), text);

  const auto other = MakeLooseDrawingItem<TDrawingBorder>();
  // The reading frame gets a label colour of its own first, to show that loading leaves it alone.
  other->TxtFont.Color = 0x0000FF;
  other->FromJSONString(text, true);
  EXPECT_EQ(other->NetXStep, 100) << "a template carries the grid steps";
  EXPECT_EQ(other->NetYStep, 50);
  EXPECT_EQ(other->SubNetXStep, 10);
  EXPECT_EQ(other->BorderWidthMM, 0.5);
  EXPECT_TRUE(other->TxtFont.Bold);
  EXPECT_TRUE(other->TxtFont.Underline);
  EXPECT_EQ(other->TxtFont.Color, 0x0000FF) << "the font's colour is not in the form";
}

// Keys are read in a fixed order that differs from their order in the text, and each value is
// stored as soon as it is read. A missing key throws but does not undo the values already stored,
// so the frame is left partly changed.
TEST(DrawingBorder, ReadingStopsAtAMissingKeyInItsReadOrder) {
  const auto frame = MakeLooseDrawingItem<TDrawingBorder>();
  // "NetVisible" is missing: the sub-grid steps come before it in the read order, the grid
  // colour after it.
  const std::string text =
      "{\"PenColor\":\"clRed\",\"BorderWidthMM\":1,\"NetLineHeightMM\":0.2,\"NetXStep\":10,\"NetYStep\":20,"
      "\"SubNetVisible\":\"-1\",\"NetColor\":\"clBlue\",\"SubNetXStep\":1,\"SubNetYStep\":2,\"TicksVisible\":\"0\","
      "\"TicksHeightMM\":4,\"TxtFontName\":\"Times New Roman\",\"TxtFontStyle\":\"0100\"}";
  EXPECT_THROW(frame->FromJSONString(text, false), ESheetJsonError);
  EXPECT_EQ(frame->PenColor, 0x0000FF);
  EXPECT_EQ(frame->NetYStep, 20);
  // This key comes after NetColor in the text and was still stored, while NetColor below keeps its
  // default. That shows the reading follows its own order.
  EXPECT_EQ(frame->SubNetYStep, 2);
  EXPECT_EQ(frame->NetColor, 0x808080);
  EXPECT_FALSE(frame->SubNetVisible);
  EXPECT_EQ(frame->TxtFont.Name, "Arial");
}

}  // namespace
