/*
 * Fills plan sheets from a world's bodies, rasters and DXF drawings and follows what arrives on
 * the page. A TPlan joins a world to a plot of 100 by 50 metres; the tests put objects into the
 * world, call FillBodies, FillGLSImages or FillDXFFeatures on the plot, and look at the items
 * made, finding sets and groups by their Russian names. Painting comes after filling, either to
 * recorded canvas calls or to a real QImage whose pixels are read. The polygon set, image and
 * frame tests leave the world empty and build their items on the plot directly.
 */
#include "views/drawings/DrawingUnderlays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QColor>
#include <QImage>

#include "exchange/DXFObject.h"
#include "support/EzdxfReader.h"
#include "support/TestPaths.h"
#include "views/drawings/DrawingBorder.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/RecordedSheet.h"
#include "views/drawings/SheetView.h"
#include "world/Architect.h"
#include "world/Rasters.h"
#include "world/bodies/Body.h"

namespace {

using drawing::TCanvasCall;

// The world member stands before plot so that it is destroyed after it: the plot holds a pointer
// to it in ParentWorld.
struct TPlan {
  TWorld world;
  std::unique_ptr<TGDIPPlot> plot;

  explicit TPlan(int dpi = 96) {
    plot = std::make_unique<TGDIPPlot>();
    // The sheet covers x 0 to 100 and y 0 to 50, the range the cutting tests below count on.
    plot->Init(dpi, TXYZ{0, 0, 0}, TXYZ{0, 0, 1}, TXYZ{0, 0, 0}, TXYZ{100, 50, 0}, 0);
    plot->ParentWorld = &world;
    plot->SetPageWidth(1000, dpi);
  }

