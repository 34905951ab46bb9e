/*
 * Checks how a drawing sheet maps between world, plane and page pixels, and how it paints its
 * items. Sizing sets pixels per millimetre, margins, scale and rectangles in that order, and the
 * conversions and the clip then read that shared state, so Init has to come before a page size and
 * a page size before any conversion. The page's y axis runs down while the plane's runs up, and an
 * active view port shifts every page coordinate by its origin. Painting is checked through a
 * canvas that records calls, so order, colours and rectangles are compared without rendering.
 */
#include "views/drawings/GDIPPlot.h"

#include <gtest/gtest.h>

#include "views/drawings/DrawingBorder.h"
#include "views/drawings/SheetTestFixtures.h"
#include "views/drawings/canvas/RecordingCanvas.h"

namespace {

using drawing::RecordingCanvas;
using drawing::TCanvasCall;
using sheet_tests::PlanOutline;
using sheet_tests::PlanSheet;
using sheet_tests::TProbeItem;

TEST(GDIPPlot, CreatedWithItsDefaults) {
  const TGDIPPlot plot;
  EXPECT_EQ(plot.BordersMM, (TSheetBorders{20, 20, 20, 20}));
  // Colours are held with blue in the high byte, so 0xFF0000 is blue here; the painting test below
  // expects the same value as ARGB 255, 0, 0, 255.
  EXPECT_EQ(plot.SelectionColor, 0xFF0000) << "pure blue";
  EXPECT_TRUE(plot.isNew);
  EXPECT_FALSE(plot.isDraftDraw);
  EXPECT_FALSE(plot.ViewPortSet);
  EXPECT_EQ(plot.SK, 0);
  EXPECT_EQ(plot.PlotType, 0);
  EXPECT_TRUE(plot.Items.empty());
  EXPECT_TRUE(plot.ViewDefaults.empty());
  EXPECT_EQ(plot.graphics, nullptr);
}

TEST(GDIPPlot, PageWidthSetsScaleMarginsAndMapping) {
  const auto plot = PlanSheet(1000, 96);
  EXPECT_EQ(plot->CurDPI, 96);
  // 96 / 25.4 is 3.78 pixels per millimetre, cut to the whole number 3. All sizes in millimetres
  // rest on it: margins 20 × 3 = 60, drawing width 1000 - 2 × 60 = 880, scale 880 / 100 m = 8.8.
  EXPECT_EQ(plot->CurDPmm, 3);
  EXPECT_EQ(plot->BordersInt, (TSheetBorders{60, 60, 60, 60}));
  EXPECT_EQ(plot->PageWidth, 880);
  EXPECT_DOUBLE_EQ(plot->SK, 8.8);
  // The height follows from the scale, 50 m × 8.8 = 440, and the whole image adds both margins:
  // 440 + 120 = 560.
  EXPECT_EQ(plot->PageHeight, 440);
  EXPECT_EQ(plot->AllImageRect, (TGPRect{0, 0, 1000, 560}));
  // The clip rectangle reaches one pixel beyond the 880 by 440 drawing area on every side, hence
  // 59 and 882 instead of 60 and 880.
  EXPECT_EQ(plot->BorderRect, (TGPRect{59, 59, 882, 442}));
  struct Case {
    TXYZ p;
    TGPPoint page;
  };
  // World y = 0 lies at the bottom, 60 + 440 = 500, and y = 50 at the top margin, 60. On this
  // horizontal plane z has no effect on the page point, as the cases with 7 and -3 show.
  for (const Case& c : {Case{{0, 0, 0}, {60, 500}}, Case{{100, 50, 0}, {940, 60}}, Case{{100, 0, 7}, {940, 500}},
                        Case{{0, 50, -3}, {60, 60}}}) {
    EXPECT_EQ(plot->WorldToPage(c.p), c.page) << c.p.ToString();
    EXPECT_EQ(plot->PlaneToPage(c.p), c.page) << c.p.ToString();
    const TGPPointF f = plot->WorldToPageF(c.p);
    EXPECT_EQ(f.X, static_cast<float>(c.page.X));
    EXPECT_EQ(f.Y, static_cast<float>(c.page.Y));
  }
  EXPECT_EQ(plot->WorldToPage(PlanOutline()),
            (TPointDynArray{{60, 500}, {940, 500}, {940, 60}, {60, 60}}));
}

TEST(GDIPPlot, PixelsPerMillimetreFollowTheResolution) {
  // The division by 25.4 is cut, not rounded: 300 gives 11.8 and so 11, 600 gives 23.6 and so 23.
  // Rounding would turn 96 into 4 and change every margin.
  for (const auto& [dpi, dpmm] : {std::pair{96, 3}, std::pair{300, 11}, std::pair{600, 23}}) {
    const auto plot = PlanSheet(4000, dpi);
    EXPECT_EQ(plot->CurDPmm, dpmm) << dpi;
    EXPECT_EQ(plot->BordersInt.Left, 20 * dpmm) << dpi;
  }
}

TEST(GDIPPlot, ViewPortMovesPointsAndTheClip) {
  // 920 pixels wide: a drawing area of 800 pixels, 8 pixels per metre.
  const auto plot = PlanSheet(920, 96);
  ASSERT_DOUBLE_EQ(plot->SK, 8);
  // The point lies outside the plan on purpose, to land inside the view port set below: x = 60 +
  // 142.5 × 8 = 1200, y = 60 + (50 + 42.5) × 8 = 800.
  const TXYZ p{142.5, -42.5, 0};
  ASSERT_EQ(plot->PlaneToPage(p), (TGPPoint{1200, 800}));
  plot->SetViewPort(1000, 500, 300, 200);
  // The view port's origin is subtracted: 1200 - 1000 = 200 and 800 - 500 = 300. PageToPlane has
  // to add it back, or the point under the mouse would be wrong while scrolled.
  EXPECT_EQ(plot->PlaneToPage(p), (TGPPoint{200, 300}));
  const TXYZ back = plot->PageToPlane(TGPPoint{200, 300});
  EXPECT_DOUBLE_EQ(back.x, 142.5);
  EXPECT_DOUBLE_EQ(back.y, -42.5);

  RecordingCanvas canvas;
  plot->PaintPageOn(canvas);
  const auto clips = canvas.CallsOf(TCanvasCall::SetClip);
  ASSERT_EQ(clips.size(), 1u);
  // The clip moves with the points by the same origin. Its size stays that of the full sheet's
  // drawing area, not of the 300 by 200 view port.
  EXPECT_EQ(clips[0].Rect, (TGPRect{59 - 1000, 59 - 500, 802, 402}));

  plot->UnsetViewPort();
  EXPECT_FALSE(plot->ViewPortSet);
  EXPECT_EQ(plot->ViewPort, plot->AllImageRect);
  EXPECT_EQ(plot->PlaneToPage(p), (TGPPoint{1200, 800}));
}

TEST(GDIPPlot, PageToPlaneInvertsTheMappingWithinOnePixel) {
  const auto plot = PlanSheet(1000, 96);
  for (const TXYZ& p : {TXYZ{0, 0, 0}, TXYZ{33.3, 17.77, 0}, TXYZ{-12.5, 61.1, 0}, TXYZ{99.99, 0.01, 0}}) {
    const TXYZ back = plot->PageToPlane(plot->WorldToPage(p));
    // WorldToPage gives whole pixels, so the way back can be off by up to one pixel, which is 1 /
    // SK metres.
    EXPECT_NEAR(back.x, p.x, 1 / plot->SK) << p.ToString();
    EXPECT_NEAR(back.y, p.y, 1 / plot->SK) << p.ToString();
    EXPECT_EQ(back.z, 0);
  }
}

TEST(GDIPPlot, InitClosesAnOpenOutlineOnly) {
  struct Case {
    const char* name;
    TAXYZ outline;
    std::size_t points;
  };
  // The tolerance is strict: a last point 0.001 away from the first still counts as open and gets
  // a closing point, 4 + 1 = 5, while one less than 0.001 away on each axis is left as it is.
  const Case cases[] = {
      {"open", PlanOutline(), 5},
      {"closed exactly", {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 0, 0}}, 4},
      {"closed within 0.001", {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0.0005, -0.0005, 0.0009}}, 4},
      {"open by 0.001", {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0.001, 0, 0}}, 5},
  };
  for (const Case& c : cases) {
    TGDIPPlot plot;
    plot.Init(96, TXYZ{0, 0, 0}, TXYZ{0, 0, 1}, c.outline, 0);
    ASSERT_EQ(plot.Border3D.size(), c.points) << c.name;
    EXPECT_EQ(plot.Border3D.front(), c.outline.front()) << c.name;
    EXPECT_EQ(plot.Border2D.size(), c.points) << c.name;
  }
}

