// The overlay of polyline objects and sound-path traces on the recording painter.
#include <gtest/gtest.h>

#include "views/scene/SceneObjectsTestSupport.h"
#include "views/scene/ScenePainter.h"
#include "world/TraceResult.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"

namespace {

using Kind = TPainterCall::Kind;
using scenetest::ExpectColor;

class SceneOverlayLayoutsTest : public ::testing::Test {
 protected:
  std::vector<TPainterCall> Draw(const std::function<void(TSceneViewForm&)>& draw) {
    return scenetest::OverlayDraws(view.Form(), draw);
  }
  TXYZ World(const TVector3f& v) { return view.Form().SceneToPoint(v); }

  TWorld world;
  scenetest::SceneObjectsWorld view{world};
};

TEST_F(SceneOverlayLayoutsTest, PolylineObjectsShowTheirVerticesAndAxesByKind) {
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
  ExpectColor(draws[0].color, 1, 1, 1, 1);
  ExpectColor(draws[1].color, 128.0f / 255, 128.0f / 255, 128.0f / 255, 1);
  EXPECT_FLOAT_EQ(draws[0].value, 4);
  ExpectColor(draws[3].color, 0, 0, 128.0f / 255, 1);
  EXPECT_FLOAT_EQ(draws[3].value, 2);
  ExpectColor(draws[8].color, 1, 0, 0, 1);
}

TEST_F(SceneOverlayLayoutsTest, ATraceShowsItsEndsThePolygonsAndTheUsableWays) {
  TTraceResult trace;
  trace.pBeg = MakeXYZ(10, 10, 1);
  trace.pEnd = MakeXYZ(60, 10, 1);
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
  trace.RightTrace.OffTrace = true;
  trace.UpTrace.TracePoints = {trace.pBeg, MakeXYZ(30, 10, 12), trace.pEnd};
  draws = Draw([&](TSceneViewForm& f) { f.DDrawTrace(trace); });
  // The left way in three yellow segments, the right one off, the upper in two blue ones.
  ASSERT_EQ(draws.size(), 4u + 3 + 2);
  for (int i = 4; i < 7; ++i) ExpectColor(draws[i].color, 1, 1, 0, 1);
  for (int i = 7; i < 9; ++i) ExpectColor(draws[i].color, 0, 0, 1, 1);
  EXPECT_NEAR(World(draws[7].vertices[1].Position).z, 12, 1e-4);
}

}  // namespace
