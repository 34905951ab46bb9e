/*
 * Checks the functions that lead a path from A to B around a polygon standing in its way. One call
 * gives both ways around at once, and two others reroute an existing path in place, each on its
 * own side. Most cases use the same ray along x and identity matrices, so expected points can be
 * read straight from the plan; one case works in a vertical section and needs real frame matrices.
 * The last test feeds random outlines and checks only where the resulting paths begin and end.
 */
#include "core/Detours.h"

#include <gtest/gtest.h>

#include <random>

#include "core/Transforms.h"
#include "support/PolygonMatchers.h"

namespace {

using testsupport::Plan;

constexpr double kTol = 1e-9;

const TXYZ kA{0, 0, 0};
const TXYZ kB{10, 0, 0};

// Reaches 2 below the ray and 3 above it, so the two ways around can't be mistaken for each other.
// The ray from kA to kB enters at (4, 0) and leaves at (6, 0).
TAXYZ Block() {
  return Plan({{4, -2}, {6, -2}, {6, 3}, {4, 3}});
}

TEST(Detours, BothWaysAroundABlock) {
  const TMatrix4x4 identity = IdentityMatrix4x4();
  for (bool clockwise : {false, true}) {
    TAXYZ block = Block();
    // The same corners in the opposite winding. The first path must still be the lower one, so the
    // side may not depend on the direction of the outline.
    if (clockwise) block = Plan({{4, 3}, {6, 3}, {6, -2}, {4, -2}});
    TAXYZ below;
    TAXYZ above;
    EXPECT_TRUE(DetourPathsAroundPolygon(block, kA, kB, TXYZ{4, 0, 0}, identity, identity, below, above));
    EXPECT_POLYLINE_NEAR(below, Plan({{0, 0}, {4, -2}, {6, -2}, {10, 0}}), kTol);
    EXPECT_POLYLINE_NEAR(above, Plan({{0, 0}, {4, 3}, {6, 3}, {10, 0}}), kTol);
  }
}

TEST(Detours, OutlineOfThreePointsIsNoObstacle) {
  const TMatrix4x4 identity = IdentityMatrix4x4();
  TAXYZ triangle = Plan({{4, -2}, {6, -2}, {5, 3}});
  // The path starts with a marker point, so a refused call can be seen to leave it as it was.
  TAXYZ below = Plan({{1, 1}});
  TAXYZ above = Plan({{1, 1}});
  EXPECT_FALSE(DetourPathsAroundPolygon(triangle, kA, kB, TXYZ{4.5, 0, 0}, identity, identity, below, above));
  EXPECT_POLYLINE_NEAR(below, Plan({{1, 1}}), 0);
}

TEST(Detours, ObstacleReachingPastTheStartBlocksThatSide) {
  const TMatrix4x4 identity = IdentityMatrix4x4();
  // Below the ray the outline runs back past A and crosses the ray's line left of it.
  TAXYZ obstacle = Plan({{-2, -2}, {6, -2}, {6, 3}, {4, 3}, {4, -1}, {-1, -1}, {-1, 1}, {-2, 1}});
  TAXYZ below = Plan({{1, 1}});
  TAXYZ above;
  // One open side is enough for true. The blocked side is reported by an empty path, which also
  // wipes the marker put in before the call.
  EXPECT_TRUE(DetourPathsAroundPolygon(obstacle, kA, kB, TXYZ{4, 0, 0}, identity, identity, below, above));
  EXPECT_TRUE(below.empty());
  EXPECT_POLYLINE_NEAR(above, Plan({{0, 0}, {4, 3}, {6, 3}, {10, 0}}), kTol);
}

TEST(Detours, WaysAreFoundInTheSectionFrameAndComeBackToTheWorld) {
  // A vertical section through the ray along x: the obstacle lies in the plane y = 0.
  TMatrix4x4 M;
  TMatrix4x4 Minv;
  BuildLocalFrame(M, Minv, kA, TXYZ{0, 1, 0}, 0);
  TAXYZ section = {{4, 0, -2}, {6, 0, -2}, {6, 0, 3}, {4, 0, 3}};
  TAXYZ path1;
  TAXYZ path2;
  ASSERT_TRUE(DetourPathsAroundPolygon(section, kA, kB, TXYZ{4, 0, 0}, M, Minv, path1, path2));
  const TAXYZ under = {kA, {4, 0, -2}, {6, 0, -2}, kB};
  const TAXYZ over = {kA, {4, 0, 3}, {6, 0, 3}, kB};
  ASSERT_EQ(path1.size(), 4u);
  ASSERT_EQ(path2.size(), 4u);
  // Which way comes first depends on how the frame's axes point, so it is read from the result
  // instead of being assumed. The size checks above make index 1 valid.
  const bool firstIsUnder = path1[1].z < 0;
  EXPECT_POLYLINE_NEAR(path1, firstIsUnder ? under : over, 1e-9);
  EXPECT_POLYLINE_NEAR(path2, firstIsUnder ? over : under, 1e-9);
  // The outline given is left in frame coordinates.
  for (const TXYZ& p : section) EXPECT_NEAR(p.z, 0, 1e-12);
}

TEST(Detours, ReroutingAPathOnEitherSide) {
  const TMatrix4x4 identity = IdentityMatrix4x4();
  const TAXYZ straight = Plan({{0, 0}, {10, 0}});
  {
    TAXYZ block = Block();
    TAXYZ path = straight;
    EXPECT_TRUE(DetourPathAroundPolygon(block, TXYZ{4, 0, 0}, 0, identity, identity, path));
    EXPECT_POLYLINE_NEAR(path, Plan({{0, 0}, {4, -2}, {6, -2}, {10, 0}}), kTol);
  }
  {
    TAXYZ block = Block();
    TAXYZ path = straight;
    EXPECT_TRUE(DetourPathAroundPolygonRev(block, TXYZ{4, 0, 0}, 0, identity, identity, path));
    EXPECT_POLYLINE_NEAR(path, Plan({{0, 0}, {4, 3}, {6, 3}, {10, 0}}), kTol);
  }
  {
    // A second obstacle entered by the last segment of a path that already bends: the way is
    // tightened along both bottoms.
    TAXYZ block = Plan({{7, -2}, {9, -2}, {9, 2}, {7, 2}});
    TAXYZ path = Plan({{0, 0}, {4, -2}, {6, -2}, {10, 0}});
    // The entry point lies on segment 2, from (6, -2) to (10, 0): at x = 7 its y is -1.5. Corners
    // (6, -2) and (7, -2) drop out because they lie on the straight line from (4, -2) to (9, -2).
    EXPECT_TRUE(DetourPathAroundPolygon(block, TXYZ{7, -1.5, 0}, 2, identity, identity, path));
    EXPECT_POLYLINE_NEAR(path, Plan({{0, 0}, {4, -2}, {9, -2}, {10, 0}}), kTol);
  }
}

TEST(Detours, PathsThatNeedNoDetour) {
  const TMatrix4x4 identity = IdentityMatrix4x4();
  {
    TAXYZ block = Block();
    TAXYZ path = Plan({{5, 0}, {10, 0}});  // starts inside the obstacle
    // False does not always mean an untouched path: a path that starts inside the obstacle is
    // emptied.
    EXPECT_FALSE(DetourPathAroundPolygon(block, TXYZ{6, 0, 0}, 0, identity, identity, path));
    EXPECT_TRUE(path.empty());
  }
  {
    TAXYZ block = Block();
    TAXYZ path = Plan({{0, 0}, {10, 0}});
    EXPECT_FALSE(
        DetourPathAroundPolygon(block, TXYZ{3.5, 0, 0}, 0, identity, identity, path));  // P off the outline
    EXPECT_POLYLINE_NEAR(path, Plan({{0, 0}, {10, 0}}), 0);
  }
  {
    TAXYZ block = Block();
    TAXYZ path = Plan({{0, 0}, {4, -2}, {6, -2}, {10, 0}});  // already along the outline
    EXPECT_FALSE(DetourPathAroundPolygon(block, TXYZ{4, -2, 0}, 1, identity, identity, path));
    EXPECT_POLYLINE_NEAR(path, Plan({{0, 0}, {4, -2}, {6, -2}, {10, 0}}), 0);
  }
}

TEST(Detours, ArbitraryOutlinesNeverBreakTheWalks) {
  const TMatrix4x4 identity = IdentityMatrix4x4();
  // A fixed seed gives the same sequence on each run, so a failing sample can be reproduced.
  std::mt19937 rng(9);
  std::uniform_int_distribution<int> coordinate(-3, 3);
  std::uniform_int_distribution<int> count(3, 9);
  for (int sample = 0; sample < 1500; ++sample) {
    TAXYZ outline;
    const int n = count(rng);
    // Points fall on whole coordinates, x from 2 to 8 and y from -3 to 3, so outlines may cross
    // themselves, repeat points or touch the ray.
    for (int i = 0; i < n; ++i)
      outline.push_back(TXYZ{double(coordinate(rng) + 5), double(coordinate(rng)), 0});
    const TXYZ C{double(coordinate(rng) + 5), 0, 0};
    TAXYZ poly = outline;
    TAXYZ below;
    TAXYZ above;
    DetourPathsAroundPolygon(poly, kA, kB, C, identity, identity, below, above);
    for (const TAXYZ* way : {&below, &above}) {
      if (way->empty()) continue;
      EXPECT_POINT_NEAR(way->front(), kA, 0);
      EXPECT_POINT_NEAR(way->back(), kB, 0);
    }
    for (bool rev : {false, true}) {
      // A fresh copy for each call, since the outline passed in may be changed into frame
      // coordinates.
      poly = outline;
      TAXYZ path = Plan({{0, 0}, {10, 0}});
      const bool changed = rev ? DetourPathAroundPolygonRev(poly, C, 0, identity, identity, path)
                               : DetourPathAroundPolygon(poly, C, 0, identity, identity, path);
      // Ends are checked only after a reported change, because a refused path may be empty and
      // then has no front or back.
      if (changed) {
        EXPECT_POINT_NEAR(path.front(), kA, 0);
        EXPECT_POINT_NEAR(path.back(), kB, 0);
      }
    }
  }
}

}  // namespace
