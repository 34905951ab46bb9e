// What the print layout window's page takes from the world: bodies cut to the rectangle, fields
// with their triangles cut and their isolines clipped and labelled, points, sources and DXF
// drawings; and a field page in the field's own plane.
#include <gtest/gtest.h>

#include <cmath>

#include "core/DeloneTestSupport.h"
#include "core/Transforms.h"
#include "exchange/DXFObject.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "views/drawings/print2d/Print2DFixtures.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {

using namespace print2d;

// The scheme below gives this one colour for whatever index it is asked, so a cut triangle can be
// checked without working out which step its value falls in.
constexpr TColor kFieldColour = 0x0000FF;

struct SchemeScope : deltest::FiveStepSchemeScope {
  SchemeScope() : FiveStepSchemeScope([](int) -> TColor { return kFieldColour; }) {}
};

// Half the absolute cross product of two edges in x and y; z is ignored and the winding does not
// matter. For (10,10), (30,10), (10,30) it is |20 · 20 - 0 · 0| / 2 = 200.
double Area(const TSimpleTriang& t) {
  const TXYZ& a = t.Nodes[0].pnt;
  const TXYZ& b = t.Nodes[1].pnt;
  const TXYZ& c = t.Nodes[2].pnt;
  return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

// Cutting may split a triangle into several pieces, so the tests compare the sum and not the
// number of pieces. Overlapping pieces would count twice, and an empty list gives 0.
double Area(const std::vector<TSimpleTriang>& triangles) {
  double sum = 0;
  for (const TSimpleTriang& t : triangles) sum += Area(t);
  return sum;
}

// A flat field of one triangle with the value 22 everywhere, placed in the world by shift.
std::unique_ptr<TDelone> OneTriangleField(const TAXYZ& corners, const TXYZ& shift = {0, 0, 0}) {
  // The last argument spans -1000 to 2000 in x and y, which encloses the corners used in these
  // tests, also after the shift by (1000, 500).
  return deltest::OneTriangleField(corners, shift, {TXYZ{-1000, -1000, 0}, TXYZ{2000, 2000, 0}});
}

// A test puts objects into the world, calls FillWorldObjects on the plot and reads the plot's
// lists. The plot keeps a pointer to the world, so it is declared after it and destroyed before
// it; the colour scheme is declared first and outlives both.
struct PlanFill : ::testing::Test {
  SchemeScope scheme;
  TWorld world;
  TPrint2DPlot plot;
  void SetUp() override {
    world.MakeDefaultsCurrent();
    p2dtest::LayOut(plot);
    plot.ParentWorld = &world;
    // LayOut does not set this. It is the length in metres that decides on isoline labels: a piece
    // of 3 m stays without one, a piece of 100 m gets one.
    plot.IsolinesExtent = 5;
  }
  // The outline is closed by repeating its first corner, so a rectangle has five points. The world
  // owns the body through a pointer, so the returned reference stays valid when later bodies make
  // the list grow.
  TBody& AddBody(std::uint8_t tip, double x0, double y0, double x1, double y1, bool shown = true) {
    auto body = std::make_unique<TBody>(tip);
    body->Visible = shown;
    body->BoundBox = {TXYZ{x0, y0, 0}, TXYZ{x1, y1, 5}};
    body->DownBound = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}};
    world.WBodyes.push_back(std::move(body));
    return *world.WBodyes.back();
  }
  // Gives a shown source without geometry; AddPoint, AddLine or the test itself must supply that
  // before the plot is filled.
  TSoundObj& AddSource(const std::string& name) {
    TSoundObj* snd = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
    snd->Name = name;
    snd->Visible = true;
    return *snd;
  }
  TSoundObj& AddPoint(const std::string& name, const TXYZ& at) {
    TSoundObj& snd = AddSource(name);
    snd.SetPointGeometry(at);
    return snd;
  }
  // The width goes both to the body and to the source's road data, so the two agree. Gabarit is
  // changed after the body was created, hence the UpdateGeometry call that follows it. The body is
  // of the road kind whatever soundTip says.
  TSoundObj& AddLine(const std::string& name, const TAXYZ& axis, int soundTip, double width = 8) {
    TSoundObj& snd = AddSource(name);
    snd.GeomTip = kSoundLine;
    TPolyLineBody* line = world.AddPolyLineBody(axis, kPolyLineRoad, nullptr);
    line->Gabarit = width;
    line->UpdateGeometry();
    snd.Geometry = line;
    snd.InitialData.SoundTip = soundTip;
    snd.InitialData.Road.RoadWidth = width;
    return snd;
  }
};

