// The overlay of facade layouts of calculation points, polyline objects and sound-path traces on
// the recording painter.
#include <gtest/gtest.h>

#include "noise/model/MicrofsGrid.h"
#include "views/scene/SceneObjectsTestSupport.h"
#include "views/scene/ScenePainter.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/Wall.h"
#include "world/queries/TraceResult.h"

namespace {

using Kind = TPainterCall::Kind;
using scenetest::ExpectColor;

// The red and blue bytes are equal, so the expected colour 1, 0, 1 does not depend on which end of
// the value holds red.
constexpr TColor kFuchsia = 0xFF00FF;

// Holds one facade wall, a world and a window onto that world. A test fills the world, passes a
// single drawing call to Draw and checks the returned calls by index, so it fixes the drawing
// order as well as the content.
class SceneOverlayLayoutsTest : public ::testing::Test {
 protected:
  SceneOverlayLayoutsTest() {
    // A facade 20 m wide and 15 m high along x, facing -y.
    wall.Normal = MakeXYZ(0, -1, 0);
    wall.Points[0] = MakeXYZ(10, 10, 0);
    wall.Points[1] = MakeXYZ(30, 10, 0);
    wall.Points[2] = MakeXYZ(30, 10, 15);
    wall.Points[3] = MakeXYZ(10, 10, 15);
  }
  std::vector<TPainterCall> Draw(const std::function<void(TSceneViewForm&)>& draw) {
    return scenetest::OverlayDraws(view.Form(), draw);
  }
  // Turns a recorded position back into world coordinates, so the tests compare metres. The
  // position has passed through floats, hence the 1e-4 tolerances.
  TXYZ World(const TVector3f& v) { return view.Form().SceneToPoint(v); }

