/*
 * Checks how a sheet is set up and how it is filled from a world. Init turns two corners or a
 * field's box into a plane, boxes and a closed border, which SetPageWidth then needs for the
 * scale. FillWorldObjects rebuilds the item list, keeping the manual items and freeing the others,
 * and on a new plan adds a frame that takes its grid settings from the world. The tests depend on
 * the order Init, world and plot type, page width, fill, which PlanOf sets up as far as the fill.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "core/Delone.h"
#include "core/Transforms.h"
#include "views/drawings/DrawingBorder.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/SheetTestFixtures.h"
#include "world/Architect.h"

namespace {

using sheet_tests::TProbeItem;

// A failure is reported at the lines of this helper, so look for the calling test's name to find
// the point that was wrong.
void ExpectPoint(const TXYZ& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_NEAR(p.z, z, 1e-9);
}

// Covers the top-level items only, in list order, so the comparisons below check the order as well
// as the names.
std::vector<std::string> NamesOf(const TGDIPPlot& plot) {
  std::vector<std::string> names;
  for (const auto& item : plot.Items) names.push_back(item->Name);
  return names;
}

int FramesOn(const TGDIPPlot& plot) {
  int frames = 0;
  for (const auto& item : plot.Items) frames += item->ClassName() == "TDrawingBorder" ? 1 : 0;
  return frames;
}

TEST(PlanSheetInit, SetsResolutionBoxesPlaneAndClosedBorder) {
  TGDIPPlot plot;
  plot.Border2D = {{1, 1, 0}};
  plot.Init(600, TXYZ{0, 0, 0}, TXYZ{0, 0, 2}, TXYZ{10, 20, 0}, TXYZ{110, 70, 5}, 0);
  EXPECT_EQ(plot.CurDPI, 600);
  EXPECT_EQ(plot.CurDPmm, 23);
  ExpectPoint(plot.Normal, 0, 0, 1);
  ExpectPoint(plot.BBox3D[0], 10, 20, 0);
  ExpectPoint(plot.BBox3D[1], 110, 70, 5);
  ExpectPoint(plot.BBox2D[0], 10, 20, 0);
  ExpectPoint(plot.BBox2D[1], 110, 70, 5);
  EXPECT_TRUE(plot.Border2D.empty());
  ASSERT_EQ(plot.Border3D.size(), 5u);
  ExpectPoint(plot.Border3D[0], 10, 20, 0);
  ExpectPoint(plot.Border3D[1], 110, 20, 0);
  ExpectPoint(plot.Border3D[2], 110, 70, 5);
  ExpectPoint(plot.Border3D[3], 10, 70, 5);
  ExpectPoint(plot.Border3D[4], 10, 20, 0);
}

// Half a turn swaps the corners in the plane, so BBox2D must be sorted again to keep its lower
// corner first, while BBox3D stays in world coordinates.
TEST(PlanSheetInit, TurnedPlaneOrdersThePlaneCornersAndKeepsTheWorldBox) {
  TGDIPPlot plot;
  plot.Init(96, TXYZ{0, 0, 0}, TXYZ{0, 0, 1}, TXYZ{0, 0, 0}, TXYZ{100, 50, 0}, std::numbers::pi);
  ExpectPoint(plot.BBox3D[0], 0, 0, 0);
  ExpectPoint(plot.BBox3D[1], 100, 50, 0);
  EXPECT_LT(plot.BBox2D[0].x, plot.BBox2D[1].x);
  EXPECT_LT(plot.BBox2D[0].y, plot.BBox2D[1].y);
  EXPECT_NEAR(plot.BBox2D[1].x - plot.BBox2D[0].x, 100, 1e-9);
  EXPECT_NEAR(plot.BBox2D[1].y - plot.BBox2D[0].y, 50, 1e-9);
  // The turned plane maps the world's upper corner to the plane's lower one.
  const TXYZ upper = TransformPoint(TXYZ{100, 50, 0}, plot.PlaneMatrix);
  EXPECT_NEAR(upper.x, plot.BBox2D[0].x, 1e-9);
  EXPECT_NEAR(upper.y, plot.BBox2D[0].y, 1e-9);
}

TEST(FieldSheetInit, TakesTheFieldsPlanBoxOnThePlanPlane) {
  TDelone field;
  field.BoundBox2D = {TXYZ{-5, 2, 0}, TXYZ{45, 32, 0}};
  TGDIPPlot plot;
  plot.Init(96, &field);
  EXPECT_EQ(plot.ParentDelone, &field);
  ExpectPoint(plot.BBox2D[0], -5, 2, 0);
  ExpectPoint(plot.BBox3D[1], 45, 32, 0);
  ExpectPoint(plot.Normal, 0, 0, 1);
  ASSERT_EQ(plot.Border3D.size(), 5u);
  ExpectPoint(plot.Border3D[2], 45, 32, 0);
  // At 96 dpi a millimetre is 3 whole pixels, so two margins of 20 mm take 120 of the 1120 pixels.
  // The remaining 1000 pixels over the field's width of 45 - (-5) = 50 give a scale of 20.
  plot.SetPageWidth(1000 + 2 * 20 * 3, 96);
  EXPECT_NEAR(plot.SK, 20, 1e-9);
}

TEST(FieldSheetInit, WithoutAFieldChangesNothing) {
  TGDIPPlot plot;
  plot.Border3D = {{1, 2, 0}};
  plot.BBox2D = {TXYZ{1, 1, 0}, TXYZ{2, 2, 0}};
  // The cast picks the overload that takes a field. A null field must leave the border and boxes
  // set above as they were.
  plot.Init(96, static_cast<TDelone*>(nullptr));
  EXPECT_EQ(plot.ParentDelone, nullptr);
  EXPECT_EQ(plot.Border3D.size(), 1u);
  ExpectPoint(plot.BBox2D[1], 2, 2, 0);
}

// The plot keeps a bare pointer to the world, so the caller's world must outlive the returned
// plot; the tests declare the world first for this reason.
std::unique_ptr<TGDIPPlot> PlanOf(TWorld& world) {
  auto plot = std::make_unique<TGDIPPlot>();
  plot->Init(96, TXYZ{0, 0, 0}, TXYZ{0, 0, 1}, TXYZ{0, 0, 0}, TXYZ{100, 50, 0}, 0);
  plot->ParentWorld = &world;
  plot->PlotType = 0;
  plot->SetPageWidth(1000, 96);
  return plot;
}

// The frame made by the first fill is itself manual, so it survives and stays in front of A and B.
// The item called "built" is freed by the second fill, so its reference must not be used
// afterwards and the selection pointing at it has to be cleared.
TEST(FillWorldObjects, KeepsManualItemsInTheirOrderAndFreesTheRest) {
  TWorld world;
  auto plot = PlanOf(world);
  plot->FillWorldObjects();
  auto& a = MakeDrawingItem<TProbeItem>(*plot, nullptr);
  a.Name = "A";
  a.isManual = true;
  auto& built = MakeDrawingItem<TProbeItem>(*plot, nullptr);
  built.Name = "built";
  plot->SelectedItem = &built;
  auto& b = MakeDrawingItem<TProbeItem>(*plot, nullptr);
  b.Name = "B";
  b.isManual = true;
  // With isNew false the fill adds no second frame beside the one that was kept.
  plot->isNew = false;
  plot->FillWorldObjects();
  EXPECT_EQ(NamesOf(*plot), (std::vector<std::string>{"Рамка", "A", "B"}));
  EXPECT_EQ(plot->SelectedItem, nullptr);
  plot->FillWorldObjects();
  EXPECT_EQ(NamesOf(*plot), (std::vector<std::string>{"Рамка", "A", "B"}));
}

TEST(FillWorldObjects, MakesThePlanFrameOnTheFirstFillOnly) {
  TWorld world;
  auto plot = PlanOf(world);
  plot->FillWorldObjects();
  ASSERT_EQ(FramesOn(*plot), 1);
  auto* frame = dynamic_cast<TDrawingBorder*>(plot->GetItemByName("Рамка"));
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isManual);
  EXPECT_EQ(frame->tag, 1);
  EXPECT_EQ(frame->PenColor, 0);
  EXPECT_DOUBLE_EQ(frame->BorderWidthMM, 0.5);
  EXPECT_DOUBLE_EQ(frame->NetLineHeightMM, 0.1);
  // The changed colour acts as a marker: if a later fill replaced the frame with a fresh one, the
  // count would still be 1 but the colour would be lost.
  frame->PenColor = 0x00FF00;
  plot->isNew = false;
  plot->FillWorldObjects();
  plot->FillWorldObjects();
  ASSERT_EQ(FramesOn(*plot), 1);
  EXPECT_EQ(dynamic_cast<TDrawingBorder*>(plot->GetItemByName("Рамка"))->PenColor, 0x00FF00);
}

TEST(FillWorldObjects, AnUnknownKindFillsNothingAndKeepsManualItems) {
  TWorld world;
  auto plot = PlanOf(world);
  plot->PlotType = 9;
  auto& a = MakeDrawingItem<TProbeItem>(*plot, nullptr);
  a.Name = "A";
  a.isManual = true;
  MakeDrawingItem<TProbeItem>(*plot, nullptr);
  // Even this first fill makes no frame, as the kind is unknown, yet the item that isn't manual is
  // still freed.
  plot->FillWorldObjects();
  EXPECT_EQ(NamesOf(*plot), (std::vector<std::string>{"A"}));
}

// The y steps differ from the x steps (by 5, and by 1 for the sub-grid), so a mix-up of the axes
// shows in the tests.
TNetOptions GridOptions(double step, double subStep, TColor colour, bool showNet) {
  TNetOptions options;
  options.Step = {step, step + 5, 0};
  options.SubStep = {subStep, subStep + 1, 0};
  options.Color = colour;
  options.ShowDigits = true;
  options.ShowSubNet = true;
  options.ShowNet = showNet;
  return options;
}

TEST(PlanFrame, WithoutGridsTakesTheWorldsGridOptions) {
  struct TCase {
    bool showNet;
  };
  for (const TCase& c : {TCase{true}, TCase{false}}) {
    TWorld world;
    world.Nets.clear();
    world.NetOptions = GridOptions(25.9, 5.5, 0x123456, c.showNet);
    auto plot = PlanOf(world);
    plot->FillWorldObjects();
    auto* frame = dynamic_cast<TDrawingBorder*>(plot->GetItemByName("Рамка"));
    ASSERT_NE(frame, nullptr);
    // Steps are cut to whole numbers, not rounded: 25.9 becomes 25, and the y step 25.9 + 5 = 30.9
    // becomes 30.
    EXPECT_EQ(frame->NetXStep, 25);
    EXPECT_EQ(frame->NetYStep, 30);
    EXPECT_EQ(frame->SubNetXStep, 5);
    EXPECT_EQ(frame->SubNetYStep, 6);
    EXPECT_EQ(frame->NetVisible, c.showNet);
    EXPECT_TRUE(frame->SubNetVisible);
    EXPECT_TRUE(frame->TicksVisible);
    EXPECT_EQ(frame->NetColor, 0x123456);
    EXPECT_EQ(frame->TxtFont.Color, 0x123456);
  }
}

TEST(PlanFrame, TakesTheFirstGridsStepsTruncatedAndItsVisibility) {
  TWorld world;
  world.Nets.clear();
  world.NetOptions = GridOptions(100, 50, 0x111111, true);
  auto* first = world.AddCoordNet(TXYZ{0, 0, 0}, 0);
  first->NetOptions = GridOptions(20.7, 10.9, 0x00AA00, true);
  first->NetOptions.ShowDigits = false;
  // The grid is hidden although its ShowNet is true, so the frame's net must come out invisible.
  // The world's options and the second grid carry other values, which would show if the frame read
  // the wrong source.
  first->Visible = false;
  auto* second = world.AddCoordNet(TXYZ{0, 0, 0}, 0);
  second->NetOptions = GridOptions(40, 20, 0x0000BB, true);
  auto plot = PlanOf(world);
  plot->FillWorldObjects();
  auto* frame = dynamic_cast<TDrawingBorder*>(plot->GetItemByName("Рамка"));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->NetXStep, 20);
  EXPECT_EQ(frame->NetYStep, 25);
  EXPECT_EQ(frame->SubNetXStep, 10);
  EXPECT_EQ(frame->SubNetYStep, 11);
  EXPECT_FALSE(frame->NetVisible);
  EXPECT_FALSE(frame->TicksVisible);
  EXPECT_EQ(frame->NetColor, 0x00AA00);
  EXPECT_EQ(frame->TxtFont.Color, 0x00AA00);
}

}  // namespace
