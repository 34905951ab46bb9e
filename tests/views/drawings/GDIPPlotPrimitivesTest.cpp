/*
 * Checks the plot's drawing primitives for lines, polygons, texts and arcs, mostly by reading back
 * what reached a recording canvas rather than by looking at pixels. The fixture binds that canvas
 * to a plan sheet through a graphics scope, so a primitive called on the plot turns its points
 * into page pixels and leaves a call with pen, brush, font and transform for the test to compare.
 * The expected pixels follow from the sheet's scale of 8.8 pixels per unit and its 60 pixel
 * margins. One test renders a real image instead, and another draws with no surface bound.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>

#include "views/drawings/GDIPPlot.h"
#include "views/drawings/SheetTestFixtures.h"
#include "views/drawings/canvas/RecordingCanvas.h"

namespace {

using drawing::MakeArgb;
using drawing::RecordingCanvas;
using drawing::TCanvasBrush;
using drawing::TCanvasCall;
using drawing::TCanvasFont;
using drawing::TCanvasPen;
using sheet_tests::PlanSheet;

// A plan sheet 1000 pixels wide with a recording surface for the test's lifetime.
struct PrimitivesOnASurface : ::testing::Test {
  // The order of these members matters: they are built from top to bottom and destroyed in
  // reverse, so the scope ends while the plot and the canvas it was given still exist.
  std::unique_ptr<TGDIPPlot> plot = PlanSheet();
  RecordingCanvas canvas;
  TGraphicsScope scope{*plot, canvas};
};

// A TColor keeps red in its lowest byte, while ARGB has it above green and blue, so red and blue
// change places: 0xCCBBAA at opacity 255 becomes 0xFFAABBCC. The opacity argument alone supplies
// the alpha byte.
TEST(GDIPPlotPrimitives, ColorToColorMovesTheChannelsIntoArgb) {
  EXPECT_EQ(TGDIPPlot::ColorToColor(255, 200), 0xC8FF0000u);
  EXPECT_EQ(TGDIPPlot::ColorToColor(0xCCBBAA, 255), 0xFFAABBCCu);
  EXPECT_EQ(TGDIPPlot::ColorToColor(static_cast<TColor>(0xFF00000Fu), 10), 0x0A0F0000u)
      << "the highest byte is ignored";
}

// The result is a single style, not a combination of flags. Strikeout wins over underline,
// underline over italic and italic over bold, so a bold italic font comes out as italic only.
TEST(GDIPPlotPrimitives, OneStyleOfAFontByPriority) {
  struct Case {
    bool bold, italic, underline, strike;
    std::uint8_t style;
  };
  for (const Case& c : {Case{true, true, false, false, drawing::fsItalic},
                        Case{true, false, true, false, drawing::fsUnderline},
                        Case{true, true, true, true, drawing::fsStrikeout}, Case{true, false, false, false, drawing::fsBold},
                        Case{false, false, false, false, drawing::fsRegular}}) {
    TFont font;
    font.Bold = c.bold;
    font.Italic = c.italic;
    font.Underline = c.underline;
    font.StrikeOut = c.strike;
    EXPECT_EQ(SingleFontStyle(font), c.style);
  }
}

// The last argument tells plane points (true) from world points (false); on this plan both lead to
// the same pixels. With 8.8 pixels per unit, x = 100 gives 60 + 880 = 940 and y = 50 gives 500 -
// 440 = 60, as page y grows downwards. A null pen or an empty list records no call.
TEST_F(PrimitivesOnASurface, LinesMapWorldOrPlanePoints) {
  TCanvasPen pen;
  plot->DrawLine(&pen, TXYZ{0, 0, 0}, TXYZ{100, 50, 0}, false);
  plot->DrawLine(nullptr, TXYZ{0, 0, 0}, TXYZ{100, 50, 0}, false);
  plot->DrawPolyLine({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}}, &pen, true);
  plot->DrawPolyLine({}, &pen, true);
  plot->DrawPolyLine({{0, 0, 0}}, nullptr, true);
  const auto calls = canvas.Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].Kind, TCanvasCall::DrawLineF);
  EXPECT_EQ(calls[0].Points, (std::vector<TGPPointF>{{60, 500}, {940, 60}}));
  EXPECT_EQ(calls[1].Kind, TCanvasCall::DrawLines);
  EXPECT_EQ(calls[1].Points, (std::vector<TGPPointF>{{60, 500}, {940, 500}, {940, 60}}));
}

TEST_F(PrimitivesOnASurface, LineCapsAreSetForTheLineAndFlatAfterwards) {
  TCanvasPen pen;
  plot->DrawLine(&pen, TXYZ{0, 0, 0}, TXYZ{10, 0, 0}, drawing::lcRoundAnchor, drawing::lcArrowAnchor, true);
  ASSERT_EQ(canvas.Calls().size(), 1u);
  // The caps are read from the recorded pen because the caller's own pen is already flat again by
  // now; a pen reused for a later plain line must not carry the arrow along.
  EXPECT_EQ(canvas.Calls()[0].Pen.StartCap, drawing::lcRoundAnchor);
  EXPECT_EQ(canvas.Calls()[0].Pen.EndCap, drawing::lcArrowAnchor);
  EXPECT_EQ(pen.StartCap, drawing::lcFlat);
  EXPECT_EQ(pen.EndCap, drawing::lcFlat);
}

// The fill has to come before the outline, otherwise it would cover the inner half of the pen's
// stroke. A missing pen or brush drops just its own step.
TEST_F(PrimitivesOnASurface, PolygonsFillThenOutlineWithWhatIsGiven) {
  const TAXYZ triangle{{0, 0, 0}, {100, 0, 0}, {100, 50, 0}};
  const TCanvasPen pen;
  const TCanvasBrush brush = TCanvasBrush::SolidBrush(MakeArgb(255, 1, 2, 3));
  struct Case {
    const TCanvasPen* pen;
    const TCanvasBrush* brush;
    std::vector<TCanvasCall> calls;
  };
  for (const Case& c : {Case{&pen, &brush, {TCanvasCall::FillPolygon, TCanvasCall::DrawPolygon}},
                        Case{nullptr, &brush, {TCanvasCall::FillPolygon}}, Case{&pen, nullptr, {TCanvasCall::DrawPolygon}},
                        Case{nullptr, nullptr, {}}}) {
    // Calls pile up on the shared canvas, so each case must start from an empty record.
    canvas.Clear();
    plot->DrawPolygon(triangle, c.pen, c.brush, true);
    std::vector<TCanvasCall> kinds;
    for (const auto& call : canvas.Calls()) kinds.push_back(call.Kind);
    EXPECT_EQ(kinds, c.calls);
  }
  canvas.Clear();
  plot->DrawPolygon({}, &pen, &brush, true);
  EXPECT_TRUE(canvas.Calls().empty());
}

// An unturned text is drawn straight at its anchor pixel. A turned one is drawn at (0, 0) under a
// transform that moves the origin to the anchor and rotates there, which is why the second
// string's point is zero and its position is looked up in the transform.
TEST_F(PrimitivesOnASurface, TextsTurnAboutTheirAnchorAndLeaveTheTransformAsItWas) {
  const TCanvasFont font{"Arial", 12, drawing::fsRegular};
  const TCanvasBrush brush = TCanvasBrush::SolidBrush(MakeArgb(255, 0, 0, 0));
  plot->DrawText(&font, &brush, TXYZ{50, 25, 0}, "Текст", 0, true);
  plot->DrawText(&font, &brush, TXYZ{50, 25, 0}, "Вверх", 90, true);
  plot->DrawText(nullptr, &brush, TXYZ{50, 25, 0}, "нет", 0, true);
  plot->DrawText(&font, nullptr, TXYZ{50, 25, 0}, "нет", 0, true);
  const auto strings = canvas.CallsOf(TCanvasCall::DrawString);
  ASSERT_EQ(strings.size(), 2u);
  EXPECT_EQ(strings[0].Points[0], (TGPPointF{500, 280}));
  EXPECT_EQ(strings[1].Points[0], (TGPPointF{0, 0}));
  // Under the turn the text's x axis runs up the page from the anchor.
  const drawing::TCanvasTransform& turned = strings[1].Transform;
  EXPECT_NEAR(turned.Dx, 500, 1e-9);
  EXPECT_NEAR(turned.Dy, 280, 1e-9);
  const TGPPointF along = turned.Map(TGPPointF{10, 0});
  EXPECT_NEAR(along.X, 500, 1e-4);
  EXPECT_NEAR(along.Y, 270, 1e-4);
  const TGPPointF below = turned.Map(TGPPointF{0, 10});
  EXPECT_NEAR(below.X, 510, 1e-4) << "the text's lines lie to the right of the anchor";
  const drawing::TCanvasTransform& after = canvas.CurrentTransform();
  // A turn left in place would shift whatever is drawn next, so the transform must be the identity
  // again; the tolerances leave room for rounding in the rotation.
  EXPECT_NEAR(after.M11, 1, 1e-12);
  EXPECT_NEAR(after.M12, 0, 1e-12);
  EXPECT_NEAR(after.M21, 0, 1e-12);
  EXPECT_NEAR(after.M22, 1, 1e-12);
  EXPECT_NEAR(after.Dx, 0, 1e-9);
  EXPECT_NEAR(after.Dy, 0, 1e-9);
}

TEST_F(PrimitivesOnASurface, ItemFontsBecomeOneStyleAtTheItemsOpacity) {
  TFont font;
  font.Name = "Times New Roman";
  font.Bold = true;
  font.Italic = true;
  font.Color = 0x0000FF;
  plot->DrawText(font, 0.5, 9, TXYZ{0, 0, 0}, "Подпись", 0, true);
  font.Italic = false;
  font.Underline = true;
  plot->DrawText(font, 1.0, 10, TXYZ{0, 0, 0}, "Подпись", 0, true);
  const auto strings = canvas.CallsOf(TCanvasCall::DrawString);
  ASSERT_EQ(strings.size(), 2u);
  EXPECT_EQ(strings[0].Font, (TCanvasFont{"Times New Roman", 9, drawing::fsItalic}));
  // Opacity 0.5 gives 0.5 × 255 = 127.5, cut to 127, and the font colour 0x0000FF is pure red.
  EXPECT_EQ(strings[0].Brush, TCanvasBrush::SolidBrush(MakeArgb(127, 255, 0, 0)));
  EXPECT_EQ(strings[1].Font.Style, drawing::fsUnderline);
}

// The square starts half a diameter before the centre: 500 - 88 = 412 and 280 - 88 = 192. The
// sweep changes sign because the page's y axis points down.
TEST_F(PrimitivesOnASurface, ArcsTakeTheirSquareAndCounterClockwiseAngles) {
  TCanvasPen pen;
  plot->DrawArc(&pen, TXYZ{50, 25, 0}, 10, 0, 90, true);
  plot->DrawArc(nullptr, TXYZ{50, 25, 0}, 10, 0, 90, true);
  const auto arcs = canvas.CallsOf(TCanvasCall::DrawArc);
  ASSERT_EQ(arcs.size(), 1u);
  // Diameter Trunc(10 × 2 × 8.8) = 176 about the centre's pixel (500, 280).
  EXPECT_EQ(arcs[0].Rect, (TGPRect{412, 192, 176, 176}));
  EXPECT_EQ(arcs[0].A, 0);
  EXPECT_EQ(arcs[0].B, -90) << "counter-clockwise on the page";
}

// An item that writes "Текст" turned 90 degrees at the plane point (50, 25).
class TTurnedTextItem : public TCustomDrawingItem {
 public:
  using TCustomDrawingItem::TCustomDrawingItem;
  void Draw() override {
    TFont font;
    font.Name = "Arial";
    ParentPlot->DrawText(font, 1.0, 16, TXYZ{50, 25, 0}, "Текст", 90, true);
  }
};

TEST(GDIPPlotPrimitives, ARenderedTextTurnedNinetyDegreesRunsUpFromItsAnchor) {
  const auto plot = PlanSheet();
  MakeDrawingItem<TTurnedTextItem>(*plot, nullptr);
  QImage page;
  ASSERT_EQ(plot->DrawToTImage2(page), TDrawStatus::dsDone);
  const TGPPoint anchor = plot->PlaneToPage(TXYZ{50, 25, 0});
  ASSERT_EQ(anchor, (TGPPoint{500, 280}));
  // The box starts inside out, so the first dark pixel sets every side, and right stays at -1 if
  // nothing was drawn.
  int left = page.width(), top = page.height(), right = -1, bottom = -1;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      // Only nearly opaque, dark pixels count, which keeps the light background and the pale
      // smoothed edges of the letters from widening the box.
      if (c.alpha() < 200 || c.lightness() > 128) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  ASSERT_GE(right, 0) << "the text is drawn";
  EXPECT_GE(left, anchor.X - 1) << "right of the anchor";
  EXPECT_LE(right, anchor.X + 20);
  EXPECT_LE(bottom, anchor.Y + 1) << "above the anchor";
  EXPECT_LT(top, anchor.Y - 30) << "running upwards";
}

// No graphics scope is opened here, so there is no canvas to inspect; the test passes if the calls
// return without crashing.
TEST(GDIPPlotPrimitives, NothingIsDrawnWithoutASurface) {
  const auto plot = PlanSheet();
  TCanvasPen pen;
  plot->DrawLine(&pen, TXYZ{0, 0, 0}, TXYZ{1, 1, 0}, true);
  plot->DrawArc(&pen, TXYZ{0, 0, 0}, 1, 0, 90, true);
  plot->DrawPolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, &pen, nullptr, true);
  SUCCEED();
}

}  // namespace
