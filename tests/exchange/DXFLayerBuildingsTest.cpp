#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/CommonFunctions.h"
#include "exchange/DXFLayerBuildings.h"
#include "exchange/DXFObject.h"
#include "platform/ScriptedUserInteraction.h"
#include "world/Architect.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/BodyFixtures.h"

namespace {

TSpline Outline(double x0, double y0, double x1, double y1) {
  TSpline s;
  s.Closed = true;
  s.XY = {MakeXYZ(x0, y0, 0), MakeXYZ(x0, y1, 0), MakeXYZ(x1, y1, 0), MakeXYZ(x1, y0, 0), MakeXYZ(x0, y0, 0)};
  return s;
}

// A world of 100 m with a flat relief at z 3 and a drawing whose layer 1 ("A") holds three
// building outlines inside the world and one outside it.
struct DrawingWorld {
  DrawingWorld() {
    auto service = std::make_unique<platform::ScriptedUserInteraction>();
    ui = service.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
    world.MakeInitialBodiesGroups();
    TBody* relief = world.AddBody(bodytest::MakeReliefGrid(2, 2, 50, [](double, double) { return 3.0; }), false);
    relief->Visible = true;
    world.Relief = relief;
    world.BoundBox = {MakeXYZ(0, 0, -50), MakeXYZ(100, 100, 50)};
    world.CalcLimits();
    drawing.Layers.resize(2);
    drawing.Layers[1].LayerName = "A";
    drawing.Layers[1].Splines = {Outline(10, 30, 20, 40), Outline(30, 10, 40, 25), Outline(500, 500, 510, 510),
                                 Outline(60, 70, 75, 85)};
  }
  std::vector<TBody*> Buildings() const {
    std::vector<TBody*> out;
    for (const auto& b : world.WBodyes) {
      if (b->BodyTip == kBodyBuilding) out.push_back(b.get());
    }
    return out;
  }
  TWorld world;
  TDXFObject drawing;
  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
};

TEST(DXFLayerBuildings, BuildingsOfTheLayerInItsGroupAtTheGroundsHeight) {
  DrawingWorld w;
  w.ui->QueueInput("12,5");
  AddDXFLayerPolygons(w.world, &w.drawing, 1);
  EXPECT_TRUE(w.ui->Messages().empty());
  const auto buildings = w.Buildings();
  ASSERT_EQ(buildings.size(), 3U) << "the outline outside the world is skipped";
  EXPECT_EQ(buildings[0]->Name, "DXFLayer1_#0");
  EXPECT_EQ(buildings[1]->Name, "DXFLayer1_#1");
  EXPECT_EQ(buildings[2]->Name, "DXFLayer1_#3");
  for (const TBody* b : buildings) {
    EXPECT_DOUBLE_EQ(b->BoundBox[0].z, 3) << "standing on the relief";
    EXPECT_DOUBLE_EQ(b->BoundBox[1].z, 15.5);
    EXPECT_TRUE(IsPolygonCCW2D(b->DownBound));
  }
  TBodiesGroup* group = buildings[0]->GetBodiesGroup();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GroupName, "Импорт из DXF, слой: A");
  EXPECT_EQ(group->Bodies.size(), 3U);
  EXPECT_EQ(w.ui->ScriptedProgressRun().Caption(), "Импорт из слоя \"A\"");
  EXPECT_FALSE(w.ui->ScriptedProgressRun().Shown());
}

// An outline whose first corner lies on a diagonal of the relief's squares, or on a node where
// six faces meet, stands on the relief there too: the ground probe straight down that edge or
// node, which no face holds strictly inside, is taken just beside it.
TEST(DXFLayerBuildings, AnOutlineCorneredOnAReliefEdgeOrNodeStandsOnTheRelief) {
  for (const TXYZ corner : {MakeXYZ(25, 25, 0), MakeXYZ(50, 50, 0), MakeXYZ(50, 20, 0)}) {
    SCOPED_TRACE(std::to_string(corner.x) + " " + std::to_string(corner.y));
    DrawingWorld w;
    // Anticlockwise, so that the corner stays the outline's first point.
    TSpline outline;
    outline.Closed = true;
    outline.XY = {corner, MakeXYZ(corner.x + 10, corner.y, 0), MakeXYZ(corner.x + 10, corner.y + 10, 0),
                  MakeXYZ(corner.x, corner.y + 10, 0)};
    w.drawing.Layers[1].Splines = {outline};
    w.ui->QueueInput("10");
    AddDXFLayerPolygons(w.world, &w.drawing, 1);
    w.ui->QueueInput("10");
    AddSingleDXFLayerPolygon(w.world, &w.drawing, 1, 0);
    const auto buildings = w.Buildings();
    ASSERT_EQ(buildings.size(), 2U);
    for (const TBody* b : buildings) EXPECT_NEAR(b->BoundBox[0].z, 3, 1e-9);
  }
}