TEST(GDIPPlot, InitSetsThePlaneAndItsExtent) {
  TGDIPPlot plot;
  plot.Init(96, TXYZ{10, 20, 3}, TXYZ{0, 0, 2}, {{10, 20, 3}, {30, 20, 3}, {30, 25, 3}}, 0);
  EXPECT_EQ(plot.Normal, (TXYZ{0, 0, 1})) << "made unit length";
  EXPECT_EQ(plot.ZeroPoint, (TXYZ{10, 20, 3}));
  // The extent is measured in the plane from ZeroPoint, so the world corner 30, 25 becomes 30 - 10
  // = 20 and 25 - 20 = 5.
  EXPECT_NEAR(plot.BBox2D[0].x, 0, 1e-12);
  EXPECT_NEAR(plot.BBox2D[0].y, 0, 1e-12);
  EXPECT_NEAR(plot.BBox2D[1].x, 20, 1e-12);
  EXPECT_NEAR(plot.BBox2D[1].y, 5, 1e-12);
  EXPECT_EQ(plot.BBox2D[1].z, 0);
}

TEST(GDIPPlot, AVerticalPlaneRoundTripsWorldPoints) {
  TGDIPPlot plot;
  plot.Init(96, TXYZ{5, 5, 0}, TXYZ{1, 0, 0}, {{5, 0, 0}, {5, 100, 0}, {5, 100, 50}, {5, 0, 50}}, 0);
  plot.SetPageWidth(1000, 96);
  ASSERT_GT(plot.SK, 0);
  for (const TXYZ& p : {TXYZ{5, 30, 20}, TXYZ{5, 0, 0}, TXYZ{5, 99, 49}}) {
    const TXYZ back = plot.PageToWorld(plot.WorldToPage(p));
    // A page point always converts back onto the plane itself, so x = 5 returns almost exactly;
    // only the two directions within the plane lose precision to whole pixels.
    EXPECT_NEAR(back.x, p.x, 1e-9) << p.ToString();
    EXPECT_NEAR(back.y, p.y, 1.5 / plot.SK) << p.ToString();
    EXPECT_NEAR(back.z, p.z, 1.5 / plot.SK) << p.ToString();
  }
}