// The tolerance allows for rounding in computed cut points. An empty list passes, so this tells
// where points lie and not that there are some; pair it with a check of a count or an area.
void ExpectInsideThePlan(const TAXYZ& points) {
  for (const TXYZ& p : points) {
    EXPECT_GE(p.x, -1e-6);
    EXPECT_LE(p.x, 100 + 1e-6);
    EXPECT_GE(p.y, -1e-6);
    EXPECT_LE(p.y, 50 + 1e-6);
  }
}

// Six bodies go in and two come out, in the order of the world's list: the relief, the porosity,
// the hidden building and the road outside the rectangle give no polygon.
TEST_F(PlanFill, BodiesByKindCutAtTheEdge) {
  AddBody(kBodyRelief, 0, 0, 100, 50);
  // The house reaches from x = 90 to 110 across the right edge at 100, so half of it must remain.
  const TBody& house = AddBody(kBodyBuilding, 90, 10, 110, 20);
  AddBody(kBodyScreen, 10, 10, 20, 12);
  AddBody(kBodyPorosity, 30, 10, 40, 20);
  AddBody(kBodyBuilding, 30, 30, 40, 40, false);
  // This road is of a kind the plan does take, as the last test of the file shows; here its place
  // beyond x = 100 keeps it out.
  AddBody(kBodyRoad, 200, 10, 210, 20);
  plot.FillWorldObjects();
  ASSERT_EQ(plot.WorldPolygons.size(), 2u);
  const TDrawingPolygon& cut = plot.WorldPolygons[0];
  EXPECT_EQ(cut.TagObject, &house);
  EXPECT_EQ(cut.PLGtip, kBodyBuilding);
  EXPECT_EQ(cut.PenColor, 0x0054A8);
  // TColor holds blue in its high byte, so 0x55AAFF is red 255, green 170, blue 85.
  EXPECT_EQ(cut.BrushColor, 0x55AAFF);
  EXPECT_EQ(cut.BrushStyle, TBrushStyle::Solid);
  EXPECT_EQ(cut.PenWidth, 2);
  ExpectInsideThePlan(cut.Poly);
  // The start values lie far outside the plan, so a polygon without points would fail both
  // comparisons below. A minimum of 90 shows that the uncut side stayed in place, a maximum of 100
  // that the other was cut at the edge.
  double minX = 1e9;
  double maxX = -1e9;
  for (const TXYZ& p : cut.Poly) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
  }
  EXPECT_NEAR(minX, 90, 1e-6);
  EXPECT_NEAR(maxX, 100, 1e-6);
  const TDrawingPolygon& screen = plot.WorldPolygons[1];
  EXPECT_EQ(screen.PenColor, 0x000080);
  EXPECT_EQ(screen.BrushStyle, TBrushStyle::DiagCross);
}

