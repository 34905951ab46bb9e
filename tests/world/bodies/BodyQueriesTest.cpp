/*
 * Asks a body geometric questions: where a segment first crosses it, where it mirrors a path,
 * which ground factor a path has, how long a road or screen is, and which vertex or edge a line
 * picks. The bodies differ in what they carry: MakeBuilding gives walls, MakeBox only faces,
 * MakeReliefGrid a surface over a grid. The list forms of the queries are compared with the forms
 * that return a single result. Where faces must be listed as active before a reflection query, the
 * test calls UpdateGeometry first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/CommonFunctions.h"
#include "support/PointMatchers.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/SurfaceWalk.h"

namespace {

using bodytest::MakeBuilding;
using bodytest::MakeReliefGrid;
using worldtest::MakeBox;

// ---- Nearest crossings -------------------------------------------------------------------------

TEST(BodyQueries, NearestCrossingsFromTheFrontAndFromBehind) {
  auto house = MakeBuilding(0, 0, 10, 10, 0, 6);
  TXYZ x;
  TFace* face = nullptr;
  TWall* wall = nullptr;
  // (Off the walls' diagonals, where no face is crossed strictly inside.)
  ASSERT_TRUE(house->HasFrontIntersect(MakeXYZ(-5, 4, 2), MakeXYZ(15, 4, 2), x, face, wall));
  // The segment runs along +x, enters through the wall at x = 0 and leaves at x = 10. The front
  // search takes faces turned towards the start, the back search below those turned away from it.
  EXPECT_POINT_NEAR(x, MakeXYZ(0, 4, 2), 1e-9);
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(house->FindWall(face), wall);
  EXPECT_POINT_NEAR(wall->Normal, MakeXYZ(-1, 0, 0), 1e-12);

  ASSERT_TRUE(house->HasBackIntersect(MakeXYZ(-5, 4, 2), MakeXYZ(15, 4, 2), x, face, wall));
  EXPECT_POINT_NEAR(x, MakeXYZ(10, 4, 2), 1e-9) << "the segment leaves the body there";

  // The segment ends 1 m short of the wall. A miss has to clear the face and wall of the previous
  // hit, so that callers can reuse their variables.
  EXPECT_FALSE(house->HasFrontIntersect(MakeXYZ(-5, 4, 2), MakeXYZ(-1, 4, 2), x, face, wall));
  EXPECT_EQ(face, nullptr);
  EXPECT_EQ(wall, nullptr);

  auto box = MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 6));
  ASSERT_TRUE(box->HasFrontIntersect(MakeXYZ(-5, 4, 2), MakeXYZ(15, 4, 2), x, face, wall));
  EXPECT_EQ(wall, nullptr) << "a body without walls";
}

TEST(BodyQueries, EqualDistancesKeepTheEarlierFace) {
  // Both triangles lie in the plane z = 0 and the line at (2, 2) passes inside each, so the
  // distances tie. Trying both orders shows that the place in the list decides, not the size.
  for (bool largeFirst : {true, false}) {
    SCOPED_TRACE(largeFirst);
    TBody body(kBodyRelief);
    const auto addLarge = [&] {
      return body.AddFace(MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(0, 10, 0), 3);
    };
    const auto addSmall = [&] {
      return body.AddFace(MakeXYZ(1, 1, 0), MakeXYZ(9, 1, 0), MakeXYZ(1, 9, 0), 3);
    };
    TFace* first = largeFirst ? addLarge() : addSmall();
    if (largeFirst)
      addSmall();
    else
      addLarge();
    TXYZ x;
    TFace* face = nullptr;
    TWall* wall = nullptr;
    ASSERT_TRUE(body.HasFrontIntersect(MakeXYZ(2, 2, 5), MakeXYZ(2, 2, -5), x, face, wall));
    EXPECT_EQ(face, first);
  }
}

TEST(BodyQueries, ObjectCrossingReportsTheNodeHit) {
  auto relief = MakeReliefGrid(2, 2, 10, bodytest::Flat);
  TXYZ x;
  TWorldBasis* hit = nullptr;
  // The hit is reported as the most specific element at that place: the vertex at (10, 10), the
  // edge along y = 10 at x = 15, and a face at (15, 12), which is off the grid lines and the
  // diagonal.
  ASSERT_TRUE(relief->HasObjectFrontIntersect(MakeXYZ(10, 10, 5), MakeXYZ(10, 10, -5), x, hit));
  EXPECT_EQ(hit, relief->FindVertex(MakeXYZ(10, 10, 0)));
  ASSERT_TRUE(relief->HasObjectFrontIntersect(MakeXYZ(15, 10, 5), MakeXYZ(15, 10, -5), x, hit));
  EXPECT_NE(dynamic_cast<TEdge*>(hit), nullptr);
  ASSERT_TRUE(relief->HasObjectFrontIntersect(MakeXYZ(15, 12, 5), MakeXYZ(15, 12, -5), x, hit));
  EXPECT_NE(dynamic_cast<TFace*>(hit), nullptr);
  // From below, the same line meets the face from behind, so the front search passes it over and
  // clears the result.
  EXPECT_FALSE(relief->HasObjectFrontIntersect(MakeXYZ(15, 12, -5), MakeXYZ(15, 12, 5), x, hit));
  EXPECT_EQ(hit, nullptr);
}

// ---- Reflections -------------------------------------------------------------------------------

TEST(BodyQueries, ABuildingReflectsPerWall) {
  auto house = MakeBuilding(0, 0, 10, 10, 0, 6);
  // Both points stand 5 m in front of the wall at y = 0, so the path mirrors half way between
  // them, at x = (3 + 7) / 2 = 5.
  const TReflectionResultArray refs = house->CanReflect(MakeXYZ(3, -5, 2), MakeXYZ(7, -5, 2), 100);
  ASSERT_EQ(refs.size(), 1U);
  EXPECT_EQ(refs[0].RefWall, house->Walls.front().get());
  EXPECT_EQ(refs[0].RefBody, house.get());
  EXPECT_POINT_NEAR(refs[0].RefPnt, MakeXYZ(5, 0, 2), 1e-9);
  EXPECT_EQ(house->FindWall(refs[0].RefFace), refs[0].RefWall);
  EXPECT_POINT_NEAR(refs[0].Src, MakeXYZ(3, -5, 2), 0);

  // Here the mirror point would be at x = 16, while the wall ends at 10.
  EXPECT_TRUE(house->CanReflect(MakeXYZ(15, -5, 2), MakeXYZ(17, -5, 2), 100).empty())
      << "the point falls on the wall's plane beyond its faces";
  EXPECT_TRUE(house->CanReflect(MakeXYZ(3, -5, 2), MakeXYZ(7, -5, 2), 0).empty())
      << "the body lies beyond the zero radius";
  // Visibility and kind are changed one at a time and then put back, so each empty answer has a
  // single cause.
  house->Visible = false;
  EXPECT_TRUE(house->CanReflect(MakeXYZ(3, -5, 2), MakeXYZ(7, -5, 2), 100).empty());
  house->Visible = true;
  house->BodyTip = kBodyForest;
  EXPECT_TRUE(house->CanReflect(MakeXYZ(3, -5, 2), MakeXYZ(7, -5, 2), 100).empty());

  house->BodyTip = kBodyBuilding;
  TXYZ ref;
  TWall* wall = nullptr;
  TFace* face = nullptr;
  // This form takes no radius and writes one reflection into its arguments; it has to agree with
  // the list form above.
  ASSERT_TRUE(house->CanReflect(MakeXYZ(3, -5, 2), MakeXYZ(7, -5, 2), ref, wall, face));
  EXPECT_EQ(wall, house->Walls.front().get());
  EXPECT_EQ(house->FindWall(face), wall);
}

TEST(BodyQueries, LevelReliefIsNoReflector) {
  // A level square, then a slope rising to z 10 at x 20; both would mirror the path below.
  auto relief = MakeReliefGrid(2, 1, 10, [](double x, double) { return x > 10 ? x - 10 : 0.0; });
  relief->UpdateGeometry(true);
  // UpdateGeometry leaves level faces out of ActiveFaces, as the end of this test shows. The list
  // is refilled by hand with every face, so that the queries themselves have to deal with the
  // level ones.
  relief->ActiveFaces.clear();
  for (const auto& f : relief->Faces) relief->ActiveFaces.push_back(f.get());
  // The level square would mirror this path at x = 4 + 12 * 2 / 14, about 5.71, and the slope at
  // about (14.29, 5, 4.29). Both points lie within their squares, so only the rule on level faces
  // can exclude one.
  const TXYZ from = MakeXYZ(4, 5, 2);
  const TXYZ to = MakeXYZ(16, 5, 12);

  const TReflectionResultArray refs = relief->CanReflect(from, to, 1000);
  ASSERT_EQ(refs.size(), 1U) << "the level face is never listed";
  // The slope rises at 45 degrees, so its normal has a z of about 0.71.
  EXPECT_LT(refs[0].RefFace->Normal.z, 0.95);
  EXPECT_EQ(refs[0].RefWall, nullptr);

  TXYZ ref;
  TWall* wall = nullptr;
  TFace* face = nullptr;
  // Unlike the list form, this one does not step over a level face but gives up at it. The level
  // square was added first, so the slope is never reached.
  EXPECT_FALSE(relief->CanReflect(from, to, ref, wall, face)) << "the level face ends the search";
  EXPECT_EQ(face, nullptr);

  // Without the level faces the slope reflects.
  relief->UpdateGeometry(true);
  EXPECT_TRUE(relief->CanReflect(from, to, ref, wall, face));
  EXPECT_EQ(face, refs[0].RefFace);
}

TEST(BodyQueries, ANearlyLevelReliefFaceIsListedOnlyBelowTheLimit) {
  struct Case {
    double rise;  // over 10 m
    bool listed;
  };
  // A slope of 3 m over 10 m has a normal z of 0.958, 4 m of 0.928.
  const Case cases[] = {{3, false}, {4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rise);
    auto relief = MakeReliefGrid(1, 1, 10, [&](double x, double) { return x * c.rise / 10; });
    relief->UpdateGeometry(true);
    // Both points have the same x and height, so the path mirrors at y = 2.5, at x of about 8.72
    // on the 3 m rise and 8.62 on the 4 m one. Either way the point lies within the face, and only
    // the slope decides.
    const TReflectionResultArray refs = relief->CanReflect(MakeXYZ(8, 2, 5), MakeXYZ(8, 3, 5), 1000);
    EXPECT_EQ(!refs.empty(), c.listed);
    TXYZ ref;
    TWall* wall = nullptr;
    TFace* face = nullptr;
    EXPECT_TRUE(relief->CanReflect(MakeXYZ(8, 2, 5), MakeXYZ(8, 3, 5), ref, wall, face))
        << "the single form takes any face that is not exactly level";
  }
}

TEST(BodyQueries, RoadSurfacesNeverReflect) {
  auto road = MakeBox(kBodyRoad, MakeXYZ(0, 0, 0), MakeXYZ(10, 6, 1));
  road->UpdateGeometry(true);
  // Both points are above the top at z = 1, so the top is the only face turned towards them, and
  // it must not answer.
  EXPECT_TRUE(road->CanReflect(MakeXYZ(2, 2, 3), MakeXYZ(4, 2, 3), 1000).empty());
  // Now both points stand 3 m out from the side at y = 0, half way up its height of 1.
  const TReflectionResultArray refs = road->CanReflect(MakeXYZ(2, -3, 0.5), MakeXYZ(4, -3, 0.5), 1000);
  ASSERT_EQ(refs.size(), 1U) << "a side face reflects";
  EXPECT_EQ(refs[0].RefFace->tip, kFaceSide);
}

TEST(BodyQueries, SizeOfTheReflectingSurface) {
  // A wall 20 m wide and 9 m high: its height.
  auto house = MakeBuilding(0, 0, 20, 5, 0, 9);
  TReflectionResult ref;
  ref.Src = MakeXYZ(5, -10, 2);
  ref.RefBody = house.get();
  ref.RefWall = house->Walls.front().get();
  ref.RefFace = ref.RefWall->WallFaces.front();
  EXPECT_DOUBLE_EQ(house->ReflectionMinGabarit(ref), 9);

  // Without walls the faces of the plane are grown from the reflecting face.
  struct Case {
    double height;
    double size;
  };
  // The reflecting side is 10 m wide and as high as the box, and the smaller extent counts: 4 for
  // a height of 4, but 10 for a height of 12.
  const Case cases[] = {{4, 4}, {12, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    auto box = MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, c.height));
    box->UpdateGeometry(true);
    TReflectionResult r;
    TWall* wall = nullptr;
    TFace* face = nullptr;
    ASSERT_TRUE(box->CanReflect(MakeXYZ(-10, 5, 3), MakeXYZ(-10, 7, 3), r.RefPnt, wall, face));
    // Only the face is handed over and RefWall stays null, which is what sends the query to the
    // faces instead of a wall.
    r.RefFace = face;
    r.Src = MakeXYZ(-10, 5, 3);
    EXPECT_NEAR(box->ReflectionMinGabarit(r), c.size, 1e-9);
  }

  // A result without a body, wall or face has nothing to measure, and -1 says so.
  TReflectionResult none;
  EXPECT_DOUBLE_EQ(house->ReflectionMinGabarit(none), -1);
}

// ---- Ground factor -----------------------------------------------------------------------------

// A flat strip along x with cross edges at the given x, 10 m wide in y, each square split by its
// diagonal from the lower left; faces whose centroid lies beyond xHard have G 1, the others 0.
std::unique_ptr<TBody> GroundStrip(const std::vector<double>& xs, double xHard) {
  auto relief = std::make_unique<TBody>(kBodyRelief);
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    const TXYZ a = MakeXYZ(xs[i], 0, 0), b = MakeXYZ(xs[i + 1], 0, 0);
    const TXYZ c = MakeXYZ(xs[i + 1], 10, 0), d = MakeXYZ(xs[i], 10, 0);
    relief->AddFace(a, b, c, kFaceRelief);
    relief->AddFace(a, c, d, kFaceRelief);
  }
  // A triangle gets one value by its centroid, so xHard should be one of the cross edges. In the
  // strip used below, the square from 30 to 45 has centroids at 40 and 35, both beyond 30, while
  // those of the square before it stay below.
  for (const auto& f : relief->Faces) f->Gval = f->Centroid.x > xHard ? 1 : 0;
  relief->SetBoundBox(false);
  return relief;
}

TEST(BodyQueries, GroundFactorAlongASegment) {
  struct Case {
    const char* name;
    TXYZ p1;
    TXYZ p2;
    double g;
  };
  // From x = 0 to 40 the path has 30 m at G 0 and 10 m at G 1, so the mean is (30 * 0 + 10 * 1) /
  // 40 = 0.25 in both directions. The strip ends at x = 45, so a path to 60 cannot be followed to
  // its end and gives -1.
  const Case cases[] = {
      {"inside one face", {1, 1, 0}, {3, 1.5, 0}, 0},
      {"inside one hard face", {40, 1, 0}, {42, 1, 0}, 1},
      {"30 m soft, then 10 m hard", {0, 1, 0}, {40, 1, 0}, 0.25},
      {"the other way", {40, 1, 0}, {0, 1, 0}, 0.25},
      {"an end beyond the relief", {0, 1, 0}, {60, 1, 0}, -1},
  };
  auto strip = GroundStrip({-5, 10, 20, 30, 45}, 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(strip->GetGBySegment(c.p1, c.p2), c.g, 1e-9);
  }
}

TEST(BodyQueries, GroundFactorPathThroughAVertexGoesOn) {
  // From the lower triangle of the first square through the corner (10, 10) into the upper
  // triangle of the square beyond it: half the way on each.
  auto relief = MakeReliefGrid(2, 2, 10, bodytest::Flat);
  for (const auto& f : relief->Faces) f->Gval = f->Centroid.x > 10 && f->Centroid.y > 10 ? 1 : 0;
  // The corner (10, 10) is the midpoint of this path, so it leaves the first square through a
  // vertex. A walk that could only step across edges would be stuck there.
  EXPECT_NEAR(relief->GetGBySegment(MakeXYZ(5, 3, 0), MakeXYZ(15, 17, 0)), 0.5, 1e-9);
}

TEST(BodyQueries, GroundFactorOfPiecesWithoutLength) {
  // Each piece is a factor with its length. When the lengths sum to zero a weighted mean would
  // divide by zero, so the first factor is returned instead.
  EXPECT_DOUBLE_EQ(LengthWeightedGroundFactor({{0.3, 0}, {1, 0}}), 0.3);
  EXPECT_DOUBLE_EQ(LengthWeightedGroundFactor({{0, 30}, {1, 10}}), 0.25);
  EXPECT_DOUBLE_EQ(LengthWeightedGroundFactor({}), -1);
}

// ---- Roads and screens -------------------------------------------------------------------------

TEST(BodyQueries, LengthOfARoadOrScreen) {
  TBody screen(kBodyScreen);
  EXPECT_DOUBLE_EQ(screen.GetLineBodyLength(), 0);
  for (double x : {0.0, 5.0, 10.0})
    screen.DownVertsBound.push_back(screen.AddVertex(MakeXYZ(x, 0, 0), 1, true));
  EXPECT_DOUBLE_EQ(screen.GetLineBodyLength(), 0) << "three outline vertices are too few";
  for (double x : {10.0, 5.0, 0.0})
    screen.DownVertsBound.push_back(screen.AddVertex(MakeXYZ(x, 1, 0), 1, true));
  // The outline runs out along one side and back along the other, so the first half of its
  // vertices is one long side; the vertex at index 2 is (10, 0, 0).
  EXPECT_DOUBLE_EQ(screen.GetLineBodyLength(), 10) << "from the first to the vertex at 6/2 - 1";

  TPolyLineBody axis;
  axis.AddVertex(MakeXYZ(0, 0, 0), 1);
  axis.AddVertex(MakeXYZ(20, 0, 0), 1);
  axis.AddVertex(MakeXYZ(20, 5, 0), 1);
  screen.LinkedPLBodyes.push_back(&axis);
  // A linked polyline takes precedence over the outline: its segments add up to 20 + 5 = 25, where
  // the outline gave 10.
  EXPECT_DOUBLE_EQ(screen.GetLineBodyLength(), 25);
  // The link is a plain pointer to a local that is destroyed before the screen, so it is dropped
  // while both still exist.
  screen.LinkedPLBodyes.clear();
}

TEST(BodyQueries, SideOfAScreenFace) {
  TBody screen(kBodyScreen);
  // The node order makes the south face look along -y and the north face along +y. For an axis
  // running along +x, -y is the right-hand side.
  TFace* south = screen.AddFace(MakeXYZ(0, -1, 0), MakeXYZ(2, -1, 0), MakeXYZ(0, -1, 3), kFaceSide);
  TFace* north = screen.AddFace(MakeXYZ(0, 1, 0), MakeXYZ(0, 1, 3), MakeXYZ(2, 1, 0), kFaceSide);
  EXPECT_FALSE(screen.IsRightFace(south)) << "no polyline";
  TPolyLineBody axis;
  axis.AddVertex(MakeXYZ(0, 0, 0), 1);
  axis.AddVertex(MakeXYZ(10, 0, 0), 1);
  screen.LinkedPLBodyes.push_back(&axis);
  EXPECT_TRUE(screen.IsRightFace(south));
  EXPECT_FALSE(screen.IsRightFace(north));
  // The polyline is still linked, so the body's kind alone turns the answer to false.
  screen.BodyTip = kBodyRoad;
  EXPECT_FALSE(screen.IsRightFace(south));
  screen.LinkedPLBodyes.clear();
}

TEST(BodyQueries, ClosestPerpendicularSpansTheRoad) {
  TBody road(kBodyRoad);
  for (double x : {0.0, 10.0, 20.0})
    road.UpPLEdges.push_back(road.AddEdge(MakeXYZ(x, 6, 1), MakeXYZ(x, 0, 1), 1));
  TXYZ p1, p2;
  // x = 5 lies half way between the cross edges at 0 and 10, so each result is taken half way
  // between their matching ends. The height 1 comes from the road, not from the query point.
  road.ClosestPerpendicular(MakeXYZ(5, 10, 0), p1, p2);
  EXPECT_POINT_NEAR(p1, MakeXYZ(5, 6, 1), 1e-9);
  EXPECT_POINT_NEAR(p2, MakeXYZ(5, 0, 1), 1e-9);
  road.ClosestPerpendicular(MakeXYZ(14, 3, 0), p1, p2);
  EXPECT_POINT_NEAR(p1, MakeXYZ(14, 6, 1), 1e-9);

  road.BodyTip = kBodyBuilding;
  // For a body that is no road both results are the query point itself, which makes a segment of
  // no length.
  road.ClosestPerpendicular(MakeXYZ(5, 10, 0), p1, p2);
  EXPECT_POINT_NEAR(p1, MakeXYZ(5, 10, 0), 0);
  EXPECT_POINT_NEAR(p2, MakeXYZ(5, 10, 0), 0);
}

// ---- Picks -------------------------------------------------------------------------------------

TEST(BodyQueries, PickingVerticesAndEdges) {
  auto relief = MakeReliefGrid(2, 2, 10, bodytest::Flat);
  struct VertexCase {
    const char* name;
    TXYZ l1;
    TXYZ l2;
    bool fromUp;
    bool found;
    TXYZ at;
  };
  // The grid has a vertex every 10 m, so (10, 10) is the nearest one in each case. It is found
  // from 0.5 m and missed from 1.5 m, whether the search goes along the line or from above.
  const VertexCase vertexCases[] = {
      {"along a line past a vertex", {9.5, 10, 5}, {9.5, 10, -5}, false, true, {10, 10, 0}},
      {"along a line 1.5 m away", {8.5, 10, 5}, {8.5, 10, -5}, false, false, {}},
      {"from above, 0.5 m off in plan", {10.5, 10, 5}, {10.5, 10, -5}, true, true, {10, 10, 0}},
      {"from above, 1.5 m off in plan", {11.5, 10, 5}, {11.5, 10, -5}, true, false, {}},
  };
  for (const VertexCase& c : vertexCases) {
    SCOPED_TRACE(c.name);
    const TMyVertex* v = relief->CheckVertexByLine(c.l1, c.l2, c.fromUp);
    ASSERT_EQ(v != nullptr, c.found);
    if (v != nullptr) {
      EXPECT_POINT_NEAR(v->pnt, c.at, 0);
    }
  }

  // Edges: every edge of a relief, only feature edges of other bodies; an edge the line passes
  // through exactly is not picked.
  const TEdge* edge = relief->CheckEdgeByLine(MakeXYZ(5, 0.5, 5), MakeXYZ(5, 0.5, -5));
  ASSERT_NE(edge, nullptr);
  // The line passes 0.5 m from the edge along y = 0 and about 3.2 m from the square's diagonal, so
  // the nearer edge is picked.
  EXPECT_DOUBLE_EQ(edge->GetCenterPoint().y, 0);
  EXPECT_EQ(relief->CheckEdgeByLine(MakeXYZ(5, 0, 5), MakeXYZ(5, 0, -5)), nullptr);
  auto house = MakeBuilding(0, 0, 10, 10, 0, 6);
  // This short upright line runs beside the vertical corner edge at the origin, about 0.71 m away,
  // at heights where no other edge is as near.
  const TEdge* feature = house->CheckEdgeByLine(MakeXYZ(-0.5, -0.5, 3), MakeXYZ(-0.5, -0.5, 4));
  ASSERT_NE(feature, nullptr);
  EXPECT_EQ(feature->tip, kEdgeFeature);
  // The outline edges of the base are at least 4.9 m away here, so none of them can be picked in
  // place of the diagonal.
  EXPECT_EQ(house->CheckEdgeByLine(MakeXYZ(4.9, 5.1, -0.5), MakeXYZ(4.9, 5.1, -0.6)), nullptr)
      << "below the base diagonal, which is no feature edge";
}

}  // namespace
