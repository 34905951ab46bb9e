/*
 * Builds a small world with one rectangular wall and a group of points on it, makes a drawing
 * sheet from that group and checks what the sheet holds. The fixture owns the world and the wall,
 * the commander takes the points, and the returned sheet refers back to the world and the group. A
 * test adds its points first, then asks for the sheet, then calls FillWorldObjects, which turns
 * the groups into a tree of drawing items. The checks compare item names, their order and the
 * number of recorded fill calls.
 */
#include <gtest/gtest.h>

#include "core/Transforms.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "views/drawings/DrawingUnderlays.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPDrawingMicrof.h"
#include "views/drawings/RecordedSheet.h"
#include "views/drawings/SheetView.h"
#include "world/Architect.h"
#include "world/bodies/Wall.h"

namespace {

using drawing::TCanvasCall;

// A facade wall of 10 × 6 m along +x, seen from the south, and a point group laid out on it.
struct TFacade {
  // The group and the sheet keep addresses of these members, so a fixture must stay where it was
  // built; a copy would still point at the old object.
  TWorld world;
  TWall wall{nullptr};
  TMicrofsGroup* group = nullptr;

  TFacade() {
    world.MakeDefaultsCurrent();
    wall.Points = {TXYZ{0, 0, 0}, TXYZ{10, 0, 0}, TXYZ{10, 0, 6}, TXYZ{0, 0, 6}};
    wall.Normal = {0, -1, 0};
    TSoundCommander& commander = *world.SoundCommander;
    group = commander.RootMicrofsGroup()->AddChildGroup<TMicrofsGroup>(&commander);
    commander.MicrofGroups.push_back(group);
    group->GroupName = "Фасад 1";
    group->ParentWall = &wall;
  }

  // Ownership passes to the commander's list, and the target group gets only the raw pointer that
  // the list hands back. The reference returned here is therefore good only as long as the
  // commander keeps the point.
  TMicrofObj& AddPoint(TWorldBasisGroup& to, const std::string& name, const TXYZ& at) {
    auto made = std::make_unique<TMicrofObj>(&world);
    made->Name = name;
    made->Coord = at;
    made->GapWidth = 1.5;
    made->GapHeight = 1.2;
    TMicrofObj* point = world.SoundCommander->AddMicrofToList(std::move(made));
    to.AddItemToGroup(point, false);
    return *point;
  }

  // The child is both hung under the main group and entered in the commander's flat list, as the
  // constructor does for the main group. Unlike that one it gets no ParentWall.
  TMicrofsGroup& AddChild(const std::string& name) {
    TSoundCommander& commander = *world.SoundCommander;
    auto* child = group->AddChildGroup<TMicrofsGroup>(&commander);
    commander.MicrofGroups.push_back(child);
    child->GroupName = name;
    return *child;
  }

