/*
 * Turns the noise sources of a world into symbols on a sheet and checks which symbols appear, what
 * colours and shapes they get and what they paint. A TSourcesPlan holds one world and one sheet; a
 * test adds sources to the world, calls FillSounds to build the group, then reads symbol fields or
 * paints into a recording canvas and counts its calls. Sources have to be added before FillSounds,
 * because the group and its symbols are looked up only afterwards. Symbols refer back to their
 * sources by pointer, which the deletion test relies on.
 */
#include "views/drawings/GPDrawingSound.h"

#include <gtest/gtest.h>

#include "core/VectorMath.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/RecordedSheet.h"
#include "views/drawings/SheetView.h"
#include "world/Architect.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {

using drawing::TCanvasCall;

// Colours keep red in the low byte, so 0x0000FF is red here and not blue.
constexpr TColor kRed = 0x0000FF;

struct TSourcesPlan {
  // Declared before plot so that it is destroyed after it: the sheet keeps a raw pointer to this
  // world in ParentWorld.
  TWorld world;
  std::unique_ptr<TGDIPPlot> plot;

  TSourcesPlan() {
    world.MakeDefaultsCurrent();
    plot = std::make_unique<TGDIPPlot>();
    plot->Init(96, TXYZ{0, 0, 0}, TXYZ{0, 0, 1}, TXYZ{0, 0, 0}, TXYZ{100, 50, 0}, 0);
    plot->ParentWorld = &world;
    // 1000 pixels over the 100 metres from x = 0 to x = 100 give 10 pixels a metre, the scale the
    // width cases below depend on.
    plot->SetPageWidth(1000, 96);
  }

  // Ownership passes to the world's list; the returned reference only lets a test adjust the
  // source before FillSounds reads it.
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
  // The width is stored twice, as the body's Gabarit and as the road width in the source's initial
  // data. Keep the two equal when changing this helper, or the geometry and the road data would
  // describe different roads.
  TSoundObj& AddLine(const std::string& name, const TAXYZ& axis, int soundTip, int roadTip, double width = 8) {
    TSoundObj& snd = AddSource(name);
    snd.GeomTip = kSoundLine;
    TPolyLineBody* line = world.AddPolyLineBody(axis, kPolyLineRoad, nullptr);
    line->Gabarit = width;
    // The body was created before its width was known, so its geometry is refreshed once Gabarit
    // is set.
    line->UpdateGeometry();
    snd.Geometry = line;
    snd.InitialData.SoundTip = soundTip;
    snd.InitialData.Road.RoadTip = roadTip;
    snd.InitialData.Road.RoadWidth = width;
    return snd;
  }
  TSoundObj& AddArea(const std::string& name, const TAXYZ& outline) {
    TSoundObj& snd = AddSource(name);
    snd.GeomTip = kSoundArea;
    snd.Geometry = world.AddPolygonBody(outline, kPolygonSoundSurface, MakeXYZ(0, 0, 1));
    return snd;
  }
  // Gives nullptr when no item has this name or when it is of another type, so tests that expect a
  // group check for it first.
  TDrawingSoundsGroup* Group() const {
    return dynamic_cast<TDrawingSoundsGroup*>(plot->GetItemByName("Источники шума"));
  }
  // Needs an existing group. Indices follow the order in which the sources on the sheet were
  // added; a wrong index or symbol type throws instead of reading a wrong object.
  TGPDrawingSound& Symbol(std::size_t k) const { return dynamic_cast<TGPDrawingSound&>(*Group()->Childs.at(k)); }
};

// The first corner is repeated to close the ring, which is why a square lying inside the sheet is
// expected to have 5 points in its surface.
TAXYZ Square(double x0, double y0, double side) {
  return {{x0, y0, 0}, {x0 + side, y0, 0}, {x0 + side, y0 + side, 0}, {x0, y0 + side, 0}, {x0, y0, 0}};
}

