/*
 * Checks how the outlines of a drawing's layer become buildings that stand on the relief, either a
 * whole layer at once or one polyline at a time. Each test that imports starts from a
 * DrawingWorld, calls the import and then inspects the buildings found in the world. For a single
 * polyline the outline is fetched first and then handed over with its height, so the two calls
 * belong together. The imports return their message as text, and the scripted user interaction
 * lets the tests check that nothing was shown on the side.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/CommonFunctions.h"
#include "exchange/DXFLayerBuildings.h"
#include "exchange/DXFObject.h"
#include "platform/Feedback.h"
#include "platform/ScriptedUserInteraction.h"
#include "world/Architect.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/BodyFixtures.h"

namespace {

// The corners run clockwise and the first is repeated at the end: Outline(10, 30, 20, 40) goes up
// to (10, 40), across to (20, 40) and down to (20, 30). The tests that expect anticlockwise
// buildings therefore prove that the import turns the ring.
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
    // The plain pointer must be taken before the service is moved into the scope, since the local
    // pointer is empty afterwards. It is for looking only and is good as long as the scope lives.
    ui = service.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
    world.MakeInitialBodiesGroups();
    TBody* relief = world.AddBody(bodytest::MakeReliefGrid(2, 2, 50, [](double, double) { return 3.0; }), false);
    relief->Visible = true;
    world.Relief = relief;
    // In plan the world spans 0 to 100 both ways, which puts the third outline, at 500 to 510,
    // wholly outside.
    world.BoundBox = {MakeXYZ(0, 0, -50), MakeXYZ(100, 100, 50)};
    world.CalcLimits();
    // Layer 0 stays empty, so an import that took the wrong layer index would make no buildings.
    drawing.Layers.resize(2);
    drawing.Layers[1].LayerName = "A";
    drawing.Layers[1].Splines = {Outline(10, 30, 20, 40), Outline(30, 10, 40, 25), Outline(500, 500, 510, 510),
                                 Outline(60, 70, 75, 85)};
  }
  // Buildings in the order the world holds them, without the relief; the tests index the result by
  // that order. The world keeps ownership, so the pointers must not outlive it.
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
  // The command's feedback.
  platform::HeadlessFeedback feedback;
};

TEST(DXFLayerBuildings, BuildingsOfTheLayerInItsGroupAtTheGroundsHeight) {
  DrawingWorld w;
  EXPECT_EQ(AddDXFLayerPolygons(w.world, &w.drawing, 1, 12.5, w.feedback), "");
  EXPECT_TRUE(w.ui->Shown().empty());
  const auto buildings = w.Buildings();
  ASSERT_EQ(buildings.size(), 3U) << "the outline outside the world is skipped";
  EXPECT_EQ(buildings[0]->Name, "DXFLayer1_#0");
  EXPECT_EQ(buildings[1]->Name, "DXFLayer1_#1");
  // The number is the polyline's position in the layer, not a count of buildings made: the skipped
  // outline uses up 2, so the last building is 3.
  EXPECT_EQ(buildings[2]->Name, "DXFLayer1_#3");
  for (const TBody* b : buildings) {
    EXPECT_DOUBLE_EQ(b->BoundBox[0].z, 3) << "standing on the relief";
    // The height is added to the ground: 3 + 12.5 = 15.5.
    EXPECT_DOUBLE_EQ(b->BoundBox[1].z, 15.5);
    EXPECT_TRUE(IsPolygonCCW2D(b->DownBound));
  }
  TBodiesGroup* group = buildings[0]->GetBodiesGroup();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GroupName, "Импорт из DXF, слой: A");
  EXPECT_EQ(group->Bodies.size(), 3U);
  EXPECT_EQ(w.feedback.ProgressRun().Caption(), "Импорт из слоя \"A\"");
  // The progress is closed by the end of the import, though its caption can still be read.
  EXPECT_FALSE(w.feedback.ProgressRun().Shown());
}

// An outline whose first corner lies on a diagonal of the relief's squares, or on a node where
// six faces meet, stands on the relief there too: the ground probe straight down that edge or
// node, which no face holds strictly inside, is taken just beside it.
TEST(DXFLayerBuildings, AnOutlineCorneredOnAReliefEdgeOrNodeStandsOnTheRelief) {
  // With squares of 50 m, (25, 25) is the middle of a square's diagonal, (50, 50) is the node in
  // the centre of the grid, and (50, 20) lies on the edge between two neighbouring squares.
  for (const TXYZ corner : {MakeXYZ(25, 25, 0), MakeXYZ(50, 50, 0), MakeXYZ(50, 20, 0)}) {
    SCOPED_TRACE(std::to_string(corner.x) + " " + std::to_string(corner.y));
    DrawingWorld w;
    // Anticlockwise, so that the corner stays the outline's first point.
    TSpline outline;
    outline.Closed = true;
    outline.XY = {corner, MakeXYZ(corner.x + 10, corner.y, 0), MakeXYZ(corner.x + 10, corner.y + 10, 0),
                  MakeXYZ(corner.x, corner.y + 10, 0)};
    w.drawing.Layers[1].Splines = {outline};
    AddDXFLayerPolygons(w.world, &w.drawing, 1, 10, w.feedback);
    // The same outline goes through the single-polyline way too, which gives a second building on
    // the same spot; both must find the ground at 3.
    AddSingleDXFLayerPolygon(w.world, SingleDXFLayerOutline(&w.drawing, 1, 0), 1, 0, 10);
    const auto buildings = w.Buildings();
    ASSERT_EQ(buildings.size(), 2U);
    for (const TBody* b : buildings) EXPECT_NEAR(b->BoundBox[0].z, 3, 1e-9);
  }
}

TEST(DXFLayerBuildings, TheThirdPolylineIsNamedByItsPosition) {
  DrawingWorld w;
  // Removing the outside outline moves the last one from position 2 + 1 to 2, and its name
  // follows, in contrast to the full layer, where it is 3.
  w.drawing.Layers[1].Splines.erase(w.drawing.Layers[1].Splines.begin() + 2);
  AddDXFLayerPolygons(w.world, &w.drawing, 1, 10, w.feedback);
  const auto buildings = w.Buildings();
  ASSERT_EQ(buildings.size(), 3U);
  EXPECT_EQ(buildings[2]->Name, "DXFLayer1_#2");
}

// The heights are asked by the commands with these questions; an answer that is no number is
// refused, either decimal separator is taken.
TEST(DXFLayerBuildings, TheHeightQuestionsAndTheirAnswers) {
  const platform::TextQuestion layer = LayerBuildingsHeightQuestion();
  EXPECT_EQ(layer.caption, "Импорт зданий");
  EXPECT_EQ(layer.prompt, "Введите высоту для зданий, м");
  EXPECT_EQ(layer.proposal, "10");
  const platform::TextQuestion single = SingleBuildingHeightQuestion();
  EXPECT_EQ(single.caption, "Оцифровка");
  EXPECT_EQ(single.prompt, "Введите высоту здания, м");
  EXPECT_EQ(single.proposal, "10");
  const std::vector<std::pair<std::string, std::optional<double>>> answers = {
      {"12,5", 12.5},        {"12.5", 12.5},     {"10", 10.0},
      {"abc", std::nullopt}, {"", std::nullopt}, {"семь", std::nullopt}};
  for (const auto& [answer, height] : answers) EXPECT_EQ(BuildingHeightOf(answer), height) << answer;
  DrawingWorld w;
  EXPECT_TRUE(HasDXFLayer(&w.drawing, 1));
  // The drawing has two layers, so index 5 is past the end; a missing drawing counts as having no
  // layer.
  EXPECT_FALSE(HasDXFLayer(&w.drawing, 5));
  EXPECT_FALSE(HasDXFLayer(nullptr, 1));
}

// Stopping after one step keeps the building already made: nothing is rolled back. The message is
// returned for the caller to show, and the import itself shows none.
TEST(DXFLayerBuildings, TheStopButtonEndsTheImport) {
  DrawingWorld w;
  w.feedback.ProgressRun().CancelAfterSteps(1);
  EXPECT_EQ(AddDXFLayerPolygons(w.world, &w.drawing, 1, 10, w.feedback), "Операция прервана пользователем!");
  EXPECT_TRUE(w.ui->Messages().empty());
  EXPECT_EQ(w.Buildings().size(), 1U);
  EXPECT_FALSE(w.feedback.ProgressRun().Shown());
}

// A missing drawing or layer gives the same empty text as a completed import, so the result alone
// does not tell a caller that nothing was built.
TEST(DXFLayerBuildings, NothingWithoutADrawingOrLayer) {
  DrawingWorld w;
  EXPECT_EQ(AddDXFLayerPolygons(w.world, nullptr, 1, 10, w.feedback), "");
  EXPECT_EQ(AddDXFLayerPolygons(w.world, &w.drawing, 5, 10, w.feedback), "");
  EXPECT_TRUE(w.ui->Shown().empty());
  EXPECT_TRUE(w.Buildings().empty());
}

TEST(DXFLayerBuildings, OnePolylineBecomesOneBuilding) {
  DrawingWorld w;
  const TAXYZ outline = SingleDXFLayerOutline(&w.drawing, 1, 1);
  ASSERT_GE(outline.size(), 4U);
  // The stored polyline runs clockwise, so the ring is already turned when it is fetched, before
  // any building is made of it.
  EXPECT_TRUE(IsPolygonCCW2D(outline));
  EXPECT_EQ(AddSingleDXFLayerPolygon(w.world, outline, 1, 1, 7), "");
  auto buildings = w.Buildings();
  ASSERT_EQ(buildings.size(), 1U);
  EXPECT_EQ(buildings[0]->Name, "DXFLayer1_#1");
  EXPECT_DOUBLE_EQ(buildings[0]->BoundBox[0].z, 3)
      << "standing on the relief, as a whole layer's buildings do";
  EXPECT_DOUBLE_EQ(buildings[0]->BodyHeight, 7);
  // No such polyline: nothing to ask for and nothing made.
  EXPECT_TRUE(SingleDXFLayerOutline(&w.drawing, 1, 9).empty());
  EXPECT_TRUE(SingleDXFLayerOutline(nullptr, 1, 0).empty());
  // An empty outline, as fetched for a polyline that does not exist, is passed over quietly: no
  // message, and the count of buildings stays at 1.
  EXPECT_EQ(AddSingleDXFLayerPolygon(w.world, {}, 1, 9, 7), "");
  EXPECT_EQ(w.Buildings().size(), 1U);
  EXPECT_TRUE(w.ui->Shown().empty());
}

TEST(DXFLayerBuildings, ThePointsOfOnePolyline) {
  DrawingWorld w;
  TSpline s;
  // A clockwise square of 10 m with one extra point only 0.05 m from its neighbour, and the first
  // corner repeated at the end.
  s.XY = {MakeXYZ(0, 0, 0), MakeXYZ(0, 10, 0), MakeXYZ(0.05, 10, 0), MakeXYZ(10, 10, 0), MakeXYZ(10, 0, 0),
          MakeXYZ(0, 0, 0)};
  w.drawing.Layers[1].Splines.push_back(s);
  const int last = static_cast<int>(w.drawing.Layers[1].Splines.size()) - 1;
  // With the last argument true the points come back just as stored, including the close pair, the
  // closing corner and the clockwise order.
  EXPECT_EQ(GetSingleDXFLayerPolygon(&w.drawing, 1, last, true), s.XY);
  // With false the ring is tidied for building: it is turned anticlockwise and the point 0.05 m
  // from the corner is gone.
  const TAXYZ picked = GetSingleDXFLayerPolygon(&w.drawing, 1, last, false);
  EXPECT_TRUE(IsPolygonCCW2D(picked));
  EXPECT_EQ(std::count_if(picked.begin(), picked.end(), [](const TXYZ& p) { return p.x == 0.05; }), 0);
  EXPECT_TRUE(GetSingleDXFLayerPolygon(nullptr, 1, 0, true).empty());
  EXPECT_TRUE(GetSingleDXFLayerPolygon(&w.drawing, 1, 99, true).empty());
}

}  // namespace
