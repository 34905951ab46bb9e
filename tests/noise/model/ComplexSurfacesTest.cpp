/*
 * Checks the geometry of surfaces shared by neighbouring rooms: the common part of two walls, the
 * outer face of a whole wall, and the common part of two slabs. The wall functions give closed
 * outlines of five points, the last repeating the first, while the slab function reports success
 * separately and leaves its outputs alone when nothing is shared. Coordinates are small round
 * numbers, so each expected area can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/PointLists.h"
#include "core/VectorMath.h"
#include "noise/model/ComplexSurfaces.h"
#include "support/PointMatchers.h"

namespace {

TEST(WallsOverlapSurface, CommonPartInPlanAndHeight) {
  struct Case {
    TXYZ b1, b2;
    double bFloor, bHeight, area;
  };
  // Parent wall (0,0)-(5,0) of a room from 0 to 3 m.
  const Case cases[] = {
      {MakeXYZ(4, 0, 0), MakeXYZ(1, 0, 0), 0.5, 3.5, 7.5},  // 3 m in plan, 2.5 m in height
      {MakeXYZ(1, 0, 0), MakeXYZ(4, 0, 0), 0.5, 3.5, 7.5},  // the same wall given forwards
      {MakeXYZ(-2, 0, 0), MakeXYZ(9, 0, 0), 0, 3, 15},      // the neighbour's wall is longer
      {MakeXYZ(6, 0, 0), MakeXYZ(8, 0, 0), 0, 3, 0},        // no overlap in plan
      {MakeXYZ(1, 0, 0), MakeXYZ(4, 0, 0), 3.5, 3, 0},      // the room above: no overlap in height
  };
  for (const Case& c : cases) {
    TAXYZ poly;
    const double area =
        WallsOverlapSurface(MakeXYZ(0, 0, 0), MakeXYZ(5, 0, 0), 0, 3, c.b1, c.b2, c.bFloor, c.bHeight, poly);
    EXPECT_NEAR(area, c.area, 1e-9) << c.b1.x << " " << c.b2.x << " " << c.bFloor;
    // A closed outline is filled in even when nothing overlaps, so a zero area, not an empty
    // outline, tells that there is no common part.
    ASSERT_EQ(poly.size(), 5U);
    EXPECT_EQ(poly[4], poly[0]);
  }
}

TEST(WallsOverlapSurface, RectangleOnTheNeighboursWall) {
  TAXYZ poly;
  WallsOverlapSurface(MakeXYZ(0, 0, 0), MakeXYZ(5, 0, 0), 0, 3, MakeXYZ(4, 0, 0), MakeXYZ(1, 0, 0), 0.5, 3.5,
                      poly);
  ASSERT_EQ(poly.size(), 5U);
  EXPECT_EQ(poly[0].z, poly[1].z);
  EXPECT_EQ(poly[2].z, poly[3].z);
  // The checks do not fix which horizontal edge comes first, only that each has one height.
  EXPECT_NEAR(std::min(poly[0].z, poly[2].z), 0.5, 1e-9);
  EXPECT_NEAR(std::max(poly[0].z, poly[2].z), 3, 1e-9);
  EXPECT_NEAR(Distance2D(poly[0], poly[1]), 3, 1e-9);
  EXPECT_NEAR(std::min(poly[0].x, poly[1].x), 1, 1e-9);
  for (const TXYZ& p : poly) EXPECT_NEAR(p.y, 0, 1e-12);
}

TEST(WholeWallSurface, WallMovedOutByItsWidthAndRaisedByTheRoomHeight) {
  // The wall moves 0.4 along the normal, from y = 0 to y = -0.4, and its top is 3 + 2.7 = 5.7.
  const TAXYZ poly = WholeWallSurface(MakeXYZ(0, 0, 3), MakeXYZ(5, 0, 3), MakeXYZ(0, -1, 0), 0.4, 2.7);
  const TAXYZ expected{MakeXYZ(0, -0.4, 3), MakeXYZ(5, -0.4, 3), MakeXYZ(5, -0.4, 5.7), MakeXYZ(0, -0.4, 5.7),
                       MakeXYZ(0, -0.4, 3)};
  ASSERT_EQ(poly.size(), expected.size());
  for (std::size_t i = 0; i < poly.size(); ++i) EXPECT_POINT_NEAR(poly[i], expected[i], 1e-12) << i;
}

TEST(SlabsOverlapSurface, TheSmallerOutlineCutByTheLarger) {
  const TAXYZ lower{MakeXYZ(0, 0, 0), MakeXYZ(4, 0, 0), MakeXYZ(4, 4, 0), MakeXYZ(0, 4, 0)};
  const TAXYZ upper{MakeXYZ(2, 2, 3), MakeXYZ(8, 2, 3), MakeXYZ(8, 8, 3), MakeXYZ(2, 8, 3)};
  for (bool lowerFirst : {true, false}) {
    TAXYZ poly;
    double area = 0;
    // The squares share x and y from 2 to 4, an area of 4, whichever is passed first. The result
    // lies at the given height 2.9, not at the height of either outline.
    const bool found = lowerFirst ? SlabsOverlapSurface(lower, 16, upper, 36, 2.9, poly, area)
                                  : SlabsOverlapSurface(upper, 36, lower, 16, 2.9, poly, area);
    ASSERT_TRUE(found) << lowerFirst;
    EXPECT_NEAR(area, 4, 1e-9) << lowerFirst;
    ASSERT_GE(poly.size(), 4U);
    for (const TXYZ& p : poly) {
      EXPECT_DOUBLE_EQ(p.z, 2.9);
      EXPECT_GE(p.x, 2 - 1e-9);
      EXPECT_LE(p.x, 4 + 1e-9);
    }
  }
}

TEST(SlabsOverlapSurface, DisjointOutlinesLeaveThePolygon) {
  const TAXYZ a{MakeXYZ(0, 0, 0), MakeXYZ(4, 0, 0), MakeXYZ(4, 4, 0), MakeXYZ(0, 4, 0)};
  const TAXYZ b{MakeXYZ(10, 0, 0), MakeXYZ(14, 0, 0), MakeXYZ(14, 4, 0), MakeXYZ(10, 4, 0)};
  // The preset point and the area of -1 reveal any write to the outputs when the function returns
  // false.
  TAXYZ poly{MakeXYZ(1, 1, 1)};
  double area = -1;
  EXPECT_FALSE(SlabsOverlapSurface(a, 16, b, 16, 3, poly, area));
  EXPECT_EQ(poly.size(), 1U);
  EXPECT_EQ(area, -1);
}

}  // namespace