TEST(FillSounds, NoGroupWithoutSourcesAndAnEmptyOneWhenNoneIsOnTheSheet) {
  TSourcesPlan empty;
  empty.plot->FillSounds();
  EXPECT_TRUE(empty.plot->Items.empty());

  TSourcesPlan plan;
  // (500, 500) lies far outside the 100 by 50 metre sheet, and the second source is inside but
  // hidden. Neither gets a symbol, yet the presence of sources is enough for an empty group.
  plan.AddPoint("далеко", {500, 500, 0});
  plan.AddPoint("скрытый", {10, 10, 0}).Visible = false;
  plan.plot->FillSounds();
  ASSERT_NE(plan.Group(), nullptr);
  EXPECT_TRUE(plan.Group()->Childs.empty());
  EXPECT_EQ(plan.Group()->tag, 4);
  EXPECT_DOUBLE_EQ(plan.Group()->SymbolHeightMM, 4);
  EXPECT_DOUBLE_EQ(plan.Group()->TextHeightMM, 4);
}

TEST(FillSounds, PointOnTheEdgeIsRedAndTransportTakesItsColoursByKind) {
  TSourcesPlan plan;
  // (100, 50) is exactly the sheet's corner, so this checks that the border itself counts as
  // inside.
  TSoundObj& point = plan.AddPoint("ИШ1", {100, 50, 0});
  struct TCase {
    int roadTip;
    TColor symbol, border, fill;
  };
  const TCase cases[] = {{0, 0xFFFFFF, 0, 0xC0C0C0}, {1, kRed, kRed, 0xFFFFFF}, {2, 0, 0xC0C0C0, 0xFFFFFF},
                         {3, kRed, 0, 0},          {6, kRed, 0, 0}};
  // The axes run from x = -20 to x = 120 and cross both side edges, so an uncut band would break
  // the 0 to 100 limits checked below.
  for (const TCase& c : cases) plan.AddLine("дорога", {{-20, 25, 0}, {120, 25, 0}}, kSoundTipTransport, c.roadTip);
  plan.AddLine("вентиляция", {{-20, 10, 0}, {50, 10, 0}}, 1, 0);
  plan.plot->FillSounds();
  // One point, five roads and one line that is not transport.
  ASSERT_EQ(plan.Group()->Childs.size(), 7u);
  const TGPDrawingSound& first = plan.Symbol(0);
  EXPECT_EQ(first.Snd, &point);
  EXPECT_EQ(first.Name, "ИШ1");
  EXPECT_EQ(first.SymbolColor, kRed);
  EXPECT_EQ(first.BorderColor, kRed);
  EXPECT_EQ(first.FillColor, kRed);
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const TGPDrawingSound& road = plan.Symbol(k + 1);
    EXPECT_EQ(road.SymbolColor, cases[k].symbol) << cases[k].roadTip;
    EXPECT_EQ(road.BorderColor, cases[k].border) << cases[k].roadTip;
    EXPECT_EQ(road.FillColor, cases[k].fill) << cases[k].roadTip;
    // Every kind gets its band, cut to the sheet.
    ASSERT_EQ(road.LineRec.Bounds.size(), 1u) << cases[k].roadTip;
    for (const TXYZ& p : road.LineRec.Bounds[0]) {
      EXPECT_GE(p.x, -1e-6);
      EXPECT_LE(p.x, 100 + 1e-6);
    }
    ASSERT_EQ(road.LineRec.CenterLines.size(), 1u);
    EXPECT_EQ(road.LineRec.LeftLines.size(), 1u);
    EXPECT_EQ(road.LineRec.RightLines.size(), 1u);
  }
  // A line of another kind has no band, only a centre line in the source colour. It starts at x =
  // -20 and is cut to begin at x = 0.
  const TGPDrawingSound& other = plan.Symbol(6);
  EXPECT_TRUE(other.LineRec.Bounds.empty());
  EXPECT_EQ(other.LineRec.CenterColor, kRed);
  ASSERT_EQ(other.LineRec.CenterLines.size(), 1u);
  EXPECT_NEAR(other.LineRec.CenterLines[0].front().x, 0, 1e-9);
}

