// The ray drawings without a window: the plane coordinates, the extent, the pixel conversions, the
// sizes and zoom, the labels, what a dead facade draws, the printout's pages and the file names,
// drawn on a canvas that records what it is asked to draw.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "daylight/RoomDaylight.h"
#include "daylight/BoxRoomFixture.h"
#include "daylight/KEOLib.h"
#include "daylight/RayDrawing.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"

namespace {

// Records every call as a line of text; a font of size s is s pixels high.
class RecordingPlotCanvas : public IRayPlotCanvas {
 public:
  // Ends, width and colour are recorded but the pen style is not, so drawings that differ only in
  // line style compare as equal.
  void Line(TPlotPixel a, TPlotPixel b, int width, TColor color, TPlotPenStyle) override {
    Log("line " + P(a) + " " + P(b) + " w" + std::to_string(width) + " c" + std::to_string(color));
  }
  void PolyLine(const std::vector<TPlotPixel>& points, int, TColor, TPlotPenStyle) override {
    Log("polyline " + std::to_string(points.size()));
  }
  void HatchedPolygon(const std::vector<TPlotPixel>& points) override { Log("hatch " + std::to_string(points.size())); }
  void Disc(TPlotPixel a, TPlotPixel b, TColor) override { Log("disc " + P(a) + " " + P(b)); }
  void Arc(TPlotPixel c, int r, double, double, TColor, TPlotPenStyle) override {
    Log("arc " + P(c) + " " + std::to_string(r));
  }
  // With height equal to size, the font size a label settles on can be predicted from the pixel
  // height it wants.
  int TextHeight(const TLabelFont&, int size) override { return size; }
  void Text(TPlotPixel at, double, const TLabelFont&, int size, const std::string& text) override {
    Log("text " + P(at) + " " + std::to_string(size) + " " + text);
    texts.push_back(text);
  }

  std::vector<std::string> calls;
  std::vector<std::string> texts;

 private:
  static std::string P(TPlotPixel p) { return std::to_string(p.X) + "," + std::to_string(p.Y); }
  void Log(const std::string& call) { calls.push_back(call); }
};

// Prepare takes the window's results, so DoKEOCalc has to run first. The 1000 is the drawing's
// width in pixels without its margins of 20 on either side.
struct RayDrawing : ::testing::Test, daylighttest::BoxRoomModel {
  RayDrawing() {
    DoKEOCalc(*room);
    plot.Prepare(Rays(), 1000);
  }
  // Both canvases are emptied first, so they hold the calls of the latest drawing alone; the
  // labels stay in the plot from one drawing to the next.
  void Draw() {
    plan = {};
    section = {};
    plot.DrawAll(plan, section);
  }
  const TPlotText* Label(const std::string& text) const {
    for (const auto& label : plot.LabelsList)
      if (label->Text == text) return label.get();
    return nullptr;
  }