TEST(DXFLayerBuildings, TheThirdPolylineIsNamedByItsPosition) {
  DrawingWorld w;
  w.drawing.Layers[1].Splines.erase(w.drawing.Layers[1].Splines.begin() + 2);
  w.ui->QueueInput("10");
  AddDXFLayerPolygons(w.world, &w.drawing, 1);
  const auto buildings = w.Buildings();
  ASSERT_EQ(buildings.size(), 3U);
  EXPECT_EQ(buildings[2]->Name, "DXFLayer1_#2");
}

TEST(DXFLayerBuildings, AHeightThatIsNoNumberIsRefused) {
  DrawingWorld w;
  w.ui->QueueInput("abc");
  AddDXFLayerPolygons(w.world, &w.drawing, 1);
  EXPECT_EQ(w.ui->Messages(), std::vector<std::string>{"Необходимо ввести вещественное число! Повторите операцию."});
  EXPECT_TRUE(w.Buildings().empty());
}

TEST(DXFLayerBuildings, ACancelledBoxTakesTheOfferedHeight) {
  DrawingWorld w;
  w.ui->QueueInput(std::nullopt);
  AddDXFLayerPolygons(w.world, &w.drawing, 1);
  const auto buildings = w.Buildings();
  ASSERT_EQ(buildings.size(), 3U);
  EXPECT_DOUBLE_EQ(buildings[0]->BodyHeight, 10);
}

TEST(DXFLayerBuildings, TheStopButtonEndsTheImport) {
  DrawingWorld w;
  w.ui->QueueInput("10");
  w.ui->ScriptedProgressRun().CancelAfterSteps(1);
  AddDXFLayerPolygons(w.world, &w.drawing, 1);
  EXPECT_EQ(w.ui->Messages(), std::vector<std::string>{"Операция прервана пользователем!"});
  EXPECT_EQ(w.Buildings().size(), 1U);
  EXPECT_FALSE(w.ui->ScriptedProgressRun().Shown());
}

TEST(DXFLayerBuildings, NothingWithoutADrawingOrLayer) {
  DrawingWorld w;
  AddDXFLayerPolygons(w.world, nullptr, 1);
  AddDXFLayerPolygons(w.world, &w.drawing, 5);
  EXPECT_TRUE(w.ui->Shown().empty());
  EXPECT_TRUE(w.Buildings().empty());
}

TEST(DXFLayerBuildings, OnePolylineBecomesOneBuilding) {
  DrawingWorld w;
  w.ui->QueueInput("7");
  AddSingleDXFLayerPolygon(w.world, &w.drawing, 1, 1);
  auto buildings = w.Buildings();
  ASSERT_EQ(buildings.size(), 1U);
  EXPECT_EQ(buildings[0]->Name, "DXFLayer1_#1");
  EXPECT_DOUBLE_EQ(buildings[0]->BoundBox[0].z, 3)
      << "standing on the relief, as a whole layer's buildings do";
  EXPECT_DOUBLE_EQ(buildings[0]->BodyHeight, 7);
  w.ui->QueueInput("семь");
  AddSingleDXFLayerPolygon(w.world, &w.drawing, 1, 0);
  EXPECT_EQ(w.ui->Messages(), std::vector<std::string>{"Надо ввести число!"});
  w.ui->QueueInput(std::nullopt);
  AddSingleDXFLayerPolygon(w.world, &w.drawing, 1, 0);
  AddSingleDXFLayerPolygon(w.world, &w.drawing, 1, 9);
  EXPECT_EQ(w.Buildings().size(), 1U);
}

TEST(DXFLayerBuildings, ThePointsOfOnePolyline) {
  DrawingWorld w;
  TSpline s;
  s.XY = {MakeXYZ(0, 0, 0), MakeXYZ(0, 10, 0), MakeXYZ(0.05, 10, 0), MakeXYZ(10, 10, 0), MakeXYZ(10, 0, 0),
          MakeXYZ(0, 0, 0)};
  w.drawing.Layers[1].Splines.push_back(s);
  const int last = static_cast<int>(w.drawing.Layers[1].Splines.size()) - 1;
  EXPECT_EQ(GetSingleDXFLayerPolygon(&w.drawing, 1, last, true), s.XY);
  const TAXYZ picked = GetSingleDXFLayerPolygon(&w.drawing, 1, last, false);
  EXPECT_TRUE(IsPolygonCCW2D(picked));
  EXPECT_EQ(std::count_if(picked.begin(), picked.end(), [](const TXYZ& p) { return p.x == 0.05; }), 0);
  EXPECT_TRUE(GetSingleDXFLayerPolygon(nullptr, 1, 0, true).empty());
  EXPECT_TRUE(GetSingleDXFLayerPolygon(&w.drawing, 1, 99, true).empty());
}

}  // namespace