TEST(FillSounds, AnAreaOutsideTheBorderWithAnOverlappingBoxGetsNoSurface) {
  TSourcesPlan plan;
  plan.AddArea("площадка", Square(10, 10, 20));
  // An L whose box covers the sheet's corner while the outline stays outside it.
  plan.AddArea("угол", {{-20, -20, 0}, {200, -20, 0}, {200, -10, 0}, {-10, -10, 0}, {-10, 200, 0}, {-20, 200, 0},
                        {-20, -20, 0}});
  plan.plot->FillSounds();
  // The L still gets a symbol, as its box spans -20 to 200 both ways, but no part of its outline
  // reaches the sheet, so its surface stays empty and its fill colour stays 0.
  ASSERT_EQ(plan.Group()->Childs.size(), 2u);
  const TGPDrawingSound& inside = plan.Symbol(0);
  EXPECT_DOUBLE_EQ(inside.SymbolHeightMM, 0.5);
  EXPECT_EQ(inside.SurfRec.PLGtip, 5);
  EXPECT_EQ(inside.SurfRec.PenWidth, 1);
  EXPECT_EQ(inside.SurfRec.Poly.size(), 5u);
  EXPECT_EQ(inside.FillColor, 0xFF00FF);
  EXPECT_EQ(inside.BorderColor, 0);
  const TGPDrawingSound& corner = plan.Symbol(1);
  EXPECT_TRUE(corner.SurfRec.Poly.empty());
  EXPECT_EQ(corner.FillColor, 0);
}

TEST(SoundSymbolDraw, TransportBandOnlyWhenWiderThanTheSymbolAndBarsAsPatterns) {
  // An 8 metre road is 80 pixels wide and gets a band; a 1.2 metre road is exactly 12 pixels, not
  // wider than the symbol, and gets none. GDI+ counts dash lengths in pen widths, so {0.1, 4} with
  // the 12-pixel pen means a bar of 1.2 pixels and a gap of 48. Kind 4 has a band but no axis
  // stroke.
  struct TCase {
    int roadTip;
    double width;
    std::size_t bands;
    std::size_t axes;
    std::vector<float> pattern;
  };
  // At 96 dpi the symbol is 12 px and the sheet 10 px a metre.
  const TCase cases[] = {{0, 8, 1, 1, {}},
                         {0, 1.2, 0, 1, {}},
                         {1, 8, 1, 2, {0.1F, 4}},
                         {2, 8, 1, 2, {0.1F, 0.2F, 0.1F, 4}},
                         {4, 8, 1, 0, {}}};
  for (const TCase& c : cases) {
    TSourcesPlan plan;
    plan.AddLine("дорога", {{10, 25, 0}, {90, 25, 0}}, kSoundTipTransport, c.roadTip, c.width);
    plan.plot->FillSounds();
    plan.Symbol(0).visible = true;
    auto canvas = sheet_tests::Paint(*plan.plot);
    EXPECT_EQ(canvas.CallsOf(TCanvasCall::FillPolygon).size(), c.bands) << c.roadTip << " " << c.width;
    const auto axes = canvas.CallsOf(TCanvasCall::DrawLines);
    ASSERT_EQ(axes.size(), c.axes) << c.roadTip;
    if (c.axes > 0) {
      EXPECT_FLOAT_EQ(axes[0].Pen.Width, 2);
    }
    if (c.axes > 1) {
      EXPECT_FLOAT_EQ(axes[1].Pen.Width, 12);
      EXPECT_EQ(axes[1].Pen.DashStyle, drawing::TDashStyle::Custom);
      EXPECT_EQ(axes[1].Pen.DashPattern, c.pattern);
    }
  }
}

TEST(SoundSymbolDraw, LabelRunsAlongTheFirstSegmentEvenRightToLeft) {
  TSourcesPlan plan;
  TSoundObj& snd = plan.AddLine("Линия", {{90, 25, 0}, {10, 26, 0}}, 1, 0);
  snd.Lw.Day.La = 77.25;
  plan.plot->FillSounds();
  TGPDrawingSound& symbol = plan.Symbol(0);
  symbol.ShowValue = true;
  auto canvas = sheet_tests::Paint(*plan.plot);
  const auto lines = canvas.CallsOf(TCanvasCall::DrawLines);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FLOAT_EQ(lines[0].Pen.Width, 12);
  EXPECT_EQ(lines[0].Pen.Color, TGDIPPlot::ColorToColor(kRed, 255));
  const auto turns = canvas.CallsOf(TCanvasCall::RotateTransform);
  ASSERT_FALSE(turns.empty());
  // From (90, 25) to (10, 26) the line goes 80 back and 1 up, and atan(1/80) is 0.716 degrees, so
  // its direction is 179.284. The label keeps that angle instead of being flipped, and the sign is
  // reversed because page y grows downwards.
  EXPECT_NEAR(-turns[0].A, 180 - 0.716, 0.01);
  const auto strings = canvas.CallsOf(TCanvasCall::DrawString);
  ASSERT_EQ(strings.size(), 1u);
  EXPECT_EQ(strings[0].Text, "Линия\n\r77.25 дБА");
}