  // Adds a 10 by 10 metre square, 5 metres high, whose outline repeats its first point at the end.
  // The world owns the body through a unique_ptr, so the returned reference stays valid while more
  // bodies are added.
  TBody& AddBody(std::uint8_t tip, double x0, double y0, TColor face = 0x123456, bool shown = true) {
    auto body = std::make_unique<TBody>(tip);
    body->Visible = shown;
    body->FaceColor = face;
    body->BoundBox = {TXYZ{x0, y0, 0}, TXYZ{x0 + 10, y0 + 10, 5}};
    body->DownBound = {{x0, y0, 0}, {x0 + 10, y0, 0}, {x0 + 10, y0 + 10, 0}, {x0, y0 + 10, 0}, {x0, y0, 0}};
    world.WBodyes.push_back(std::move(body));
    return *world.WBodyes.back();
  }
};

TDrawingPolygonsSet* SetNamed(TGDIPPlot& plot, const std::string& name) {
  return dynamic_cast<TDrawingPolygonsSet*>(plot.GetItemByName(name));
}

// Six bodies give five polygons in four sets: the two buildings share one set and the porosity
// body gets none. The sets carry a pen and a brush colour of their own, but with UseOwnProps on,
// the buildings and the forest are filled in the face colours of their bodies.
TEST(FillBodies, MakesTheFourSetsWithTheirStylesAndEachBuildingInItsOwnColour) {
  TPlan plan;
  const TBody& house = plan.AddBody(kBodyBuilding, 10, 10, 0x0000AA);
  plan.AddBody(kBodyBuilding, 30, 10, 0x00BB00);
  plan.AddBody(kBodyRoad, 50, 10);
  plan.AddBody(kBodyScreen, 70, 10);
  plan.AddBody(kBodyForest, 85, 30);
  plan.AddBody(kBodyPorosity, 40, 30);
  plan.plot->FillBodies();
  struct TExpected {
    const char* name;
    int tag;
    double alfa;
    TColor pen;
    TColor brush;
    std::size_t polygons;
  };
  const TExpected expected[] = {{"Здания", 11, 1, 0x0054A8, 0x55AAFF, 2},
                                {"Дорожное полотно", 12, 1, 0, 0x808080, 1},
                                {"Экраны", 13, 1, 0x0054A8, 0x55AAFF, 1},
                                {"Лесополосы", 14, 0.1, 0x008000, 0x008000, 1}};
  ASSERT_EQ(plan.plot->Items.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    const auto* set = dynamic_cast<const TDrawingPolygonsSet*>(plan.plot->Items[k].get());
    ASSERT_NE(set, nullptr);
    const TExpected& e = expected[k];
    EXPECT_EQ(set->Name, e.name);
    EXPECT_EQ(set->tag, e.tag);
    EXPECT_DOUBLE_EQ(set->Alfa, e.alfa);
    EXPECT_EQ(set->PenColor, e.pen) << e.name;
    EXPECT_EQ(set->BrushColor, e.brush) << e.name;
    EXPECT_DOUBLE_EQ(set->PenWidth, 0.5);
    EXPECT_TRUE(set->UseOwnProps);
    EXPECT_EQ(set->Polygons.size(), e.polygons) << e.name;
  }
  const auto* houses = SetNamed(*plan.plot, "Здания");
  EXPECT_EQ(houses->Polygons[0].BrushColor, 0x0000AA);
  EXPECT_EQ(houses->Polygons[1].BrushColor, 0x00BB00);
  EXPECT_EQ(houses->Polygons[0].PenColor, 0x0054A8);
  EXPECT_EQ(houses->Polygons[0].PLGtip, kBodyBuilding);
  EXPECT_EQ(houses->Polygons[0].TagObject, &house);
  EXPECT_EQ(houses->Polygons[0].Poly, house.DownBound);

  // Drawn: each building filled in its own colour; the forest at alpha 25.
  auto canvas = sheet_tests::Paint(*plan.plot);
  const auto fills = canvas.CallsOf(TCanvasCall::FillPolygon);
  ASSERT_EQ(fills.size(), 5u);
  EXPECT_EQ(fills[0].Brush.Fore, TGDIPPlot::ColorToColor(0x0000AA, 255));
  EXPECT_EQ(fills[1].Brush.Fore, TGDIPPlot::ColorToColor(0x00BB00, 255));
  // Sets are painted in list order, so the forest is the fifth fill: 0.1 x 255 is 25.5, cut to 25.
  EXPECT_EQ(fills[4].Brush.Fore, TGDIPPlot::ColorToColor(0x123456, 25));
}

// Four bodies, four reasons to stay out: relief, hidden, x from 200 on a sheet that ends at 100,
// and porosity. With no polygon to hold, a set is not added at all.
TEST(FillBodies, LeavesNoSetForReliefHiddenOrOutsideBodiesOnly) {
  TPlan plan;
  plan.AddBody(kBodyRelief, 10, 10);
  plan.AddBody(kBodyBuilding, 10, 10, 0, false);
  plan.AddBody(kBodyRoad, 200, 10);
  plan.AddBody(kBodyPorosity, 10, 10);
  plan.plot->FillBodies();
  EXPECT_TRUE(plan.plot->Items.empty());
}

// The outline stays on the sheet after the deletion while its TagObject becomes null; otherwise it
// would point at a body that is gone. The neighbour's pointer must survive.
TEST(FillBodies, ABodyTheWorldDeletesLeavesItsOutlineWithoutItsSource) {
  TPlan plan;
  TBody& gone = plan.AddBody(kBodyBuilding, 10, 10);
  plan.AddBody(kBodyBuilding, 30, 10);
  plan.plot->FillBodies();
  sheet_tests::TSheetView view(plan.world, *plan.plot);
  ASSERT_TRUE(plan.world.DeleteBody(&gone));
  const auto* houses = SetNamed(*plan.plot, "Здания");
  ASSERT_NE(houses, nullptr);
  EXPECT_EQ(houses->Polygons[0].TagObject, nullptr);
  EXPECT_NE(houses->Polygons[1].TagObject, nullptr);
}

// At 96 dpi 0.5 mm is 0.5 x 3 = 1.5 pixels, cut to 1; at 600 dpi it lies between 11 and 12 and is
// cut to 11. The polygon itself stays the same, so the resolution alone makes the difference.
TEST(PolygonsSetDraw, PenWidthInMillimetresFollowsTheResolution) {
  struct TCase {
    int dpi;
    float pixels;
  };
  for (const TCase& c : {TCase{96, 1}, TCase{600, 11}}) {
    TPlan plan(c.dpi);
    auto& set = MakeDrawingItem<TDrawingPolygonsSet>(*plan.plot, nullptr);
    set.PenWidth = 0.5;
    set.Polygons.push_back({nullptr, 1, 0, 0, 0, 0, {{10, 10, 0}, {20, 10, 0}, {20, 20, 0}}, nullptr});
    auto canvas = sheet_tests::Paint(*plan.plot);
    const auto outlines = canvas.CallsOf(TCanvasCall::DrawPolygon);
    ASSERT_EQ(outlines.size(), 1u) << c.dpi;
    EXPECT_FLOAT_EQ(outlines[0].Pen.Width, c.pixels) << c.dpi;
  }
}

TEST(PolygonsSetDraw, SelectionColourOnlyWithoutOwnPropsAndDraftOutlinesOnly) {
  struct TCase {
    bool ownProps;
    bool draft;
    TColor outline;
    std::size_t fills;
  };
  // The colours differ so that the winner can be told: 0x00AA00 is the polygon's own pen, 0xFF0000
  // the selection blue, and the set's pen 0x111111 must not show in any of the three cases.
  const TCase cases[] = {{true, false, 0x00AA00, 1}, {false, false, 0xFF0000, 1}, {true, true, 0x00AA00, 0}};
  for (const TCase& c : cases) {
    TPlan plan;
    auto& set = MakeDrawingItem<TDrawingPolygonsSet>(*plan.plot, nullptr);
    set.PenColor = 0x111111;
    set.UseOwnProps = c.ownProps;
    set.Polygons.push_back({nullptr, 1, 0x00AA00, 0x0000BB, 0, 0, {{10, 10, 0}, {20, 10, 0}, {20, 20, 0}}, nullptr});
    set.Select();
    plan.plot->isDraftDraw = c.draft;
    auto canvas = sheet_tests::Paint(*plan.plot);
    const auto outlines = canvas.CallsOf(TCanvasCall::DrawPolygon);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].Pen.Color, TGDIPPlot::ColorToColor(c.outline, 255)) << c.ownProps;
    EXPECT_EQ(canvas.CallsOf(TCanvasCall::FillPolygon).size(), c.fills) << c.draft;
  }
}

