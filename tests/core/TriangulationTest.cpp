#include "core/Triangulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <random>
#include <utility>

#include "core/Predicates.h"
#include "core/VectorMath.h"
#include "support/PolygonMatchers.h"

namespace {

using testsupport::Plan;

constexpr double kTol = 1e-9;

double PlanArea(const TASimpleTr& triangles) {
  double area = 0;
  for (const TSimpleTr& tr : triangles) area += CrossProduct2D(tr[0], tr[1], tr[2]) / 2;
  return area;
}

double ShoelaceArea(const TAXYZ& points) {
  double twice = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TXYZ& a = points[i];
    const TXYZ& b = points[(i + 1) % points.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;
}

TEST(Triangulation, OrientationTest) {
  const struct {
    TAXYZ points;
    bool ccw;
  } cases[] = {
      {Plan({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), true},
      {Plan({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}), false},
      {Plan({{1, 1}, {0, 1}, {0, 0}, {1, 0}}), true},  // leftmost vertices tie: the lowest decides
      // A vertical edge at the leftmost x whose upper end comes first: the corner there is
      // straight, so a first-found leftmost vertex would misread this clockwise ring.
      {Plan({{0, 0.5}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}), false},
      {Plan({{0, 0.5}, {0, 0}, {1, 0}, {1, 1}, {0, 1}}), true},
      // A repeated leftmost-lowest vertex: the signed area decides.
      {Plan({{0, 0}, {0, 0}, {0, 2}, {2, 2}, {2, 0}}), false},
      {Plan({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}, {0, 0}}), true},
      {Plan({{0, 0}, {1, 0}}), true},  // two distinct vertices
      {Plan({{0, 0}, {1, 0}, {0, 0}}), true},
      {Plan({{0, 0}, {0.0005, 0}}), false},  // one vertex and its closing copy
      {Plan({{3, 3}}), false},
      {{}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPolygonCCW2D(c.points), c.ccw) << testsupport::ListText(c.points);
    EXPECT_EQ(IsPolygonCCW3D(c.points), c.ccw) << testsupport::ListText(c.points);
  }
}

TEST(Triangulation, ReversePointsLeavesShortListsAlone) {
  TAXYZ one = Plan({{1, 2}});
  ReversePoints(one);
  EXPECT_POLYLINE_NEAR(one, Plan({{1, 2}}), 0);
  TAXYZ three = Plan({{1, 0}, {2, 0}, {3, 0}});
  ReversePoints(three);
  EXPECT_POLYLINE_NEAR(three, Plan({{3, 0}, {2, 0}, {1, 0}}), 0);
}

TEST(Triangulation, EarOrderFollowsTheRingFromTheFirstVertex) {
  const struct {
    const char* name;
    TAXYZ polygon;
    TAXYZ triangles;  // corners, three per triangle
  } cases[] = {
      {"closed square", Plan({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}),
       Plan({{0, 1}, {0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}})},
      {"clockwise square", Plan({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}),
       Plan({{0, 1}, {0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}})},
      {"three points turned", Plan({{0, 0}, {0, 1}, {1, 0}}), Plan({{0, 0}, {1, 0}, {0, 1}})},
      {"closed triangle", Plan({{0, 0}, {1, 0}, {0, 1}, {0, 0}}), Plan({{0, 1}, {0, 0}, {1, 0}})},
      {"straight vertex", Plan({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}),
       Plan({{0, 1}, {0, 0}, {1, 0}, {0, 1}, {1, 0}, {2, 0}, {0, 1}, {2, 0}, {2, 1}})},
      // The notch at (1,1) lies on the closing diagonal (0,2)-(2,0) of the first ear and blocks
      // it: cutting it would let the next ear reach over the notch, beyond the outline.
      {"L-shape", Plan({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}),
       Plan(
           {{0, 0}, {2, 0}, {2, 1}, {0, 0}, {2, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 2}, {0, 0}, {1, 2}, {0, 2}})},
      {"clockwise ring starting on a vertical leftmost edge",
       Plan({{0, 0.5}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}),
       Plan({{0, 0.5}, {0, 0}, {1, 0}, {0, 0.5}, {1, 0}, {1, 1}, {0, 0.5}, {1, 1}, {0, 1}})},
      {"three collinear points", Plan({{0, 0}, {1, 0}, {2, 0}}), {}},
      {"four collinear points", Plan({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), {}},
      {"zero-area ring", Plan({{0, 0}, {1, 0}, {2, 0}, {1, 0}, {0, 0}}), {}},
      {"two points", Plan({{0, 0}, {1, 0}}), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TAXYZ polygon = c.polygon;
    TASimpleTr triangles(3);  // the output is replaced, not appended to
    TriangulatePolygon(polygon, triangles);
    EXPECT_TRIANGLES_NEAR(triangles, c.triangles, 0);
  }
}

TEST(Triangulation, ClockwiseInputIsReversedInPlace) {
  TAXYZ square = Plan({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}});
  TASimpleTr triangles;
  TriangulatePolygon(square, triangles);
  EXPECT_POLYLINE_NEAR(square, Plan({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}), 0);
  // The copy variant leaves the list as it was and gives the same triangles.
  TAXYZ clockwise = Plan({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}});
  TASimpleTr fromCopy;
  TriangulatePolygonCopy(clockwise, fromCopy);
  EXPECT_POLYLINE_NEAR(clockwise, Plan({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}), 0);
  EXPECT_POLYLINE_NEAR(testsupport::Flatten(fromCopy), testsupport::Flatten(triangles), 0);
}

TEST(Triangulation, CornersKeepTheirOwnZ) {
  TAXYZ polygon = {{0, 0, 1}, {4, 0, 2}, {4, 4, 3}, {0, 4, 4}};
  TASimpleTr triangles;
  TriangulatePolygon(polygon, triangles);
  ASSERT_EQ(triangles.size(), 2u);
  EXPECT_POINT_NEAR(triangles[0][0], (TXYZ{0, 4, 4}), 0);
  EXPECT_POINT_NEAR(triangles[0][1], (TXYZ{0, 0, 1}), 0);
}

TEST(Triangulation, BestAngleCutsTheBetterEarFirst) {
  TAXYZ square = Plan({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
  TASimpleTr triangles;
  TriangulatePolygonBestAngle(square, triangles);
  EXPECT_TRIANGLES_NEAR(triangles, Plan({{1, 0}, {1, 1}, {0, 1}, {1, 0}, {0, 1}, {0, 0}}), 0);

  TAXYZ closedTriangle = Plan({{0, 0}, {0, 1}, {1, 0}, {0, 0}});
  TriangulatePolygonBestAngle(closedTriangle, triangles);
  EXPECT_TRIANGLES_NEAR(triangles, Plan({{0, 0}, {1, 0}, {0, 1}}), 0);

  // A long thin rectangle: the ears cut first are the well-shaped ones.
  TAXYZ strip = Plan({{0, 0}, {10, 0}, {10, 1}, {5, 1}, {0, 1}});
  TriangulatePolygonBestAngle(strip, triangles);
  ASSERT_EQ(triangles.size(), 3u);
  EXPECT_NEAR(PlanArea(triangles), 10, kTol);
  for (const TSimpleTr& tr : triangles) EXPECT_GT(CrossProduct2D(tr[0], tr[1], tr[2]), 0);

  TAXYZ collinear = Plan({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
  TriangulatePolygonBestAngle(collinear, triangles);
  EXPECT_TRUE(triangles.empty());
}

TEST(Triangulation, HoleBandThenHoleTriangles) {
  const TAXYZ outer = Plan({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const TAXYZ hole = Plan({{4, 4}, {4, 6}, {6, 6}, {6, 4}});  // clockwise, open
  TAXYZ o = outer;
  TAXYZ h = hole;
  TASimpleTr filled;
  TriangulatePolygonWithHole(o, h, 0, filled);
  // Open lists are closed and oriented in private copies.
  EXPECT_POLYLINE_NEAR(o, outer, 0);
  EXPECT_POLYLINE_NEAR(h, hole, 0);
  ASSERT_EQ(filled.size(), 10u);
  EXPECT_NEAR(PlanArea(filled), 100, kTol);
  TASimpleTr holeOnly;
  TriangulatePolygonCopy(hole, holeOnly);
  EXPECT_POLYLINE_NEAR(testsupport::Flatten(TASimpleTr(filled.end() - 2, filled.end())),
                       testsupport::Flatten(holeOnly), 0);

  TASimpleTr band;
  TriangulatePolygonWithHole(o, h, 1, band);
  ASSERT_EQ(band.size(), 8u);
  EXPECT_NEAR(PlanArea(band), 96, kTol);
  for (const TSimpleTr& tr : band) {
    const TXYZ centroid{(tr[0].x + tr[1].x + tr[2].x) / 3, (tr[0].y + tr[1].y + tr[2].y) / 3, 0};
    EXPECT_FALSE(PointInPolygon2D(hole, centroid));
  }

  // Closed lists are oriented in place: the outer counter-clockwise, the hole clockwise.
  TAXYZ closedOuter = Plan({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
  TAXYZ closedHole = Plan({{4, 4}, {6, 4}, {6, 6}, {4, 6}, {4, 4}});
  TriangulatePolygonWithHole(closedOuter, closedHole, 1, band);
  EXPECT_TRUE(IsPolygonCCW2D(closedOuter));
  EXPECT_FALSE(IsPolygonCCW2D(closedHole));
  EXPECT_NEAR(PlanArea(band), 96, kTol);
}

TEST(Triangulation, HoleReachingOutsideGivesNothing) {
  TAXYZ outer = Plan({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  TAXYZ hole = Plan({{4, 4}, {12, 4}, {6, 6}});
  TASimpleTr triangles(1);
  TriangulatePolygonWithHole(outer, hole, 0, triangles);
  EXPECT_TRUE(triangles.empty());
}

TEST(Triangulation, NotchFilling) {
  TASimpleTr triangles;
  TAXYZ outline = Plan({{9, 9}});

  TAXYZ notched = Plan({{0, 0}, {4, 0}, {4, 4}, {2, 3}, {0, 4}});
  FillPolygonNotches(notched, outline, triangles);
  EXPECT_TRIANGLES_NEAR(triangles, Plan({{4, 4}, {0, 4}, {2, 3}}), 0);
  EXPECT_POLYLINE_NEAR(outline, Plan({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}), 0);

  // The first vertex is never examined, so a notch there stays.
  TAXYZ notchFirst = Plan({{2, 3}, {0, 4}, {0, 0}, {4, 0}, {4, 4}});
  FillPolygonNotches(notchFirst, outline, triangles);
  EXPECT_TRUE(triangles.empty());
  EXPECT_POLYLINE_NEAR(outline, Plan({{2, 3}, {0, 4}, {0, 0}, {4, 0}, {4, 4}, {2, 3}}), 0);

  TAXYZ convex = Plan({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
  FillPolygonNotches(convex, outline, triangles);
  EXPECT_TRUE(triangles.empty());
  EXPECT_POLYLINE_NEAR(outline, Plan({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}), 0);

  // Three vertices leave the outline as the caller had it.
  TAXYZ three = Plan({{0, 0}, {4, 0}, {4, 4}, {0, 0}});
  outline = Plan({{9, 9}});
  FillPolygonNotches(three, outline, triangles);
  EXPECT_POLYLINE_NEAR(outline, Plan({{9, 9}}), 0);

  // A clockwise list is reversed in place first.
  TAXYZ clockwise = Plan({{0, 0}, {0, 4}, {2, 3}, {4, 4}, {4, 0}});
  FillPolygonNotches(clockwise, outline, triangles);
  EXPECT_POLYLINE_NEAR(clockwise, Plan({{4, 0}, {4, 4}, {2, 3}, {0, 4}, {0, 0}}), 0);
  EXPECT_TRIANGLES_NEAR(triangles, Plan({{4, 4}, {0, 4}, {2, 3}}), 0);
}

TEST(Triangulation, GapBetweenTwoRings) {
  const TAXYZ left = Plan({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
  const TAXYZ right = Plan({{2, 0}, {3, 0}, {3, 1}, {2, 1}, {2, 0}});
  TASimpleTr triangles;
  TAXYZ outline;
  TriangulateBetweenRings(left, right, triangles, outline);
  ASSERT_EQ(triangles.size(), 2u);
  EXPECT_NEAR(PlanArea(triangles), 1, kTol);
  for (const TSimpleTr& tr : triangles)
    for (const TXYZ& p : tr) EXPECT_TRUE(p.x == 1 || p.x == 2);
  EXPECT_POLYLINE_NEAR(outline, Plan({{1, 1}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}}), 0);

  // A ring inside the other has no outer links: nothing changes.
  const TAXYZ inner = Plan({{0.4, 0.4}, {0.6, 0.4}, {0.6, 0.6}, {0.4, 0.6}, {0.4, 0.4}});
  outline = Plan({{7, 7}});
  TriangulateBetweenRings(left, inner, triangles, outline);
  EXPECT_TRUE(triangles.empty());
  EXPECT_POLYLINE_NEAR(outline, Plan({{7, 7}}), 0);
}

TEST(Triangulation, PolygonInSpaceTurnsAroundItsNormal) {
  const TAXYZ wall = {{5, 0, 0}, {5, 10, 0}, {5, 10, 3}, {5, 0, 3}};
  const TXYZ normal{1, 0, 0};
  TASimpleTr triangles;
  TriangulatePolygon3D(normal, wall, triangles);
  ASSERT_EQ(triangles.size(), 2u);
  double area = 0;
  for (const TSimpleTr& tr : triangles) {
    const TXYZ n = TriangleNormal(tr[0], tr[1], tr[2]);
    EXPECT_GT(DotVectors3D(n, normal), 0);
    area += VectorLength(n) / 2;
    for (const TXYZ& p : tr) EXPECT_NEAR(p.x, 5, kTol);
  }
  EXPECT_NEAR(area, 30, kTol);
}

TEST(Triangulation, PointInPolygonByItsTriangles) {
  const TAXYZ wall = {{5, 0, 0}, {5, 10, 0}, {5, 10, 3}, {5, 0, 3}, {5, 0, 0}};
  EXPECT_TRUE(PointInPolygon3D(wall, TXYZ{5, 4, 1}));
  EXPECT_FALSE(PointInPolygon3D(wall, TXYZ{5, 11, 1}));

  const TAXYZ lShape = Plan({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  const struct {
    TXYZ point;
    bool strict;   // PointInPolygon3D
    bool byEdges;  // PointInPolygonByTriangles
  } cases[] = {
      {{0.3, 0.9, 0}, true, true},  {{1.5, 1.5, 0}, false, false},  // in the notch
      {{0.4, 1.5, 0}, true, true},  {{1, 0, 0}, false, true},       // on the outline
      {{0, 0, 0}, false, true},                                     // a corner
      {{1, 1.5, 0}, false, true},                                   // on the notch's edge
      {{1.5, 0.4, 7}, true, true},                                  // plan tests ignore z
      {{0.5, 0.5, 0}, false, true},  // on an inner diagonal of the triangulation
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PointInPolygon3D(lShape, c.point), c.strict) << c.point.x << "," << c.point.y;
    EXPECT_EQ(PointInPolygonByTriangles(lShape, c.point), c.byEdges) << c.point.x << "," << c.point.y;
  }
  const TAXYZ triangle = Plan({{0, 0}, {1, 0}, {0, 1}, {0, 0}});
  EXPECT_TRUE(PointInPolygon3D(triangle, TXYZ{0.2, 0.2, 0}));
  EXPECT_FALSE(PointInPolygon3D(triangle, TXYZ{0.5, 0, 0}));
  EXPECT_TRUE(PointInPolygonByTriangles(triangle, TXYZ{0.5, 0, 0}));
  EXPECT_FALSE(PointInPolygon3D(Plan({{0, 0}, {1, 0}}), TXYZ{0.5, 0, 0}));
  EXPECT_FALSE(PointInPolygonByTriangles(Plan({{0, 0}, {1, 0}}), TXYZ{0.5, 0, 0}));
}

// A random simple polygon: a star around the origin with sorted angles and random radii.
TAXYZ RandomStarPolygon(std::mt19937& rng, int n, bool clockwise, bool closed) {
  std::uniform_real_distribution<double> angle(0, 2 * std::numbers::pi);
  std::uniform_real_distribution<double> radius(5, 100);
  std::vector<double> angles(n);
  for (double& a : angles) a = angle(rng);
  std::sort(angles.begin(), angles.end());
  TAXYZ points;
  for (double a : angles) {
    const double r = radius(rng);
    points.push_back(TXYZ{r * std::cos(a), r * std::sin(a), 0});
  }
  if (clockwise) std::reverse(points.begin(), points.end());
  if (closed) points.push_back(points.front());
  return points;
}

// Whether the open outline has two edges that do not follow each other and meet.
bool SelfCrossing(const TAXYZ& open) {
  const int n = static_cast<int>(open.size());
  for (int i = 0; i < n; ++i)
    for (int j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      TXYZ X;
      if (SegmentsIntersection2D(open[i], open[(i + 1) % n], open[j], open[(j + 1) % n], X)) return true;
    }
  return false;
}

// A random rectilinear outline on a unit grid, a row of columns of random heights: its inner
// corners often lie exactly on the diagonals of would-be ears, as in real building floors.
TAXYZ RandomColumnsPolygon(std::mt19937& rng, int columns) {
  std::uniform_int_distribution<int> height(1, 6);
  std::vector<int> heights;
  while (static_cast<int>(heights.size()) < columns) {
    const int h = height(rng);
    if (heights.empty() || h != heights.back()) heights.push_back(h);  // no straight corners
  }
  TAXYZ points = Plan({{0, 0}, {double(columns), 0}});
  for (int i = columns - 1; i >= 0; --i) {
    points.push_back(TXYZ{double(i + 1), double(heights[i]), 0});
    points.push_back(TXYZ{double(i), double(heights[i]), 0});
  }
  return points;
}

// A family of random outlines. A sample is the list handed to the triangulation (either
// orientation, with or without its closing point) and its distinct vertices; none when the sample
// is left out.
struct OutlineFamily {
  const char* name;
  unsigned seed;
  std::function<std::optional<std::pair<TAXYZ, TAXYZ>>(std::mt19937&, int sample)> make;
  // Samples that must be checked (of 300).
  int leastChecked;
};

TEST(Triangulation, RandomOutlinesAreCoveredExactlyByInnerTriangles) {
  const OutlineFamily families[] = {
      {"stars", 20240611,
       [](std::mt19937& rng, int sample) -> std::optional<std::pair<TAXYZ, TAXYZ>> {
         const int n = std::uniform_int_distribution<int>(4, 60)(rng);
         const TAXYZ polygon = RandomStarPolygon(rng, n, sample % 2 == 1, sample % 3 == 0);
         TAXYZ open(polygon.begin(), polygon.begin() + n);
         // The rare star whose angle gaps exceed half a turn need not be simple.
         if (SelfCrossing(open)) return std::nullopt;
         return std::pair{polygon, open};
       },
       200},
      // Inner corners of these often lie exactly on the diagonals of would-be ears, as in real
      // building floors.
      {"rectilinear columns", 1703,
       [](std::mt19937& rng, int) -> std::optional<std::pair<TAXYZ, TAXYZ>> {
         const TAXYZ polygon = RandomColumnsPolygon(rng, std::uniform_int_distribution<int>(2, 12)(rng));
         return std::pair{polygon, polygon};
       },
       300},
  };
  for (const OutlineFamily& family : families) {
    std::mt19937 rng(family.seed);
    int checked = 0;
    for (int sample = 0; sample < 300; ++sample) {
      const auto made = family.make(rng, sample);
      if (!made) continue;
      ++checked;
      const auto& [polygon, open] = *made;
      const int n = static_cast<int>(open.size());
      const double area = std::abs(ShoelaceArea(open));
      for (bool bestAngle : {false, true}) {
        SCOPED_TRACE(testing::Message() << family.name << ", sample " << sample
                                        << (bestAngle ? " best angle " : " plain ") << testsupport::ListText(polygon));
        TAXYZ work = polygon;
        TASimpleTr triangles;
        if (bestAngle) {
          TriangulatePolygonBestAngle(work, triangles);
        } else {
          TriangulatePolygon(work, triangles);
        }
        ASSERT_EQ(static_cast<int>(triangles.size()), n - 2);
        EXPECT_NEAR(PlanArea(triangles), area, 1e-9 * area);
        for (const TSimpleTr& tr : triangles) {
          EXPECT_GT(CrossProduct2D(tr[0], tr[1], tr[2]), 0);
          const TXYZ centroid{(tr[0].x + tr[1].x + tr[2].x) / 3, (tr[0].y + tr[1].y + tr[2].y) / 3, 0};
          EXPECT_TRUE(PointInPolygon2D(open, centroid));
          for (const TXYZ& corner : tr) EXPECT_NE(std::find(open.begin(), open.end(), corner), open.end());
        }
      }
    }
    EXPECT_GE(checked, family.leastChecked) << family.name;
  }
}

// The ear clipping as the rule states it, each candidate ear tested against every node of the
// ring by a walk: the reference for rings long enough to be clipped through the tree of nodes.
// With `failWhenStuck` a walk once round the ring without a cut fails at once (it would go round
// like that until the step bound), so that long rings that fail are answered in time.
TASimpleTr EarsByWalk(const TAXYZ& polygon, bool failWhenStuck) {
  TAXYZ ring = polygon;
  if (!IsPolygonCCW2D(ring)) std::reverse(ring.begin(), ring.end());
  if (ring.size() > 1 && SamePoint3D(ring.back(), ring.front(), 0.001)) ring.pop_back();
  const int m = static_cast<int>(ring.size());
  std::vector<int> next(static_cast<std::size_t>(m)), prev(static_cast<std::size_t>(m));
  for (int i = 0; i < m; ++i) {
    next[static_cast<std::size_t>(i)] = (i + 1) % m;
    prev[static_cast<std::size_t>(i)] = (i + m - 1) % m;
  }
  const auto onDiagonal = [](const TXYZ& from, const TXYZ& to, const TXYZ& p) {
    const double dx = to.x - from.x, dy = to.y - from.y, lengthSquared = dx * dx + dy * dy;
    if (lengthSquared <= 0) return false;
    const double cross = CrossProduct2D(from, to, p);
    if (cross * cross > 1e-7 * 1e-7 * lengthSquared) return false;
    const double along = (p.x - from.x) * dx + (p.y - from.y) * dy;
    const double gap = 1e-7 * std::sqrt(lengthSquared);
    return along > gap && along < lengthSquared - gap;
  };
  TASimpleTr triangles;
  int current = 0, remaining = m, sinceCut = 0;
  long long steps = 0;
  while (remaining > 3) {
    if (++steps > 2LL * (m - 1) * (m - 1) || (failWhenStuck && sinceCut >= remaining)) return {};
    const int p = prev[static_cast<std::size_t>(current)], n = next[static_cast<std::size_t>(current)];
    const TXYZ &a = ring[static_cast<std::size_t>(p)], &b = ring[static_cast<std::size_t>(current)],
               &c = ring[static_cast<std::size_t>(n)];
    bool blocked = false;
    for (int node = n; CrossProduct2D(a, b, c) > 0 && !blocked;) {
      const TXYZ& q = ring[static_cast<std::size_t>(node)];
      blocked = (q.x > std::min({a.x, b.x, c.x}) && q.x < std::max({a.x, b.x, c.x}) &&
                 q.y > std::min({a.y, b.y, c.y}) && q.y < std::max({a.y, b.y, c.y}) &&
                 PointInTriangleStrict2D(a, b, c, q)) ||
                onDiagonal(c, a, q);
      node = next[static_cast<std::size_t>(node)];
      if (node == n) break;
    }
    ++sinceCut;
    if (CrossProduct2D(a, b, c) > 0 && !blocked) {
      triangles.push_back({a, b, c});
      next[static_cast<std::size_t>(p)] = n;
      prev[static_cast<std::size_t>(n)] = p;
      --remaining;
      sinceCut = 0;
    }
    current = n;
  }
  const int p = prev[static_cast<std::size_t>(current)], n = next[static_cast<std::size_t>(current)];
  triangles.push_back({ring[static_cast<std::size_t>(p)], ring[static_cast<std::size_t>(current)],
                       ring[static_cast<std::size_t>(n)]});
  if (static_cast<int>(triangles.size()) != m - 2) triangles.clear();
  return triangles;
}

// Rings of many nodes take their blocking nodes from a tree, and a ring the walk goes round
// without a cut fails at once: the triangles are those of the walk by the rule, bit for bit, for
// stars, rectilinear columns (inner corners on would-be diagonals), rings with repeated and
// collinear vertices that fail, and jagged circles; the circles of thousands of vertices are
// compared with the walk that fails at once.
// The program's triangles of the polygon are the expected ones, corner for corner in plan.
testing::AssertionResult TriangulatesAs(const TAXYZ& polygon, const TASimpleTr& expected) {
  TAXYZ work = polygon;
  TASimpleTr triangles;
  TriangulatePolygon(work, triangles);
  if (triangles.size() != expected.size())
    return testing::AssertionFailure() << triangles.size() << " triangles, expected " << expected.size();
  for (std::size_t k = 0; k < triangles.size(); ++k)
    for (int corner = 0; corner < 3; ++corner)
      if (triangles[k][corner].x != expected[k][corner].x || triangles[k][corner].y != expected[k][corner].y)
        return testing::AssertionFailure() << "triangle " << k << " corner " << corner;
  return testing::AssertionSuccess();
}

TEST(Triangulation, LongRingsCutTheEarsTheWalkCuts) {
  std::mt19937 rng(108);
  std::uniform_real_distribution<double> jag(-1e-5, 1e-5);
  int failed = 0;
  for (int sample = 0; sample < 400; ++sample) {
    TAXYZ polygon;
    switch (sample % 4) {
      case 0:
        polygon =
            RandomStarPolygon(rng, std::uniform_int_distribution<int>(64, 300)(rng), sample % 8 == 0, false);
        break;
      case 1:
        polygon = RandomColumnsPolygon(rng, std::uniform_int_distribution<int>(20, 80)(rng));
        break;
      case 2: {  // a coarse grid: repeats, collinear runs, nodes on diagonals, crossings
        std::uniform_int_distribution<int> coordinate(0, 9);
        for (int i = 0; i < 70; ++i)
          polygon.push_back(TXYZ{double(coordinate(rng)), double(coordinate(rng)), 0});
        break;
      }
      default: {
        const int n = sample == 3 ? 20000 : std::uniform_int_distribution<int>(64, 300)(rng);
        for (int i = 0; i < n; ++i) {
          const double a = 2 * std::numbers::pi * i / n;
          polygon.push_back(TXYZ{500 + 400 * std::cos(a) + jag(rng), 500 + 400 * std::sin(a) + jag(rng), 0});
        }
      }
    }
    const TASimpleTr expected = EarsByWalk(polygon, polygon.size() > 300);
    failed += expected.empty() ? 1 : 0;
    ASSERT_TRUE(TriangulatesAs(polygon, expected)) << sample;
  }
  EXPECT_GT(failed, 10);
}

// Nodes of a coarse grid moved off it by less and by a little more than the tolerance of an ear's
// diagonal: a node just beside a diagonal that runs along the ear's box, outside the box, still
// blocks the ear as the walk finds it.
TEST(Triangulation, NodesBesideTheDiagonalBlockAsTheWalkFinds) {
  std::mt19937 rng(1088);
  std::uniform_int_distribution<int> coordinate(0, 9);
  std::uniform_real_distribution<double> beside(-2.5e-7, 2.5e-7);
  int cut = 0;
  for (int sample = 0; sample < 600; ++sample) {
    TAXYZ polygon;
    if (sample % 2 == 0) {
      for (int i = 0; i < 80; ++i)
        polygon.push_back(TXYZ{double(coordinate(rng)), double(coordinate(rng)), 0});
    } else {
      polygon = RandomColumnsPolygon(rng, 40);
    }
    for (TXYZ& p : polygon)
      if (rng() % 3 == 0) (rng() % 2 ? p.x : p.y) += beside(rng);
    const TASimpleTr expected = EarsByWalk(polygon, false);
    cut += expected.empty() ? 0 : 1;
    ASSERT_TRUE(TriangulatesAs(polygon, expected)) << sample;
  }
  EXPECT_GT(cut, 200);
}

TEST(Triangulation, ArbitraryPointListsNeverBreakTheWalk) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coordinate(0, 4);  // a coarse grid: repeats and collinear runs
  std::uniform_int_distribution<int> count(3, 14);
  for (int sample = 0; sample < 2000; ++sample) {
    TAXYZ points;
    const int n = count(rng);
    for (int i = 0; i < n; ++i) points.push_back(TXYZ{double(coordinate(rng)), double(coordinate(rng)), 0});
    const int distinct =
        static_cast<int>(points.size()) - (SamePoint3D(points.back(), points[0], 0.001) ? 1 : 0);
    TASimpleTr triangles;
    TAXYZ work = points;
    TriangulatePolygon(work, triangles);
    if (n > 3) {
      EXPECT_TRUE(triangles.empty() || static_cast<int>(triangles.size()) == distinct - 2);
    }
    work = points;
    TriangulatePolygonBestAngle(work, triangles);
    if (n > 4) {
      EXPECT_TRUE(triangles.empty() || static_cast<int>(triangles.size()) == distinct - 2);
    }
    TAXYZ outline;
    work = points;
    FillPolygonNotches(work, outline, triangles);
    PointInPolygonByTriangles(points, TXYZ{2, 2, 0});
  }
}

}  // namespace
