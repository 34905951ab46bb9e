/*
 * Checks the point and vector helpers against small inputs whose answers can be worked out by
 * hand. Exact comparison is used where the numbers come out whole or exact in a double, and a
 * small tolerance where a root or a division may round. Beside the regular cases stand degenerate
 * ones, such as coinciding points, collinear triples and zero vectors, which have to give a
 * defined answer instead of NaN. The tests share no state, so they can run alone and in any order.
 */
#include "core/VectorMath.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/PointMatchers.h"

namespace {

TEST(VectorMath, ProductsAndPlanes) {
  const TXYZ o{0, 0, 0}, ex{1, 0, 0}, ey{0, 1, 0};
  EXPECT_EQ(CrossProduct2D(o, ex, ey), 1);
  EXPECT_EQ(CrossProduct2D(o, ey, ex), -1);
  EXPECT_EQ(CrossProduct2D({0, 0, 5}, {1, 0, -3}, {0, 1, 9}), 1) << "z never matters";
  EXPECT_EQ(TriangleNormal(o, ex, ey), (TXYZ{0, 0, 1}));
  // The edges from the first point are (1,0,0) and (0,1,0); their cross product (0,0,1) has
  // components that sum to 1.
  EXPECT_EQ(CrossSum3D({1, 1, 1}, {2, 1, 1}, {1, 2, 1}), 1);
  // The four points make two vectors, second minus first and fourth minus third: (1,2,3) and
  // (1,1,1) give 6, and without z they give 3.
  EXPECT_EQ(DotProduct3D({1, 1, 1}, {2, 3, 4}, {0, 0, 0}, {1, 1, 1}), 6);
  EXPECT_EQ(DotProduct2D({1, 1, 1}, {2, 3, 4}, {0, 0, 0}, {1, 1, 1}), 3);
  EXPECT_EQ(DotVectors3D({1, 2, 3}, {4, 5, 6}), 32);
  EXPECT_EQ(DotVectors2D({1, 2, 3}, {4, 5, 6}), 14);

  double a, b, c, d;
  PlaneByPoints({0, 0, 2}, {1, 0, 2}, {0, 1, 2}, a, b, c, d);  // the plane z = 2
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(d, -2);
  // The edges (2,0,0) and (0,0,3) have the cross product (0,-6,0), so the order of the points
  // decides that the normal looks along -y.
  EXPECT_POINT_NEAR(PlaneUnitNormal({0, 0, 0}, {2, 0, 0}, {0, 0, 3}), (TXYZ{0, -1, 0}), 1e-12);
  EXPECT_EQ(PlaneUnitNormal({0, 0, 0}, {1, 1, 1}, {2, 2, 2}), (TXYZ{0, 0, 0})) << "collinear";
  PlaneByPointAndNormal({1, 2, 3}, {0, 0, 1}, a, b, c, d);
  EXPECT_EQ(d, -3);
}

TEST(VectorMath, NormalsAndScaling) {
  TXYZ v{3, 0, 4};
  NormalizeVector(v);
  EXPECT_POINT_NEAR(v, (TXYZ{0.6, 0, 0.8}), 1e-15);
  TXYZ zero{};
  NormalizeVector(zero);
  // A zero vector has no length to divide by, so it must come back unchanged.
  EXPECT_EQ(zero, (TXYZ{0, 0, 0}));
  // v still holds the unit vector from above, so scaling by 5 brings back the starting (3,0,4) up
  // to rounding.
  ScaleXYZ(v, 5);
  EXPECT_POINT_NEAR(v, (TXYZ{3, 0, 4}), 1e-14);

  EXPECT_EQ(LeftNormal2D({0, 0, 0}, {1, 0, 0}), (TXYZ{0, 1, 0}));
  EXPECT_EQ(RightNormal2D({0, 0, 0}, {1, 0, 0}), (TXYZ{0, -1, 0}));
  // The plan direction (2,2) turned left is (-2,2), and divided by its length this gives the two
  // halves of the root; the z values 7 and -2 play no part.
  EXPECT_POINT_NEAR(LeftNormal2D({1, 1, 7}, {3, 3, -2}), (TXYZ{-M_SQRT1_2, M_SQRT1_2, 0}), 1e-15);
  EXPECT_EQ(LeftNormal2D({1, 1, 0}, {1, 1, 5}), (TXYZ{0, 0, 0})) << "no plan direction";
  const TXYZ right = RightNormal2D({0, 0, 0}, {0, 1, 0});
  // Turning (0,1) to the right negates a zero. Since -0 equals 0 in a comparison, the sign bit has
  // to be read to tell them apart.
  EXPECT_FALSE(std::signbit(right.y)) << "zero components stay +0";
}

TEST(VectorMath, SumsDifferencesAndBoxes) {
  EXPECT_EQ(AddXYZ({1, 2, 3}, {4, 5, 6}), (TXYZ{5, 7, 9}));
  EXPECT_EQ(SubtractXYZ({1, 2, 3}, {4, 5, 6}), (TXYZ{-3, -3, -3}));
  // The corner is first plus third minus second point, the one opposite the second.
  EXPECT_EQ(ParallelogramCorner({1, 0, 0}, {0, 0, 0}, {0, 1, 0}), (TXYZ{1, 1, 0}));
  // The sevens are a marker that shows whether the failed division touched the result.
  TXYZ result{7, 7, 7};
  EXPECT_FALSE(DivideXYZ({1, 2, 3}, 0, result));
  EXPECT_EQ(result, (TXYZ{7, 7, 7})) << "division by 0 writes nothing";
  EXPECT_TRUE(DivideXYZ({1, 2, 3}, 2, result));
  EXPECT_EQ(result, (TXYZ{0.5, 1, 1.5}));
  TXYZ n{0, 2, -3};
  NegateVector(n);
  EXPECT_EQ(n, (TXYZ{0, -2, 3}));
  EXPECT_FALSE(std::signbit(n.x)) << "zero stays +0";
  ZeroXYZ(n);
  EXPECT_EQ(n, (TXYZ{}));

  // The box starts inside out, so the first point sets both corners. The x values 1, -4 and 2 then
  // leave -4 as the minimum and 2 as the maximum.
  TXYZ mn{1e30, 1e30, 1e30}, mx{-1e30, -1e30, -1e30};
  for (const TXYZ& p : {TXYZ{1, -2, 3}, TXYZ{-4, 5, 0}, TXYZ{2, 0, -1}}) GrowBox(mn, mx, p);
  EXPECT_EQ(mn, (TXYZ{-4, -2, -1}));
  EXPECT_EQ(mx, (TXYZ{2, 5, 3}));
}

TEST(VectorMath, DistancesAndPointsAlongLines) {
  EXPECT_EQ(Distance3D({0, 0, 0}, {2, 3, 6}), 7);
  EXPECT_EQ(Distance2D({0, 0, 100}, {3, 4, -5}), 5);
  EXPECT_POINT_NEAR(PointAlongLine({1, 1, 1}, {1, 1, 11}, 4), (TXYZ{1, 1, 5}), 1e-15);
  // A negative distance goes backwards from A, away from B.
  EXPECT_POINT_NEAR(PointAlongLine({0, 0, 0}, {1, 0, 0}, -2), (TXYZ{-2, 0, 0}), 1e-15);
  EXPECT_EQ(PointAlongLine({2, 3, 4}, {2, 3, 4}, 10), (TXYZ{2, 3, 4})) << "A = B gives A";
  // The plan length is 5, so the step of 10 lands at twice (3,4); z stays that of A, whatever B
  // has.
  EXPECT_POINT_NEAR(PointAlongLine2D({0, 0, 5}, {3, 4, 100}, 10), (TXYZ{6, 8, 5}), 1e-14);
  EXPECT_EQ(PointAlongLine2D({1, 2, 3}, {1, 2, 9}, 10), (TXYZ{1, 2, 3}));
  // The direction is brought to unit length first, so its own length 7 does not stretch the step
  // of 2.
  EXPECT_POINT_NEAR(PointAlongDirection({1, 0, 0}, {0, 0, 7}, 2), (TXYZ{1, 0, 2}), 1e-15);
  EXPECT_EQ(PointAlongDirection({1, 0, 0}, {0, 0, 0}, 2), (TXYZ{1, 0, 0}));
}

TEST(VectorMath, NearestPointsOnSegmentsAndLines) {
  // The results are computed while the table is built, and the text names the row that fails. Two
  // z rules need care in the plan versions: a computed foot has z 0, while an answer that is an
  // end point keeps the z of that end.
  const struct {
    const char* what;
    TXYZ result, expected;
  } cases[] = {
      {"2D foot inside has z 0", ClosestPointOnSegment2D({0, 0, 3}, {1, 0, 5}, {0.5, 1, 7}), {0.5, 0, 0}},
      {"2D clamped to A keeps A's z", ClosestPointOnSegment2D({0, 0, 3}, {1, 0, 5}, {-1, 1, 7}), {0, 0, 3}},
      {"2D clamped to B", ClosestPointOnSegment2D({0, 0, 3}, {1, 0, 5}, {4, 1, 7}), {1, 0, 5}},
      {"3D foot inside", ClosestPointOnSegment3D({0, 0, 0}, {0, 0, 10}, {5, 0, 4}), {0, 0, 4}},
      {"3D clamped to B", ClosestPointOnSegment3D({0, 0, 0}, {0, 0, 10}, {5, 0, 14}), {0, 0, 10}},
      {"3D degenerate gives A", ClosestPointOnSegment3D({1, 1, 1}, {1, 1, 1}, {5, 0, 14}), {1, 1, 1}},
      {"nearest on a 5 mm segment is A",
       NearestPointOnSegment3D({0, 0, 0}, {0.005, 0, 0}, {0.003, 1, 0}),
       {0, 0, 0}},
      {"nearest foot inside", NearestPointOnSegment3D({0, 0, 0}, {1, 0, 0}, {0.25, 1, 0}), {0.25, 0, 0}},
      {"projection is not clamped", ProjectPointToLine3D({0, 0, 0}, {1, 0, 0}, {2, 1, 0}), {2, 0, 0}},
      {"projection on a 5 mm line is A",
       ProjectPointToLine3D({3, 0, 0}, {3.005, 0, 0}, {9, 9, 9}),
       {3, 0, 0}},
      {"plan projection has z 0", ProjectPointToLine2D({0, 0, 4}, {1, 0, 4}, {-3, 2, 8}), {-3, 0, 0}},
      {"plan projection on a vertical line is A",
       ProjectPointToLine2D({1, 1, 4}, {1, 1, 9}, {-3, 2, 8}),
       {1, 1, 4}},
  };
  // The tolerance is far below 0.003, so the rows with a 5 mm segment do tell A from the true
  // foot.
  for (const auto& c : cases) EXPECT_POINT_NEAR(c.result, c.expected, 1e-12) << c.what;
}

TEST(VectorMath, DistancesToSegments) {
  EXPECT_DOUBLE_EQ(DistanceToSegment3D({0, 0, 0}, {10, 0, 0}, {5, 3, 4}), 5);
  // The point lies past the end, so the distance runs from (10,0,0) over the offset (3,4) and is
  // 5, not the 4 to the endless line.
  EXPECT_DOUBLE_EQ(DistanceToSegment3D({0, 0, 0}, {10, 0, 0}, {13, 4, 0}), 5);
  EXPECT_DOUBLE_EQ(DistanceToSegment3D({1, 1, 1}, {1, 1, 1}, {1, 4, 5}), 5) << "ends coincide";
  EXPECT_DOUBLE_EQ(DistanceToSegment2D({0, 0, 0}, {10, 0, 0}, {5, 3, 400}), 3);
  EXPECT_DOUBLE_EQ(DistanceToSegment2D({0, 0, 0}, {10, 0, 0}, {-3, -4, 0}), 5);
  // A NaN coordinate gives -1, which no real distance can be, so callers can tell it by its sign.
  EXPECT_EQ(DistanceToSegment3D({0, 0, 0}, {1, 0, 0}, {NAN, 0, 0}), -1);
}

}  // namespace