TEST(GDIPPlot, PageHeightOnlyGrowsThePageAtTheSameScale) {
  const auto plot = PlanSheet(1000, 96);
  // The page is already 560 pixels high, so a smaller request changes nothing.
  plot->SetPageHeight(500);
  EXPECT_EQ(plot->AllImageRect, (TGPRect{0, 0, 1000, 560}));
  EXPECT_EQ(plot->BBox2D[0].y, 0);
  plot->SetPageHeight(660);
  EXPECT_DOUBLE_EQ(plot->SK, 8.8);
  // The 100 extra pixels become 100 / 8.8 = 11.36 m added below the plan. The upper edge stays at
  // 50, so what is drawn keeps its place on the page.
  EXPECT_NEAR(plot->BBox2D[0].y, -100 / 8.8, 1e-9);
  EXPECT_NEAR(plot->AllImageRect.Height, 660, 1);
  EXPECT_EQ(plot->BBox2D[1].y, 50);
}

TEST(GDIPPlot, PageOfBothSizesFitsTheExtentOrKeepsTheScale) {
  TGDIPPlot fitted;
  fitted.Init(96, TXYZ{0, 0, 0}, TXYZ{0, 0, 1}, PlanOutline(), 0);
  // The drawing area is 880 by 880. Width allows 880 / 100 = 8.8 and height 880 / 50 = 17.6; the
  // smaller scale wins, and the extent grows downwards to 880 / 8.8 = 100 m, from -50 to 50.
  fitted.SetPageWH(1000, 1000, 96, true);
  EXPECT_DOUBLE_EQ(fitted.SK, 8.8);
  EXPECT_EQ(fitted.BBox2D[0], (TXYZ{0, -50, 0}));
  EXPECT_EQ(fitted.BBox2D[1], (TXYZ{100, 50, 0}));
  EXPECT_EQ(fitted.AllImageRect, (TGPRect{0, 0, 1000, 1000}));
  EXPECT_EQ(fitted.BorderRect, (TGPRect{59, 59, 882, 882}));

  const auto kept = PlanSheet(1000, 96);
  // With the scale kept, the larger area of 1080 by 580 pixels shows more of the plane: 1080 / 8.8
  // = 122.727 m across and 580 / 8.8 = 65.909 m down from 50, to -15.909.
  kept->SetPageWH(1200, 700, 96, false);
  EXPECT_DOUBLE_EQ(kept->SK, 8.8);
  EXPECT_NEAR(kept->BBox2D[0].y, -15.909, 0.001);
  EXPECT_NEAR(kept->BBox2D[1].x, 122.727, 0.001);
  EXPECT_EQ(kept->BBox2D[0].x, 0);
  EXPECT_EQ(kept->BBox2D[1].y, 50);
  EXPECT_EQ(kept->AllImageRect, (TGPRect{0, 0, 1200, 700}));

  const auto smaller = PlanSheet(1000, 96);
  // A page too small for the plan neither shrinks the scale nor cuts the extent.
  smaller->SetPageWH(800, 400, 96, false);
  EXPECT_DOUBLE_EQ(smaller->SK, 8.8);
  EXPECT_EQ(smaller->BBox2D[0], (TXYZ{0, 0, 0}));
  EXPECT_EQ(smaller->BBox2D[1], (TXYZ{100, 50, 0}));
}