TEST(SoundSymbolDraw, AreaLooksTheSameSelected) {
  TSourcesPlan plan;
  plan.AddArea("площадка", Square(10, 10, 20));
  plan.plot->FillSounds();
  auto plain = sheet_tests::Paint(*plan.plot).CallsOf(TCanvasCall::FillPolygon);
  plan.Symbol(0).Select();
  auto selected = sheet_tests::Paint(*plan.plot).CallsOf(TCanvasCall::FillPolygon);
  ASSERT_EQ(plain.size(), 1u);
  ASSERT_EQ(selected.size(), 1u);
  // The whole brush is compared, not just its colour, so a selection effect in any other brush
  // setting would fail too.
  EXPECT_EQ(plain[0].Brush, selected[0].Brush);
  EXPECT_EQ(plain[0].Brush.Fore, TGDIPPlot::ColorToColor(0xFF00FF, 255));
}

TEST(PlanSoundsGroup, UpdateChildsLeavesValueIndexAndJsonRoundTrips) {
  TGDIPPlot plot;
  auto& group = MakeDrawingItem<TDrawingSoundsGroup>(plot, nullptr);
  auto& symbol = MakeDrawingItem<TGPDrawingSound>(plot, &group);
  symbol.ValueIndex = 5;
  group.ValueIndex = 12;
  group.Alfa = 0.5;
  group.ShowValue = true;
  group.SymbolHeightMM = 3;
  group.TextHeightMM = 2.5;
  group.TxtFont.Name = "Times New Roman";
  group.TxtFont.Italic = true;
  group.UpdateChilds();
  // UpdateChilds passes on the style but not the value index, so the symbol keeps its 5 until
  // UpdateChildsValueIndex hands it the group's 12.
  EXPECT_EQ(symbol.ValueIndex, 5);
  EXPECT_DOUBLE_EQ(symbol.Alfa, 0.5);
  EXPECT_TRUE(symbol.ShowValue);
  EXPECT_DOUBLE_EQ(symbol.SymbolHeightMM, 3);
  EXPECT_EQ(symbol.TxtFont.Name, "Times New Roman");
  group.UpdateChildsValueIndex();
  EXPECT_EQ(symbol.ValueIndex, 12);
  auto& copy = MakeDrawingItem<TDrawingSoundsGroup>(plot, nullptr);
  copy.FromJSONString(group.ToJSONString(true), true);
  EXPECT_EQ(copy.ToJSONString(false), group.ToJSONString(false));
  EXPECT_TRUE(copy.TxtFont.Italic);
  // The group holds 12 and the copy 0 although their JSON texts are equal, so the value index is
  // not part of that JSON.
  EXPECT_EQ(copy.ValueIndex, 0);
  EXPECT_THROW(copy.FromJSONString("[1]", false), std::exception);
}

using sheet_tests::TSheetView;

TEST(SoundSymbolDraw, ADeletedSourceLeavesTheSymbolDrawingNothing) {
  TSourcesPlan plan;
  TSoundObj& gone = plan.AddPoint("ИШ1", {10, 10, 0});
  plan.AddPoint("ИШ2", {20, 20, 0});
  plan.plot->FillSounds();
  TSheetView view(plan.world, *plan.plot);
  ASSERT_TRUE(plan.world.DeleteSoundObj(&gone));
  // The symbol stays in the group with a null source, so the indices do not shift; painting then
  // skips it and only the second source gives an ellipse.
  EXPECT_EQ(plan.Symbol(0).Snd, nullptr);
  EXPECT_NE(plan.Symbol(1).Snd, nullptr);
  EXPECT_EQ(sheet_tests::Paint(*plan.plot).CallsOf(TCanvasCall::FillEllipse).size(), 1u);
}

}  // namespace