TEST_F(PlanFill, FieldTrianglesCutToTheRectangle) {
  struct TCase {
    const char* what;
    TAXYZ corners;
    double area;
  };
  // The areas follow from x + y along the long side. In the second case it is 130 + 40 = 170, and
  // the plan's corner (100, 50) gives 150, so the whole 10 by 10 square from (90, 40) is covered:
  // 100. In the third it is 50, which leaves a triangle with legs of 50: 1250. In the fourth it is
  // 200, so the full 100 · 50 = 5000 is covered.
  const TCase cases[] = {
      {"inside", {{10, 10, 0}, {30, 10, 0}, {10, 30, 0}}, 200},
      {"one corner inside", {{90, 40, 0}, {130, 40, 0}, {90, 80, 0}}, 100},
      {"no corner inside, crossing", {{-20, -10, 0}, {60, -10, 0}, {-20, 70, 0}}, 1250},
      {"round the whole rectangle", {{-100, -100, 0}, {300, -100, 0}, {-100, 300, 0}}, 5000},
      {"beside", {{200, 10, 0}, {230, 10, 0}, {200, 30, 0}}, 0},
  };
  for (const TCase& c : cases) {
    // Drops the field of the previous case. The plot still holds that case's record, so finding
    // one record after the fill also proves that a fill starts from an empty list.
    world.DeloneList.clear();
    world.DeloneList.push_back(OneTriangleField(c.corners));
    plot.FillWorldObjects();
    // A field beside the rectangle keeps its record too, with a total area of 0; bodies outside,
    // in contrast, leave none.
    ASSERT_EQ(plot.WorldDelones.size(), 1u) << c.what;
    const TDrawingDelone& record = plot.WorldDelones[0];
    EXPECT_EQ(record.TagObject, world.DeloneList[0].get());
    EXPECT_NEAR(Area(record.ColorTriangs), c.area, 1e-6) << c.what;
    for (const TSimpleTriang& t : record.ColorTriangs) {
      EXPECT_EQ(t.Color, kFieldColour);
      ExpectInsideThePlan({t.Nodes[0].pnt, t.Nodes[1].pnt, t.Nodes[2].pnt});
    }
  }
}

// Both triangles lie wholly inside the rectangle, so nothing but the normal or the visibility can
// keep them off the page.
TEST_F(PlanFill, TiltedOrHiddenFieldsAreNotTaken) {
  auto tilted = OneTriangleField({{10, 10, 0}, {30, 10, 0}, {10, 30, 0}});
  // A horizontal normal stands the field upright, and seen from above such a plane has no area.
  tilted->Normal = {0, -1, 0};
  world.DeloneList.push_back(std::move(tilted));
  auto hidden = OneTriangleField({{10, 10, 0}, {30, 10, 0}, {10, 30, 0}});
  hidden->Visible = false;
  world.DeloneList.push_back(std::move(hidden));
  plot.FillWorldObjects();
  EXPECT_TRUE(plot.WorldDelones.empty());
}

TEST_F(PlanFill, IsolinesClippedAndLabelledOnLongPiecesOnly) {
  auto field = OneTriangleField({{10, 10, 0}, {30, 10, 0}, {10, 30, 0}});
  // This switches off the coloured triangles alone: the record is still made and still receives
  // the isolines.
  field->ShowColorField = false;
  TIsoline level;
  // Value, width and style are all set to something other than 0, so the zeros expected in the
  // record cannot be leftovers of an unset level.
  level.val = 55.25;
  level.color = 0x00AA00;
  level.visible = true;
  level.width = 3;
  level.style = 2;
  TSingleIsoline across;
  across.XY = {{-10, 25, 0}, {110, 25, 0}};
  TSingleIsoline shortPiece;
  // 2 m + 1 m = 3 m, below the IsolinesExtent of 5: this piece is drawn but not labelled.
  shortPiece.XY = {{10, 10, 0}, {12, 10, 0}, {12, 11, 0}};
  TSingleIsoline outside;
  outside.XY = {{150, 10, 0}, {190, 10, 0}};
  level.Lines = {across, shortPiece, outside};
  // Copied before it is hidden, so it has the same long piece. Had visibility been ignored, there
  // would be a second label.
  TIsoline hiddenLevel = level;
  hiddenLevel.visible = false;
  field->Isolines = {level, hiddenLevel};
  world.DeloneList.push_back(std::move(field));
  plot.FillWorldObjects();
  ASSERT_EQ(plot.WorldDelones.size(), 1u);
  const TDrawingDelone& record = plot.WorldDelones[0];
  EXPECT_TRUE(record.ColorTriangs.empty());
  ASSERT_EQ(record.Isolines.size(), 2u);
  const TIsoline& drawn = record.Isolines[0];
  EXPECT_EQ(drawn.color, 0x00AA00);
  // The field's level has 55.25, 3 and 2 here. The record carries the colour but zeros for these,
  // and the value reaches the page through the text of the label.
  EXPECT_EQ(drawn.val, 0);
  EXPECT_EQ(drawn.width, 0);
  EXPECT_EQ(drawn.style, 0);
  // Three pieces went in; the one from x = 150 to 190 is dropped whole and leaves no empty entry.
  ASSERT_EQ(drawn.Lines.size(), 2u);
  ASSERT_EQ(drawn.Lines[0].XY.size(), 2u);
  // The piece from x = -10 to 110 is clipped to 0 and 100 and keeps its direction, which decides
  // where the label stands.
  EXPECT_NEAR(drawn.Lines[0].XY[0].x, 0, 1e-6);
  EXPECT_NEAR(drawn.Lines[0].XY[1].x, 100, 1e-6);
  EXPECT_FALSE(record.Isolines[1].visible);
  // One label: the long piece of the shown level, at its first point along its first segment.
  ASSERT_EQ(record.IsolLabels.size(), 1u);
  const TIsolineLabel& label = record.IsolLabels[0];
  EXPECT_EQ(label.txt, "55.25");
  EXPECT_EQ(label.color, 0x00AA00);
  EXPECT_NEAR(label.p.x, 0, 1e-6);
  EXPECT_NEAR(label.p.y, 25, 1e-6);
  EXPECT_NEAR(label.ang, 0, 1e-9);
}

