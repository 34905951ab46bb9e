/*
 * Checks the search for building fronts seen from a window within a horizontal angle. A small
 * struct owns a world with one block in it, and each test hands closed plan polygons to
 * FindBodyFront or FindBodyFrontXY. The sectors are cut from those polygons, while the body
 * supplies the wall and the heights. Expected angles come from arctangents of y over x and are
 * counted from the right bound of the angle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/CommonFunctions.h"
#include "daylight/KEOSector.h"
#include "support/PointMatchers.h"
#include "world/Architect.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/Wall.h"

namespace {

// The first corner is repeated at the end, so the ring is closed and has five points.
TAXYZ Square(double x0, double y0, double x1, double y1, double z) {
  return {MakeXYZ(x0, y0, z), MakeXYZ(x1, y0, z), MakeXYZ(x1, y1, z), MakeXYZ(x0, y1, z), MakeXYZ(x0, y0, z)};
}

double Deg(double radians) {
  return radians * 180 / M_PI;
}

// A window at the origin looking along +x within the angle from p2 (right, -y) to p3 (left).
struct Window {
  Window() {
    world.BoundBox = {MakeXYZ(-200, -200, -200), MakeXYZ(200, 200, 200)};
    body = bodytest::AddBuilding(world, 20, -5, 30, 5, 0, 12);
  }
  TWorld world;
  TBody* body = nullptr;
  const TXYZ p1 = MakeXYZ(0, 0, 1);
  // p2 and p3 lie 50 to either side at x = 100, so each bound is atan(0.5), about 26.57 degrees,
  // off the x axis.
  const TXYZ p2 = MakeXYZ(100, -50, 7);
  const TXYZ p3 = MakeXYZ(100, 50, 7);
};

TEST(BodyFronts, TheFacadeFacingTheWindowInsideTheAngle) {
  Window w;
  const std::vector<TSector> found = w.body->FindBodyFront(w.p1, w.p2, w.p3, {Square(20, -5, 30, 5, 1)});
  ASSERT_EQ(found.size(), 1U);
  const TSector& s = found.front();
  EXPECT_EQ(s.Body, w.body);
  EXPECT_POINT_NEAR(s.LeftPnt, MakeXYZ(20, 5, 1), 1e-9);
  EXPECT_POINT_NEAR(s.RightPnt, MakeXYZ(20, -5, 1), 1e-9);
  // The facade corners (20, +-5) are about 14.04 degrees off the axis. Counted from the right
  // bound they give 26.57 + 14.04 = 40.60 on the left and 12.53 on the right.
  const double bound = Deg(std::atan(0.5));
  EXPECT_NEAR(s.LeftAng, bound + Deg(std::atan(0.25)), 1e-9);
  EXPECT_NEAR(s.RightAng, bound - Deg(std::atan(0.25)), 1e-9);
  EXPECT_NEAR(s.FullAng, 2 * Deg(std::atan(0.25)), 1e-9);
  EXPECT_FALSE(s.Blend);
  EXPECT_EQ(s.BegPnt, w.p1);
  ASSERT_NE(s.Wall, nullptr) << "the west facade wall";
  EXPECT_NEAR(s.Wall->Normal.x, -1, 1e-9);
  EXPECT_DOUBLE_EQ(s.Zmin, 1) << "raised to the window's height";
  EXPECT_DOUBLE_EQ(s.Zmax, 12);
  EXPECT_EQ(s.Poly.size(), 5U);
}

TEST(BodyFronts, APolygonOutsideTheAngleGivesNoSector) {
  Window w;
  // The first square is at least 63 degrees off the axis, at its corner (30, 60); the second lies
  // behind the window.
  EXPECT_TRUE(w.body->FindBodyFront(w.p1, w.p2, w.p3, {Square(20, 60, 30, 70, 1), Square(-30, -5, -20, 5, 1)}).empty());
  EXPECT_TRUE(w.body->FindBodyFront(w.p1, w.p2, w.p3, {}).empty());
}

TEST(BodyFronts, ASectorNarrowerThanATenthOfADegreeIsDropped) {
  Window w;
  // 2 cm seen from 20 m: about 0.06 degrees.
  EXPECT_TRUE(w.body->FindBodyFront(w.p1, w.p2, w.p3, {Square(20, -0.01, 21, 0.01, 1)}).empty());
}

TEST(BodyFronts, ANearerFrontHidesAFartherOneAndItsNarrowPieces) {
  Window w;
  // Far facade at x = 40 (+-14.04 degrees), near block at x = 20 (+-13.77 degrees): the far
  // facade is cut into two pieces of about 0.27 degrees, both dropped.
  const std::vector<TSector> nearOnly =
      w.body->FindBodyFront(w.p1, w.p2, w.p3, {Square(40, -10, 50, 10, 1), Square(20, -4.9, 22, 4.9, 1)});
  ASSERT_EQ(nearOnly.size(), 1U);
  EXPECT_POINT_NEAR(nearOnly.front().LeftPnt, MakeXYZ(20, 4.9, 1), 1e-9);
  // A narrower near block leaves two pieces of the far facade of more than a degree each.
  const std::vector<TSector> pieces =
      w.body->FindBodyFront(w.p1, w.p2, w.p3, {Square(40, -10, 50, 10, 1), Square(20, -2, 22, 2, 1)});
  ASSERT_EQ(pieces.size(), 3U);
  const TSector& left = pieces[0];
  const TSector& right = pieces[2];
  EXPECT_POINT_NEAR(left.LeftPnt, MakeXYZ(40, 10, 1), 1e-9);
  // The ray from the window past the near corner (20, 2) reaches x = 40 at y = 4, so the cut end
  // lies on the far facade.
  EXPECT_POINT_NEAR(left.RightPnt, MakeXYZ(40, 4, 1), 1e-9);
  EXPECT_POINT_NEAR(right.LeftPnt, MakeXYZ(40, -4, 1), 1e-9);
  EXPECT_POINT_NEAR(right.RightPnt, MakeXYZ(40, -10, 1), 1e-9);
}

TEST(BodyFronts, ABodyAboveTheWindowIsSearchedOverItsFoot) {
  Window w;
  TBody* high = bodytest::AddBuilding(w.world, 20, -5, 30, 5, 10, 5);
  // The body stands from 10 to 15, wholly above the window at 1, yet the sector and its front line
  // must come down to the window's height.
  const std::vector<TSector> found = high->FindBodyFrontXY(w.p1, w.p2, w.p3, {Square(20, -5, 30, 5, 10.2)});
  ASSERT_EQ(found.size(), 1U);
  const TSector& s = found.front();
  EXPECT_DOUBLE_EQ(s.Zmin, 1);
  EXPECT_DOUBLE_EQ(s.FrontLine[0].z, 1);
  EXPECT_DOUBLE_EQ(s.FrontLine[1].z, 1);
}

}  // namespace