TEST(GDIPPlot, ZoomingWithAViewPortCentresItOnTheSamePlanePoint) {
  const auto plot = PlanSheet(1000, 96);
  plot->SetViewPort(200, 100, 400, 300);
  const TXYZ centre = plot->PageToPlane(TGPPoint{200, 150});
  plot->SetPageWidth(2000, 96);
  // The middle is taken in full-page pixels before the view port is unset, because unsetting
  // replaces ViewPort by the whole image. PlaneToPage then gives full-page pixels too, so the two
  // can be compared.
  const TGPPoint middle{plot->ViewPort.X + plot->ViewPort.Width / 2, plot->ViewPort.Y + plot->ViewPort.Height / 2};
  plot->UnsetViewPort();
  const TGPPoint expected = plot->PlaneToPage(centre);
  EXPECT_NEAR(middle.X, expected.X, 1);
  EXPECT_NEAR(middle.Y, expected.Y, 1);
}

TEST(GDIPPlot, AnExtentWithoutWidthStopsThePageOperationAtTheScale) {
  TGDIPPlot plot;
  plot.Init(96, TXYZ{0, 0, 0}, TXYZ{0, 0, 1}, {{5, 0, 0}, {5, 10, 0}}, 0);
  // Both outline points have x = 5, so the scale would need a division by a zero width.
  // Resolution, margins and drawing width, 1000 - 2 × 220 = 560, are already set when the
  // operation stops; the scale and rectangles keep their initial values.
  plot.SetPageWidth(1000, 300);
  EXPECT_EQ(plot.CurDPI, 300);
  EXPECT_EQ(plot.CurDPmm, 11);
  EXPECT_EQ(plot.BordersInt.Left, 220);
  EXPECT_EQ(plot.PageWidth, 560);
  EXPECT_EQ(plot.SK, 0);
  EXPECT_EQ(plot.AllImageRect, (TGPRect{}));
  plot.SetPageWH(1000, 0, 96, true);  // no drawing area height either
  EXPECT_EQ(plot.SK, 0);
  plot.SetPageHeight(2000);
  EXPECT_EQ(plot.SK, 0);
}

