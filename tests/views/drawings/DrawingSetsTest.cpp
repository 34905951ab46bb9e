/*
 * Paints line sets and simple polygon sets on a small plan sheet and compares the canvas calls
 * they cause with expected points, pens and brushes. Items are made inside a plot with
 * MakeDrawingItem, their public fields are set, and PaintPageOn sends the result to a
 * RecordingCanvas whose calls are then picked out by kind. A canvas used for a second paint is
 * cleared first so that the counts start again. The sheet shows 100 by 50 metres on 880 by 440
 * pixels, hence the 8.8 pixels per metre behind the expected points. Styles also travel as JSON
 * text from one set to another, without the points.
 */
#include "views/drawings/DrawingSets.h"

#include <gtest/gtest.h>

#include "views/drawings/GDIPPlot.h"
#include "views/drawings/SheetJson.h"
#include "views/drawings/SheetTestFixtures.h"
#include "views/drawings/canvas/RecordingCanvas.h"

namespace {

using drawing::MakeArgb;
using drawing::RecordingCanvas;
using drawing::TCanvasBrush;
using drawing::TCanvasCall;
using drawing::THatchStyle;
using sheet_tests::PlanSheet;

// AddPoint on an empty set has to start a line by itself, as there is no last line to extend;
// after AddLine with no argument the points go to the new empty line, so the first line keeps its
// single point.
TEST(DrawingSets, AddLineCopiesAndAddPointExtendsTheLastLine) {
  const auto plot = PlanSheet();
  auto& set = MakeDrawingItem<TDrawingPolyLinesSet>(*plot, nullptr);
  set.AddPoint({1, 2, 3});
  ASSERT_EQ(set.PolyLines.size(), 1u);
  EXPECT_EQ(set.PolyLines[0], (TAXYZ{{1, 2, 3}}));
  set.AddLine();
  set.AddPoint({1, 0, 0});
  set.AddPoint({2, 0, 0});
  set.AddPoint({3, 0, 0});
  ASSERT_EQ(set.PolyLines.size(), 2u);
  EXPECT_EQ(set.PolyLines[1].size(), 3u);
  TAXYZ points{{0, 0, 0}, {5, 5, 0}};
  set.AddLine(points);
  // Changing the caller's vector after the call shows whether AddLine kept a copy: the stored x
  // stays 0, not 99.
  points[0].x = 99;
  EXPECT_EQ(set.PolyLines[2][0].x, 0) << "the set holds its own copy";
}

TEST(DrawingSets, NewSetsStartEmptyAndSolid) {
  const auto lines = MakeLooseDrawingItem<TDrawingPolyLinesSet>();
  EXPECT_EQ(lines->PenColor, 0);
  EXPECT_EQ(lines->PenStyle, 0);
  EXPECT_EQ(lines->PenWidth, 0);
  EXPECT_FALSE(lines->isPlane);
  EXPECT_TRUE(lines->PolyLines.empty());
  const auto polygons = MakeLooseDrawingItem<TDrawingSimplePolygonsSet>();
  EXPECT_EQ(polygons->BrushStyle, 0);
  EXPECT_TRUE(polygons->Polygons.empty());
  EXPECT_EQ(polygons->tag, 0);
}

TEST(DrawingSets, PenWidthsAreTruncatedFromMillimetresOrMetres) {
  struct Case {
    int dpi;
    bool inMetres;
    double width;
    float pixels;
  };
  // At 96 dpi 3 pixels per millimetre; 1000 pixels wide: 8.8 pixels per metre.
  for (const Case& c : {Case{96, false, 0.5, 1}, Case{600, false, 0.5, 11}, Case{96, false, 0.2, 0},
                        Case{96, true, 0.5, 4}, Case{96, true, 2, 17}}) {
    const auto plot = PlanSheet(c.dpi == 96 ? 1000 : 6500, c.dpi);
    auto& set = MakeDrawingItem<TDrawingPolyLinesSet>(*plot, nullptr);
    set.PenWidth = c.width;
    set.PenInMeters = c.inMetres;
    set.AddLine({{0, 0, 0}, {10, 0, 0}});
    RecordingCanvas canvas;
    plot->PaintPageOn(canvas);
    const auto lines = canvas.CallsOf(TCanvasCall::DrawLines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Pen.Width, c.pixels) << c.dpi << " dpi, " << c.width << (c.inMetres ? " m" : " mm");
  }
}

TEST(DrawingSets, PolylinesDrawInTheirStyleOrInTheSelectionColour) {
  const auto plot = PlanSheet();
  auto& set = MakeDrawingItem<TDrawingPolyLinesSet>(*plot, nullptr);
  set.PenColor = 0x0000FF;
  set.PenStyle = 3;
  set.Alfa = 0.5;
  set.isPlane = true;
  set.AddLine({{0, 0, 0}, {100, 50, 0}});
  set.AddLine({{0, 50, 0}, {50, 50, 0}, {50, 0, 0}});
  RecordingCanvas canvas;
  plot->PaintPageOn(canvas);
  auto lines = canvas.CallsOf(TCanvasCall::DrawLines);
  ASSERT_EQ(lines.size(), 2u);
  // Page y runs downwards: for the far corner x is 60 + 100 x 8.8 = 940 and y is 500 - 50 x 8.8 =
  // 60.
  EXPECT_EQ(lines[0].Points, (std::vector<TGPPointF>{{60, 500}, {940, 60}}));
  EXPECT_EQ(lines[1].Points.size(), 3u);
  // A TColor keeps red in its low byte, so 0x0000FF is red; an Alfa of 0.5 is 127.5 of 255, cut to
  // 127.
  EXPECT_EQ(lines[0].Pen.Color, MakeArgb(127, 255, 0, 0));
  EXPECT_EQ(lines[0].Pen.DashStyle, drawing::TDashStyle::DashDot);

  // Selection swaps the pen colour for blue while the alpha of 127 stays.
  set.Select();
  canvas.Clear();
  plot->PaintPageOn(canvas);
  lines = canvas.CallsOf(TCanvasCall::DrawLines);
  EXPECT_EQ(lines[0].Pen.Color, MakeArgb(127, 0, 0, 255));
}

// Styles 5 and 8 lie past the four dash patterns and fall back to Solid, so such a number still
// draws a line.
TEST(DrawingSets, PenStylesBecomeDashStyles) {
  using drawing::TDashStyle;
  for (const auto& [style, dash] : {std::pair{0, TDashStyle::Solid}, std::pair{1, TDashStyle::Dash},
                                    std::pair{2, TDashStyle::Dot}, std::pair{3, TDashStyle::DashDot},
                                    std::pair{4, TDashStyle::DashDotDot}, std::pair{5, TDashStyle::Solid},
                                    std::pair{8, TDashStyle::Solid}})
    EXPECT_EQ(DashStyleOfPenStyle(style), dash) << style << (style == 5 ? " (psClear draws solid)" : "");
}

TEST(DrawingSets, BrushStylesBecomeHatchesOnWhiteOrSolidFills) {
  struct Case {
    int style;
    TCanvasBrush brush;
  };
  const drawing::TArgb red = MakeArgb(200, 255, 0, 0);
  // The hatch background is white at the same alpha as the pattern, so a translucent hatch stays
  // translucent between its strokes as well.
  const drawing::TArgb white = MakeArgb(200, 255, 255, 255);
  for (const Case& c : {Case{0, TCanvasBrush::SolidBrush(red)}, Case{1, TCanvasBrush::SolidBrush(red)},
                        Case{2, TCanvasBrush::HatchBrush(THatchStyle::Horizontal, red, white)},
                        Case{4, TCanvasBrush::HatchBrush(THatchStyle::ForwardDiagonal, red, white)},
                        Case{7, TCanvasBrush::HatchBrush(THatchStyle::DiagonalCross, red, white)},
                        Case{8, TCanvasBrush::SolidBrush(red)}})
    EXPECT_EQ(BrushOfBrushStyle(c.style, 0x0000FF, 200), c.brush) << c.style;
}

TEST(DrawingSets, PolygonsFillThenOutlineAndOnlyOutlineInDraft) {
  const auto plot = PlanSheet();
  auto& set = MakeDrawingItem<TDrawingSimplePolygonsSet>(*plot, nullptr);
  set.PenColor = 0x000000;
  set.BrushColor = 0x00FF00;
  set.BrushStyle = 7;
  set.isPlane = true;
  set.Polygons = {{{0, 0, 0}, {100, 0, 0}, {100, 50, 0}}};
  RecordingCanvas canvas;
  plot->PaintPageOn(canvas);
  auto drawn = canvas.DrawingCalls();
  // Index 0 is a call made before the set's own, so the fill is at 1 and the outline at 2; in
  // draft the fill drops out and the outline moves up to 1.
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[1].Kind, TCanvasCall::FillPolygon);
  EXPECT_EQ(drawn[1].Brush, TCanvasBrush::HatchBrush(THatchStyle::DiagonalCross, MakeArgb(255, 0, 255, 0),
                                                     MakeArgb(255, 255, 255, 255)));
  EXPECT_EQ(drawn[2].Kind, TCanvasCall::DrawPolygon);
  EXPECT_EQ(drawn[2].Points, (std::vector<TGPPointF>{{60, 500}, {940, 500}, {940, 60}}));