// A piece running right to left, or down the page, is labelled to read from left to right: at 0
// and 90 degrees, not upside down at 180 and 270.
TEST_F(PlanFill, AnIsolineLabelReadsFromLeftToRightWhicheverWayItsPieceRuns) {
  auto field = OneTriangleField({{10, 10, 0}, {30, 10, 0}, {10, 30, 0}});
  field->ShowColorField = false;
  TIsoline level;
  level.val = 60;
  level.visible = true;
  TSingleIsoline leftwards;
  // This piece is 80 m long and the next one 40 m. Both exceed the limit of 5 and lie inside the
  // plan, so each gets a label and clipping does not change their direction.
  leftwards.XY = {{90, 25, 0}, {10, 25, 0}};
  TSingleIsoline down;
  down.XY = {{50, 45, 0}, {50, 5, 0}};
  level.Lines = {leftwards, down};
  field->Isolines = {level};
  world.DeloneList.push_back(std::move(field));
  plot.FillWorldObjects();
  ASSERT_EQ(plot.WorldDelones.size(), 1u);
  const auto& labels = plot.WorldDelones[0].IsolLabels;
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_NEAR(labels[0].ang, 0, 1e-9);
  EXPECT_NEAR(labels[1].ang, 90, 1e-9);
}

TEST_F(PlanFill, PointsAndSourcesByTheirGeometry) {
  TSoundObj& first = AddPoint("ИШ1", {50, 25, 0});
  // The line is added between the two points on purpose: points and lines go to separate lists,
  // and each list keeps the order of the world.
  AddLine("Линия", {{10, 45, 0}, {90, 45, 0}}, 1);
  TSoundObj& second = AddPoint("ИШ2", {60, 25, 0});
  AddPoint("далеко", {150, 25, 0});
  TSoundObj& away = AddLine("Вне", {{200, 10, 0}, {300, 10, 0}}, 1);
  auto mic = std::make_unique<TMicrofObj>(&world);
  mic->Visible = true;
  mic->Coord = {20, 20, 1.5};
  // The unique_ptr is empty after the move, so the returned pointer is kept for comparison with
  // the record.
  TMicrofObj* point = world.SoundCommander->AddMicrofToList(std::move(mic));
  auto far = std::make_unique<TMicrofObj>(&world);
  far->Visible = true;
  far->Coord = {120, 20, 0};
  world.SoundCommander->AddMicrofToList(std::move(far));
  // The value has a bit above the low byte. The record is expected to hold the low byte alone:
  // 0x0102 becomes 0x02.
  first.InitialData.SoundTip = 0x0102;
  first.InitialData.SrcWidth = 3;
  plot.FillWorldObjects();
  ASSERT_EQ(plot.WorldPointSounds.size(), 2u);
  EXPECT_EQ(plot.WorldPointSounds[0].Snd, &first);
  EXPECT_EQ(plot.WorldPointSounds[0].SoundTip, 0x02);
  EXPECT_DOUBLE_EQ(plot.WorldPointSounds[0].RealWidth, 3);
  EXPECT_EQ(plot.WorldPointSounds[0].Color, kRed);
  EXPECT_EQ(plot.WorldPointSounds[1].Snd, &second);
  ASSERT_EQ(plot.WorldLineSounds.size(), 2u);
  EXPECT_EQ(plot.WorldLineSounds[0].CenterColor, kRed);
  ASSERT_EQ(plot.WorldLineSounds[0].CenterLines.size(), 1u);
  // A line wholly outside keeps its record and draws nothing.
  EXPECT_EQ(plot.WorldLineSounds[1].Snd, &away);
  EXPECT_TRUE(plot.WorldLineSounds[1].CenterLines.empty());
  ASSERT_EQ(plot.WorldMicrofs.size(), 1u);
  EXPECT_EQ(plot.WorldMicrofs[0].Mic, point);
  EXPECT_EQ(plot.WorldMicrofs[0].Color, kGreen);
}