  TWall wall{nullptr};
  // Must stay above view, which is built from it: members are initialised in declaration order and
  // destroyed in reverse.
  TWorld world;
  scenetest::SceneObjectsWorld view{world};
};

TEST_F(SceneOverlayLayoutsTest, FacadeLinesShowTheirLineAndPointsUntilThePointsAreMade) {
  world.MicrofLines.push_back(std::make_unique<TMicrofsLine>(&wall, 6));
  TMicrofsLine& line = *world.MicrofLines.back();
  line.SetFloorHeight(3);
  line.SetFloorCount(3);
  // Stops the test here on a wrong count, because the loop below indexes these points.
  ASSERT_EQ(line.Points.size(), 3u);
  auto draws = Draw([](TSceneViewForm& f) { f.DDrawMicrofLines(8, kFuchsia); });
  ASSERT_EQ(draws.size(), 4u);
  // The blue line on the facade, two pixels wide, from its foot to its top.
  ExpectColor(draws[0].color, 0, 0, 1, 1);
  EXPECT_FLOAT_EQ(draws[0].value, 2);
  EXPECT_NEAR(World(draws[0].vertices[0].Position).z, 0, 1e-4);
  EXPECT_NEAR(World(draws[0].vertices[1].Position).z, 15, 1e-4);
  // Draw 0 is the line, so draw i belongs to point i - 1.
  for (int i = 1; i < 4; ++i) {
    EXPECT_TRUE(draws[i].primitive == TScenePrimitive::Points);
    EXPECT_FLOAT_EQ(draws[i].value, 8);
    ExpectColor(draws[i].color, 1, 0, 1, 1);
    EXPECT_NEAR(World(draws[i].vertices[0].Position).z, line.Points[static_cast<std::size_t>(i - 1)].z, 1e-4);
  }
  // The points stay in the line, so it is the flag alone that makes both the line and its points
  // disappear.
  line.MicsCreated = true;
  EXPECT_TRUE(Draw([](TSceneViewForm& f) { f.DDrawMicrofLines(8, kFuchsia); }).empty());
}

TEST_F(SceneOverlayLayoutsTest, TheFacadeGridShowsItsPointsOnlyWhileAFacadeWallIsSelected) {
  world.MicrofsGrid = std::make_unique<TMicrofsGrid>(&wall);
  // Rows of unequal length: two points and one make three draws. The last is the lone point of the
  // second row, at height 4.5.
  world.MicrofsGrid->Points = {{MakeXYZ(12, 8, 1.5), MakeXYZ(20, 8, 1.5)}, {MakeXYZ(12, 8, 4.5)}};
  // The grid already has its points here; what is missing is the selected wall.
  EXPECT_TRUE(Draw([](TSceneViewForm& f) { f.DDrawMicrofsGrid(6, kFuchsia); }).empty());
  world.LastSelected = &wall;
  const auto draws = Draw([](TSceneViewForm& f) { f.DDrawMicrofsGrid(6, kFuchsia); });
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_FLOAT_EQ(draws[2].value, 6);
  EXPECT_NEAR(World(draws[2].vertices[0].Position).z, 4.5, 1e-4);
}

TEST_F(SceneOverlayLayoutsTest, PolylineObjectsShowTheirVerticesAndAxesByKind) {
  // The second argument of AddVertex varies as 1, 0, 1 so that its effect on the vertex colour
  // shows below. The world owns the body after the move.
  const auto add = [this](std::uint8_t kind) {
    auto made = std::make_unique<TPolyLineBody>();
    made->ParentWorld = &world;
    made->PLBodyTip = kind;
    made->AddVertex(MakeXYZ(10, 10, 0), 1);
    made->AddVertex(MakeXYZ(20, 10, 0), 0);
    made->AddVertex(MakeXYZ(20, 20, 0), 1);
    world.WPolyLineBodyes.push_back(std::move(made));
  };
  add(0);
  add(3);
  add(5);
  const auto draws = Draw([](TSceneViewForm& f) { f.DDrawPolyLineBodyes(); });
  // Kinds 0 and 3: three points and two lines each; kind 5 is skipped.
  ASSERT_EQ(draws.size(), 10u);
  // The first vertex was added with 1 and is white, the second with 0 and is grey.
  ExpectColor(draws[0].color, 1, 1, 1, 1);
  ExpectColor(draws[1].color, 128.0f / 255, 128.0f / 255, 128.0f / 255, 1);
  EXPECT_FLOAT_EQ(draws[0].value, 4);
  // Points come before lines within a body, so index 3 is the first line of kind 0. The second
  // body starts at 5, which makes 5 + 3 = 8 the first line of kind 3.
  ExpectColor(draws[3].color, 0, 0, 128.0f / 255, 1);
  EXPECT_FLOAT_EQ(draws[3].value, 2);
  ExpectColor(draws[8].color, 1, 0, 0, 1);
}

TEST_F(SceneOverlayLayoutsTest, ATraceShowsItsEndsThePolygonsAndTheUsableWays) {
  TTraceResult trace;
  trace.pBeg = MakeXYZ(10, 10, 1);
  trace.pEnd = MakeXYZ(60, 10, 1);
  // The polygons come from the world, not from the trace passed to the call.
  world.TempPolygons = {{MakeXYZ(30, 5, 0), MakeXYZ(30, 15, 0), MakeXYZ(35, 15, 0)}};
  auto draws = Draw([&](TSceneViewForm& f) { f.DDrawTrace(trace); });
  ASSERT_EQ(draws.size(), 4u);
  ExpectColor(draws[0].color, 1, 0, 0, 1);
  ExpectColor(draws[1].color, 0, 0, 1, 1);
  EXPECT_TRUE(draws[2].primitive == TScenePrimitive::Lines);
  ExpectColor(draws[3].color, 0, 1, 1, 1);
  EXPECT_TRUE(draws[3].primitive == TScenePrimitive::LineStrip);
  trace.HasTraces = true;
  trace.LeftTrace.TracePoints = {trace.pBeg, MakeXYZ(30, 20, 1), MakeXYZ(35, 20, 1), trace.pEnd};
  trace.RightTrace.TracePoints = {trace.pBeg, MakeXYZ(30, 0, 1), trace.pEnd};
  // This way has three points and would add two segments; the flag takes it out of the count.
  trace.RightTrace.OffTrace = true;
  trace.UpTrace.TracePoints = {trace.pBeg, MakeXYZ(30, 10, 12), trace.pEnd};
  draws = Draw([&](TSceneViewForm& f) { f.DDrawTrace(trace); });
  // The left way in three yellow segments, the right one off, the upper in two blue ones.
  ASSERT_EQ(draws.size(), 4u + 3 + 2);
  for (int i = 4; i < 7; ++i) ExpectColor(draws[i].color, 1, 1, 0, 1);
  for (int i = 7; i < 9; ++i) ExpectColor(draws[i].color, 0, 0, 1, 1);
  // Draw 7 is the first segment of the upper way, and its second vertex is the bend at height 12.
  EXPECT_NEAR(World(draws[7].vertices[1].Position).z, 12, 1e-4);
}

}  // namespace
