// Splitting a line source into equivalent point sources from the receiver's foot point.

#include "noise/propagation/LineSplitting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/VectorMath.h"
#include "support/PointMatchers.h"

namespace {

double TotalLength(const TLinePointsArray& points) {
  double total = 0;
  for (const TLinePoint& p : points) total += p.Length;
  return total;
}

// Every point stands for its stretch: p in the middle, Length the stretch's length, the stretch
// no longer than its starting end's distance to the receiver over pi (when longer than the
// shortest piece), DistToMic from p.
void ExpectSoundPieces(const TLinePointsArray& points, const TXYZ& receiver) {
  for (const TLinePoint& p : points) {
    EXPECT_NEAR(Distance3D(p.pBeg, p.pEnd), p.Length, 1e-9);
    EXPECT_POINT_NEAR(
        p.p, MakeXYZ((p.pBeg.x + p.pEnd.x) / 2, (p.pBeg.y + p.pEnd.y) / 2, (p.pBeg.z + p.pEnd.z) / 2), 1e-9);
    EXPECT_NEAR(p.DistToMic, Distance3D(p.p, receiver), 1e-12);
    EXPECT_FALSE(p.blended);
  }
}

TEST(SplitLineFromNearestPoint, ShortSegmentsGiveOneOrTwoPoints) {
  const TXYZ receiver = MakeXYZ(-40, 0, 0);
  // h = 40 / pi = 12.73 m from the foot point, here the segment's start.
  TLinePointsArray points = SplitLineFromNearestPoint({MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0)}, receiver, 0);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_POINT_NEAR(points[0].p, MakeXYZ(5, 0, 0), 1e-12);
  EXPECT_DOUBLE_EQ(points[0].Length, 10);
  EXPECT_EQ(points[0].pBeg, MakeXYZ(0, 0, 0));
  EXPECT_EQ(points[0].pEnd, MakeXYZ(10, 0, 0));
  EXPECT_POINT_NEAR(points[0].direction, MakeXYZ(-1, 0, 0), 1e-15) << "from the end back to the start";
  EXPECT_DOUBLE_EQ(points[0].DistToMic, 45);

  points = SplitLineFromNearestPoint({MakeXYZ(0, 0, 0), MakeXYZ(20, 0, 0)}, receiver, 0);
  ASSERT_EQ(points.size(), 2u) << "between h and 2h: two halves";
  EXPECT_POINT_NEAR(points[0].p, MakeXYZ(5, 0, 0), 1e-12);
  EXPECT_POINT_NEAR(points[1].p, MakeXYZ(15, 0, 0), 1e-12);
  EXPECT_POINT_NEAR(points[0].pEnd, MakeXYZ(10, 0, 0), 1e-12);
  EXPECT_EQ(points[1].pBeg, points[0].pEnd);
  EXPECT_EQ(points[1].pEnd, MakeXYZ(20, 0, 0));
  EXPECT_DOUBLE_EQ(points[0].Length, 10);
  EXPECT_DOUBLE_EQ(points[1].Length, 10);
}

TEST(SplitLineFromNearestPoint, PiecesGrowOutwardFromTheFootPoint) {
  const TXYZ receiver = MakeXYZ(50, 5, 0);
  const TLinePointsArray points =
      SplitLineFromNearestPoint({MakeXYZ(0, 0, 0), MakeXYZ(100, 0, 0)}, receiver, 0);
  ASSERT_GT(points.size(), 10u);
  ExpectSoundPieces(points, receiver);
  EXPECT_NEAR(TotalLength(points), 100, 1e-9);
  // The central piece, centred on the foot point, is 5 / pi long.
  const auto central =
      std::find_if(points.begin(), points.end(), [](const TLinePoint& p) { return p.p.x == 50; });
  ASSERT_NE(central, points.end());
  EXPECT_NEAR(central->Length, 5 / std::numbers::pi, 1e-12);
  EXPECT_POINT_NEAR(central->pBeg, MakeXYZ(50 - 2.5 / std::numbers::pi, 0, 0), 1e-12);
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    if (i > 0) EXPECT_LT(points[i - 1].p.x, points[i].p.x) << "from the segment's start to its end";
    EXPECT_POINT_NEAR(points[i].direction, MakeXYZ(-1, 0, 0), 1e-15);
    // Each piece starts at its end nearer the foot point and is no longer than that end's
    // distance over pi; the outermost take up the remainder.
    EXPECT_LE(points[i].Length, Distance3D(points[i].pBeg, receiver) / std::numbers::pi + 1e-9);
    EXPECT_LE(std::fabs(points[i].pBeg.x - 50), std::fabs(points[i].pEnd.x - 50));
  }
  // The stretches cover the segment without gaps.
  double reached = 0;
  for (const TLinePoint& p : points) {
    EXPECT_NEAR(std::min(p.pBeg.x, p.pEnd.x), reached, 1e-9);
    reached = std::max(p.pBeg.x, p.pEnd.x);
  }
  EXPECT_NEAR(reached, 100, 1e-9);
}