// The transport kind turns the single red line of other sources into a band with a fill, two edges
// and a centre line. The road crosses the plan once, from x = -20 to 120, so each of these has
// exactly one piece.
TEST_F(PlanFill, TransportBandCutToTheInsidePieces) {
  AddLine("Дорога", {{-20, 25, 0}, {120, 25, 0}}, kSoundTipTransport, 8);
  plot.FillWorldObjects();
  ASSERT_EQ(plot.WorldLineSounds.size(), 1u);
  const TDrawingLineSound& road = plot.WorldLineSounds[0];
  EXPECT_EQ(road.LeftColor, kBlack);
  EXPECT_EQ(road.RightColor, kBlack);
  EXPECT_EQ(road.CenterColor, kWhite);
  EXPECT_EQ(road.BrushColor, kSilver);
  ASSERT_EQ(road.Bounds.size(), 1u);
  ExpectInsideThePlan(road.Bounds[0]);
  ASSERT_EQ(road.LeftLines.size(), 1u);
  ASSERT_EQ(road.RightLines.size(), 1u);
  ASSERT_EQ(road.CenterLines.size(), 1u);
  ExpectInsideThePlan(road.LeftLines[0]);
}

TEST_F(PlanFill, AreaSourcesCutToTheRectangle) {
  TSoundObj& area = AddSource("Площадка");
  area.GeomTip = kSoundArea;
  // The area spans x = 80 to 120, so the right edge at 100 cuts it in half. Its outline is closed
  // and its normal points up.
  area.Geometry = world.AddPolygonBody({{80, 30, 0}, {120, 30, 0}, {120, 40, 0}, {80, 40, 0}, {80, 30, 0}},
                                       kPolygonSoundSurface, MakeXYZ(0, 0, 1));
  plot.FillWorldObjects();
  ASSERT_EQ(plot.WorldPolySounds.size(), 1u);
  const TDrawingPolygon& piece = plot.WorldPolySounds[0];
  // A source's piece names its owner in Obj, where the polygon of a body uses TagObject.
  EXPECT_EQ(piece.Obj, &area);
  EXPECT_EQ(piece.PLGtip, 5);
  EXPECT_EQ(piece.PenColor, kMagenta);
  EXPECT_EQ(piece.PenWidth, 1);
  ExpectInsideThePlan(piece.Poly);
}

