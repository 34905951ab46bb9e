/*
 * Walks in a straight line over a triangle mesh and checks how the walk ends: at its target, at
 * its bound on steps, or at the border. FirstSurfaceExit must succeed first, since the exit it
 * finds is where WalkSurface carries on from, face by face.
 */
#include <gtest/gtest.h>

#include "core/CommonFunctions.h"
#include "support/PointMatchers.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/SurfaceWalk.h"

namespace {

// A flat strip of five 10 m squares along x; the walk runs along y = 2 from the first square.
struct StripWalk {
  StripWalk() : relief(bodytest::MakeOpenReliefGrid(5, 1, 10, bodytest::Flat)) {
    start = relief->Faces.front().get();  // the lower triangle of the first square
    target = relief->Faces[8].get();      // the lower triangle of the last square
    // The third point stands 1 m above the end point, which makes the plane vertical at y = 2.
    plane = WalkPlaneByPoints(from, to, MakeXYZ(45, 2, 1));
  }
  std::unique_ptr<TBody> relief;
  TFace* start = nullptr;
  TFace* target = nullptr;
  TXYZ from{5, 2, 0};
  TXYZ to{45, 2, 0};
  TWalkPlane plane;
};

TEST(SurfaceWalk, AWalkStopsAtItsTargetOrItsBound) {
  StripWalk s;
  TSurfaceExit exit;
  ASSERT_TRUE(FirstSurfaceExit(*s.start, s.plane, s.from, s.to, exit));
  EXPECT_POINT_NEAR(exit.Point, MakeXYZ(10, 2, 0), 1e-9) << "towards the end point, not back";

  bool reached = false;
  // Each square after the first gives its upper and then its lower triangle, 4 x 2 = 8 steps; the
  // first square's upper triangle lies behind the start.
  const auto steps = WalkSurface(*s.start, exit, s.plane, s.target, s.relief->Faces.size(), reached);
  EXPECT_TRUE(reached);
  ASSERT_EQ(steps.size(), 8U) << "two faces per square after the first triangle";
  EXPECT_EQ(steps.back().Face, s.target);
  for (std::size_t i = 1; i < steps.size(); ++i)
    EXPECT_POINT_NEAR(steps[i].Entry, steps[i - 1].Exit.Point, 0);

  const auto bounded = WalkSurface(*s.start, exit, s.plane, s.target, 3, reached);
  EXPECT_FALSE(reached);
  EXPECT_EQ(bounded.size(), 3U);
}

TEST(SurfaceWalk, AWalkEndsAtTheBorderOfTheMesh) {
  StripWalk s;
  TSurfaceExit exit;
  ASSERT_TRUE(FirstSurfaceExit(*s.start, s.plane, s.from, s.to, exit));
  // Starts as true so that the false below must come from the walk.
  bool reached = true;
  const auto steps = WalkSurface(*s.start, exit, s.plane, nullptr, s.relief->Faces.size(), reached);
  EXPECT_FALSE(reached);
  EXPECT_EQ(steps.size(), 8U) << "every face crossed after the first; the last leaves over the border";
  EXPECT_POINT_NEAR(steps.back().Exit.Point, MakeXYZ(50, 2, 0), 1e-9);

  TSurfaceExit none;
  EXPECT_FALSE(FirstSurfaceExit(*s.start, s.plane, s.from, MakeXYZ(6, 2, 0), none)) << "no edge between";
}

}  // namespace