TEST(PolygonsSetJson, RoundTripsTheStyleAndFailsOnAMissingKey) {
  TGDIPPlot plot;
  auto& set = MakeDrawingItem<TDrawingPolygonsSet>(plot, nullptr);
  set.Alfa = 0.25;
  set.PenColor = 0x102030;
  set.BrushColor = 0x405060;
  set.isPlane = true;
  set.UseOwnProps = true;
  set.PenInMeters = true;
  set.PenWidth = 1.75;
  auto& copy = MakeDrawingItem<TDrawingPolygonsSet>(plot, nullptr);
  copy.FromJSONString(set.ToJSONString(true), true);
  EXPECT_EQ(copy.ToJSONString(false), set.ToJSONString(false));
  EXPECT_DOUBLE_EQ(copy.PenWidth, 1.75);
  EXPECT_TRUE(copy.UseOwnProps);
  // Reading applies the keys as it goes: Alfa has already become 0.5 when the missing key throws,
  // so a failed read leaves the item partly changed and a caller cannot count on the old values.
  EXPECT_THROW(copy.FromJSONString(R"({"Alfa":0.5,"PenColor":"clRed"})", false), std::exception);
  EXPECT_DOUBLE_EQ(copy.Alfa, 0.5);
}

// A small PNG in the folder.
std::string WriteImage(const testsupport::TempDir& dir, const char* name) {
  // Twice as wide as high, the same shape as the 40 by 20 metres it is given in the next test, so
  // it is not distorted there.
  QImage image(40, 20, QImage::Format_ARGB32);
  image.fill(QColor(10, 20, 200));
  const std::string path = (dir / name).string();
  EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
  return path;
}

TEST(DrawingImage, OpacityTurnAndMissingFile) {
  testsupport::TempDir dir;
  const std::string path = WriteImage(dir, "plan.png");
  struct TCase {
    double alfa;
    double angle;
    float opacity;
    bool turned;
  };
  // The second case has an angle of 0.0005 degrees that has to count as none: across 40 x 8.8 =
  // 352 pixels it would lift one end by about 0.003 pixels, which the close comparison of the
  // upper corners would notice.
  for (const TCase& c : {TCase{1, 0, 1, false}, TCase{0.5, 0.0005, 0.5F, false}, TCase{1, 90, 1, true}}) {
    TPlan plan;
    auto& image = MakeDrawingItem<TDrawingImage>(*plan.plot, nullptr, path);
    image.Centroid = {50, 25, 0};
    image.RealWidth = 40;
    image.RealHeight = 20;
    image.Alfa = c.alfa;
    image.Angle = c.angle;
    ASSERT_NE(image.Image, nullptr);
    auto canvas = sheet_tests::Paint(*plan.plot);
    const auto images = canvas.CallsOf(TCanvasCall::DrawImage);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_FLOAT_EQ(images[0].A, c.opacity);
    const TGPPointF upperLeft = sheet_tests::OnPage(images[0], 0);
    const TGPPointF upperRight = sheet_tests::OnPage(images[0], 1);
    if (c.turned) {
      // Turned a quarter counter-clockwise: the upper edge runs up the page.
      EXPECT_NEAR(upperLeft.X, upperRight.X, 1) << c.angle;
      // Page y grows downwards, so the larger y of the left corner means that the edge climbs from
      // the left corner to the right one.
      EXPECT_GT(upperLeft.Y, upperRight.Y);
    } else {
      EXPECT_FLOAT_EQ(upperLeft.Y, upperRight.Y) << c.angle;
      EXPECT_LT(upperLeft.X, upperRight.X);
    }
  }
  TPlan plan;
  // A file that is not there leaves an item with no image and no file name, and painting passes
  // over it.
  auto& missing = MakeDrawingItem<TDrawingImage>(*plan.plot, nullptr, (dir / "none.png").string());
  EXPECT_EQ(missing.Image, nullptr);
  EXPECT_TRUE(missing.FileName.empty());
  EXPECT_TRUE(sheet_tests::Paint(*plan.plot).CallsOf(TCanvasCall::DrawImage).empty());
}

