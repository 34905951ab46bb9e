#include "views/scene/ScenePicking.h"

#include <gtest/gtest.h>

#include "views/scene/SceneTree.h"

namespace {

// The plan camera over an 800 x 600 viewer: 30 pixels per scene unit, the origin at pixel
// (400, 300), +y up on the screen.
class ScenePickingTest : public ::testing::Test {
 protected:
  ScenePickingTest() : projection(*tree.GLCamera2, 800, 600) {}

  // A vertical line (along y) through scene x, at height z.
  TSceneNode* LineAtX(float x, float z = 0, TSceneNode* parent = nullptr) {
    TSceneNode* node = (parent != nullptr ? parent : tree.WorldCube)->AddNewChild(TSceneNodeKind::Lines);
    node->Lines().Nodes = {MakeVector3f(x, -5, z), MakeVector3f(x, 5, z)};
    return node;
  }
  // Scene x of the centre of pixel column px.
  static float XOfPixel(int px) { return static_cast<float>((px + 0.5 - 400) / 30.0); }

  std::vector<TPickHit> Pick(int x, int y, int maxHits = kMaxPickHits) {
    return PickLineNodes(tree.Graph.Root(), projection, x - 1, y - 1, x + 1, y + 1, maxHits);
  }

  TSceneTree tree;
  TSceneProjection projection;
};

TEST_F(ScenePickingTest, ALineOnePixelBesideTheCursorIsHitAndOneThreePixelsAwayIsNot) {
  TSceneNode* near = LineAtX(XOfPixel(201));
  LineAtX(XOfPixel(203));
  const std::vector<TPickHit> hits = Pick(200, 300);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].Node, near);
}

TEST_F(ScenePickingTest, SeventyLinesUnderTheCursorGiveSixtyFourHitsNearestFirst) {
  for (int i = 0; i < 70; ++i) LineAtX(0, static_cast<float>(i) * 0.1f);
  const std::vector<TPickHit> hits = Pick(400, 300);
  ASSERT_EQ(hits.size(), 64u);
  for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].Depth, hits[i].Depth);
  // The plan camera looks down: the highest line is the nearest.
  EXPECT_EQ(hits.front().Node, tree.WorldCube->Child(tree.WorldCube->Count() - 1));
}

TEST_F(ScenePickingTest, TheClassFilterNamesLineObjects) {
  TSceneNode* line = LineAtX(0);
  const std::vector<TPickHit> hits = Pick(400, 300);
  EXPECT_EQ(FirstHitOfClass(hits, "TGLLines"), line);
  EXPECT_EQ(FirstHitOfClass(hits, "TGLMesh"), nullptr);
  EXPECT_EQ(FirstHitOfClass({}, "TGLLines"), nullptr);
}

TEST_F(ScenePickingTest, HiddenLinesAndLinesUnderHiddenCubesAreNotHit) {
  TSceneNode* cube = tree.WorldCube->AddNewChild(TSceneNodeKind::DummyCube);
  LineAtX(0, 0, cube)->Visible = true;
  cube->Visible = false;
  LineAtX(0, 1)->Visible = false;
  EXPECT_TRUE(Pick(400, 300).empty());
}

TEST_F(ScenePickingTest, SegmentSetsAreHitOnlyAlongTheirPairs) {
  TSceneNode* node = tree.WorldCube->AddNewChild(TSceneNodeKind::Lines);
  TLinesData& lines = node->Lines();
  lines.SplineMode = TLineSplineMode::Segments;
  // Two segments left and right of the centre; joined as a polyline they would cross it.
  lines.Nodes = {MakeVector3f(-5, 0, 0), MakeVector3f(-1, 0, 0), MakeVector3f(1, 0, 0), MakeVector3f(5, 0, 0)};
  EXPECT_TRUE(Pick(400, 300).empty());
  lines.SplineMode = TLineSplineMode::Lines;
  EXPECT_EQ(Pick(400, 300).size(), 1u);
}

TEST_F(ScenePickingTest, AParentsPlacementMovesTheLine) {
  TSceneNode* cube = tree.WorldCube->AddNewChild(TSceneNodeKind::DummyCube);
  cube->Position = MakeVector3f(2, 0, 0);
  LineAtX(0, 0, cube);
  EXPECT_TRUE(Pick(400, 300).empty());
  EXPECT_EQ(Pick(460, 300).size(), 1u);
}

TEST_F(ScenePickingTest, ALineBehindThePerspectiveCameraIsCutAtTheNearPlane) {
  // A line from behind the camera to the target: only its visible part counts.
  TSceneNode* node = tree.WorldCube->AddNewChild(TSceneNodeKind::Lines);
  node->Lines().Nodes = {MakeVector3f(60, 90, 90), MakeVector3f(0, 0, 0)};
  const TSceneProjection perspective(*tree.GLCamera1, 800, 600);
  const auto hits = PickLineNodes(tree.Graph.Root(), perspective, 399, 299, 401, 301, kMaxPickHits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_GE(hits[0].Depth, 0);
  EXPECT_LE(hits[0].Depth, 1);
}

}  // namespace