TEST_F(PlanFill, DXFLinesAndTextsInsideTheRectangle) {
  auto dxf = std::unique_ptr<TDXFObject, TDXFObjectDeleter>(new TDXFObject);
  dxf->BoundBox = {TXYZ{-50, -50, 0}, TXYZ{150, 150, 0}};
  TLayer layer;
  // The layer has a flag of its own besides one for each kind of content; all are set here so that
  // position alone decides what is taken.
  layer.Visible = true;
  layer.SplinesVisible = true;
  layer.LinesVisible = true;
  layer.TextsVisible = true;
  TSpline open;
  open.XY = {{-10, 10, 0}, {110, 10, 0}};
  open.Thickness = 0.2;
  TSpline closed;
  closed.Closed = true;
  closed.XY = {{90, 40, 0}, {110, 40, 0}, {110, 45, 0}, {90, 45, 0}, {90, 40, 0}};
  layer.Splines = {open, closed};
  TAcLine line;
  line.p1 = {50, -10, 0};
  line.p2 = {50, 60, 0};
  layer.AcLines = {line};
  TTextLabel inside;
  inside.p = {30, 30, 0};
  inside.Text = "Склад";
  inside.DefHeight = 2;
  inside.Angle = 30;
  TTextLabel outside = inside;
  outside.p = {130, 30, 0};
  layer.TextLabels = {inside, outside};
  // A full copy of the layer: if its flag were ignored, the counts below would be 6 and 2 instead
  // of 3 and 1.
  TLayer hidden = layer;
  hidden.Visible = false;
  dxf->Layers = {layer, hidden};
  world.DXFList.push_back(std::move(dxf));
  plot.FillWorldObjects();
  // The open spline, the closed one and the plain line share this list, and each crosses the
  // rectangle in one piece.
  ASSERT_EQ(plot.DXFSplines.size(), 3u);
  EXPECT_FALSE(plot.DXFSplines[0].Closed);
  EXPECT_DOUBLE_EQ(plot.DXFSplines[0].RealWidth, 0.2);
  EXPECT_TRUE(plot.DXFSplines[1].Closed);
  for (const TDrawingPolyLine& piece : plot.DXFSplines) ExpectInsideThePlan(piece.Poly);
  ASSERT_EQ(plot.DXFTexts.size(), 1u);
  EXPECT_EQ(plot.DXFTexts[0]->StrLines, std::vector<std::string>{"Склад"});
  EXPECT_DOUBLE_EQ(plot.DXFTexts[0]->TxtAngle, 30);
  EXPECT_DOUBLE_EQ(plot.DXFTexts[0]->TxtHeight, 2);
  // A refill replaces what the drawings gave.
  plot.FillWorldObjects();
  EXPECT_EQ(plot.DXFSplines.size(), 3u);
  EXPECT_EQ(plot.DXFTexts.size(), 1u);
}

TEST(FieldPageFill, TrianglesWholeInThePlaneAndTheFieldBackInTheWorld) {
  SchemeScope scheme;
  auto field = OneTriangleField({{0, 0, 0}, {40, 0, 0}, {0, 30, 0}}, {1000, 500, 0});
  // The box is in the field's own plane, not in the world, and sets the size of the page: 40 by 30
  // m.
  field->BoundBox2D = {TXYZ{0, 0, 0}, TXYZ{40, 30, 0}};
  TIsoline level;
  level.val = 60;
  level.color = 0x123456;
  level.visible = true;
  TSingleIsoline piece;
  piece.XY = {{0, 0, 0}, {3, 4, 0}, {3, 4, 12}};
  TSingleIsoline shortPiece;
  shortPiece.XY = {{0, 0, 0}, {1, 0, 0}};
  level.Lines = {piece, shortPiece};
  field->Isolines = {level};
  TPrint2DPlot plot;
  ASSERT_TRUE(plot.InitPlot(*field));
  ASSERT_EQ(plot.WorldDelones.size(), 1u);
  const TDrawingDelone& record = plot.WorldDelones[0];
  ASSERT_EQ(record.ColorTriangs.size(), 1u);
  EXPECT_NEAR(Area(record.ColorTriangs), 600, 1e-9);
  // In its own plane the triangle ends at x = 40, while in the world it starts at x = 1000; the
  // limits 100 and 1000 tell the two systems apart. The page must take plane coordinates and still
  // leave the field itself with world coordinates.
  for (const TSimpleNode& node : record.ColorTriangs[0].Nodes) EXPECT_LT(node.pnt.x, 100);
  ASSERT_FALSE(field->ColorTriangs.empty());
  for (const TSimpleNode& node : field->ColorTriangs[0].Nodes) EXPECT_GE(node.pnt.x, 1000);
  ASSERT_EQ(record.Isolines.size(), 1u);
  EXPECT_EQ(record.Isolines[0].color, 0x123456);
  ASSERT_EQ(record.Isolines[0].Lines.size(), 2u);
  // IsolinesExtent is 40 / 20 = 2 m: the piece is 5 m long in plan and 17 m in space.
  ASSERT_EQ(record.IsolLabels.size(), 1u);
  EXPECT_EQ(record.IsolLabels[0].txt, "60");
}