  // The sheet comes back laid out but without a fill, so a test can look at the geometry alone or
  // add points before calling FillWorldObjects.
  std::unique_ptr<TGDIPPlot> Sheet() {
    auto plot = std::make_unique<TGDIPPlot>();
    plot->Init(96, group);
    plot->ParentWorld = &world;
    plot->SetPageWidth(800, 96);
    return plot;
  }
};

// Takes one level only, in drawing order; children need a call of their own.
std::vector<std::string> Names(const std::vector<std::unique_ptr<TCustomDrawingItem>>& items) {
  std::vector<std::string> names;
  for (const auto& item : items) names.push_back(item->Name);
  return names;
}

TEST(FacadeSheetInit, LiesInTheWallsPlaneOverItsCornersWithFiveMillimetreMargins) {
  TFacade facade;
  auto plot = facade.Sheet();
  EXPECT_EQ(plot->PlotType, 5);
  EXPECT_EQ(plot->ParentMicrofsGroup, facade.group);
  EXPECT_EQ(plot->BordersMM, (TSheetBorders{5, 5, 5, 5}));
  const TXYZ lower = TransformPoint(facade.wall.Points[0], plot->PlaneMatrix);
  const TXYZ upper = TransformPoint(facade.wall.Points[2], plot->PlaneMatrix);
  // The extent reaches one unit past the wall on each side, measured in the plane's own
  // coordinates.
  EXPECT_NEAR(plot->BBox2D[0].x, lower.x - 1, 1e-9);
  EXPECT_NEAR(plot->BBox2D[0].y, lower.y - 1, 1e-9);
  EXPECT_NEAR(plot->BBox2D[1].x, upper.x + 1, 1e-9);
  EXPECT_NEAR(plot->BBox2D[1].y, upper.y + 1, 1e-9);
  EXPECT_EQ(plot->BBox3D[1].x, plot->BBox2D[1].x);
  // The wall's corner 0 is the plane's origin, and the wall lies in the plane.
  EXPECT_NEAR(lower.x, 0, 1e-9);
  EXPECT_NEAR(lower.y, 0, 1e-9);
  EXPECT_NEAR(upper.z, 0, 1e-9);
  // The sum of 10 along the wall and 6 up it holds whichever plane axis carries which side.
  EXPECT_NEAR(std::abs(upper.x) + std::abs(upper.y), 16, 1e-9);
  EXPECT_EQ(plot->Border3D.size(), 5u);
}

TEST(FacadeSheetFill, OutlineThenTheSubgroupsUnderTheGroupThenItsOwnOpenings) {
  TFacade facade;
  TMicrofObj& first = facade.AddPoint(*facade.group, "РТ1", {2, 0, 1.5});
  facade.AddPoint(*facade.group, "РТ2", {6, 0, 1.5});
  TMicrofsGroup& upper = facade.AddChild("Этаж 2");
  facade.AddPoint(upper, "РТ3", {2, 0, 4.5});
  auto plot = facade.Sheet();
  plot->FillWorldObjects();
  EXPECT_EQ(Names(plot->Items), (std::vector<std::string>{"Фасад", "Фасад 1"}));
  const auto& outline = dynamic_cast<const TDrawingPolygonsSet&>(*plot->Items[0]);
  EXPECT_EQ(outline.tag, 11);
  EXPECT_DOUBLE_EQ(outline.PenWidth, 0.5);
  EXPECT_EQ(outline.PenColor, 0x0054A8);
  EXPECT_EQ(outline.BrushColor, 0x55AAFF);
  ASSERT_EQ(outline.Polygons.size(), 1u);
  // Five vertices for four corners: the first is repeated to close the outline.
  EXPECT_EQ(outline.Polygons[0].Poly, (TAXYZ{facade.wall.Points[0], facade.wall.Points[1], facade.wall.Points[2],
                                              facade.wall.Points[3], facade.wall.Points[0]}));
  const auto& own = *plot->Items[1];
  // The subgroup comes first although it was added after both points.
  EXPECT_EQ(Names(own.Childs), (std::vector<std::string>{"Этаж 2", "РТ1", "РТ2"}));
  EXPECT_EQ(Names(own.Childs[0]->Childs), (std::vector<std::string>{"РТ3"}));
  const auto& opening = dynamic_cast<const TDrawingMicrofGap&>(*own.Childs[1]);
  EXPECT_EQ(opening.Mic, &first);
  EXPECT_DOUBLE_EQ(opening.SymbolHeightMM, 4);
  EXPECT_EQ(dynamic_cast<const TDrawingMicrofsGroup&>(own).TextHeightMM, 4);
  // No frame and no title block; a refill makes the same items again.
  plot->isNew = false;
  plot->FillWorldObjects();
  EXPECT_EQ(Names(plot->Items), (std::vector<std::string>{"Фасад", "Фасад 1"}));
  // Four fills are the wall and the three openings, the one in the subgroup included.
  EXPECT_EQ(sheet_tests::Paint(*plot).CallsOf(TCanvasCall::FillPolygon).size(), 4u);
}

TEST(FacadeSheetFill, SubgroupsComeToTheTopWhenTheGroupHasNoPointsOfItsOwn) {
  TFacade facade;
  facade.AddPoint(facade.AddChild("Этаж 1"), "РТ1", {2, 0, 1.5});
  facade.AddPoint(facade.AddChild("Этаж 2"), "РТ2", {2, 0, 4.5});
  auto plot = facade.Sheet();
  plot->FillWorldObjects();
  EXPECT_EQ(Names(plot->Items), (std::vector<std::string>{"Фасад", "Этаж 1", "Этаж 2"}));
}

using sheet_tests::TSheetView;

TEST(FacadeSheetFill, KeepsItsItemsWhenTheWorldDeletesTheGroup) {
  TFacade facade;
  facade.AddPoint(*facade.group, "РТ1", {2, 0, 1.5});
  auto plot = facade.Sheet();
  plot->FillWorldObjects();
  // Declared after the facade and the sheet, so it is destroyed before both of them.
  TSheetView view(facade.world, *plot);
  ASSERT_TRUE(facade.world.SoundCommander->DeleteMicrofsGroup(facade.group, true));
  EXPECT_EQ(plot->ParentMicrofsGroup, nullptr);
  // With the group pointer now null the refill has no source, and the earlier items must survive
  // it.
  plot->FillWorldObjects();
  EXPECT_EQ(Names(plot->Items), (std::vector<std::string>{"Фасад", "Фасад 1"}));
  // The deleted point's opening draws nothing; the wall still does.
  EXPECT_EQ(sheet_tests::Paint(*plot).CallsOf(TCanvasCall::FillPolygon).size(), 1u);
}

}  // namespace
