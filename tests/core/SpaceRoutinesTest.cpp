/*
 * Pins the geometry helpers, and one string splitter, to answers that can be worked out by hand on
 * small shapes such as a 3-4-5 path, a square of side 10 and a unit box. The tests share no state.
 * Where several inputs exercise one rule, they stand in a local table and the loop prints the
 * row's label on failure. Much of the weight lies on limits: tolerances, degenerate shapes, empty
 * input and swapped corners.
 */
#include "core/SpaceRoutines.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/NumberText.h"
#include "support/PointMatchers.h"

namespace {

TEST(SpaceRoutines, LengthsAndAreas) {
  const TAXYZ path{{0, 0, 0}, {3, 4, 0}, {3, 4, 12}};
  EXPECT_EQ(PolylineLength(path), 17);
  EXPECT_EQ(PolylineLength2D(path), 5);
  EXPECT_EQ(PolylineLength({{1, 1, 1}}), 0);
  EXPECT_EQ(PolylineLength({}), 0);

  // The first and last rows have true areas of 0.005 and 0.0005, yet 0 is expected: tiny triangles
  // count as flat, and the 1e-9 allowance below would expose a helper that returned the real
  // value.
  const struct {
    const char* what;
    TXYZ a, b, c;
    double area;
  } triangles[] = {
      {"squared area below 1e-4", {0, 0, 0}, {0.1, 0, 0}, {0, 0.1, 0}, 0},
      {"unit right triangle", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.5},
      {"upright in space", {0, 0, 0}, {4, 0, 0}, {0, 0, 3}, 6},
      {"collinear", {0, 0, 0}, {1, 1, 1}, {3, 3, 3}, 0},
      {"large and nearly flat", {0, 0, 0}, {1e6, 0, 0}, {2e6, 1e-9, 0}, 0},
  };
  for (const auto& t : triangles) EXPECT_NEAR(TriangleArea(t.a, t.b, t.c), t.area, 1e-9) << t.what;
}

TEST(SpaceRoutines, SmallestTriangleAngles) {
  EXPECT_NEAR(MinTriangleAngle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 45, 1e-9);
  EXPECT_NEAR(MinTriangleAngle({0, 0, 0}, {2, 0, 0}, {1, std::sqrt(3.0), 0}), 60, 1e-9);
  EXPECT_NEAR(MinTriangleAngle({0, 0, 0}, {0, 0, 1}, {0, std::sqrt(3.0), 0}), 30, 1e-9);
  TPolyPoint a, b, c;
  a.pnt = {0, 0, 0};
  b.pnt = {1, 0, 0};
  c.pnt = {0, 1, 0};
  EXPECT_NEAR(MinRingTriangleAngle(a, b, c), 45, 1e-9);
  c.pnt = {0, 0, 5};
  EXPECT_NEAR(MinRingTriangleAngle(a, b, c), std::atan(0.2) * 180 / M_PI, 1e-9);
  c.pnt = b.pnt;
  EXPECT_EQ(MinRingTriangleAngle(a, b, c), 0) << "a side of length 0";
}

TEST(SpaceRoutines, SignedDistanceToPolygon) {
  const TAXYZ closed{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
  // The missing closing edge changes only the distance: (2, 5) still gets a negative sign, but its
  // nearest listed edges are y = 0 and y = 10, both 5 away.
  const TAXYZ open{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  EXPECT_DOUBLE_EQ(SignedDistanceToPolygon2D({5, 5, 0}, closed), -5);
  EXPECT_DOUBLE_EQ(SignedDistanceToPolygon2D({15, 5, 0}, closed), 5);
  EXPECT_DOUBLE_EQ(SignedDistanceToPolygon2D({2, 5, 0}, closed), -2);
  // Without the repeated point the closing edge x = 0 does not count for the distance.
  EXPECT_DOUBLE_EQ(SignedDistanceToPolygon2D({2, 5, 0}, open), -5);
  EXPECT_EQ(SignedDistanceToPolygon2D({2, 5, 0}, {{0, 0, 0}, {1, 0, 0}}), 0);
}

TEST(SpaceRoutines, PointInTriangleByArea) {
  const TXYZ a{0, 0, 0}, b{4, 0, 0}, c{0, 4, 0};
  EXPECT_TRUE(PointInTriangleByArea(a, b, c, {1, 1, 0}));
  EXPECT_TRUE(PointInTriangleByArea(a, b, c, {2, 0, 0})) << "edges included";
  EXPECT_FALSE(PointInTriangleByArea(a, b, c, {3, 3, 0}));
  EXPECT_FALSE(PointInTriangleByArea(a, b, c, {1, 1, 1})) << "off the plane";
  // The point does lie inside, but the triangle's area is only 0.005.
  EXPECT_FALSE(PointInTriangleByArea(a, {0.1, 0, 0}, {0, 0.1, 0}, {0.01, 0.01, 0})) << "too small to count";
  EXPECT_TRUE(PointInTriangleByAreaTol(a, b, c, {1, 1, 0.001}, 0.01));
  EXPECT_FALSE(PointInTriangleByAreaTol(a, b, c, {1, 1, 0.5}, 0.01));
  // Comparisons with NaN are false, so a check that only rejects a difference above the tolerance
  // would let this point in.
  EXPECT_FALSE(PointInTriangleByAreaTol(a, b, c, {NAN, 1, 0}, 0.01));
}

TEST(SpaceRoutines, BoxesAndRectangles) {
  const TXYZ mn{0, 0, 0}, mx{1, 1, 1};
  // The 3D test has slack on its bounds: 0.0005 and 0.0009 outside pass, 0.002 does not.
  // PointInBox2D below already refuses 0.0001.
  EXPECT_TRUE(PointInBox({1.0005, 0.5, 0.5}, mn, mx));
  EXPECT_FALSE(PointInBox({1.002, 0.5, 0.5}, mn, mx));
  EXPECT_TRUE(PointInBox({0.5, 0.5, -0.0009}, mn, mx));

  const TBox box{mn, mx};
  const TBox backwards{mx, mn};
  EXPECT_TRUE(PointInBox2D({1, 0, 99}, box)) << "bounds included, z ignored";
  EXPECT_FALSE(PointInBox2D({1.0001, 0, 0}, box));
  for (const TXYZ& p : {TXYZ{0.5, 0.5, 0}, TXYZ{0, 0, 0}, TXYZ{1, 1, 1}})
    EXPECT_FALSE(PointInBox2D(p, backwards)) << "a box with its maximum corner first holds nothing";
  EXPECT_TRUE(PointInRect2D({0.5, 1, 0}, mn, mx));
  EXPECT_FALSE(PointInRect2D({0.5, 1, 0}, mx, mn));

  // One vertex lies inside and one outside, so the flag decides: true asks for all vertices, false
  // for at least one. Hence an empty polygon passes with true and fails with false.
  const TAXYZ halfIn{{0.5, 0.5, 0}, {2, 2, 0}};
  EXPECT_FALSE(PolygonInBox2D(halfIn, box, true));
  EXPECT_TRUE(PolygonInBox2D(halfIn, box, false));
  EXPECT_TRUE(PolygonInBox2D({}, box, true));
  EXPECT_FALSE(PolygonInBox2D({}, box, false));

  // True means only that the segment may meet the box. The last row runs along y = x + 1.4 and
  // misses the corner (0, 1), yet its ends are not both beyond one same face, so true is expected.
  const struct {
    const char* what;
    TXYZ a, b;
    bool mayMeet;
  } segments[] = {
      {"through the box", {-1, 0.5, 0.5}, {2, 0.5, 0.5}, true},
      {"both ends left of the box", {-2, 0, 0}, {-1, 5, 5}, false},
      {"both ends above the box", {0, 0, 2}, {1, 1, 3}, false},
      {"beside a corner, ends beyond different faces", {-0.5, 0.9, 0.5}, {0.1, 1.5, 0.5}, true},
  };
  for (const auto& s : segments) EXPECT_EQ(SegmentBoxOverlap(s.a, s.b, mn, mx), s.mayMeet) << s.what;

  const struct {
    const char* what;
    TBox other;
    bool overlap3D, overlap2D;
  } boxes[] = {
      {"touching along a face", {TXYZ{1, 0, 0}, TXYZ{2, 1, 1}}, false, false},
      {"overlapping by 0.5", {TXYZ{0.5, 0.5, 0.5}, TXYZ{1.5, 1.5, 1.5}}, true, true},
      {"overlapping by 0.5, corners swapped", {TXYZ{1.5, 1.5, 1.5}, TXYZ{0.5, 0.5, 0.5}}, true, true},
      {"overlapping by half a millimetre", {TXYZ{0.9995, 0, 0}, TXYZ{2, 1, 1}}, false, false},
      {"apart in height only", {TXYZ{0.5, 0.5, 2}, TXYZ{1.5, 1.5, 3}}, false, true},
  };
  for (const auto& k : boxes) {
    EXPECT_EQ(BoxesOverlap3D(box, k.other), k.overlap3D) << k.what;
    // Swapping the arguments and the corners must change nothing here, whereas PointInBox2D finds
    // a reversed box empty.
    EXPECT_EQ(BoxesOverlap3D(k.other, backwards), k.overlap3D) << k.what;
    EXPECT_EQ(BoxesOverlap2D(box, k.other), k.overlap2D) << k.what;
  }
}

TEST(SpaceRoutines, TolerantComparisons) {
  EXPECT_TRUE(SameValueEps(1, 1.0005, 0.001));
  EXPECT_FALSE(SameValueEps(1, 1.0011, 0.001));
  EXPECT_TRUE(LessOrSame(1.0005, 1, 0.001));
  EXPECT_TRUE(LessOrSame(0, 1, 0.001));
  EXPECT_FALSE(LessOrSame(1.01, 1, 0.001));
  EXPECT_TRUE(GreaterOrSame(0.9995, 1, 0.001));
  EXPECT_FALSE(GreaterOrSame(0.99, 1, 0.001));
}

TEST(SpaceRoutines, ClosestPointsOfLinesAndSegments) {
  double dist = -1;
  TXYZ pa{9, 9, 9}, pb{9, 9, 9};
  ASSERT_TRUE(LinesClosestPoints3D({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 1}, dist, pa, pb));
  EXPECT_POINT_NEAR(pa, (TXYZ{0, 0, 0}), 1e-12);
  EXPECT_POINT_NEAR(pb, (TXYZ{0, 0, 1}), 1e-12);
  EXPECT_DOUBLE_EQ(dist, 1);
  // The first pair ends at x = 2 but the nearest point is at x = 5, since the points only fix an
  // infinite line.
  ASSERT_TRUE(LinesClosestPoints3D({0, 0, 0}, {2, 0, 0}, {5, -1, 3}, {5, 1, 3}, dist, pa, pb));
  EXPECT_POINT_NEAR(pa, (TXYZ{5, 0, 0}), 1e-12) << "on the line, beyond the segment";
  EXPECT_POINT_NEAR(pb, (TXYZ{5, 0, 3}), 1e-12);
  // The marker -1 shows whether the two refused calls write to dist. The second has perpendicular
  // lines and is refused because its first two points are just 0.00005 apart.
  dist = -1;
  EXPECT_FALSE(LinesClosestPoints3D({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, dist, pa, pb)) << "parallel";
  EXPECT_FALSE(LinesClosestPoints3D({0, 0, 0}, {0.00005, 0, 0}, {0, 1, 0}, {0, 2, 0}, dist, pa, pb));
  EXPECT_EQ(dist, -1) << "nothing written";

  const struct {
    const char* what;
    TXYZ a, b, c, d;
    double distance;
  } cases[] = {
      {"parallel apart", {0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}, std::sqrt(2.0)},
      {"crossing in plan, one above", {0, 0, 0}, {2, 0, 0}, {1, -1, 3}, {1, 1, 3}, 3},
      {"closest at inner points", {0, 0, 0}, {2, 2, 0}, {0, 2, 1}, {2, 0, 1}, 1},
      {"end to end", {0, 0, 0}, {1, 0, 0}, {4, 4, 0}, {4, 8, 0}, 5},
      {"touching", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 5, 0}, 0},
      {"both are points", {1, 1, 1}, {1, 1, 1}, {4, 5, 1}, {4, 5, 1}, 5},
      {"collinear apart", {0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {5, 0, 0}, 2},
  };
  for (const auto& k : cases) {
    EXPECT_NEAR(SegmentsDistance3D(k.a, k.b, k.c, k.d), k.distance, 1e-9) << k.what;
    EXPECT_NEAR(SegmentsDistance3D(k.c, k.d, k.a, k.b), k.distance, 1e-9) << k.what << " (swapped)";
  }
  EXPECT_NEAR(SegmentsDistance3D({0, 3, 0}, {0, 3, 0}, {-5, 0, 0}, {5, 0, 0}), 3, 1e-9) << "a point first";
}

TEST(SpaceRoutines, ProjectionsOntoPlanes) {
  // 3 is the height over the plane through the origin with normal (0, 0, 1); the distance from the
  // z axis would be about 7.07.
  EXPECT_DOUBLE_EQ(DistanceToLine3D({5, 5, 3}, {0, 0, 0}, {0, 0, 1}), 3);
  EXPECT_POINT_NEAR(ProjectPointToPlane({5, 5, 3}, {0, 0, 1}, {0, 0, 1}), (TXYZ{5, 5, 1}), 1e-12);
  // The normal has length 1 (0.36 + 0.64), so the formula needs no division. The dot product with
  // p is 1.8 + 7.2 = 9, which moves p to (-2.4, 7, 1.8).
  const TXYZ n{0.6, 0, 0.8};
  const TXYZ p{3, 7, 9};
  const TXYZ expected{p.x - (p.x * n.x + p.z * n.z) * n.x, p.y, p.z - (p.x * n.x + p.z * n.z) * n.z};
  EXPECT_POINT_NEAR(ProjectPointToPlane(p, {0, 0, 0}, n), expected, 1e-12);
  EXPECT_POINT_NEAR(ProjectPointToPlane({4, 2, 2}, {1, 1, 1}, {1, 0, 0}), (TXYZ{1, 2, 2}), 1e-12);
}

TEST(SpaceRoutines, SplitKeepingEmptyPieces) {
  // Each separator closes a piece, even an empty one, and text after the last separator is added
  // only if it is not empty. So "a;" gives one piece and ";" gives one empty piece.
  const struct {
    const char* text;
    TStringGroups pieces;
  } cases[] = {
      {"1;2;3", {"1", "2", "3"}},
      {";x", {"", "x"}},
      {"a;;b", {"a", "", "b"}},
      {"a;", {"a"}},
      {"", {}},
      {";", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitByCharKeepEmpty(c.text, ";"), c.pieces) << '"' << c.text << '"';
}

}  // namespace