TEST(FieldPageFill, ObjectsOfTheFieldInTheBuildingStyle) {
  SchemeScope scheme;
  auto field = OneTriangleField({{0, 0, 0}, {40, 0, 0}, {0, 30, 0}});
  field->BoundBox2D = {TXYZ{0, 0, 0}, TXYZ{40, 30, 0}};
  // The body is a road, yet its polygons get the type and the fill of a building: on a field page
  // the kind of the object does not choose the style.
  TBody house(kBodyRoad);
  TIncudedObj included;
  included.TagObject = &house;
  // One object with two outlines gives two polygons. The second is not closed and must keep its
  // three points as they are.
  included.InPolygons = {{{5, 5, 0}, {10, 5, 0}, {10, 10, 0}, {5, 5, 0}}, {{15, 5, 0}, {20, 5, 0}, {20, 10, 0}}};
  field->IncludedObjects = {included};
  TPrint2DPlot plot;
  ASSERT_TRUE(plot.InitPlot(*field));
  ASSERT_EQ(plot.WorldPolygons.size(), 2u);
  EXPECT_EQ(plot.WorldPolygons[1].PLGtip, 1);
  EXPECT_EQ(plot.WorldPolygons[1].TagObject, &house);
  EXPECT_EQ(plot.WorldPolygons[1].BrushColor, 0x55AAFF);
  EXPECT_EQ(plot.WorldPolygons[1].Poly.size(), 3u);
}

TEST(FieldPageFill, ADeletedFieldStaysShownAndARefillKeepsIt) {
  SchemeScope scheme;
  auto field = OneTriangleField({{0, 0, 0}, {40, 0, 0}, {0, 30, 0}});
  field->BoundBox2D = {TXYZ{0, 0, 0}, TXYZ{40, 30, 0}};
  TPrint2DPlot plot;
  ASSERT_TRUE(plot.InitPlot(*field));
  // The plot must be told before the field is destroyed, because it holds pointers to it. Unlike a
  // plan, a field page keeps the record and clears the pointers.
  plot.ForgetObject(field.get());
  field.reset();
  EXPECT_EQ(plot.ParentDelone, nullptr);
  ASSERT_EQ(plot.WorldDelones.size(), 1u);
  EXPECT_EQ(plot.WorldDelones[0].TagObject, nullptr);
  EXPECT_EQ(plot.WorldDelones[0].ColorTriangs.size(), 1u);
  // With no field left to read from, a refill must keep the old record; emptying the list first
  // would leave a blank page.
  plot.RefillObjects();
  ASSERT_EQ(plot.WorldDelones.size(), 1u);
  EXPECT_EQ(plot.WorldDelones[0].ColorTriangs.size(), 1u);
  EXPECT_FALSE(plot.PagePicture().CallsOf(p2dtest::TCanvasCall::FillPolygon).empty());
}

TEST_F(PlanFill, ADeletedBodyOrFieldLeavesThePlan) {
  const TBody& house = AddBody(kBodyBuilding, 10, 10, 20, 20);
  AddBody(kBodyRoad, 30, 10, 40, 20);
  world.DeloneList.push_back(OneTriangleField({{10, 10, 0}, {30, 10, 0}, {10, 30, 0}}));
  plot.FillWorldObjects();
  ASSERT_EQ(plot.WorldPolygons.size(), 2u);
  ASSERT_EQ(plot.WorldDelones.size(), 1u);
  // The house is still in the world at this point: the record goes because its pointer matches,
  // and the road's record stays.
  plot.ForgetObject(&house);
  ASSERT_EQ(plot.WorldPolygons.size(), 1u);
  EXPECT_EQ(plot.WorldPolygons[0].PLGtip, kBodyRoad);
  plot.ForgetObject(world.DeloneList[0].get());
  EXPECT_TRUE(plot.WorldDelones.empty());
}

}  // namespace