TEST(DrawingImage, DraftPaintingLeavesImagesOut) {
  testsupport::TempDir dir;
  TPlan plan;
  auto& image = MakeDrawingItem<TDrawingImage>(*plan.plot, nullptr, WriteImage(dir, "a.png"));
  image.RealWidth = 10;
  image.RealHeight = 10;
  plan.plot->isDraftDraw = true;
  EXPECT_TRUE(sheet_tests::Paint(*plan.plot).CallsOf(TCanvasCall::DrawImage).empty());
}

// A visible 20 × 10 m picture of the world's big textures with its lower left corner at downLeft.
TTexture& AddShownTexture(TWorld& world, const std::string& path, const TXYZ& downLeft) {
  auto texture = std::make_unique<TTexture>(path, &world);
  texture->Visible = true;
  texture->DownLeft = downLeft;
  texture->RealWidth = 20;
  texture->RealHeight = 10;
  world.BigTextures.push_back(std::move(texture));
  return *world.BigTextures.back();
}

// Rasters from Textures come first, then those from BigTextures; the first kind gives its centre,
// the second its lower left corner. The picture at (500, 500) lies off the sheet and is skipped,
// and when nothing else is left the group is removed as well.
TEST(FillGLSImages, TakesRastersOnTheSheetAndDropsAnEmptyGroup) {
  testsupport::TempDir dir;
  const std::string path = WriteImage(dir, "photo.png");
  TPlan plan;
  auto raster = std::make_unique<TGLSRaster>(path, &plan.world);
  raster->Visible = true;
  raster->Centroid = {50, 25, 0};
  raster->RealWidth = 20;
  raster->RealHeight = 10;
  raster->Alfa = 0.5;
  raster->Ang = {0, 0, 30};
  plan.world.Textures.push_back(std::move(raster));
  TTexture& big = AddShownTexture(plan.world, path, {10, 10, 2});
  big.Ang = {0, 0, 90};
  big.Alfa = 1;
  AddShownTexture(plan.world, path, {500, 500, 0});
  plan.plot->FillGLSImages();
  auto* group = plan.plot->GetItemByName("Растры");
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->Childs.size(), 2u);
  const auto& first = dynamic_cast<const TDrawingImage&>(*group->Childs[0]);
  EXPECT_EQ(first.Name, "photo.png");
  EXPECT_DOUBLE_EQ(first.Alfa, 0.5);
  EXPECT_DOUBLE_EQ(first.Angle, 30);
  // Half the size is (10, 5), which a quarter turn makes (-5, 10); z is carried over unchanged.
  const auto& second = dynamic_cast<const TDrawingImage&>(*group->Childs[1]);
  // The centre turned a quarter about the lower left corner: (10 - 5, 10 + 10).
  EXPECT_NEAR(second.Centroid.x, 5, 1e-9);
  EXPECT_NEAR(second.Centroid.y, 20, 1e-9);
  EXPECT_NEAR(second.Centroid.z, 2, 1e-9);

  TPlan empty;
  AddShownTexture(empty.world, path, {500, 500, 0});
  empty.plot->FillGLSImages();
  EXPECT_TRUE(empty.plot->Items.empty());
}

// The box reaches well beyond the sheet on each side, so it overlaps the sheet and the drawing is
// not passed over as a whole.
std::unique_ptr<TDXFObject, TDXFObjectDeleter> MakeDrawing() {
  std::unique_ptr<TDXFObject, TDXFObjectDeleter> dxf(new TDXFObject());
  dxf->Topo.FileName = "/data/plans/site.dxf";
  dxf->BoundBox = {TXYZ{-50, -50, 0}, TXYZ{150, 100, 0}};
  return dxf;
}