TEST(SplitLineFromNearestPoint, AFootPointNearAnEndWalksFromThatEnd) {
  const TXYZ receiver = MakeXYZ(99, 5, 0);
  const TLinePointsArray points =
      SplitLineFromNearestPoint({MakeXYZ(0, 0, 0), MakeXYZ(100, 0, 0)}, receiver, 0);
  ASSERT_GT(points.size(), 3u);
  EXPECT_EQ(points.back().pBeg, MakeXYZ(100, 0, 0)) << "the walk started at the segment's end";
  EXPECT_EQ(points.front().pEnd.x, 0) << "and ended at its start";
  EXPECT_NEAR(TotalLength(points), 100, 1e-9);
  for (std::size_t i = 1; i < points.size(); ++i) EXPECT_LT(points[i - 1].p.x, points[i].p.x);
}

TEST(SplitLineFromNearestPoint, TheOffsetMovesEachSegmentTowardsTheReceiver) {
  const TAXYZ line{MakeXYZ(0, 0, 0), MakeXYZ(100, 0, 0), MakeXYZ(100, 100, 0)};
  const struct {
    const char* name;
    TXYZ receiver;
    double offset;
    double firstY;
    double secondX;
  } cases[] = {
      {"no offset", MakeXYZ(50, 20, 0), 0, 0, 100},
      {"receiver left of both segments", MakeXYZ(50, 20, 0), 2, 2, 98},
      {"receiver right of the first segment", MakeXYZ(50, -20, 0), 2, -2, 98},
      {"receiver on the first segment's line: moved to the left", MakeXYZ(150, 0, 0), 2, 2, 102},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TLinePointsArray points = SplitLineFromNearestPoint(line, c.receiver, c.offset);
    ASSERT_FALSE(points.empty());
    EXPECT_NEAR(TotalLength(points), 200, 1e-9);
    EXPECT_NEAR(points.front().p.y, c.firstY, 1e-12);
    EXPECT_NEAR(points.back().p.x, c.secondX, 1e-12);
    ExpectSoundPieces(points, c.receiver);
  }
}

TEST(SplitLineFromNearestPoint, DegenerateInput) {
  EXPECT_TRUE(SplitLineFromNearestPoint({}, MakeXYZ(0, 0, 0), 0).empty());
  EXPECT_TRUE(SplitLineFromNearestPoint({MakeXYZ(1, 1, 1)}, MakeXYZ(0, 0, 0), 0).empty());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(
      SplitLineFromNearestPoint({MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0)}, MakeXYZ(nan, 0, 0), 0).empty());
  // A receiver on the line: the pieces near it keep the shortest length, and the walk ends.
  const TLinePointsArray onLine =
      SplitLineFromNearestPoint({MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0)}, MakeXYZ(5, 0, 0), 0);
  ASSERT_FALSE(onLine.empty());
  EXPECT_NEAR(TotalLength(onLine), 10, 1e-9);
  for (const TLinePoint& p : onLine) EXPECT_GE(p.Length, 0.1 - 1e-12);
}

}  // namespace
