/*
 * Checks point-list helpers against hand-worked outlines: area, largest loop, duplicate removal, a
 * common height, splitting, sorting and bounding box. The larger tests run a table of inputs and
 * expected lists through one loop and name the failing case in the message. Helpers that rewrite
 * their argument are given a local copy, since the tables are const. Lists are compared with
 * tolerance 0 where coordinates should pass through unchanged, and with 1e-12 where a crossing or
 * a cut point has to be computed.
 */
#include "core/PointLists.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/PolygonMatchers.h"

namespace {

using testsupport::Plan;

TEST(PointLists, PolygonAreaOfItsTriangles) {
  // The first sloped case shows which area is meant: base 3 and slanted height sqrt(4² + 4²) give
  // 6 * sqrt(2), while its plan outline alone would give 6.
  const struct {
    TAXYZ polygon;
    double area;
  } cases[] = {
      {Plan({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), 1},
      {Plan({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}), 1},
      {Plan({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), 1},  // clockwise
      {Plan({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {0, 2}}), 4},
      // The inner corner lies on a would-be ear's diagonal: the area stays that of the outline.
      {Plan({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}), 3},
      {Plan({{0, 2}, {0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}}), 3},
      {{{0, 0, 0}, {3, 0, 0}, {3, 4, 4}}, 6 * std::sqrt(2.0)},  // sloped: measured in space
      {{{0, 0, 0}, {3, 0, 0}, {3, 0, 4}}, 0},                   // vertical: no plan triangle
      {Plan({{0, 0}, {1, 0}}), 0},
      {Plan({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), 0},  // no triangulation
  };
  for (const auto& c : cases)
    EXPECT_NEAR(PolygonArea(c.polygon), c.area, 1e-12) << testsupport::ListText(c.polygon);
  // Measuring a clockwise outline must not leave the caller's points reversed.
  const TAXYZ clockwise = Plan({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  TAXYZ copy = clockwise;
  PolygonArea(copy);
  EXPECT_POLYLINE_NEAR(copy, clockwise, 0);
}

TEST(PointLists, LargestLoop) {
  // In the bow-tie the edges cross at (1, 1), a point the input lacks, and both triangles have
  // area 1, so the order of the points decides. In the next case the loop above (3.5, 4) has area
  // 0.5 and is dropped.
  const struct {
    const char* name;
    TAXYZ polygon;
    TAXYZ loop;
  } cases[] = {
      {"figure eight through a repeated vertex",
       Plan({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}, {0, -1}, {-1, -1}, {-1, 0}}),
       Plan({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}})},
      {"figure eight, small loop first",
       Plan({{0, 0}, {0, -1}, {-1, -1}, {-1, 0}, {0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}),
       Plan({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}})},
      {"bow-tie keeps the first of two equal triangles", Plan({{0, 0}, {2, 2}, {2, 0}, {0, 2}}),
       Plan({{1, 1}, {2, 2}, {2, 0}, {1, 1}})},
      {"crossing with a larger rest",
       Plan({{0, 0}, {4, 0}, {4, 4}, {3, 4}, {3, 5}, {3.5, 5}, {3.5, 3}, {0, 3}}),
       Plan({{0, 0}, {4, 0}, {4, 4}, {3.5, 4}, {3.5, 3}, {0, 3}, {0, 0}})},
      {"simple square is closed", Plan({{0, 0}, {1, 0}, {1, 1}, {0, 1}}),
       Plan({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}})},
      {"triangle stays open", Plan({{0, 0}, {1, 0}, {0, 1}, {0, 0}}), Plan({{0, 0}, {1, 0}, {0, 1}})},
      {"two points", Plan({{0, 0}, {1, 0}}), {}},
      {"all one point", Plan({{1, 1}, {1, 1}, {1, 1}}), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TAXYZ polygon = c.polygon;
    LargestLoopOfPolygon(polygon);
    EXPECT_POLYLINE_NEAR(polygon, c.loop, 1e-12);
  }
}

TEST(PointLists, RemoveDuplicatePointsKeepsOrder) {
  // The second (0, 0) does not follow the first, so comparing neighbours alone would keep it.
  // (1.009, 0.009) merges into (1, 0), and the earlier point's coordinates survive.
  TAXYZ points = Plan({{0, 0}, {0.005, 0}, {1, 0}, {0, 0}, {1.009, 0.009}, {2, 0}});
  RemoveDuplicatePoints(points);
  EXPECT_POLYLINE_NEAR(points, Plan({{0, 0}, {1, 0}, {2, 0}}), 0);
  // Height counts too: equal in plan but 0.02 apart in z, both points stay.
  TAXYZ apartInZ = {{0, 0, 0}, {0, 0, 0.02}};
  RemoveDuplicatePoints(apartInZ);
  EXPECT_EQ(apartInZ.size(), 2u);
  TAXYZ single = Plan({{3, 3}});
  RemoveDuplicatePoints(single);
  EXPECT_EQ(single.size(), 1u);
}

TEST(PointLists, SetPointsZ) {
  TAXYZ points = {{1, 2, 3}, {4, 5, 6}};
  SetPointsZ(points, -2);
  EXPECT_POLYLINE_NEAR(points, (TAXYZ{{1, 2, -2}, {4, 5, -2}}), 0);
}

TEST(PointLists, DividePolylineAtADistance) {
  // The line is 20 long. At 15, the first edge uses 10 and the cut falls 5 up the second, at (10,
  // 5), which ends the head and starts the tail. At 10 the cut hits a corner, which the head then
  // holds twice.
  const TAXYZ line = Plan({{0, 0}, {10, 0}, {10, 10}});
  const struct {
    double dist;
    TAXYZ head;
    TAXYZ tail;
  } cases[] = {
      {15, Plan({{0, 0}, {10, 0}, {10, 5}}), Plan({{10, 5}, {10, 10}})},
      {4, Plan({{0, 0}, {4, 0}}), Plan({{4, 0}, {10, 0}, {10, 10}})},
      {10, Plan({{0, 0}, {10, 0}, {10, 0}}), Plan({{10, 0}, {10, 10}})},
      {19.9995, Plan({{0, 0}, {10, 0}, {10, 10}}), {}},  // not longer by more than 0.001
      {30, Plan({{0, 0}, {10, 0}, {10, 10}}), {}},
  };
  for (const auto& c : cases) {
    // Both outputs start with a stray point, so results that were appended, or a tail left
    // uncleared, would fail.
    TAXYZ head = Plan({{9, 9}});
    TAXYZ tail = Plan({{9, 9}});
    DividePolyline(line, c.dist, head, tail);
    EXPECT_POLYLINE_NEAR(head, c.head, 1e-12) << c.dist;
    EXPECT_POLYLINE_NEAR(tail, c.tail, 1e-12) << c.dist;
  }
}

TEST(PointLists, SortByDistanceAndBoundingBox) {
  EXPECT_POLYLINE_NEAR(SortPointsByDistance(TXYZ{}, Plan({{3, 0}, {1, 0}, {2, 0}})),
                       Plan({{1, 0}, {2, 0}, {3, 0}}), 0);
  // Distances from z = 5 are 5, 1 and 4, so the order shows that height is measured as well.
  EXPECT_POLYLINE_NEAR(SortPointsByDistance(TXYZ{0, 0, 5}, (TAXYZ{{0, 0, 0}, {0, 0, 4}, {0, 0, 9}})),
                       (TAXYZ{{0, 0, 4}, {0, 0, 9}, {0, 0, 0}}), 0);
  EXPECT_TRUE(SortPointsByDistance(TXYZ{}, {}).empty());
  // The lowest corner comes first, then the highest, each axis taken separately: x = -2 and y = 5
  // come from different points.
  EXPECT_POLYLINE_NEAR(PointsBoundingBox({{1, 5, -1}, {-2, 7, 3}, {0, 6, 0}}),
                       (TAXYZ{{-2, 5, -1}, {1, 7, 3}}), 0);
  EXPECT_TRUE(PointsBoundingBox({}).empty());
}

}  // namespace