TEST(FillDXFFeatures, CutsGeometryToTheBorderAndKeepsTextsInTheBox) {
  TPlan plan;
  auto dxf = MakeDrawing();
  TLayer layer;
  layer.Visible = true;
  layer.SplinesVisible = true;
  layer.LinesVisible = true;
  layer.TextsVisible = true;
  TSpline closed;
  closed.Closed = true;
  // Runs from x -10 to 20, so the border at x 0 cuts it; the piece inside is still a closed shape.
  closed.XY = {{-10, 10, 0}, {20, 10, 0}, {20, 20, 0}, {-10, 20, 0}, {-10, 10, 0}};
  closed.Thickness = 0.5;
  layer.Splines.push_back(closed);
  TSpline open;
  // Goes up at x 10, across at y 60 above the sheet, and down at x 20, so the border leaves two
  // separate strokes.
  open.XY = {{10, -10, 0}, {10, 60, 0}, {20, 60, 0}, {20, -10, 0}};
  layer.Splines.push_back(open);
  TAcLine line;
  line.p1 = {-10, 30, 0};
  line.p2 = {50, 30, 0};
  layer.AcLines.push_back(line);
  TTextLabel inside;
  inside.p = {40, 40, 0};
  inside.DefHeight = 2;
  inside.Text = "Дом 1";
  inside.Angle = 15;
  TTextLabel outside = inside;
  // One hundredth of a metre past the right edge at 100: a text is kept or left out whole by its
  // insertion point, not cut.
  outside.p = {100.01, 40, 0};
  layer.TextLabels = {inside, outside};
  dxf->Layers.push_back(layer);
  // A full copy with Visible turned off; if it were taken, the counts below would double.
  TLayer hidden = layer;
  hidden.Visible = false;
  dxf->Layers.push_back(hidden);
  plan.world.DXFList.push_back(std::move(dxf));
  plan.plot->FillDXFFeatures();
  auto* group = plan.plot->GetItemByName("Подложка DXF");
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->Childs.size(), 1u);
  const auto& drawing = dynamic_cast<const TGPDrawingDXF&>(*group->Childs[0]);
  EXPECT_EQ(drawing.Name, "site.dxf");
  // The closed outline's inside piece, the open line's two pieces, the line's piece.
  ASSERT_EQ(drawing.DXFSplines.size(), 4u);
  EXPECT_TRUE(drawing.DXFSplines[0].Closed);
  EXPECT_DOUBLE_EQ(drawing.DXFSplines[0].RealWidth, 0.5);
  for (const TXYZ& p : drawing.DXFSplines[0].Poly) EXPECT_GE(p.x, -1e-9);
  EXPECT_FALSE(drawing.DXFSplines[1].Closed);
  EXPECT_FALSE(drawing.DXFSplines[2].Closed);
  EXPECT_NEAR(drawing.DXFSplines[3].Poly.front().x, 0, 1e-9);
  ASSERT_EQ(drawing.DXFTexts.size(), 1u);
  EXPECT_EQ(drawing.DXFTexts[0].Text, "Дом 1");

  // The text's anchor stands one text height above its insertion point; a thickness of 0 draws
  // the thinnest line.
  auto canvas = sheet_tests::Paint(*plan.plot);
  const auto strings = canvas.CallsOf(TCanvasCall::DrawString);
  ASSERT_EQ(strings.size(), 1u);
  // Insertion point y 40 plus the text height 2; the text's 15 degrees do not tilt this step.
  const TGPPoint anchor = plan.plot->WorldToPage(TXYZ{40, 42, 0});
  sheet_tests::ExpectPagePoint(sheet_tests::OnPage(strings[0], 0), sheet_tests::PageF(anchor), "anchor", 1e-2);
  const auto lines = canvas.CallsOf(TCanvasCall::DrawLines);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_FLOAT_EQ(lines[3].Pen.Width, 0);
}