TEST(GDIPPlot, SectorPointsMoveIntoThePlane) {
  TGDIPPlot plot;
  plot.Init(96, TXYZ{10, 20, 3}, TXYZ{0, 0, 1}, {{10, 20, 3}, {30, 20, 3}, {30, 25, 3}}, 0);
  TSector sector;
  sector.BegPnt = {10, 20, 3};
  sector.CRightPnt = {11, 22, 5};
  sector.FrontLine = {TXYZ{12, 20, 3}, TXYZ{13, 21, 3}};
  sector.Poly = {{15, 25, 3}};
  sector.Front = {{15, 25, 3}};
  sector.Cnormal = {0, 1, 0};
  sector.Zmin = 4;
  sector.Zmax = 10;
  TSubSector part;
  part.DownPnt = {20, 30, 8};
  sector.SubSectors.push_back(part);
  // The plane's axes match the world's here, so a point only loses the zero point: 11, 22, 5
  // becomes 1, 2, 2. Nested sub-sectors are converted as well, and Zmin and Zmax drop by the
  // plane's height of 3.
  plot.SectorToPlaneCoord(sector);
  const auto near = [](const TXYZ& a, const TXYZ& b) {
    return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9 && std::abs(a.z - b.z) < 1e-9;
  };
  EXPECT_TRUE(near(sector.BegPnt, {0, 0, 0}));
  EXPECT_TRUE(near(sector.CRightPnt, {1, 2, 2}));
  EXPECT_TRUE(near(sector.FrontLine[1], {3, 1, 0}));
  EXPECT_TRUE(near(sector.Poly[0], {5, 5, 0}));
  EXPECT_TRUE(near(sector.SubSectors[0].DownPnt, {10, 10, 5}));
  EXPECT_EQ(sector.Front[0], (TXYZ{15, 25, 3})) << "the facade line stays";
  EXPECT_EQ(sector.Cnormal, (TXYZ{1, 0, 0}));
  EXPECT_EQ(sector.Zmin, 1);
  EXPECT_EQ(sector.Zmax, 7);
}

// ---- Painting --------------------------------------------------------------------------------

TEST(GDIPPlot, AnEmptySheetPaintsItsPageAndClipOnly) {
  const auto plot = PlanSheet();
  RecordingCanvas canvas;
  plot->PaintPageOn(canvas);
  ASSERT_EQ(canvas.Calls().size(), 3u);
  EXPECT_EQ(canvas.Calls()[0].Kind, TCanvasCall::SetAntiAlias);
  EXPECT_TRUE(canvas.Calls()[0].On);
  EXPECT_EQ(canvas.Calls()[1].Kind, TCanvasCall::FillRectangle);
  EXPECT_EQ(canvas.Calls()[1].Rect, plot->AllImageRect);
  EXPECT_EQ(canvas.Calls()[1].Brush, drawing::TCanvasBrush::SolidBrush(drawing::MakeArgb(125, 255, 255, 255)));
  // The fill comes before the clip because it covers the margins too; the clip then holds the
  // items to the drawing area.
  EXPECT_EQ(canvas.Calls()[2].Kind, TCanvasCall::SetClip);
  EXPECT_EQ(canvas.Calls()[2].Rect, plot->BorderRect);
  EXPECT_EQ(plot->graphics, nullptr) << "the surface is dropped after the paint";
}

TEST(GDIPPlot, PaintPageWithoutSurfaceDoesNothing) {
  const auto plot = PlanSheet();
  MakeDrawingItem<TProbeItem>(*plot, nullptr);
  plot->PaintPage();  // no surface: nothing happens and nothing fails
  SUCCEED();
}