  TRayPlot plot;
  RecordingPlotCanvas plan;
  RecordingPlotCanvas section;
};

TEST_F(RayDrawing, TheMainRayPointsAlongXFromTheOrigin) {
  // GapRay holds the ray moved and turned into plane coordinates, while Rays() still gives it in
  // the world's. ZeroPoint is the world point that became the origin.
  const TSector& ray = plot.GapRay.RaySector;
  EXPECT_EQ(plot.ZeroPoint, Rays().RaySector.BegPnt);
  EXPECT_NEAR(ray.BegPnt.x, 0, 1e-9);
  EXPECT_NEAR(ray.BegPnt.y, 0, 1e-9);
  EXPECT_NEAR(ray.BegPnt.z, 0, 1e-9);
  EXPECT_GT(ray.EndPnt.x, 1);
  EXPECT_NEAR(ray.EndPnt.y, 0, 1e-6);
  EXPECT_NEAR(plot.MaxDist, 3 * Distance3D(Rays().RaySector.BegPnt, Rays().RaySector.EndPnt), 1e-9);
  // The window faces south (-y): turning it onto +x is a turn by +90 degrees.
  EXPECT_NEAR(std::fmod(plot.RotAng + 720, 360), 90, 1e-6);
  // A turn by +90 degrees takes (dx, dy) to (-dy, dx), so a point of the wall, at dy = -3 from the
  // ray's start, gets x = 3 whatever its own x was.
  const TXYZ p = plot.ToPlane(MakeXYZ(2, 0, 0));
  EXPECT_NEAR(p.x, 3, 1e-9) << "the window wall lies 3 m ahead";
  EXPECT_NEAR(ray.Cnormal.x, 1, 0);
  EXPECT_EQ(plot.GapRay.Gap, window);
}

TEST_F(RayDrawing, TheInitialExtentFollowsTheWindowAndGrowsByASeventh) {
  const TSector& ray = plot.GapRay.RaySector;
  // PlotBBox lists the lower x, y and z, then the upper x, y and z. The left edge lies dP behind a
  // point 3 m back from the origin.
  EXPECT_DOUBLE_EQ(plot.PlotBBox[0], -3 - ray.dP);
  const double base = floor->FloorBaseZ + floor->FloorBaseDz;
  EXPECT_DOUBLE_EQ(plot.PlotBBox[2], -1 - base);
  double maxX = 5 * ray.dP;
  double minY = -2 * ray.Hp;
  double maxY = 2 * ray.Hp;
  double maxZ = 2 * (ray.Hwnd + ray.Hpod);
  for (const TXYZ& q : {ray.LeftPnt, ray.RightPnt, ray.UpPnt}) {
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
    maxZ = std::max(maxZ, q.z);
  }
  EXPECT_DOUBLE_EQ(plot.PlotBBox[1], minY);
  EXPECT_DOUBLE_EQ(plot.PlotBBox[4], maxY);
  EXPECT_DOUBLE_EQ(plot.PlotBBox[5], maxZ);
  // Only the right edge moves out: from -9 to 26, for example, the width is 35, a seventh of it is
  // 5, and the edge goes to 31.
  EXPECT_DOUBLE_EQ(plot.PlotBBox[3], maxX + (maxX - plot.PlotBBox[0]) / 7);
}

TEST_F(RayDrawing, PixelConversionsInvertWithinAPixel) {
  EXPECT_DOUBLE_EQ(plot.SK, 1000 / (plot.PlotBBox[3] - plot.PlotBBox[0]));
  EXPECT_EQ(plot.PlanWidth(), 1040);
  EXPECT_EQ(plot.IX(plot.PlotBBox[0]), 20);
  // Pixel rows run downwards while y and z run upwards, so the lowest value lands 20 pixels above
  // the bottom edge.
  EXPECT_EQ(plot.IY(plot.PlotBBox[1]), plot.HzHeight - 20);
  EXPECT_EQ(plot.IZ(plot.PlotBBox[2]), plot.VertHeight - 20);
  const double pixel = 1 / plot.SK;
  for (double v : {-3.3, 0.0, 1.7, 12.25}) {
    EXPECT_NEAR(plot.RX(plot.IX(v)), v, pixel) << v;
    EXPECT_NEAR(plot.RY(plot.IY(v)), v, pixel) << v;
    // A height of the section is a pixel row of the joined picture, below the plan.
    EXPECT_NEAR(plot.RZ(plot.HzHeight + plot.IZ(v)), v, pixel) << v;
  }
}

TEST_F(RayDrawing, ZoomStartsFromTheWholePictureWidth) {
  ASSERT_EQ(plot.PlanWidth(), 1040);
  // The zoom works on the full width, margins included, but its result is set as the width without
  // them: 1040 / 2 = 520, and 520 + 40 = 560. Zooming in multiplies by 1.5, so a step in does not
  // undo a step out.
  plot.SetImagesSize(TRayPlot::ZoomOutWidth(plot.PlanWidth()));
  EXPECT_EQ(plot.GlobalMaxWidth, 520);
  EXPECT_EQ(plot.PlanWidth(), 560);
  EXPECT_EQ(TRayPlot::ZoomInWidth(1040), 1560);
  const double width = plot.PlotBBox[3] - plot.PlotBBox[0];
  // The heights use the same scale as the width and are cut to whole pixels before the 40 of
  // margins is added.
  EXPECT_EQ(plot.HzHeight, static_cast<int>(520 * (plot.PlotBBox[4] - plot.PlotBBox[1]) / width) + 40);
  EXPECT_EQ(plot.VertHeight, static_cast<int>(520 * (plot.PlotBBox[5] - plot.PlotBBox[2]) / width) + 40);
}

TEST_F(RayDrawing, LabelsAreMadeOnceAndKeepTheirPlaceAndText) {
  Draw();
  const std::size_t made = plot.LabelsList.size();
  ASSERT_GT(made, 10u);
  EXPECT_NE(Label("Lt = 3.00"), nullptr);
  EXPECT_NE(Label("C"), nullptr);
  const TPlotText* compass = nullptr;
  // The angle condition passes over labels with the same text that are written turned; of several
  // upright ones the loop keeps the last.
  for (const auto& label : plot.LabelsList)
    if (label->Text == GetCompassShortName(Rays().RaySector.AngFromNorth) && label->TxtAngle == 0) compass = label.get();
  ASSERT_NE(compass, nullptr) << "the short compass name of the window's direction";
  EXPECT_EQ(compass->Text, "Ю");

  TPlotText& moved = *plot.LabelsList.front();
  plot.MoveLabel(moved, 10, -20);
  moved.Text = "своя";
  // Position is in plane coordinates, not pixels, so a larger picture must leave it exactly as it
  // was.
  const TXYZ at = moved.Position;
  plot.SetImagesSize(TRayPlot::ZoomInWidth(plot.PlanWidth()));
  Draw();
  EXPECT_EQ(plot.LabelsList.size(), made);
  EXPECT_EQ(plot.LabelsList.front()->Text, "своя");
  EXPECT_EQ(plot.LabelsList.front()->Position, at);
}

TEST_F(RayDrawing, LabelsTooSmallAreNotDrawnAndTheSizeStopsAt73) {
  Draw();
  TPlotText& label = *plot.LabelsList.front();
  RecordingPlotCanvas canvas;
  // TxtHeight is in metres and SK is pixels per metre, so dividing by SK asks for a given pixel
  // height at whatever scale the plot has.
  label.TxtHeight = 2.4 / plot.SK;  // wanted 2 pixels, below a 3-point font
  label.Draw(plot, canvas);
  EXPECT_TRUE(canvas.texts.empty());
  label.TxtHeight = 9.6 / plot.SK;  // wanted 10: the first size above it is 11
  label.Draw(plot, canvas);
  ASSERT_EQ(canvas.texts.size(), 1u);
  EXPECT_EQ(label.DrawnSize, 11);
  EXPECT_EQ(label.IntH, 11);
  label.TxtHeight = 500 / plot.SK;
  label.Draw(plot, canvas);
  EXPECT_EQ(label.DrawnSize, 73);
}

TEST_F(RayDrawing, ALabelIsFoundUnderThePointerAndNewOnesGoWhereThePointerIs) {
  Draw();
  const TPlotText* lt = Label("Lt = 3.00");
  ASSERT_NE(lt, nullptr);
  ASSERT_EQ(lt->src, 0);
  EXPECT_EQ(plot.LabelUnder(plot.IX(lt->Position.x), plot.IY(lt->Position.y))->Position, lt->Position);
  EXPECT_EQ(plot.LabelUnder(-500, -500), nullptr);

  // The pointer is in pixels of the joined picture. A row above HzHeight falls in the plan and
  // sets src 0 and y; a row below it falls in the section and sets src 1 and z.
  TPlotText* inPlan = plot.AddLabelAt(300, plot.HzHeight - 30);
  EXPECT_EQ(inPlan->src, 0);
  EXPECT_EQ(inPlan->Text, "new");
  EXPECT_DOUBLE_EQ(inPlan->TxtHeight, 0.6);
  EXPECT_NEAR(inPlan->Position.y, plot.RY(plot.HzHeight - 30), 1e-12);
  TPlotText* inSection = plot.AddLabelAt(300, plot.HzHeight + 40);
  EXPECT_EQ(inSection->src, 1);
  EXPECT_NEAR(inSection->Position.z, plot.RZ(plot.HzHeight + 40), 1e-12);
  EXPECT_TRUE(inSection->UnderPoint(plot, 300, plot.HzHeight + 40));
}

TEST_F(RayDrawing, ADeadFacadeDrawsNothing) {
  Draw();
  // Copies are needed because the next Draw empties both canvases.
  const std::vector<std::string> without = plan.calls;
  const std::vector<std::string> withoutSection = section.calls;
  TGapRays withDead = Rays();
  // A copy of a sky sector brings real geometry with it, so the dead mark is what has to keep the
  // facade out of the drawing.
  TSector facade = Rays().SecSpace.at(0);
  facade.isDead = true;
  facade.SecIDXName = "1_1";
  facade.Poly = {MakeXYZ(0, 0, 0), MakeXYZ(5, 5, 0)};
  withDead.SecBodies.push_back(facade);
  // A fresh plot is needed because labels are kept between drawings, and those of the first would
  // otherwise carry over into the second.
  plot = TRayPlot{};
  plot.Prepare(withDead, 1000);
  Draw();
  EXPECT_EQ(plan.calls, without);
  EXPECT_EQ(section.calls, withoutSection);
}

TEST(RayDrawingPrint, ThePictureJoinsThePlanAboveTheSectionWithTheirMargins) {
  TRayPlot plot;
  plot.PlotBBox = {0, 0, 0, 10, 5, 5};
  // 760 pixels over 10 m are 76 per metre, so 5 m take 380 pixels, and with 40 of margins each
  // part is 420 high.
  plot.SetImagesSize(760);  // 800 x (420 + 420)
  EXPECT_EQ(plot.PlanWidth(), 800);
  EXPECT_EQ(plot.PictureHeight(), 840);
}

TEST(RayDrawingPrint, FittingAPictureTallerThanThePageMakesItAsHighAsThePage) {
  TRayPlot plot;
  plot.PlotBBox = {0, 0, 0, 10, 8, 8};
  // Each part is 0.8 of the width plus 40 high, so 2 * (0.8 * w + 40) = 1200 gives w = 700. Both
  // heights are cut to whole pixels, so the picture may fall up to 2 pixels short of the page.
  const int fit = plot.FitWidth(2000, 1200);
  plot.SetImagesSize(fit);
  EXPECT_LE(plot.PictureHeight(), 1200);
  EXPECT_GE(plot.PictureHeight(), 1198);
  EXPECT_LT(plot.PlanWidth(), 2000);
  // A low picture takes the page's width.
  plot.PlotBBox = {0, 0, 0, 10, 1, 1};
  // At 1960 the picture is 2 * (196 + 40) = 472 high, well within 1200, so the page's width less
  // the margins decides.
  EXPECT_EQ(plot.FitWidth(2000, 1200), 1960);
  // The first argument is pixels per millimetre, the second the scale: 10 m at 1:200 is 50 mm,
  // which at 10 pixels each makes 500.
  EXPECT_EQ(plot.MetricWidth(10, 200), 500);
  EXPECT_EQ(plot.MetricWidth(11.81, 100), 1181);
}

TEST(RayDrawingFiles, VectorPicturesAreSavedAsThreeFiles) {
  const struct {
    const char *name, *ext, *all, *plan, *section;
  } cases[] = {{"a", ".svg", "a.svg", "a(план).svg", "a(разрез).svg"},
               {"a.svg", ".svg", "a.svg", "a(план).svg", "a(разрез).svg"},
               {"a.SVG", ".svg", "a.SVG", "a(план).svg", "a(разрез).svg"},
               {"/tmp/x/b", ".pdf", "/tmp/x/b.pdf", "/tmp/x/b(план).pdf", "/tmp/x/b(разрез).pdf"},
               {"b.Pdf", ".pdf", "b.Pdf", "b(план).pdf", "b(разрез).pdf"}};
  // An extension already present is recognised whatever its case and stays in the joined picture's
  // name, while the two part names take the extension as passed: b.Pdf is kept beside b(план).pdf.
  for (const auto& c : cases) {
    const TRayPlot::TSaveNames names = TRayPlot::VectorSaveNames(c.name, c.ext);
    EXPECT_EQ(names.All, c.all) << c.name;
    EXPECT_EQ(names.Plan, c.plan) << c.name;
    EXPECT_EQ(names.Section, c.section) << c.name;
  }
  EXPECT_EQ(TRayPlot::WithExtension("c.jpg", ".jpg"), "c.jpg");
  EXPECT_EQ(TRayPlot::WithExtension("c.jpeg", ".jpg"), "c.jpeg.jpg");
}

}  // namespace