  set.BrushStyle = 1;
  set.Select();
  canvas.Clear();
  plot->PaintPageOn(canvas);
  drawn = canvas.DrawingCalls();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[1].Brush, TCanvasBrush::SolidBrush(MakeArgb(255, 0, 255, 0))) << "the fill keeps its colour";
  EXPECT_EQ(drawn[2].Pen.Color, MakeArgb(255, 0, 0, 255)) << "the outline in the selection colour";

  plot->isDraftDraw = true;
  canvas.Clear();
  plot->PaintPageOn(canvas);
  drawn = canvas.DrawingCalls();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1].Kind, TCanvasCall::DrawPolygon);
}

TEST(DrawingSets, HiddenSetsDrawNothing) {
  const auto plot = PlanSheet();
  auto& lines = MakeDrawingItem<TDrawingPolyLinesSet>(*plot, nullptr);
  lines.AddLine({{0, 0, 0}, {1, 1, 0}});
  lines.visible = false;
  // No canvas is open yet, so a hidden set has to return before it reaches for one.
  lines.Draw();
  RecordingCanvas canvas;
  {
    TGraphicsScope scope(*plot, canvas);
    lines.Draw();
  }
  EXPECT_TRUE(canvas.Calls().empty());
}

TEST(DrawingSets, AStyleReadByAnotherSetRestylesItAndKeepsItsPoints) {
  const auto plot = PlanSheet();
  auto& source = MakeDrawingItem<TDrawingSimplePolygonsSet>(*plot, nullptr);
  source.PenStyle = 2;
  source.PenColor = 0x123456;
  source.BrushStyle = 5;
  source.BrushColor = 0x0000FF;
  source.isPlane = true;
  source.PenInMeters = true;
  source.PenWidth = 0.35;
  source.Polygons = {{{1, 1, 0}, {2, 2, 0}, {3, 1, 0}}};
  const std::string text = source.ToJSONString(false);
  // Field order and spelling are fixed here: flags are the strings "-1" and "0", red is written by
  // its name, a colour without one as $ and eight hex digits, and neither Alfa nor the points
  // appear.
  EXPECT_EQ(text,
            "{\"PenStyle\":2,\"PenColor\":\"$00123456\",\"BrushStyle\":5,\"BrushColor\":\"clRed\",\"isPlane\":\"-1\","
            "\"PenInMeters\":\"-1\",\"PenWidth\":0.35}");
  EXPECT_EQ(source.ToJSONString(true), text) << "the template form is the same";

  auto& reader = MakeDrawingItem<TDrawingSimplePolygonsSet>(*plot, nullptr);
  reader.Polygons = {{{7, 7, 0}, {8, 8, 0}, {9, 7, 0}}};
  reader.FromJSONString(text, false);
  EXPECT_EQ(reader.PenStyle, 2);
  EXPECT_EQ(reader.PenColor, 0x123456);
  EXPECT_EQ(reader.BrushStyle, 5);
  EXPECT_EQ(reader.BrushColor, 0x0000FF);
  EXPECT_TRUE(reader.isPlane);
  EXPECT_TRUE(reader.PenInMeters);
  EXPECT_EQ(reader.PenWidth, 0.35);
  EXPECT_EQ(reader.Polygons[0][0], (TXYZ{7, 7, 0}));

  auto& lines = MakeDrawingItem<TDrawingPolyLinesSet>(*plot, nullptr);
  lines.PenStyle = 1;
  lines.PenWidth = 0.5;
  lines.AddLine({{0, 0, 0}, {1, 0, 0}});
  const std::string lineText = lines.ToJSONString(false);
  EXPECT_EQ(lineText, "{\"PenStyle\":1,\"PenColor\":\"clBlack\",\"isPlane\":\"0\",\"PenInMeters\":\"0\",\"PenWidth\":0.5}");
  auto& lineReader = MakeDrawingItem<TDrawingPolyLinesSet>(*plot, nullptr);
  lineReader.AddLine({{5, 5, 0}, {6, 6, 0}});
  lineReader.FromJSONString(lineText, true);
  EXPECT_EQ(lineReader.PenStyle, 1);
  EXPECT_EQ(lineReader.PenWidth, 0.5);
  EXPECT_EQ(lineReader.PolyLines[0][0], (TXYZ{5, 5, 0}));
  // A key that is missing is an error, not a default, and keys are matched with their letter case;
  // the message must name the key that was looked for.
  EXPECT_THROW(lineReader.FromJSONString("{\"PenStyle\":1}", false), ESheetJsonError);
  try {
    std::string lowerCase = lineText;
    lowerCase.replace(lowerCase.find("PenColor"), 8, "pencolor");
    lineReader.FromJSONString(lowerCase, false);
    FAIL() << "\"pencolor\" was read for \"PenColor\"";
  } catch (const ESheetJsonError& error) {
    EXPECT_NE(std::string(error.what()).find("\"PenColor\""), std::string::npos) << error.what();
  }
}

}  // namespace
