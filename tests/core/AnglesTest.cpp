/*
 * Checks angle, slope and point-from-angle functions against values that can be worked out by
 * hand. Results are in degrees except where a function's name ends in Rad, and the cases fix each
 * function's range, its sign and the order of its arguments. Degenerate input, such as coinciding
 * points or a zero direction, has a defined answer instead of NaN. Computed values are compared
 * within a small tolerance, and exact comparison is kept for results that must come out without
 * rounding error.
 */
#include "core/Angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "support/PointMatchers.h"

namespace {

constexpr double kPi = std::numbers::pi;

TEST(Angles, DirectionsAndSlopes) {
  const TXYZ o{0, 0, 0};
  // Direction and slope are seen from the second point towards the first, while the percent
  // gradient runs from the first to the second. Directions lie in 0 to 360 with 360 itself
  // excluded: a y of -1e-20 must give 0, though adding 360 to so tiny a negative angle would round
  // to 360. A rise of 0.0005 over 100 is 0.0005 percent, below the threshold, so it counts as
  // level.
  const struct {
    const char* what;
    double result, expected;
  } cases[] = {
      {"direction straight down the y axis", DirectionAngle2D({0, -1, 0}, o), 270},
      {"direction straight up the y axis", DirectionAngle2D({0, 5, 0}, o), 90},
      {"direction south-west", DirectionAngle2D({-1, -1, 0}, o), 225},
      {"direction of the same point", DirectionAngle2D(o, o), 0},
      {"direction east seen from elsewhere", DirectionAngle2D({5, 2, 9}, {1, 2, 0}), 0},
      {"direction a hair below the x axis", DirectionAngle2D({1, -1e-20, 0}, o), 0},
      {"slope 45", SlopeAngle({1, 0, 1}, o), 45},
      {"slope straight down", SlopeAngle({0, 0, -3}, o), -90},
      {"slope straight up", SlopeAngle({0, 0, 3}, o), 90},
      {"slope of the same point", SlopeAngle(o, o), 0},
      {"slope -30", SlopeAngle({std::sqrt(3.0), 0, -1}, o), -30},
      {"slope in radians", SlopeAngleRad({0, 0, -3}, o), -kPi / 2},
      {"gradient below 0.001 percent", SlopePercent(o, {100, 0, 0.0005}), 0},
      {"gradient 10 percent", SlopePercent(o, {10, 0, 1}), 10},
      {"gradient of a vertical line", SlopePercent(o, {0, 0, 1}), 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.result, c.expected, 1e-12) << c.what;
}

TEST(Angles, AnglesBetweenDirections) {
  // The length of (1, 1, 1) is irrational, so a rounded cosine may miss 1 slightly, and acos would
  // then return a tiny angle or NaN. The exact comparison rules out both.
  EXPECT_EQ(AngleBetweenSegments({0, 0, 0}, {1, 1, 1}, {5, 5, 5}, {7, 7, 7}), 0)
      << "equal directions: exactly 0";
  EXPECT_NEAR(AngleBetweenSegments({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {-3, 0, 0}), 180, 1e-12);
  // The segments need not meet. Only their directions count, here (1, 0, 0) and (0, 0, 3).
  EXPECT_NEAR(AngleBetweenSegments({0, 0, 0}, {1, 0, 0}, {2, 2, 2}, {2, 2, 5}), 90, 1e-12);
  EXPECT_NEAR(AngleBetweenVectors({1, 0, 0}, {1, 1, 0}), 45, 1e-12);
  EXPECT_NEAR(AngleBetweenSegmentsRad({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 2, 0}), kPi / 2, 1e-15);
  EXPECT_EQ(AngleBetweenVectors({0, 0, 0}, {1, 0, 0}), 0) << "a zero direction";
}

TEST(Angles, AnglesAtAVertex) {
  const TXYZ a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
  EXPECT_NEAR(AngleAtVertex(a, b, c), 90, 1e-12);
  // Swapping the rays shows the two conventions: the plain angle runs counterclockwise up to 360
  // and gives 270, while the signed one gives -90.
  EXPECT_NEAR(AngleAtVertex(a, c, b), 270, 1e-12);
  EXPECT_NEAR(AngleAtVertexRad(a, c, b), 1.5 * kPi, 1e-12);
  EXPECT_NEAR(SignedAngleAtVertex(a, b, c), 90, 1e-12);
  EXPECT_NEAR(SignedAngleAtVertex(a, c, b), -90, 1e-12);
  // The heights differ on purpose, since the 2D form ignores z: (1, 0) to (-1, 1) is 135 whatever
  // the z values.
  EXPECT_NEAR(SignedAngleAtVertex2D({0, 0, 5}, {1, 0, -5}, {-1, 1, 0}), 135, 1e-12);
  EXPECT_NEAR(SignedAngleAtVertex2D({0, 0, 5}, {-1, 1, 0}, {1, 0, -5}), -135, 1e-12);
  EXPECT_EQ(AngleAtVertex(a, a, c), 0) << "a degenerate ray";
}

TEST(Angles, VerticalAngleDifference) {
  const TXYZ a{0, 0, 0};
  // The horizontal distance to B is sqrt(10 * 10 + 1 * 1), the same as this rise, which makes the
  // elevation exactly 45.
  const double kRise = std::sqrt(101.0);  // B = (10, 1, kRise) is seen at 45 degrees
  const struct {
    const char* what;
    TXYZ b, c;
    double expected;
  } cases[] = {
      {"both on one side", {10, 0, 10}, {10, 0, 0}, 45},
      {"opposite in x, B above: folded over the vertical", {10, 1, kRise}, {-10, 1, 0}, 135},
      {"opposite in x, B below", {10, 1, -kRise}, {-10, 1, 0}, -135},
      {"opposite in x, B level", {10, 1, 0}, {-10, 1, 0}, 180},
      {"opposite in x and in y: no fold", {10, 1, kRise}, {-10, -1, 0}, 45},
  };
  // The result is B's elevation minus C's. When only x changes sign, B's elevation is carried over
  // the vertical: 45 becomes 180 - 45 = 135, and -45 becomes -135.
  for (const auto& k : cases) EXPECT_NEAR(VerticalAngleDifference(a, k.b, k.c), k.expected, 1e-9) << k.what;
}

TEST(Angles, AnglesInLocalPlanes) {
  const TXYZ a{0, 0, 0}, b{10, 0, 0};
  // Vertical plane through A->B: a point straight above the lobe's axis direction.
  EXPECT_NEAR(AngleInLocalPlane(a, b, {10, 0, 10}), 45, 1e-9);
  // Angles below the axis are not negative but continue to a full turn: 360 - 45 = 315.
  EXPECT_NEAR(AngleInLocalPlane(a, b, {10, 0, -10}), 315, 1e-9);
  EXPECT_NEAR(AngleInLocalPlane(a, b, {10, 5, 0}), 0, 1e-9) << "sideways offsets do not count";
  // Horizontal plane for a level A->B.
  EXPECT_NEAR(AngleInLocalPlane2(a, b, {10, 10, 0}), 45, 1e-9);
  EXPECT_NEAR(AngleInLocalPlane2(a, b, {10, -10, 0}), 315, 1e-9);
  EXPECT_NEAR(AngleInLocalPlane2(a, b, {10, 0, 7}), 0, 1e-9) << "height offsets do not count";
  // The axis runs along y here. C lies 10 ahead of A and 10 to the left, so the 45 is measured
  // from A->B and not from the x axis.
  EXPECT_NEAR(AngleInLocalPlane2({1, 1, 0}, {1, 11, 0}, {-9, 11, 0}), 45, 1e-9);
}

TEST(Angles, PointsFromAngles) {
  // The horizontal distance is 5 (3-4-5), so 45 degrees raises the start height 1 to 6. The
  // point's own height of 99 is ignored.
  EXPECT_POINT_NEAR(RaiseByAngle({0, 0, 1}, {3, 4, 99}, 45), (TXYZ{3, 4, 6}), 1e-12);
  EXPECT_POINT_NEAR(RaiseByAngle({0, 0, 1}, {3, 4, 99}, -45), (TXYZ{3, 4, -4}), 1e-12);

  const TXYZ a{0, 0, 0}, b{10, 0, 0}, c{0, 5, 0};
  // A turn that cannot be made returns A unchanged, so the comparisons are exact.
  EXPECT_EQ(RotateTowards(a, b, c, 0.00005), a) << "turns below 1e-4 radians";
  EXPECT_EQ(RotateTowards(a, b, c, kPi), a);
  EXPECT_EQ(RotateTowards(a, b, {0.0005, 0, 0}, 0.5), a) << "C at A";
  // The angle at C between C->A and C->X is 45 degrees: X = (5, 0, 0).
  EXPECT_POINT_NEAR(RotateTowards(a, b, c, kPi / 4), (TXYZ{5, 0, 0}), 1e-12);
  EXPECT_POINT_NEAR(RotateTowardsByAngle(a, b, c, 45), (TXYZ{5, 0, 0}), 1e-12);
  // C is 5 from A, at right angles to the line, so a turn moves the point by 5 * tan(angle). At 90
  // degrees the ray runs parallel to A->B.
  EXPECT_EQ(RotateTowards(a, b, c, kPi / 2), a) << "the ray is never reached";

  const TXYZ up = PointByPolarAngles({0, 0, 0}, 2, 0, 90);
  EXPECT_NEAR(up.x, 0, 1e-12);
  EXPECT_NEAR(up.y, 0, 1e-12);
  // The cosine of 90 degrees is not exactly 0 in floating point, so x and y get a tolerance, but
  // the height must be exact.
  EXPECT_EQ(up.z, 2) << "straight up is exact";
  EXPECT_EQ(PointByPolarAngles({1, 1, 1}, 2, 0, 270).z, -1);
  EXPECT_POINT_NEAR(PointByPolarAngles({1, 1, 1}, 2, 90, 0), (TXYZ{1, 3, 1}), 1e-12);
  // The last two arguments are the azimuth and the elevation. A length of sqrt(2) at 45 degrees
  // splits into 1 across and 1 up, and azimuth 180 points it along -x.
  EXPECT_POINT_NEAR(PointByPolarAngles({0, 0, 0}, std::sqrt(2.0), 180, 45), (TXYZ{-1, 0, 1}), 1e-12);
  EXPECT_POINT_NEAR(PointByPolarAngles({0, 0, 0}, std::sqrt(2.0), 180, -45), (TXYZ{-1, 0, -1}), 1e-12);
}

}  // namespace