double DistanceInPlan(const TXYZ& a, const TXYZ& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Circles and arcs come on the sheet as the lines they draw, cut to the sheet's border (0..100 by
// 0..50), in their colours; a kind the layer hides does not.
TEST(FillDXFFeatures, DrawsCirclesAndArcsCutToTheBorder) {
  TPlan plan;
  auto dxf = MakeDrawing();
  // A full table of 256 entries comes first, so that an index without an entry of its own falls on
  // grey; Color 1 and 5 then pick red and blue.
  dxf->DXFColors.assign(256, TDXFColors{0x808080, 128, 128, 128});
  dxf->DXFColors[1] = {0x0000FF, 255, 0, 0};
  dxf->DXFColors[5] = {0xFF0000, 0, 0, 255};
  TLayer layer;
  layer.Visible = layer.CirclesVisible = layer.ArcsVisible = true;
  TCircle well;
  well.Centr = {30, 25, 0};
  well.Radius = 10;
  well.Color = 1;
  well.Thickness = 0.3;
  layer.Circles.push_back(well);
  const auto blueArc = [](const TXYZ& centre, double radius, double start, double end) {
    TArc arc;
    arc.Centr = centre;
    arc.Radius = radius;
    arc.StartAng = start;
    arc.EndAng = end;
    arc.Color = 5;
    return arc;
  };
  // From beyond the right edge up over the top of its circle and down to its left end.
  const TArc kerb = blueArc({90, 25, 0}, 20, 0, 180);
  // Through angle 0: the circle's right half.
  const TArc bend = blueArc({60, 25, 0}, 5, 270, 90);
  layer.Arcs = {kerb, bend};
  dxf->Layers.push_back(layer);
  TLayer circlesHidden = layer;
  circlesHidden.CirclesVisible = false;
  circlesHidden.Arcs.clear();
  dxf->Layers.push_back(circlesHidden);
  plan.world.DXFList.push_back(std::move(dxf));
  plan.plot->FillDXFFeatures();
  const auto& drawing = dynamic_cast<const TGPDrawingDXF&>(*plan.plot->GetItemByName("Подложка DXF")->Childs.at(0));

  ASSERT_EQ(drawing.DXFSplines.size(), 3u) << "the circle, the arc's piece inside, the bend";
  const TDrawingPolyLineRec& circle = drawing.DXFSplines[0];
  EXPECT_TRUE(circle.Closed);
  EXPECT_EQ(circle.PenColor, 0x0000FF);
  EXPECT_DOUBLE_EQ(circle.RealWidth, 0.3);
  ASSERT_GE(circle.Poly.size(), 72u);
  for (const TXYZ& p : circle.Poly) EXPECT_NEAR(DistanceInPlan(p, well.Centr), 10, 1e-9);

  const TDrawingPolyLineRec& arc = drawing.DXFSplines[1];
  EXPECT_FALSE(arc.Closed);
  EXPECT_EQ(arc.PenColor, 0xFF0000);
  ASSERT_GE(arc.Poly.size(), 2u);
  // It enters at the right edge at 60 degrees and ends at its end point, 180 degrees.
  EXPECT_NEAR(arc.Poly.front().x, 100, 1e-9);
  // The edge is 10 from the centre of a circle of radius 20, so the cosine is 0.5 and the angle 60
  // degrees. The looser 1e-2 allows for the cut falling on a chord between two arc points, a
  // little inside the true circle.
  EXPECT_NEAR(arc.Poly.front().y, 25 + 20 * std::sin(std::numbers::pi / 3), 1e-2);
  EXPECT_NEAR(arc.Poly.back().x, 70, 1e-9);
  EXPECT_NEAR(arc.Poly.back().y, 25, 1e-9);
  for (const TXYZ& p : arc.Poly) {
    EXPECT_NEAR(DistanceInPlan(p, kerb.Centr), 20, 1e-2);
    EXPECT_GE(p.y, 25 - 1e-9);
  }

  const TDrawingPolyLineRec& bendLine = drawing.DXFSplines[2];
  // Start 270 is greater than end 90, so the arc passes through 0: from (60, 20) round by x 65 to
  // (60, 30). The other half would bring x down to 55.
  EXPECT_NEAR(bendLine.Poly.front().y, 20, 1e-9);
  EXPECT_NEAR(bendLine.Poly.back().y, 30, 1e-9);
  for (const TXYZ& p : bendLine.Poly) EXPECT_GE(p.x, 60 - 1e-9) << "the right half only";

  // On the page: the circle's top in red, the arc's top in blue.
  QImage page;
  ASSERT_EQ(plan.plot->DrawToTImage2(page), TDrawStatus::dsDone);
  // Looks in a 5 by 5 square round the point, with 60 of slack in each channel, as rounding may
  // move the line by a pixel and its edges may blend with the paper.
  const auto colourNear = [&page, &plan](const TXYZ& world, QColor wanted) {
    const TGPPoint at = plan.plot->WorldToPage(world);
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const QColor c = page.pixelColor(static_cast<int>(at.X) + dx, static_cast<int>(at.Y) + dy);
        if (std::abs(c.red() - wanted.red()) < 60 && std::abs(c.green() - wanted.green()) < 60 &&
            std::abs(c.blue() - wanted.blue()) < 60)
          return true;
      }
    return false;
  };
  EXPECT_TRUE(colourNear({30, 35, 0}, QColor(255, 0, 0)));
  EXPECT_TRUE(colourNear({90, 45, 0}, QColor(0, 0, 255)));
  EXPECT_FALSE(colourNear({30, 15, 0}, QColor(0, 0, 255)));
}

