/*
 * Checks the sections a TBody makes: closed rings from a plane through a box, open pieces over
 * relief, a segment draped over a surface, and the sectors that outlines fill inside an angle. The
 * bodies are plain boxes and grids, so the expected points can be worked out by hand. The joined
 * sections start from the cut through one body and add the outlines of its children or of bodies
 * reached through links. CutBySector is given finished outlines and needs no mesh of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/CommonFunctions.h"
#include "support/PointMatchers.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/BodyFixtures.h"

namespace {

using bodytest::MakeReliefGrid;
using bodytest::MakeOpenReliefGrid;
using worldtest::MakeBox;

bool HasPointNear(const TAXYZ& points, const TXYZ& p, double tol) {
  return std::any_of(points.begin(), points.end(), [&](const TXYZ& q) { return SamePoint3D(p, q, tol); });
}

// ---- Plane sections ----------------------------------------------------------------------------

TEST(BodySections, PlaneSectionsOfABox) {
  struct Case {
    const char* name;
    TXYZ p1;
    TXYZ p2;
    TXYZ p3;
    std::size_t polylines;
    TAXYZ corners;
  };
  // The plane of the corner case has the normal (1, 1, 1) and is x + y + z = 0, which meets the
  // box at the origin alone. A single point gives no polyline, just as a plane that misses the box
  // gives none.
  const Case cases[] = {
      {"horizontal, between base and roof",
       {0, 0, 4},
       {1, 0, 4},
       {0, 1, 4},
       1,
       {{0, 0, 4}, {10, 0, 4}, {10, 10, 4}, {0, 10, 4}}},
      {"vertical across",
       {5, -1, 0},
       {5, 11, 0},
       {5, -1, 1},
       1,
       {{5, 0, 0}, {5, 10, 0}, {5, 10, 10}, {5, 0, 10}}},
      {"along the base and roof diagonals (edges in the plane)",
       {0, 0, 0},
       {10, 10, 0},
       {0, 0, 10},
       1,
       {{0, 0, 0}, {10, 10, 0}, {10, 10, 10}, {0, 0, 10}}},
      {"touching only a corner", {0, 0, 0}, {1, -1, 0}, {1, 0, -1}, 0, {}},
      {"missing the box", {0, 0, 20}, {1, 0, 20}, {0, 1, 20}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto box = MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 10));
    const TAAXYZ cut = box->CutByPlane(c.p1, c.p2, c.p3);
    ASSERT_EQ(cut.size(), c.polylines);
    if (c.polylines == 0) continue;
    const TAXYZ& ring = cut.front();
    // Four corners and the repeated first point. The walls are made of triangles, so the plane
    // also crosses their diagonals; those crossings lie on a straight line between corners and
    // must not stay in the ring.
    ASSERT_EQ(ring.size(), 5U);
    EXPECT_POINT_NEAR(ring.front(), ring.back(), 0) << "closed";
    for (const TXYZ& corner : c.corners)
      EXPECT_TRUE(HasPointNear(ring, corner, 1e-6)) << corner.x << " " << corner.z;
  }
}

TEST(BodySections, OpenReliefGivesPiecesWithoutTheBorderCrossing) {
  // Three squares of 10 m along x, heights rising as a parabola so that no three section points
  // lie on one line; the plane y = 5 runs across the whole strip.
  auto relief = MakeOpenReliefGrid(3, 1, 10, [](double x, double) { return 0.01 * x * x; });
  const TAAXYZ cut = relief->CutByPlane(MakeXYZ(-1, 5, 0), MakeXYZ(31, 5, 0), MakeXYZ(-1, 5, 1));
  ASSERT_FALSE(cut.empty());
  for (const TAXYZ& piece : cut) {
    for (const TXYZ& p : piece) {
      EXPECT_NEAR(p.y, 5, 1e-9);
      EXPECT_GT(p.x, 0) << "the crossing on the left border is not taken";
      EXPECT_LT(p.x, 30) << "nor the one on the right border";
    }
  }
  EXPECT_TRUE(HasPointNear(cut.front(), MakeXYZ(10, 5, 1), 1e-6));
  // The last square rises from 4 at x = 20 to 9 at x = 30, so the middle of its diagonal is at
  // 6.5. The parabola itself would give 6.25 there, but the section follows the flat faces.
  EXPECT_TRUE(HasPointNear(cut.front(), MakeXYZ(25, 5, 6.5), 1e-6)) << "on the diagonal of the last square";
}

TEST(BodySections, HorizontalCutBelowTheFootIsMadeAboveIt) {
  auto box = MakeBox(kBodyBuilding, MakeXYZ(0, 0, 5), MakeXYZ(10, 10, 15));
  const TAAXYZ cut = box->CutByPlaneXY(MakeXYZ(20, 5, 2), MakeXYZ(21, 5, 2), MakeXYZ(20, 6, 2));
  ASSERT_EQ(cut.size(), 1U);
  // The plane asked for is at 2 and the foot of the box at 5, so the cut is moved to 0.2 above the
  // foot. A height inside the box, such as 7 below, is kept.
  for (const TXYZ& p : cut.front()) EXPECT_NEAR(p.z, 5.2, 1e-9);
  const TAAXYZ above = box->CutByPlaneXY(MakeXYZ(20, 5, 7), MakeXYZ(21, 5, 7), MakeXYZ(20, 6, 7));
  ASSERT_EQ(above.size(), 1U);
  EXPECT_NEAR(above.front().front().z, 7, 1e-9);
}

TEST(BodySections, OneCutThroughAGivenFace) {
  TWorld world;
  TBody* left = bodytest::AddBuilding(world, 0, 0, 10, 10, 0, 10);
  const TXYZ p1 = MakeXYZ(0, 0, 4), p2 = MakeXYZ(1, 0, 4), p3 = MakeXYZ(0, 1, 4);
  TFace* side = left->Walls.front()->WallFaces.front();
  TFace* roof = left->Walls.back()->WallFaces.front();
  // The face picks which ring is wanted and has to be crossed by the plane itself. The side wall
  // spans z = 4, the roof at z = 10 does not, and a null face gives an empty result too.
  const TAXYZ ring = left->OneCutByPlane(p1, p2, p3, side);
  EXPECT_EQ(ring.size(), 5U);
  EXPECT_TRUE(left->OneCutByPlane(p1, p2, p3, roof).empty()) << "the roof is not cut";
  EXPECT_TRUE(left->OneCutByPlane(p1, p2, p3, nullptr).empty());
}

TEST(BodySections, ASectionJoinedWithTheChildBodies) {
  TWorld world;
  TBody* house = bodytest::AddBuilding(world, 0, 0, 10, 10, 0, 10);
  TBody* porch = bodytest::AddBuilding(world, 9, 2, 12, 4, 0, 5);
  TBody* hidden = bodytest::AddBuilding(world, -3, 2, 1, 4, 0, 5);
  bodytest::MakeChild(*house, *porch, true);
  bodytest::MakeChild(*house, *hidden, true);
  hidden->Visible = false;
  const TAXYZ outline = house->CutByPlaneWithChilds(MakeXYZ(0, 0, 3), MakeXYZ(1, 0, 3), MakeXYZ(0, 1, 3));
  ASSERT_FALSE(outline.empty());
  EXPECT_TRUE(PointInPolygon2D(outline, MakeXYZ(11, 3, 3))) << "the porch joined";
  EXPECT_TRUE(PointInPolygon2D(outline, MakeXYZ(5, 5, 3)));
  EXPECT_FALSE(PointInPolygon2D(outline, MakeXYZ(-2, 3, 3))) << "an invisible child stays out";
  for (const TXYZ& p : outline) EXPECT_NEAR(p.z, 3, 1e-9);
  // The porch covers x from 9 to 12 and y from 2 to 4. Its strip inside the house counts once, so
  // it adds only 2 x 2. The invisible child would have added another 3 x 2.
  EXPECT_NEAR(PolygonArea(outline), 100 + 2 * 2, 1e-6);
}

TEST(BodySections, ASectionJoinedWithLinkedBodies) {
  TWorld world;
  TBody* tall = bodytest::AddBuilding(world, 0, 0, 10, 10, 0, 10);
  TBody* low = bodytest::AddBuilding(world, 8, 0, 20, 10, 0, 5);
  TBody* far = bodytest::AddBuilding(world, 18, 0, 30, 10, 0, 3);
  TBody* stray = bodytest::AddBuilding(world, 50, 0, 60, 10, 0, 3);
  tall->AddToLinkedBodyes(low);
  // The far body is linked to low and not to tall, so it is reached only if the links of linked
  // bodies are followed as well. It overlaps low from x = 18 to 20, but does not touch tall.
  low->AddToLinkedBodyes(far);
  tall->AddToLinkedBodyes(stray);
  // A vertical plane along y = 4 through all of them.
  const TXYZ p1 = MakeXYZ(-5, 4, 0), p2 = MakeXYZ(70, 4, 0), p3 = MakeXYZ(-5, 4, 10);
  TFace* face = tall->Walls[3]->WallFaces.front();  // the wall at x = 0, across the plane
  ASSERT_FALSE(tall->OneCutByPlane(p1, p2, p3, face).empty());

  for (bool manyJoin : {false, true}) {
    SCOPED_TRACE(manyJoin ? "joined around reference points" : "joined by outlines");
    std::vector<TBody*> done;
    const TAXYZ outline =
        manyJoin ? tall->OneCutByPlaneWithLinkedBodyes2015(p1, p2, p3, MakeXYZ(0, 4, 5), face, done, {})
                 : tall->OneCutByPlaneWithLinkedBodyes(p1, p2, p3, face, done, {});
    ASSERT_FALSE(outline.empty());
    // Outlines that do not overlap give no join; joined around reference points, the outline
    // comes back unchanged, which counts as done.
    const std::vector<TBody*> expectedDone =
        manyJoin ? std::vector<TBody*>{low, far, stray} : std::vector<TBody*>{low, far};
    // The order matters here: far comes before stray, although stray is linked to tall directly,
    // so the links of low are followed before the next link of tall.
    EXPECT_EQ(done, expectedDone);
    double xMax = -1e9, zMax = -1e9;
    for (const TXYZ& p : outline) {
      EXPECT_NEAR(p.y, 4, 1e-6);
      xMax = std::max(xMax, p.x);
      zMax = std::max(zMax, p.z);
    }
    EXPECT_NEAR(xMax, 30, 1e-6);
    EXPECT_NEAR(zMax, 10, 1e-6);
    // The right wall of tall at x = 10 meets the roof of low at z = 5, so the joined outline needs
    // a corner there.
    EXPECT_TRUE(HasPointNear(outline, MakeXYZ(10, 4, 5), 1e-6)) << "the step down to the low body";
  }
}

// ---- A segment draped over the surface ---------------------------------------------------------

TEST(BodySections, SegmentDrapedOverTheRelief) {
  auto relief = MakeReliefGrid(2, 2, 10, [](double x, double y) { return 0.1 * x + 0.2 * y; });
  const auto height = [](double x, double y) { return MakeXYZ(x, y, 0.1 * x + 0.2 * y); };
  const TXYZ up = MakeXYZ(0, 0, 1);
  struct Case {
    const char* name;
    TXYZ p1;
    TXYZ p2;
    TAXYZ expected;
  };
  // The surface is one tilted plane, so the crossings lie on a straight line with both ends and
  // still have to be kept. From (5, 2) to (15, 2) the path meets the grid edge at x = 10, then the
  // diagonal from (10, 0) to (20, 10) at x = 12. At (10, 10) several edges meet, yet the vertex is
  // expected once. An end outside the 20 m grid empties the whole result.
  const Case cases[] = {
      {"inside one face", height(5, 2), height(8, 3), {height(5, 2), height(8, 3)}},
      {"across an edge and a diagonal",
       height(5, 2),
       height(15, 2),
       {height(5, 2), height(10, 2), height(12, 2), height(15, 2)}},
      {"through a vertex", height(5, 3), height(15, 17), {height(5, 3), height(10, 10), height(15, 17)}},
      {"off the relief", height(5, 2), height(25, 2), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TAXYZ draped = relief->CutBySegment(c.p1, c.p2, up, true);
    ASSERT_EQ(draped.size(), c.expected.size());
    for (std::size_t i = 0; i < draped.size(); ++i) EXPECT_POINT_NEAR(draped[i], c.expected[i], 1e-6) << i;
  }
}

TEST(BodySections, SegmentLeavingTheMeshEndsWithoutItsEnd) {
  // p2 lies on a face that the path cannot reach: a separate triangle beside the grid.
  auto relief = MakeOpenReliefGrid(1, 1, 10, bodytest::Flat);
  relief->AddFace(MakeXYZ(20, 0, 0), MakeXYZ(30, 0, 0), MakeXYZ(30, 10, 0), kFaceRelief);
  // The path starts above the diagonal of the square and crosses it at (5, 5), then runs out over
  // the border at x = 10. The end does lie on a face, so unlike an end off the relief this gives
  // the part that was reached.
  const TAXYZ draped = relief->CutBySegment(MakeXYZ(1, 5, 0), MakeXYZ(28, 5, 0), MakeXYZ(0, 0, 1), true);
  ASSERT_EQ(draped.size(), 2U);
  EXPECT_POINT_NEAR(draped[0], MakeXYZ(1, 5, 0), 0);
  EXPECT_POINT_NEAR(draped[1], MakeXYZ(5, 5, 0), 1e-9) << "the diagonal; the border crossing is not taken";
}

// ---- Daylight sectors --------------------------------------------------------------------------

TEST(BodySections, SectorsOfASectionInsideAnAngle) {
  // The body has no geometry: the outlines are passed in, and the body only has to come back in
  // the sector.
  TBody house(kBodyBuilding);
  const TXYZ p1 = MakeXYZ(0, 0, 0), right = MakeXYZ(100, -30, 0), left = MakeXYZ(100, 30, 0);
  // The sides of the angle rise and fall by 0.3 per unit of x, so they cut this polygon at y = -6
  // and 6 on x = 20 and at -9 and 9 on x = 30. The corners on one side share an angle, and the one
  // at x = 20 is expected. The second polygon lies at more than 60 degrees, far outside the 16.7
  // of the left side.
  const TAXYZ across = {{20, -50, 0}, {30, -50, 0}, {30, 50, 0}, {20, 50, 0}, {20, -50, 0}};
  const TAXYZ aside = {{20, 60, 0}, {30, 60, 0}, {30, 70, 0}, {20, 70, 0}, {20, 60, 0}};
  const std::vector<TSector> sectors = house.CutBySector(p1, right, left, {across, aside});
  ASSERT_EQ(sectors.size(), 1U) << "the polygon beside the angle gives no sector";
  const TSector& s = sectors.front();
  EXPECT_EQ(s.Body, &house);
  EXPECT_TRUE(s.SecExists);
  EXPECT_POINT_NEAR(s.BegPnt, p1, 0);
  const double halfAngle = std::atan(0.3) * 180 / M_PI;
  // Angles are in degrees and count from the right side of the angle, so the right end is 0 and
  // the left end is the full opening of about 33.4.
  EXPECT_NEAR(s.RightAng, 0, 1e-6);
  EXPECT_NEAR(s.LeftAng, 2 * halfAngle, 1e-6);
  EXPECT_NEAR(s.FullAng, 2 * halfAngle, 1e-6);
  EXPECT_POINT_NEAR(s.RightPnt, MakeXYZ(20, -6, 0), 1e-9) << "of equal angles the nearer point";
  EXPECT_POINT_NEAR(s.LeftPnt, MakeXYZ(20, 6, 0), 1e-9);
  ASSERT_EQ(s.Front.size(), 2U) << "the near side of the polygon";
  EXPECT_NEAR(s.Front[0].x, 20, 1e-9);
  EXPECT_NEAR(s.Front[1].x, 20, 1e-9);
  EXPECT_EQ(s.Cut.size(), 5U);
  EXPECT_EQ(s.Poly.size(), 5U);

  EXPECT_TRUE(house.CutBySector(p1, right, left, {}).empty());
}

}  // namespace
