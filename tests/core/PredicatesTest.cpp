/*
 * Checks the plan and space predicates for points, segments, triangles, polygons and planes,
 * mostly by small tables whose rows hold the input and the answer wanted. Related routines run
 * over the same rows, so their differences at ends, edges and tolerances show side by side. Two
 * tests draw random input instead, compare with an answer computed from its definition, and count
 * the outcomes so that a one-sided draw fails. The tests share no state. Some result points are
 * preset to a marker that shows whether a routine wrote them.
 */
#include "core/Predicates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "core/VectorMath.h"

#include "support/PointMatchers.h"

namespace {

// The comparison is per axis and strictly less than the tolerance. A shift of exactly 0.001 is
// already another point, while 0.0009 on all three axes is the same point although the distance is
// about 0.00156.
TEST(Predicates, PointEqualityIsStrict) {
  EXPECT_FALSE(SamePoint3D({0, 0, 0}, {0.001, 0, 0}, 0.001));
  EXPECT_TRUE(SamePoint3D({0, 0, 0}, {0.0009, -0.0009, 0.0009}, 0.001));
  EXPECT_FALSE(SamePoint3D({0, 0, 0}, {0, 0, 0.002}, 0.001));
  EXPECT_TRUE(SamePoint2D({0, 0, 0}, {0, 0, 5}, 0.001));
  EXPECT_TRUE(SamePolyline3D({{0, 0, 0}, {1, 1, 1}}, {{0.0005, 0, 0}, {1, 1, 1}}, 0.001));
  EXPECT_FALSE(SamePolyline3D({{0, 0, 0}}, {{0, 0, 0}, {1, 1, 1}}, 0.001));
  EXPECT_FALSE(SamePolyline3D({}, {}, 0.001)) << "empty lists are never the same";
}

// The codes are 1 for left of the direction A to B, 2 for right, 3 for on the segment with its
// ends, 4 for behind A, 5 for beyond B, and 0 where no class can be given.
TEST(Predicates, PointToSegmentClass) {
  const TXYZ A{0, 0, 0}, B{1, 0, 0};
  const struct {
    TXYZ p;
    int code;
  } cases[] = {
      {{0, 1, 0}, 1},        {{0, -1, 0}, 2},        {{0.5, 0, 0}, 3}, {{-1, 0, 0}, 4}, {{2, 0, 0}, 5},
      {{1.00001, 0, 0}, 5},  // only the position near A is snapped
      {{-0.00001, 0, 0}, 3}, {{0.5, 0.00001, 0}, 3}, {{1, 0, 0}, 3},   {{0, 0, 0}, 3},  {{0.5, 0.0002, 0}, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(PointToSegmentClass2D(A, B, c.p), c.code) << c.p.x << "," << c.p.y;
  EXPECT_EQ(PointToSegmentClass2D(A, A, {0, 1, 0}), 0);
  EXPECT_EQ(PointToSegmentClass2D({0, 0, 0}, {0, 0, 9}, {0, 1, 0}), 0) << "no plan length";
  // Comparisons with NaN are false, so a position that is no number must end at 0 and not slip
  // into one of the sides.
  EXPECT_EQ(PointToSegmentClass2D(A, B, {NAN, 0, 0}), 0);
  // The tolerance is relative to the length: 0.5 mm beside a 10 km segment is on it.
  EXPECT_EQ(PointToSegmentClass2D({0, 0, 0}, {10000, 0, 0}, {5000, 0.5, 0}), 3);
}

// Lines takes both pairs as endless. Segments needs the meeting point on both segments, and
// overlap also accepts collinear segments that share a stretch. Strict accepts that stretch too
// but not an end of CD lying on AB. Inner accepts only a crossing clear of the ends, so it refuses
// the last row, where the crossing is about 0.0005 from D and 0.0001 from B.
TEST(Predicates, PlanSegmentIntersections) {
  using Routine = bool (*)(const TXYZ&, const TXYZ&, const TXYZ&, const TXYZ&, TXYZ&);
  const struct Row {
    const char* what;
    TXYZ a, b, c, d;
    // One wanted answer per routine, in the order of the routines table in the loop below.
    bool lines, plain, overlap, strict, inner;
    // Height is taken from AB: in the first row AB lies at 7 and CD at 1, and the point has z = 7.
    // In the last row CD drops 1.0005 in y while x grows by 0.0004, so it reaches y = 0 after
    // 1/1.0005 of its length, at x = 1.9995 + 0.0004 / 1.0005.
    TXYZ x;  // the meeting point where any routine finds one
  } rows[] = {
      {"proper crossing",
       {0, 0, 7},
       {2, 2, 7},
       {0, 2, 1},
       {2, 0, 1},
       true,
       true,
       true,
       true,
       true,
       {1, 1, 7}},
      {"collinear overlap",
       {0, 0, 0},
       {2, 0, 0},
       {1, 0, 0},
       {3, 0, 0},
       false,
       false,
       true,
       true,
       false,
       {1, 0, 0}},
      {"CD covers AB",
       {0, 0, 0},
       {1, 0, 0},
       {-1, 0, 0},
       {2, 0, 0},
       false,
       false,
       true,
       true,
       false,
       {0, 0, 0}},
      {"collinear apart", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, false, false, false, false, false, {}},
      {"parallel lines", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, false, false, false, false, false, {}},
      {"touching at an end of CD",
       {0, 0, 0},
       {2, 0, 0},
       {1, 0, 0},
       {1, 1, 0},
       true,
       true,
       true,
       false,
       false,
       {1, 0, 0}},
      {"crossing beside the segments",
       {0, 0, 0},
       {1, 0, 0},
       {5, -1, 0},
       {5, 1, 0},
       true,
       false,
       false,
       false,
       false,
       {5, 0, 0}},
      {"crossing near ends that lie 0.5 mm apart",
       {0, 0, 0},
       {2, 0, 0},
       {1.9995, 1, 0},
       {1.9999, -0.0005, 0},
       true,
       true,
       true,
       true,
       false,
       {1.9995 + 0.0004 / 1.0005, 0, 0}},
  };
  for (const Row& r : rows) {
    const struct {
      const char* name;
      Routine routine;
      bool expected;
    } routines[] = {
        {"lines", LinesIntersection2D, r.lines},
        {"segments", SegmentsIntersection2D, r.plain},
        {"overlap", SegmentsIntersectionOverlap2D, r.overlap},
        {"strict", SegmentsIntersectionStrict2D, r.strict},
        {"inner", SegmentsCrossInner2D, r.inner},
    };
    for (const auto& routine : routines) {
      // No row meets at this point, so finding it unchanged proves that the routine left X alone.
      // Callers may then keep an earlier value in X across a failed call.
      TXYZ x{-9, -9, -9};
      EXPECT_EQ(routine.routine(r.a, r.b, r.c, r.d, x), routine.expected) << r.what << ": " << routine.name;
      if (routine.expected) {
        EXPECT_POINT_NEAR(x, r.x, 1e-9) << r.what << ": " << routine.name;
      } else {
        EXPECT_EQ(x, (TXYZ{-9, -9, -9})) << r.what << ": " << routine.name << " wrote X without a meeting";
      }
    }
  }
}

TEST(Predicates, SegmentsAgainstPolylines) {
  // Three edges rising and falling between y = 0 and y = 2, so the line y = 1 cuts them at x = 1,
  // 3 and 5.
  const TAXYZ zigzag{{0, 0, 0}, {2, 2, 0}, {4, 0, 0}, {6, 2, 0}};
  EXPECT_TRUE(SegmentCrossesPolyline({0, 1, 0}, {6, 1, 0}, zigzag));
  EXPECT_FALSE(SegmentCrossesPolyline({0, 3, 0}, {6, 3, 0}, zigzag));
  EXPECT_FALSE(SegmentCrossesPolyline({0, 0, 0}, {6, 0, 0}, {{6, 2, 0}, {0, 2, 0}, {0, 0.5, 0}}))
      << "no closing edge";

  TXYZ x;
  // Of the three crossings the one at x = 1 is wanted, which is on the first edge and also nearest
  // to the start. Its z is the segment's 9, not the zigzag's 0.
  EXPECT_TRUE(SegmentCrossesPolylineInner({0, 1, 9}, {6, 1, 9}, zigzag, x));
  EXPECT_POINT_NEAR(x, (TXYZ{1, 1, 9}), 1e-12);
  EXPECT_FALSE(SegmentCrossesPolylineInner({2, 2, 0}, {2, 5, 0}, zigzag, x)) << "starts at a vertex";

  // Crossings come back ordered from P, whatever the edge order, without repeats.
  TAXYZ points{{99, 99, 99}};
  // The segment runs against the order of the edges, so x = 5, 3, 1 can only come from sorting by
  // distance from P. The list starts with a marker and must end with three points: a success
  // replaces the contents and does not append.
  EXPECT_TRUE(SegmentPolylineCrossings({6, 1, 0}, {0, 1, 0}, zigzag, points));
  ASSERT_EQ(points.size(), 3u);
  EXPECT_POINT_NEAR(points[0], (TXYZ{5, 1, 0}), 1e-12);
  EXPECT_POINT_NEAR(points[1], (TXYZ{3, 1, 0}), 1e-12);
  EXPECT_POINT_NEAR(points[2], (TXYZ{1, 1, 0}), 1e-12);
  TAXYZ once{{99, 99, 99}};
  EXPECT_TRUE(SegmentPolylineCrossings({2, 3, 0}, {2, 0, 0}, zigzag, once)) << "through the vertex (2,2)";
  ASSERT_EQ(once.size(), 1u) << "the vertex is met by two edges but listed once";
  TAXYZ untouched{{99, 99, 99}};
  // Without a crossing the list keeps what it held, unlike the replacement on success.
  EXPECT_FALSE(SegmentPolylineCrossings({0, 5, 0}, {6, 5, 0}, zigzag, untouched));
  EXPECT_EQ(untouched, (TAXYZ{{99, 99, 99}}));
}

TEST(Predicates, SegmentsOverlapOnOneLine) {
  const struct {
    const char* what;
    TXYZ c, d;
    bool overlap;
    // The shared stretch is given twice: s to e in the direction of AB, sc to ec in the direction
    // of CD. For CD from 5 to 2 that is 2, 5 and 5, 2. When the segments only touch across a gap,
    // s may lie past e: in the last row s is C at 10.0005 and e is B at 10, so the order along AB
    // holds only for a real overlap.
    TXYZ s, e, sc, ec;
  } cases[] = {
      {"CD inside AB", {2, 0, 0}, {5, 0, 0}, true, {2, 0, 0}, {5, 0, 0}, {2, 0, 0}, {5, 0, 0}},
      {"CD reversed inside AB", {5, 0, 0}, {2, 0, 0}, true, {2, 0, 0}, {5, 0, 0}, {5, 0, 0}, {2, 0, 0}},
      {"CD across A", {-3, 0, 0}, {4, 0, 0}, true, {0, 0, 0}, {4, 0, 0}, {0, 0, 0}, {4, 0, 0}},
      {"CD across B, reversed", {12, 0, 0}, {6, 0, 0}, true, {6, 0, 0}, {10, 0, 0}, {10, 0, 0}, {6, 0, 0}},
      {"CD covers AB", {-1, 0, 0}, {11, 0, 0}, true, {0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {10, 0, 0}},
      {"CD before A", {-5, 0, 0}, {-1, 0, 0}, false, {}, {}, {}, {}},
      {"CD past B", {11, 0, 0}, {15, 0, 0}, false, {}, {}, {}, {}},
      {"touching within a millimetre",
       {10.0005, 0, 0},
       {15, 0, 0},
       true,
       {10.0005, 0, 0},
       {10, 0, 0},
       {10.0005, 0, 0},
       {10.0005, 0, 0}},
  };
  for (const auto& c : cases) {
    TXYZ s, e, sc, ec;
    ASSERT_EQ(SegmentsOverlap({0, 0, 0}, {10, 0, 0}, c.c, c.d, s, e, sc, ec), c.overlap) << c.what;
    if (!c.overlap) continue;
    EXPECT_POINT_NEAR(s, c.s, 1e-9) << c.what;
    EXPECT_POINT_NEAR(e, c.e, 1e-9) << c.what;
    EXPECT_POINT_NEAR(sc, c.sc, 1e-9) << c.what;
    EXPECT_POINT_NEAR(ec, c.ec, 1e-9) << c.what;
  }
}

// The planes are chosen so that dropping one fixed coordinate cannot work: both walls shrink to a
// line in plan, and the sloped planes have normals off every axis. Both windings must give the
// same answer.
TEST(Predicates, PointInTriangleInAnyPlane) {
  const struct {
    const char* what;
    TXYZ a, b, c;
  } triangles[] = {
      {"level, counter-clockwise", {0, 0, 0}, {4, 0, 0}, {0, 4, 0}},
      {"level, clockwise", {0, 0, 0}, {0, 4, 0}, {4, 0, 0}},
      {"wall in the plane x = y", {0, 0, 0}, {4, 4, 0}, {2, 2, 5}},
      {"wall in the plane x = -y", {0, 0, 0}, {4, -4, 0}, {2, -2, 5}},
      {"plane x + y + z = 3, normal along (1,1,1)", {3, 0, 0}, {0, 3, 0}, {0, 0, 3}},
      {"plane x + y - 2z = 0", {0, 0, 0}, {2, 0, 1}, {0, 2, 1}},
  };
  for (const auto& t : triangles) {
    const TXYZ centroid{(t.a.x + t.b.x + t.c.x) / 3, (t.a.y + t.b.y + t.c.y) / 3,
                        (t.a.z + t.b.z + t.c.z) / 3};
    // Halves of these coordinates are exact in binary, so the point lies on the edge without
    // rounding and tests the strict rule itself.
    const TXYZ midAB{(t.a.x + t.b.x) / 2, (t.a.y + t.b.y) / 2, (t.a.z + t.b.z) / 2};
    // The centroid mirrored through corner a stays in the plane but leaves the triangle: for the
    // first one (4/3, 4/3, 0) becomes (-4/3, -4/3, 0).
    const TXYZ beyondA{2 * t.a.x - centroid.x, 2 * t.a.y - centroid.y, 2 * t.a.z - centroid.z};
    EXPECT_TRUE(PointInTriangle3D(t.a, t.b, t.c, centroid)) << t.what;
    EXPECT_FALSE(PointInTriangle3D(t.a, t.b, t.c, midAB)) << t.what << ": an edge point is outside";
    EXPECT_FALSE(PointInTriangle3D(t.a, t.b, t.c, t.a)) << t.what << ": a corner is outside";
    EXPECT_FALSE(PointInTriangle3D(t.a, t.b, t.c, beyondA)) << t.what;
  }
  EXPECT_FALSE(PointInTriangle3D({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {1, 1, 1})) << "degenerate";
}

TEST(Predicates, PointInTriangleAnswersAsTheSignsOfAllThreeSubTriangles) {
  // The answer by its definition: the three sub-triangles' normals all point with the triangle's
  // own normal, or all against it.
  const auto byAllThree = [](const TXYZ& a, const TXYZ& b, const TXYZ& c, const TXYZ& p) {
    const TXYZ n = TriangleNormal(a, b, c);
    const double s1 = DotVectors3D(TriangleNormal(p, a, b), n);
    const double s2 = DotVectors3D(TriangleNormal(p, b, c), n);
    const double s3 = DotVectors3D(TriangleNormal(p, c, a), n);
    // A sign that is zero or NaN passes neither comparison, so edge points, degenerate triangles
    // and positions that are no numbers count as outside.
    return (s1 > 0 && s2 > 0 && s3 > 0) || (s1 < 0 && s2 < 0 && s3 < 0);
  };
  std::mt19937 random(17);
  std::uniform_real_distribution<double> at(-10, 10);
  // The range goes past 0 and 1 so that points fall on both sides of every edge; inside means u >
  // 0, v > 0 and u + v < 1.
  std::uniform_real_distribution<double> share(-0.2, 1.2);
  int inside = 0, outside = 0;
  for (int k = 0; k < 200000; ++k) {
    const TXYZ a{at(random), at(random), at(random)};
    const TXYZ b{at(random), at(random), at(random)};
    TXYZ c{at(random), at(random), at(random)};
    // This makes b the midpoint of a and c, so the three corners lie on one line.
    if (k % 97 == 0) c = {2 * b.x - a.x, 2 * b.y - a.y, 2 * b.z - a.z};  // degenerate
    // Points of the plane by barycentric shares, some on an edge or a corner exactly, some off
    // the plane, a few not numbers.
    double u = share(random), v = share(random);
    // With u = 0 the point is on the line a-c, and with v = 1 - u on the line b-c. When k is a
    // multiple of 35 both apply, giving u = 0 and v = 1, which is corner c up to rounding.
    if (k % 5 == 0) u = 0;
    if (k % 7 == 0) v = 1 - u;
    TXYZ p{a.x + u * (b.x - a.x) + v * (c.x - a.x), a.y + u * (b.y - a.y) + v * (c.y - a.y),
           a.z + u * (b.z - a.z) + v * (c.z - a.z)};
    if (k % 11 == 0) p.z += at(random);
    if (k % 1009 == 0) p.x = NAN;
    // Comes last so that it overrides the lift and the NaN above, leaving p bit for bit equal to a
    // corner.
    if (k % 13 == 0) p = k % 3 == 0 ? a : b;
    const bool expected = byAllThree(a, b, c, p);
    ASSERT_EQ(PointInTriangle3D(a, b, c, p), expected) << k;
    (expected ? inside : outside) += 1;
  }
  // Without these floors the comparison could pass on points that nearly all have one answer.
  EXPECT_GT(inside, 40000);
  EXPECT_GT(outside, 40000);
}

TEST(Predicates, PointInTrianglePlanTests) {
  const TXYZ a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
  const struct {
    TXYZ p;
    // Swapping b and c turns the winding. The strict routines leave out the boundary either way,
    // but the non-strict one counts edges and corners as inside only for counter-clockwise
    // corners; given clockwise it answers like the strict ones.
    bool strictCcw, strictCw, nonStrictCcw, nonStrictCw;
  } cases[] = {
      {{0.25, 0.25, 9}, true, true, true, true}, {{0.5, 0, 0}, false, false, true, false},  // on an edge
      {{0, 0, 0}, false, false, true, false},                                               // a corner
      {{1, 1, 0}, false, false, false, false},   {{-0.1, 0.5, 0}, false, false, false, false},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(PointInTriangle2D(a, b, c, k.p), k.strictCcw) << k.p.x << "," << k.p.y;
    EXPECT_EQ(PointInTriangleStrict2D(a, c, b, k.p), k.strictCw) << k.p.x << "," << k.p.y;
    EXPECT_EQ(PointInTriangleNonStrict2D(a, b, c, k.p), k.nonStrictCcw) << k.p.x << "," << k.p.y;
    EXPECT_EQ(PointInTriangleNonStrict2D(a, c, b, k.p), k.nonStrictCw) << k.p.x << "," << k.p.y;
  }
  EXPECT_FALSE(PointInTriangleNonStrict2D(a, a, a, a)) << "a degenerate triangle contains nothing";
  // The point lies on the flat triangle's edge, yet zero area holds nothing even under the rule
  // that includes edges.
  EXPECT_FALSE(PointInTriangleNonStrict2D(a, b, {2, 0, 0}, {0.5, 0, 0}));
}

// The left and bottom sides belong to the square, the right and top ones do not, so of two squares
// sharing a side only one claims a point on it. The strict test also refuses points within a
// millimetre of the outline, such as x = 0.0005.
TEST(Predicates, PointInPolygonBoundaryRule) {
  const TAXYZ open{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  TAXYZ closed = open;
  closed.push_back({0, 0, 0});
  const struct {
    TXYZ p;
    bool inside, strictlyInside;
  } cases[] = {
      {{0.5, 0.5, 0}, true, true}, {{0, 0.5, 0}, true, false},    {{1, 0.5, 0}, false, false},
      {{0.5, 0, 0}, true, false},  {{0.5, 1, 0}, false, false},   {{0.0005, 0.5, 0}, true, false},
      {{0, 0, 0}, true, false},    {{1.5, 0.5, 0}, false, false}, {{0.99, 0.99, 7}, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PointInPolygon2D(open, c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_EQ(PointInPolygon2D(closed, c.p), c.inside) << c.p.x << "," << c.p.y << " closed";
    EXPECT_EQ(PointStrictlyInPolygon2D(open, c.p), c.strictlyInside) << c.p.x << "," << c.p.y;
    EXPECT_EQ(PointStrictlyInPolygon2D(closed, c.p), c.strictlyInside) << c.p.x << "," << c.p.y << " closed";
  }
  EXPECT_FALSE(PointInPolygon2D({}, {0, 0, 0}));
  // A concave outline: the notch is outside.
  const TAXYZ u{{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {2, 3, 0}, {2, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};
  // Going right from (1.5, 2) the outline is crossed at x = 2 and 3, an even number, so the point
  // is outside. From (0.5, 2) it is crossed at 1, 2 and 3, so that point is inside.
  EXPECT_FALSE(PointInPolygon2D(u, {1.5, 2, 0}));
  EXPECT_TRUE(PointInPolygon2D(u, {0.5, 2, 0}));
}

// Edges and corners count as hits here, unlike in PointInTriangle3D. A segment end 5 mm from a
// corner is also a hit and is returned unmoved, although it lies outside the triangle. A segment
// lying in the plane is no hit, even within the triangle.
TEST(Predicates, SegmentThroughTriangle) {
  const TXYZ a{0, 0, 0}, b{4, 0, 0}, c{0, 4, 0};
  const struct {
    const char* what;
    TXYZ p0, p1;
    bool hit;
    TXYZ x;
  } cases[] = {
      {"through the inside", {1, 1, -1}, {1, 1, 3}, true, {1, 1, 0}},
      {"beside the triangle", {3, 3, -1}, {3, 3, 1}, false, {}},
      {"not reaching the plane", {1, 1, 1}, {1, 1, 3}, false, {}},
      {"lying in the plane", {1, 1, 0}, {2, 1, 0}, false, {}},
      {"ending 5 mm from a corner", {4.005, 0, 0}, {100, 100, 100}, true, {4.005, 0, 0}},
      {"second end 5 mm from a corner", {100, 100, 100}, {0, 0.005, 0}, true, {0, 0.005, 0}},
      {"through a corner", {4, 0, -1}, {4, 0, 1}, true, {4, 0, 0}},
      {"through an edge", {2, 0, -1}, {2, 0, 1}, true, {2, 0, 0}},
  };
  for (const auto& k : cases) {
    TXYZ x;
    ASSERT_EQ(SegmentTriangleIntersection(k.p0, k.p1, a, b, c, x), k.hit) << k.what;
    if (k.hit) {
      EXPECT_POINT_NEAR(x, k.x, 1e-9) << k.what;
    }
  }
}

TEST(Predicates, SegmentAgainstPlane) {
  const struct {
    const char* what;
    TXYZ a, b;
    // 0 is no meeting, 1 the start in the plane, 2 the end, 3 both, 4 a crossing between them. The
    // coefficient routine allows a millimetre, so a start at z = 0.0005 gives 1, while the exact
    // one sees both ends above the plane and gives 0.
    int abcd, exact;
    // In the last row z goes from -1 to 3 and reaches 0 after a quarter of the way, hence (4/4,
    // 2/4, 0).
    TXYZ x;
  } cases[] = {
      {"crossing", {0, 0, -1}, {0, 0, 1}, 4, 4, {0, 0, 0}},
      {"start within a millimetre", {0, 0, 0.0005}, {0, 0, 5}, 1, 0, {0, 0, 0.0005}},
      {"start in the plane", {1, 2, 0}, {0, 0, 5}, 1, 1, {1, 2, 0}},
      {"end in the plane", {0, 0, 5}, {3, 3, 0}, 2, 2, {3, 3, 0}},
      {"both ends in the plane", {0, 0, 0}, {5, 5, 0}, 3, 3, {0, 0, 0}},
      {"same side", {0, 0, 1}, {0, 0, 2}, 0, 0, {}},
      {"crossing aslant", {0, 0, -1}, {4, 2, 3}, 4, 4, {1, 0.5, 0}},
  };
  for (const auto& k : cases) {
    TXYZ x{-9, -9, -9};
    ASSERT_EQ(SegmentPlaneIntersectionABCD(k.a, k.b, 0, 0, 1, 0, x), k.abcd) << k.what;
    if (k.abcd != 0) {
      EXPECT_POINT_NEAR(x, k.x, 1e-12) << k.what;
    }
    TXYZ y{-9, -9, -9};
    // These three points span z = 0, the same plane as the coefficients 0, 0, 1, 0 above.
    ASSERT_EQ(SegmentPlaneIntersection(k.a, k.b, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, y), k.exact) << k.what;
    if (k.exact == 3) {
      EXPECT_EQ(y, (TXYZ{-9, -9, -9})) << "the exact routine leaves X unset in the plane";
    } else if (k.exact != 0) {
      EXPECT_POINT_NEAR(y, k.x, 1e-12) << k.what;
    }
  }
}

}  // namespace

namespace {

// The strict inside test written plainly: every vertex, then the distance to every edge.
bool PlainPointStrictlyInPolygon2D(const TAXYZ& Poly, const TXYZ& P) {
  // Needed besides the edge distances because closeness to a vertex is judged per axis: a point
  // 0.0009 off on both axes is about 0.00127 away, beyond a millimetre, yet counts as the vertex.
  for (const TXYZ& vertex : Poly)
    if (SamePoint2D(vertex, P, kSamePointTolerance)) return false;
  bool inside = false;
  bool onOutline = false;
  const std::size_t n = Poly.size();
  const auto edge = [&](const TXYZ& I, const TXYZ& J) {
    if (DistanceToSegment2D(I, J, P) < kSamePointTolerance) onOutline = true;
    // Each edge owns its lower end but not its upper one, so a vertex at the height of P where the
    // outline keeps rising or falling is counted once. Level edges never qualify, which keeps the
    // division below from a zero divisor.
    if ((P.y >= I.y && P.y < J.y) || (P.y >= J.y && P.y < I.y)) {
      if (P.x < (J.x - I.x) * (P.y - I.y) / (J.y - I.y) + I.x) inside = !inside;
    }
  };
  // Written as i + 1 < n because n is unsigned and n - 1 would wrap round for an empty outline.
  for (std::size_t i = 0; i + 1 < n; ++i) edge(Poly[i], Poly[i + 1]);
  // Adds the closing side only when the last vertex does not already repeat the first.
  if (n > 0 && !SamePoint2D(Poly[0], Poly[n - 1], kSamePointTolerance)) edge(Poly[n - 1], Poly[0]);
  return inside && !onOutline;
}

}  // namespace

// The strict test passes over edges whose box stands well clear of the point: its answers must be
// the plain test's for points a hair inside and outside the millimetre of edges and corners, off
// the ends of edges, on outlines of any size up to beyond the moderate range, and with
// coordinates that are infinite or not numbers.
TEST(Predicates, StrictInsideAnswersAsTheDistanceToEveryEdge) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> lattice(-4, 4);
  std::uniform_int_distribution<int> count(3, 9);
  std::uniform_real_distribution<double> unit(0, 1);
  const double offsets[] = {0, 2e-4, 9e-4, 0.0011, 0.0015, 0.0019, 0.0021, 0.003, 0.5};
  // At 3e12 neighbouring doubles are about 0.0005 apart, so the smallest offsets vanish or round
  // there.
  const double scales[] = {1, 0.01, 1000, 4e8, 2e9, 3e12};
  const double inf = std::numeric_limits<double>::infinity();
  int onOutline = 0, inside = 0, nearMisses = 0;
  for (int r = 0; r < 20'000; ++r) {
    const double scale = scales[rng() % 6];
    TAXYZ poly;
    const int n = count(rng);
    for (int i = 0; i < n; ++i) poly.push_back(TXYZ{lattice(rng) * scale * 0.25, lattice(rng) * scale * 0.25, 0});
    if (rng() % 2) poly.push_back(poly.front());
    // Runs after the closing copy is added, so it can spoil one of the two equal ends and leave
    // the other.
    if (rng() % 30 == 0) (rng() % 2 ? poly[rng() % poly.size()].x : poly[rng() % poly.size()].y) = rng() % 2 ? inf : NAN;
    for (int q = 0; q < 20; ++q) {
      // The two vertices need not be neighbours and may be the same one, so points gather along
      // diagonals and around corners as well as along edges.
      const TXYZ& a = poly[rng() % poly.size()];
      const TXYZ& b = poly[rng() % poly.size()];
      // A quarter of the points lie up to 1% of the length before a, a quarter as far past b, and
      // the rest between them.
      const double t = q % 4 == 0 ? -unit(rng) * 0.01 : (q % 4 == 1 ? 1 + unit(rng) * 0.01 : unit(rng));
      TXYZ p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0};
      p.x += offsets[rng() % 9] * (rng() % 2 ? 1 : -1);
      p.y += offsets[rng() % 9] * (rng() % 2 ? 1 : -1);
      if (q == 19) p.x = rng() % 2 ? inf : NAN;
      const bool expected = PlainPointStrictlyInPolygon2D(poly, p);
      ASSERT_EQ(PointStrictlyInPolygon2D(poly, p), expected) << r << " " << q << " (" << p.x << ", " << p.y << ")";
      inside += expected ? 1 : 0;
      bool near = false;
      for (std::size_t i = 0; i + 1 < poly.size(); ++i) {
        const double d = DistanceToSegment2D(poly[i], poly[i + 1], p);
        near = near || (d >= 0.001 && d < 0.002);
        // Counts edges, not points: a point close to two edges adds two, while nearMisses rises at
        // most once per point.
        onOutline += (d >= 0 && d < 0.001) ? 1 : 0;
      }
      nearMisses += near ? 1 : 0;
    }
  }
  EXPECT_GT(inside, 30'000);
  EXPECT_GT(onOutline, 30'000);
  EXPECT_GT(nearMisses, 10'000);
}