TEST(GDIPPlot, ItemsPaintInOrderAfterTheClipWithTheSelectedOneLast) {
  const auto plot = PlanSheet();
  std::vector<std::string> log;
  auto& first = MakeDrawingItem<TProbeItem>(*plot, nullptr, &log);
  MakeDrawingItem<TProbeItem>(*plot, nullptr, &log);
  auto& hidden = MakeDrawingItem<TProbeItem>(*plot, nullptr, &log);
  MakeDrawingItem<TProbeItem>(*plot, nullptr, &log);
  hidden.visible = false;
  plot->SelectedItem = &first;
  first.Select();
  RecordingCanvas canvas;
  plot->PaintPageOn(canvas);
  // The names number the items in order of creation. The selected #1 is held back until the others
  // are done, and the hidden #3 is skipped.
  EXPECT_EQ(log, (std::vector<std::string>{"#2", "#4", "#1"}));
  EXPECT_TRUE(first.visible) << "the selected item's flag is given back";
  // The clip comes before the first drawing call.
  const auto& calls = canvas.Calls();
  // The list's size stands for "not found", so a missing clip makes the comparison below fail
  // instead of passing by chance.
  std::size_t clipAt = calls.size();
  std::size_t firstLine = calls.size();
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].Kind == TCanvasCall::SetClip && clipAt == calls.size()) clipAt = i;
    if (calls[i].Kind == TCanvasCall::DrawLineF && firstLine == calls.size()) firstLine = i;
  }
  EXPECT_LT(clipAt, firstLine);
  const auto lines = canvas.CallsOf(TCanvasCall::DrawLineF);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines.back().Pen.Color, drawing::MakeArgb(255, 0, 0, 255)) << "the selected item on top, in blue";

  log.clear();
  plot->SelectedItem = &hidden;
  plot->PaintPageOn(canvas);
  EXPECT_EQ(log, (std::vector<std::string>{"#1", "#2", "#4"})) << "a hidden selected item is not painted";
  EXPECT_FALSE(hidden.visible);
}

TEST(GDIPPlot, AFailingItemDoesNotStopTheNext) {
  const auto plot = PlanSheet();
  std::vector<std::string> log;
  // The failing item writes its name to the log but draws no line, hence two log entries and a
  // single line.
  MakeDrawingItem<TProbeItem>(*plot, nullptr, &log).Fails = true;
  MakeDrawingItem<TProbeItem>(*plot, nullptr, &log);
  RecordingCanvas canvas;
  plot->PaintPageOn(canvas);
  EXPECT_EQ(log, (std::vector<std::string>{"#1", "#2"}));
  EXPECT_EQ(canvas.CallsOf(TCanvasCall::DrawLineF).size(), 1u);
}

// Throws at the page fill, which comes before the items, so the error is not caught as an item's
// failure would be and reaches the caller.
class TFailingCanvas : public RecordingCanvas {
 public:
  void FillRectangle(const drawing::TCanvasBrush&, const TGPRect&) override { throw std::runtime_error("no page"); }
};

TEST(GDIPPlot, TheSurfaceIsDroppedAlsoWhenThePaintFails) {
  const auto plot = PlanSheet();
  TFailingCanvas canvas;
  EXPECT_THROW(plot->PaintPageOn(canvas), std::runtime_error);
  EXPECT_EQ(plot->graphics, nullptr);
}

TEST(GDIPPlot, ItemsAreFoundByClassNameAndName) {
  const auto plot = PlanSheet();
  MakeDrawingItem<TProbeItem>(*plot, nullptr);
  auto& frame = MakeDrawingItem<TDrawingBorder>(*plot, nullptr);
  frame.Name = "Рамка";
  auto& second = MakeDrawingItem<TDrawingBorder>(*plot, nullptr);
  // Two borders share the class name; the first one added is returned.
  EXPECT_EQ(plot->GetItemByClassName("TDrawingBorder"), &frame);
  EXPECT_EQ(plot->GetItemByClassName("tdrawingborder"), nullptr) << "letter case counts";
  EXPECT_EQ(plot->GetItemByName("Рамка"), &frame);
  EXPECT_EQ(plot->GetItemByName("#3"), &second);
  EXPECT_EQ(plot->GetItemByName("#9"), nullptr);
}

TEST(GDIPPlot, UnselectAllClearsEveryItemAndTheSelection) {
  const auto plot = PlanSheet();
  auto& a = MakeDrawingItem<TProbeItem>(*plot, nullptr);
  auto& child = MakeDrawingItem<TProbeItem>(*plot, &a);
  auto& b = MakeDrawingItem<TProbeItem>(*plot, nullptr);
  a.Select();
  b.Select();
  plot->SelectedItem = &b;
  plot->UnselectAll();
  EXPECT_FALSE(a.selected);
  EXPECT_FALSE(child.selected);
  EXPECT_FALSE(b.selected);
  EXPECT_EQ(plot->SelectedItem, nullptr);
}

}  // namespace