// Without drawings no group is made, but a drawing whose box misses the sheet still leaves an
// empty one. FillGLSImages differs here: it drops an empty group.
TEST(FillDXFFeatures, KeepsAnEmptyGroupAndMakesNothingWithoutDrawings) {
  TPlan plan;
  plan.plot->FillDXFFeatures();
  EXPECT_TRUE(plan.plot->Items.empty());
  auto dxf = MakeDrawing();
  dxf->BoundBox = {TXYZ{500, 500, 0}, TXYZ{600, 600, 0}};
  plan.world.DXFList.push_back(std::move(dxf));
  plan.plot->FillDXFFeatures();
  auto* group = plan.plot->GetItemByName("Подложка DXF");
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->Childs.empty());
}

}  // namespace

// A drawing another CAD program wrote, loaded as the program loads it, on a plan sheet of its
// area: its visible layers are drawn on the page in their colours, a hidden layer is not.
TEST(FillDXFFeatures, ALoadedDrawingIsDrawnOnThePageInItsLayersColours) {
  TPlan plan;
  // Init is called again to replace the 100 by 50 sheet with one of 300 by 300, and the page width
  // is set afresh after it.
  plan.plot->Init(96, TXYZ{0, 0, 0}, TXYZ{0, 0, 1}, TXYZ{0, 0, 0}, TXYZ{300, 300, 0}, 0);
  plan.plot->SetPageWidth(1000, 96);
  plan.world.BoundBox = {TXYZ{0, 0, 0}, TXYZ{300, 300, 30}};
  auto loaded = std::unique_ptr<TDXFObject, TDXFObjectDeleter>(new TDXFObject);
  ASSERT_TRUE(loaded->ReadFileUCase((testsupport::SourceDir() / "tests/exchange/fixtures/plan-r2018.dxf").string()));
  loaded->Visible = true;
  loaded->ReduceBBox();
  // The reference database's table: colour index 1 red, 5 blue.
  loaded->DXFColors.assign(256, TDXFColors{0x808080, 128, 128, 128});
  loaded->DXFColors[1] = {0x0000FF, 255, 0, 0};
  loaded->DXFColors[5] = {0xFF0000, 0, 0, 255};
  // Bound before the move below; the object itself stays where it is when the list takes the
  // pointer, so the reference remains good.
  TDXFObject& dxf = *loaded;
  plan.world.DXFList.push_back(std::move(loaded));
  const auto colourOf = [&](const std::string& name) {
    for (const TLayer& layer : dxf.Layers)
      if (layer.LayerName == name) return layer.LayerColor;
    ADD_FAILURE() << name;
    return 0;
  };
  // Walks the whole page and counts pixels within 40 of the wanted colour in each channel, so
  // blended edge pixels may go uncounted.
  const auto pixelsOf = [](const QImage& page, QColor wanted) {
    int count = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) {
        const QColor c = page.pixelColor(x, y);
        if (std::abs(c.red() - wanted.red()) < 40 && std::abs(c.green() - wanted.green()) < 40 &&
            std::abs(c.blue() - wanted.blue()) < 40)
          ++count;
      }
    return count;
  };
  ASSERT_EQ(colourOf("Здания"), 1);
  ASSERT_EQ(colourOf("Дороги"), 5);
  // One layer is switched off before the filling, because a layer's Visible flag decides there
  // whether its lines reach the sheet.
  for (TLayer& layer : dxf.Layers) layer.Visible = layer.LayerName != "Дороги";
  plan.plot->FillDXFFeatures();
  QImage page;
  ASSERT_EQ(plan.plot->DrawToTImage2(page), TDrawStatus::dsDone);
  page.save(QString::fromStdString((testsupport::BinaryDir() / "sheet-dxf-underlay.png").string()));
  EXPECT_GT(pixelsOf(page, QColor(255, 0, 0)), 200) << "the four outlines of «Здания»";
  EXPECT_EQ(pixelsOf(page, QColor(0, 0, 255)), 0) << "the hidden road layer";
}

