#include "core/PolygonBooleans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/Predicates.h"
#include "core/Triangulation.h"
#include "support/PolygonMatchers.h"

namespace {

using testsupport::Plan;

TAXYZ Square(double x0, double y0, double side) {
  return Plan({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}, {x0, y0}});
}

TAXYZ Do(TAXYZ a, TAXYZ b, std::uint8_t mode) {
  return DoPolygons(a, b, mode);
}

TEST(PolygonBooleans, IdenticalSquaresGiveTheSquareInEveryMode) {
  for (std::uint8_t mode = 0; mode <= 3; ++mode) {
    EXPECT_POLYLINE_NEAR(Do(Square(0, 0, 10), Square(0, 0, 10), mode), Square(0, 0, 10), 0) << int(mode);
  }
  EXPECT_TRUE(Do(Square(0, 0, 10), Square(0, 0, 10), 4).empty());
}

TEST(PolygonBooleans, OverlappingSquares) {
  const TAXYZ a = Square(0, 0, 10);
  const TAXYZ b = Square(5, 5, 10);
  const TAXYZ merged = Plan({{0, 0}, {10, 0}, {10, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 10}, {0, 10}, {0, 0}});
  EXPECT_POLYLINE_NEAR(Do(a, b, 0), merged, 1e-12);
  EXPECT_POLYLINE_NEAR(Do(a, b, 3), merged, 1e-12);
  // The common part, closed, with its closing point appended once more.
  EXPECT_POLYLINE_NEAR(Do(a, b, 1), Plan({{10, 5}, {10, 10}, {5, 10}, {5, 5}, {10, 5}, {10, 5}}), 1e-12);
  EXPECT_POLYLINE_NEAR(Do(a, b, 2), Plan({{10, 10}, {5, 10}, {5, 5}, {10, 5}, {10, 10}}), 1e-12);
  // Clockwise inputs are reversed in place and give the same outlines.
  TAXYZ clockwiseA = Plan({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
  TAXYZ clockwiseB = b;
  ReversePoints(clockwiseB);
  EXPECT_POLYLINE_NEAR(DoPolygons(clockwiseA, clockwiseB, 0), merged, 1e-12);
  EXPECT_POLYLINE_NEAR(clockwiseA, a, 0);
  EXPECT_POLYLINE_NEAR(clockwiseB, b, 0);
}

TEST(PolygonBooleans, SquaresSharingHalfOfTwoEdges) {
  const TAXYZ a = Square(0, 0, 10);
  const TAXYZ b = Square(5, 0, 10);
  EXPECT_POLYLINE_NEAR(
      Do(a, b, 0), Plan({{0, 0}, {5, 0}, {10, 0}, {15, 0}, {15, 10}, {10, 10}, {5, 10}, {0, 10}, {0, 0}}), 0);
  const TAXYZ common = Do(a, b, 1);
  ASSERT_FALSE(common.empty());
  TAXYZ distinct;
  for (const TXYZ& p : common) {
    if (std::find(distinct.begin(), distinct.end(), p) == distinct.end()) distinct.push_back(p);
  }
  EXPECT_EQ(distinct.size(), 3u) << testsupport::ListText(common);
}

TEST(PolygonBooleans, NestedAndDisjointSquares) {
  const TAXYZ outer = Square(0, 0, 10);
  const TAXYZ inner = Square(3, 3, 2);
  EXPECT_POLYLINE_NEAR(Do(inner, outer, 0), inner, 0);
  EXPECT_POLYLINE_NEAR(Do(inner, outer, 1), inner, 0);
  EXPECT_POLYLINE_NEAR(Do(outer, inner, 0), outer, 0);
  EXPECT_TRUE(Do(outer, inner, 1).empty());
  for (std::uint8_t mode = 0; mode <= 3; ++mode) EXPECT_TRUE(Do(outer, Square(20, 0, 5), mode).empty());
}

TEST(PolygonBooleans, TrianglesNeedTheirClosingPoint) {
  const TAXYZ closedTriangle = Plan({{0, 0}, {10, 0}, {0, 10}, {0, 0}});
  const TAXYZ square = Square(2, 2, 10);
  EXPECT_FALSE(Do(closedTriangle, square, 0).empty());
  EXPECT_TRUE(Do(Plan({{0, 0}, {10, 0}, {0, 10}}), square, 0).empty());
  TAXYZ openTriangle = Plan({{0, 0}, {10, 0}, {0, 10}});
  TAXYZ cutter = square;
  const TPolyCutResult cut = CutPolygon(openTriangle, cutter);
  EXPECT_EQ(cut.InPolygons.size(), 1u);
  EXPECT_EQ(cut.OutPolygons.size(), 1u);
}

TEST(PolygonBooleans, CutBySquareCoveringTheRightHalf) {
  TAXYZ a = Square(0, 0, 10);
  TAXYZ b = Plan({{5, -5}, {15, -5}, {15, 15}, {5, 15}});
  const TPolyCutResult cut = CutPolygon(a, b);
  ASSERT_EQ(cut.InPolygons.size(), 1u);
  ASSERT_EQ(cut.OutPolygons.size(), 1u);
  EXPECT_POLYLINE_NEAR(cut.InPolygons[0], Plan({{5, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 0}}), 1e-12);
  EXPECT_POLYLINE_NEAR(cut.OutPolygons[0], Plan({{5, 10}, {0, 10}, {0, 0}, {5, 0}, {5, 10}}), 1e-12);
}

TEST(PolygonBooleans, CutWithCutterCornersInside) {
  // The cutter's corners (4,4) and (4,6) lie inside the square: the inner piece follows them.
  TAXYZ a = Square(0, 0, 10);
  TAXYZ b = Plan({{4, 4}, {20, 4}, {20, 6}, {4, 6}});
  const TPolyCutResult cut = CutPolygon(a, b);
  ASSERT_EQ(cut.InPolygons.size(), 1u);
  ASSERT_EQ(cut.OutPolygons.size(), 1u);
  EXPECT_POLYLINE_NEAR(cut.InPolygons[0], Plan({{10, 4}, {10, 6}, {4, 6}, {4, 4}, {10, 4}}), 1e-12);
  EXPECT_POLYLINE_NEAR(cut.OutPolygons[0],
                       Plan({{10, 6}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 6}, {10, 6}}),
                       1e-12);
}

TEST(PolygonBooleans, CutWithoutPiecesToTrace) {
  const TAXYZ square = Square(0, 0, 10);
  const struct {
    const char* name;
    TAXYZ cutter;
    std::size_t in;
    std::size_t out;
  } cases[] = {
      {"cutter far away", Square(20, 20, 5), 0, 0},
      {"cutter inside", Square(2, 2, 2), 0, 0},
      {"square inside the cutter", Square(-5, -5, 30), 1, 0},
      {"cutter touching along an edge", Square(10, 0, 10), 0, 1},
      {"too few points", Plan({{0, 0}, {1, 1}}), 0, 0},
  };
  for (const auto& c : cases) {
    TAXYZ a = square;
    TAXYZ b = c.cutter;
    const TPolyCutResult cut = CutPolygon(a, b);
    EXPECT_EQ(cut.InPolygons.size(), c.in) << c.name;
    EXPECT_EQ(cut.OutPolygons.size(), c.out) << c.name;
    if (c.in == 1) {
      EXPECT_POLYLINE_NEAR(cut.InPolygons[0], square, 0) << c.name;
    }
    if (c.out == 1) {
      EXPECT_POLYLINE_NEAR(cut.OutPolygons[0], square, 0) << c.name;
    }
  }
}

TEST(PolygonBooleans, MergeOfLinkedSections) {
  const TAXYZ a = Square(0, 0, 10);
  const TAXYZ b = Square(5, 5, 10);
  const TXYZ outside{20, 20, 0};
  {
    TAXYZ pa = a;
    TAXYZ pb = b;
    EXPECT_POLYLINE_NEAR(
        DoManyPolygons(pa, pb, outside, TXYZ{0, 5, 0}),
        Plan({{0, 10}, {0, 0}, {10, 0}, {10, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 10}, {0, 10}}), 1e-12);
  }
  {
    TAXYZ pa = a;
    TAXYZ pb = b;
    EXPECT_TRUE(DoManyPolygons(pa, pb, outside, TXYZ{-3, 5, 0}).empty());  // Q on no edge of A
  }
  {
    TAXYZ pa = a;
    TAXYZ far = Square(30, 30, 5);
    EXPECT_POLYLINE_NEAR(DoManyPolygons(pa, far, outside, TXYZ{0, 5, 0}), a, 0);  // no contact: A
  }
  {
    TAXYZ inner = Square(3, 3, 2);
    TAXYZ pa = a;
    EXPECT_POLYLINE_NEAR(DoManyPolygons(inner, pa, outside, TXYZ{3, 4, 0}), Square(3, 3, 2),
                         0);  // no contact
  }
  {
    TAXYZ inner = Square(0, 3, 2);  // inside, along the left edge
    TAXYZ pa = a;
    EXPECT_POLYLINE_NEAR(DoManyPolygons(inner, pa, outside, TXYZ{0, 4, 0}), a, 0);  // P in neither: the outer
  }
  {
    TAXYZ empty;
    TAXYZ pa = a;
    EXPECT_TRUE(DoManyPolygons(empty, pa, outside, outside).empty());
  }
}

TEST(PolygonBooleans, ClipByTriangle) {
  const TXYZ p1{0, 0, 0};
  const TXYZ p2{10, 0, 0};
  const TXYZ p3{0, 10, 0};
  EXPECT_TRUE(ClipPolygonByTriangle(Square(-20, -20, 50), p1, p2, p3).empty());
  EXPECT_POLYLINE_NEAR(ClipPolygonByTriangle(Square(1, 1, 2), p1, p2, p3), Square(1, 1, 2), 0);
  EXPECT_TRUE(ClipPolygonByTriangle(Square(20, 20, 2), p1, p2, p3).empty());
  EXPECT_TRUE(ClipPolygonByTriangle(Plan({{1, 1}, {2, 1}, {1, 2}, {1, 1}}), p1, p2, p3).empty());  // 4 points
  // A square over the hypotenuse: its inner corner and the two crossings, in the square's order.
  EXPECT_POLYLINE_NEAR(ClipPolygonByTriangle(Square(4, 4, 4), p1, p2, p3), Plan({{4, 4}, {6, 4}, {4, 6}}),
                       1e-12);
}

TEST(PolygonBooleans, Determinant) {
  EXPECT_EQ(Determinant3x3(1, 0, 0, 0, 1, 0, 0, 0, 1), 1);
  EXPECT_EQ(Determinant3x3(2, 0, 1, 1, 3, 2, 1, 1, 0), -6);
  EXPECT_EQ(Determinant3x3(1, 2, 3, 2, 4, 6, 7, 8, 9), 0);
}

// Outlines on a coarse grid: shared vertices, points on edges, collinear runs, repeated points,
// self-touching and crossing outlines. Every operation must come back with its failure value
// or a closed outline, never loop or break.
TEST(PolygonBooleans, ArbitraryOutlinesNeverBreakTheOperations) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> coordinate(0, 4);
  std::uniform_int_distribution<int> count(3, 9);
  const auto RandomOutline = [&]() {
    TAXYZ points;
    const int n = count(rng);
    for (int i = 0; i < n; ++i) points.push_back(TXYZ{double(coordinate(rng)), double(coordinate(rng)), 0});
    if (rng() % 2 == 0) points.push_back(points.front());
    return points;
  };
  for (int sample = 0; sample < 1500; ++sample) {
    const TAXYZ a = RandomOutline();
    const TAXYZ b = RandomOutline();
    for (std::uint8_t mode = 0; mode <= 3; ++mode) {
      const TAXYZ result = Do(a, b, mode);
      if (!result.empty()) {
        EXPECT_TRUE(SamePoint3D(result.front(), result.back(), 0.001))
            << testsupport::ListText(a) << " | " << testsupport::ListText(b);
      }
    }
    TAXYZ pa = a;
    TAXYZ pb = b;
    CutPolygon(pa, pb);
    pa = a;
    pb = b;
    DoManyPolygons(pa, pb, TXYZ{2, 2, 0}, a[1]);
    ClipPolygonByTriangle(a, b[0], b[1], b[2]);
  }
}

}  // namespace
