/*
 * Checks outline geometry in plan: strips around an axis, parallel offsets, sloped faces, and the
 * cleaners that drop repeated, straight, short or crossing parts. The shapes are small enough to
 * work out by hand, and the expected lists spell out the starting vertex, the direction and the
 * closing point. Computed coordinates are compared within kTol, while the cleaners, which only
 * drop vertices, are compared with a tolerance of 0. A last test feeds random points and checks
 * only what must hold for whatever input arrives.
 */
#include "core/Offsets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "support/PolygonMatchers.h"

namespace {

using testsupport::Plan;

constexpr double kTol = 1e-9;

TEST(Offsets, StripOutlineAroundAnAxis) {
  // The outline runs along the right side of the axis, returns along the left and repeats its
  // first point, so n axis points give 2n + 1. Each side lies half the width away: width 2 gives y
  // = -1 and y = 1. A single point has no direction and gives nothing.
  const struct {
    const char* name;
    TAXYZ axis;
    double width;
    TAXYZ outline;
  } cases[] = {
      {"one segment", Plan({{0, 0}, {10, 0}}), 2, Plan({{0, -1}, {10, -1}, {10, 1}, {0, 1}, {0, -1}})},
      {"left turn", Plan({{0, 0}, {10, 0}, {10, 10}}), 2,
       Plan({{0, -1}, {11, -1}, {11, 10}, {9, 10}, {9, 1}, {0, 1}, {0, -1}})},
      {"straight vertex", Plan({{0, 0}, {10, 0}, {12, 0}}), 2,
       Plan({{0, -1}, {10, -1}, {12, -1}, {12, 1}, {10, 1}, {0, 1}, {0, -1}})},
      {"westwards", Plan({{10, 0}, {0, 0}}), 4, Plan({{10, 2}, {0, 2}, {0, -2}, {10, -2}, {10, 2}})},
      {"one point", Plan({{1, 1}}), 2, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_POLYLINE_NEAR(PolylineStripOutline(c.axis, c.width), c.outline, kTol);
  }
  // Side points take the z of their axis vertex.
  const TAXYZ outline = PolylineStripOutline({{0, 0, 1}, {10, 0, 2}, {10, 10, 3}}, 2);
  ASSERT_EQ(outline.size(), 7u);
  // Points 0 to 2 belong to axis vertices 0 to 2, points 3 to 5 to vertices 2 to 0, and point 6
  // closes the ring; so point 4 takes its height from vertex 1 and point 5 from vertex 0.
  EXPECT_EQ(outline[1].z, 2);
  EXPECT_EQ(outline[2].z, 3);
  EXPECT_EQ(outline[4].z, 2);
  EXPECT_EQ(outline[5].z, 1);
}

TEST(Offsets, ParallelCurvesWithMitredCorners) {
  const TAXYZ bend = Plan({{0, 0}, {10, 0}, {10, 10}});
  const TAXYZ square = Plan({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  // A corner is where the two shifted sides meet, so (9,1) is farther than 1 from (10,0). A list
  // whose ends coincide is treated as a ring, and its start is mitred as well: (1,1), not (0,1).
  // Points 0.0005 apart count as equal, which leaves no segment to shift.
  const struct {
    const char* name;
    TAXYZ points;
    bool left;
    TAXYZ offset;
  } cases[] = {
      {"left of a bend", bend, true, Plan({{0, 1}, {9, 1}, {9, 10}})},
      {"right of a bend", bend, false, Plan({{0, -1}, {11, -1}, {11, 10}})},
      {"inside a closed square", square, true, Plan({{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}})},
      {"outside a closed square", square, false, Plan({{-1, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, -1}})},
      {"straight vertex", Plan({{0, 0}, {5, 0}, {10, 0}}), true, Plan({{0, 1}, {5, 1}, {10, 1}})},
      {"one segment", Plan({{0, 0}, {0, 4}}), true, Plan({{-1, 0}, {-1, 4}})},
      {"two equal points", Plan({{2, 2}, {2, 2.0005}}), true, {}},
      {"one point", Plan({{2, 2}}), true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_POLYLINE_NEAR(OffsetPolyline(c.points, 1, c.left), c.offset, kTol);
  }
  // Every point takes the z of the first one.
  for (const TXYZ& p : OffsetPolyline({{0, 0, 5}, {10, 0, 6}, {10, 10, 7}}, 1, true)) EXPECT_EQ(p.z, 5);
}

TEST(Offsets, BisectorCornersStayAtTheDistance) {
  const TAXYZ bend = Plan({{0, 0}, {10, 0}, {10, 10}});
  // The corner point lies on the bisector at distance 1 from the vertex, so both coordinates move
  // by sqrt(0.5), about 0.707. The sides next to it are therefore not quite parallel to the
  // original ones, unlike with OffsetPolyline.
  const double h = std::sqrt(0.5);
  EXPECT_POLYLINE_NEAR(OffsetPolylineSimple(bend, 1, true), Plan({{0, 1}, {10 - h, h}, {9, 10}}), kTol);
  EXPECT_POLYLINE_NEAR(OffsetPolylineSimple(bend, 1, false), Plan({{0, -1}, {10 + h, -h}, {11, 10}}), kTol);
  const TAXYZ square = Plan({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  EXPECT_POLYLINE_NEAR(OffsetPolylineSimple(square, 1, true),
                       Plan({{h, h}, {10 - h, h}, {10 - h, 10 - h}, {h, 10 - h}, {h, h}}), kTol);
  EXPECT_POLYLINE_NEAR(OffsetPolylineSimple(Plan({{0, 0}, {5, 0}, {10, 0}}), 2, true),
                       Plan({{0, 2}, {5, 2}, {10, 2}}), kTol);
}

TEST(Offsets, SlopedFaceOutline) {
  const TAXYZ square = Plan({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  // Takes the points by value, so raising them leaves the shared square as it is.
  const auto Raised = [](TAXYZ points, double z) {
    for (TXYZ& p : points) p.z = z;
    return points;
  };
  // The expected inward shift equals |height| / tan(angle): 1 at 45 degrees, -1 (outward) at 135,
  // and 0 at 90. A negative height still shifts inward and only puts the outline below. From 180
  // degrees on there is no face. At height 5.5 the left side would land at x = 5.5 and the right
  // one at 4.5, so the result is empty.
  const struct {
    double angle;
    double height;
    TAXYZ outline;
  } cases[] = {
      {45, 1, Raised(Plan({{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}}), 1)},
      {135, 1, Raised(Plan({{-1, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, -1}}), 1)},
      {90, 1, Raised(square, 1)},
      {180, 1, {}},
      {200, 1, {}},
      {45, 5.5, {}},  // the inward offset passes the middle and folds over
      {45, -2, Raised(Plan({{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}}), -2)},
  };
  for (const auto& c : cases) {
    EXPECT_POLYLINE_NEAR(SlopedOffsetPolygon(square, c.angle, c.height), c.outline, kTol)
        << c.angle << " degrees, height " << c.height;
  }
  const TAXYZ small = Plan({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}});
  EXPECT_TRUE(SlopedOffsetPolygon(small, 45, 3).empty());
  EXPECT_TRUE(SlopedOffsetPolygon({}, 45, 3).empty());
}

TEST(Offsets, CleanPolygonDropsRepeatsStraightVerticesAndSpikes) {
  // The result is closed again on whichever vertex ends up first: once the straight (5,0) goes,
  // the ring starts and ends at (10,0). Of two vertices within the tolerance the later one stays,
  // here (4.0005,0). When fewer than three corners are left, the list is emptied.
  const struct {
    const char* name;
    TAXYZ points;
    TAXYZ cleaned;
  } cases[] = {
      {"closing copies and a straight vertex",
       Plan({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {0, 0}}),
       Plan({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})},
      // The first (10,0) was judged before the spike went, so it stays.
      {"spike", Plan({{0, 0}, {10, 0}, {10, 5}, {10, 0}, {20, 0}, {20, 10}, {0, 10}}),
       Plan({{0, 0}, {10, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}})},
      {"repeated vertex", Plan({{0, 0}, {4, 0}, {4.0005, 0}, {4, 4}}),
       Plan({{0, 0}, {4.0005, 0}, {4, 4}, {0, 0}})},
      {"repeated corner", Plan({{0, 0}, {4, 0}, {4, 0}, {4, 4}}), Plan({{0, 0}, {4, 0}, {4, 4}, {0, 0}})},
      {"straight first vertex", Plan({{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}),
       Plan({{10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}})},
      {"two points", Plan({{0, 0}, {1, 0}}), {}},
      {"all one point", Plan({{1, 1}, {1, 1}, {1, 1}, {1, 1}}), {}},
      {"collinear", Plan({{0, 0}, {1, 0}, {2, 0}}), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TAXYZ points = c.points;
    CleanPolygon(points);
    EXPECT_POLYLINE_NEAR(points, c.cleaned, 0);
  }
}

TEST(Offsets, OppositeDirectionsCompareUnitVectors) {
  // Length does not matter, only the direction. For (1,0) and (-1,0.001) the unit vectors miss
  // being opposite by about 0.001, which is above 1e-5 but below 0.01. Two zero vectors count as
  // opposite, so a caller to whom that matters must rule them out first.
  EXPECT_TRUE(OppositeDirections(TXYZ{2, 0, 0}, TXYZ{-5, 0, 0}, 1e-5));
  EXPECT_FALSE(OppositeDirections(TXYZ{1, 0, 0}, TXYZ{-1, 0.001, 0}, 1e-5));
  EXPECT_TRUE(OppositeDirections(TXYZ{1, 0, 0}, TXYZ{-1, 0.001, 0}, 0.01));
  EXPECT_FALSE(OppositeDirections(TXYZ{1, 0, 0}, TXYZ{1, 0, 0}, 1e-5));
  EXPECT_TRUE(OppositeDirections(TXYZ{}, TXYZ{}, 1e-5));
}

TEST(Offsets, RemoveCollinearPointsJudgesWithTheGivenNeighbours) {
  TAXYZ points = Plan({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {3, 3}});
  // Each inner point is judged against its neighbours in the original list, and the two ends stay.
  // (1,0) and (2,1) lie straight between theirs and go; (2,0) and (2,2) turn and remain.
  RemoveCollinearPoints(points);
  EXPECT_POLYLINE_NEAR(points, Plan({{0, 0}, {2, 0}, {2, 2}, {3, 3}}), 0);
  TAXYZ slightlyBent = Plan({{0, 0}, {1, 0.004}, {2, 0}});  // |cross| 0.008 is not above 0.01
  RemoveCollinearPoints(slightlyBent);
  EXPECT_EQ(slightlyBent.size(), 2u);
  // With fewer than three points there is no inner point to judge, so the list comes back
  // unchanged.
  TAXYZ two = Plan({{0, 0}, {1, 0}});
  RemoveCollinearPoints(two);
  EXPECT_EQ(two.size(), 2u);
}

TEST(Offsets, RemoveShortSegmentsKeepsTheFirstPoint) {
  // Length is measured from the last point kept: after (2,0) the point (2.5,0) is dropped, then
  // (3,0) is exactly 1 away and stays. In the closed row (0.3,0.3) gives way to the closing point,
  // so the ring remains closed.
  const struct {
    TAXYZ points;
    TAXYZ result;
  } cases[] = {
      {Plan({{0, 0}, {0.5, 0}, {5, 0}, {5, 0.2}}), Plan({{0, 0}, {5, 0}})},
      {Plan({{0, 0}, {0.5, 0}}), Plan({{0, 0}})},
      {Plan({{0, 0}, {5, 0}, {5, 5}, {0.3, 0.3}, {0, 0}}), Plan({{0, 0}, {5, 0}, {5, 5}, {0, 0}})},
      {Plan({{0, 0}, {2, 0}, {2.5, 0}, {3, 0}}), Plan({{0, 0}, {2, 0}, {3, 0}})},
      {Plan({{4, 4}}), Plan({{4, 4}})},
  };
  for (const auto& c : cases) {
    TAXYZ points = c.points;
    RemoveShortSegments(points, 1);
    EXPECT_POLYLINE_NEAR(points, c.result, 0) << testsupport::ListText(c.points);
  }
}

TEST(Offsets, RemoveSelfIntersections) {
  // A crossing is resolved by dropping a vertex, not by inserting the crossing point: the bow-tie
  // loses (0,10), and (5,5) never appears. Open input comes back closed. A closing copy does not
  // count as a corner, so the two-point row is empty.
  const struct {
    const char* name;
    TAXYZ points;
    TAXYZ result;
  } cases[] = {
      {"bow-tie", Plan({{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}}),
       Plan({{0, 0}, {10, 10}, {10, 0}, {0, 0}})},
      {"simple square", Plan({{0, 0}, {10, 0}, {10, 10}, {0, 10}}),
       Plan({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})},
      {"triangle", Plan({{0, 0}, {10, 0}, {0, 10}}), Plan({{0, 0}, {10, 0}, {0, 10}, {0, 0}})},
      {"two points", Plan({{0, 0}, {10, 0}, {0, 0}}), {}},
      // The closing edge crosses an earlier edge: found by the second pass.
      {"crossing closing edge", Plan({{0, 0}, {10, 0}, {10, 10}, {12, 5}}),
       Plan({{0, 0}, {10, 0}, {12, 5}, {0, 0}})},
      {"crossing inner edges", Plan({{0, 0}, {10, 0}, {10, 10}, {5, -5}, {0, 10}}),
       Plan({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_POLYLINE_NEAR(RemoveSelfIntersections(c.points), c.result, 0);
  }
}

TEST(Offsets, ArbitraryOutlinesNeverBreakTheCleaners) {
  std::mt19937 rng(11);
  // Up to 12 points on a 4 by 4 grid make repeats, straight runs and crossings frequent.
  std::uniform_int_distribution<int> coordinate(0, 3);
  std::uniform_int_distribution<int> count(1, 12);
  for (int sample = 0; sample < 2000; ++sample) {
    TAXYZ points;
    const int n = count(rng);
    for (int i = 0; i < n; ++i) points.push_back(TXYZ{double(coordinate(rng)), double(coordinate(rng)), 0});
    const TAXYZ simple = RemoveSelfIntersections(points);
    // The smallest outline is a triangle with its closing point, hence 4.
    EXPECT_TRUE(simple.empty() || simple.size() >= 4);
    TAXYZ cleaned = points;
    CleanPolygon(cleaned);
    if (!cleaned.empty()) {
      EXPECT_EQ(cleaned.front(), cleaned.back());
    }
    TAXYZ shortened = points;
    // On this grid 1.5 removes unit steps and unit diagonals (about 1.414) but keeps steps of 2.
    // The first point survives, so the list cannot become empty.
    RemoveShortSegments(shortened, 1.5);
    EXPECT_FALSE(shortened.empty());
    // These results are not compared; the calls only have to return on such input.
    SlopedOffsetPolygon(points, 30, 1);
    PolylineStripOutline(points, 1);
    OffsetPolylineSimple(points, 1, true);
  }
}

}  // namespace