// A drawing ezdxf writes in release 12 (tests/support/ezdxf_write.py "curves"), on a plan sheet:
// the building ending in a half circle, (20, 100) to (60, 120) with the bulged end, goes on the
// page round, reaching x 70 where the chord would stop at 60.
TEST(FillDXFFeatures, ABulgedOutlineIsDrawnRoundOnTheSheet) {
  TPlan plan;
  plan.plot->Init(96, TXYZ{0, 0, 0}, TXYZ{0, 0, 1}, TXYZ{0, 0, 0}, TXYZ{300, 300, 0}, 0);
  plan.plot->SetPageWidth(1000, 96);
  plan.world.BoundBox = {TXYZ{0, 0, 0}, TXYZ{300, 300, 30}};
  const testsupport::TempDir dir;
  testsupport::WriteDxfWithEzdxf("curves", "R12", dir / "curves.dxf");
  auto loaded = std::unique_ptr<TDXFObject, TDXFObjectDeleter>(new TDXFObject);
  ASSERT_TRUE(loaded->ReadFileUCase((dir / "curves.dxf").string()));
  loaded->Visible = true;
  loaded->ReduceBBox();
  // Leaves a single layer on, so that DXFSplines holds its outlines alone and index 0 is the
  // building.
  for (TLayer& layer : loaded->Layers) layer.Visible = layer.LayerName == "Контуры";
  plan.world.DXFList.push_back(std::move(loaded));
  plan.plot->FillDXFFeatures();
  const auto& drawing =
      dynamic_cast<const TGPDrawingDXF&>(*plan.plot->GetItemByName("Подложка DXF")->Childs.at(0));
  ASSERT_EQ(drawing.DXFSplines.size(), 3U);
  const TDrawingPolyLineRec& building = drawing.DXFSplines[0];
  double farthest = 0;
  for (const TXYZ& p : building.Poly) farthest = std::max(farthest, p.x);
  // The bulged end is 20 long and is the diameter of the half circle, so the tip lies 10 beyond x
  // 60.
  EXPECT_NEAR(farthest, 70, 1e-6);
  EXPECT_GT(building.Poly.size(), 180U);
}

namespace {

// A drawing's line that lies on a line of the frame's 20 m grid shows in its own colour: the grid
// is painted under a loaded drawing, wherever the frame stands in the list; without a drawing it
// is painted with the frame.
TEST(FrameGrid, LiesUnderALoadedDrawing) {
  TPlan plan;
  TGDIPPlot& plot = *plan.plot;
  auto& underlay = MakeDrawingItem<TDrawingItemsGroup>(plot, nullptr);
  // The same name that FillDXFFeatures gives its group, with one line drawn by hand in place of a
  // loaded file.
  underlay.Name = "Подложка DXF";
  auto& drawing = MakeDrawingItem<TGPDrawingDXF>(plot, &underlay);
  TDrawingPolyLineRec line;
  line.PenColor = 0x0000FF;
  line.RealWidth = 0.5;
  line.Poly = {{40, 5, 0}, {40, 45, 0}};
  drawing.DXFSplines.push_back(line);
  // Made after the drawing, so plain list order would paint the grid over it.
  auto& frame = MakeDrawingItem<TDrawingBorder>(plot, nullptr);
  frame.NetXStep = 20;
  frame.NetYStep = 20;
  frame.NetLineHeightMM = 1;
  frame.TicksVisible = false;
  // Both x 40 and x 60 are multiples of the 20 m step, while y 25 lies between two grid rows; the
  // red line covers the first point alone.
  const TGPPoint onBoth = plot.WorldToPage({40, 25, 0});
  const TGPPoint onGridOnly = plot.WorldToPage({60, 25, 0});
  QImage page;
  ASSERT_EQ(plot.DrawToTImage2(page), TDrawStatus::dsDone);
  const auto red = [&page](const TGPPoint& at) {
    const QColor c = page.pixelColor(at.X, at.Y);
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
  };
  EXPECT_TRUE(red(onBoth)) << "the drawing's line over the grid";
  // Equal red and blue means grey here, and below 200 means darker than the paper, so a grid line
  // is there.
  const QColor grid = page.pixelColor(onGridOnly.X, onGridOnly.Y);
  EXPECT_EQ(grid.red(), grid.blue());
  EXPECT_LT(grid.red(), 200) << "the grid is drawn";
  // Painted again, the grid is still under the drawing, not over it.
  ASSERT_EQ(plot.DrawToTImage2(page), TDrawStatus::dsDone);
  EXPECT_TRUE(red(onBoth));
  // The drawing hidden: the grid is there.
  underlay.visible = false;
  ASSERT_EQ(plot.DrawToTImage2(page), TDrawStatus::dsDone);
  const QColor alone = page.pixelColor(onBoth.X, onBoth.Y);
  EXPECT_EQ(alone.red(), alone.blue()) << "grey where the drawing's line was";
  EXPECT_LT(alone.red(), 200);
}

}  // namespace
