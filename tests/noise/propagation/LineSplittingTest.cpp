// Splitting a line source into equivalent point sources from the receiver's foot point.

#include "noise/propagation/LineSplitting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "core/VectorMath.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/bodies/PolyLineBody.h"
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
  // No pieces would pass for a line without sound: the calculation records the failure instead.
  EXPECT_THROW(SplitLineFromNearestPoint({MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0)}, MakeXYZ(nan, 0, 0), 0),
               std::runtime_error);
  // A receiver on the line: the pieces near it keep the shortest length, and the walk ends.
  const TLinePointsArray onLine =
      SplitLineFromNearestPoint({MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0)}, MakeXYZ(5, 0, 0), 0);
  ASSERT_FALSE(onLine.empty());
  EXPECT_NEAR(TotalLength(onLine), 10, 1e-9);
  for (const TLinePoint& p : onLine) EXPECT_GE(p.Length, kShortestLinePiece - 1e-12);
}

// ---- The other cutting rules, the distance, the sectors and the sort ----

enum class TRule { ByDistance, FromNearestPoint, Regular10 };

TLinePointsArray Split(TRule rule, const TAXYZ& points, const TXYZ& receiver, double offset) {
  switch (rule) {
    case TRule::ByDistance: return SplitLineByDistance(points, receiver, offset);
    case TRule::FromNearestPoint: return SplitLineFromNearestPoint(points, receiver, offset);
    case TRule::Regular10: return SplitLineRegular(points, receiver, offset, 10);
  }
  return {};
}

std::vector<double> Lengths(const TLinePointsArray& points) {
  std::vector<double> lengths;
  for (const TLinePoint& p : points) lengths.push_back(p.Length);
  return lengths;
}

TEST(LineCuttingRules, PiecesOfEachRule) {
  const double pi = std::numbers::pi;
  const struct {
    const char* name;
    TRule rule;
    TAXYZ line;
    TXYZ receiver;
    std::vector<double> lengths;
    std::vector<double> middles;  // x of every piece's p
  } cases[] = {
      // h = 40 / pi = 12.7 >= 10: the whole segment.
      {"type 1, 10 m, receiver 40 m from its start in line", TRule::ByDistance,
       {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0)}, MakeXYZ(-40, 0, 0), {10}, {5}},
      // h = 40 / pi = 12.7 < 20 <= 2h: two halves at a quarter and three quarters.
      {"type 1, between h and 2h", TRule::ByDistance, {MakeXYZ(0, 0, 0), MakeXYZ(20, 0, 0)},
       MakeXYZ(-40, 0, 0), {10, 10}, {5, 15}},
      // From the start: 40/pi, then (40 + 40/pi)/pi, then the rest (20.5 m, below its start's
      // 22.1 m) as one piece.
      {"type 1 walks from the segment's start", TRule::ByDistance, {MakeXYZ(0, 0, 0), MakeXYZ(50, 0, 0)},
       MakeXYZ(-40, 0, 0), {40 / pi, (40 + 40 / pi) / pi, 50 - 40 / pi - (40 + 40 / pi) / pi}, {}},
      // The same with the receiver nearer: 30/pi, (30 + 30/pi)/pi, then two halves of the rest.
      {"type 1 ends in two halves", TRule::ByDistance, {MakeXYZ(0, 0, 0), MakeXYZ(50, 0, 0)},
       MakeXYZ(-30, 0, 0), {30 / pi, (30 + 30 / pi) / pi, (50 - 30 / pi - (30 + 30 / pi) / pi) / 2,
                             (50 - 30 / pi - (30 + 30 / pi) / pi) / 2}, {}},
      {"type 3, 10 m on 35 m", TRule::Regular10, {MakeXYZ(0, 0, 0), MakeXYZ(35, 0, 0)}, MakeXYZ(0, 50, 0),
       {10, 10, 7.5, 7.5}, {5, 15, 23.75, 31.25}},
      {"type 3, 10 m on 8 m", TRule::Regular10, {MakeXYZ(0, 0, 0), MakeXYZ(8, 0, 0)}, MakeXYZ(0, 50, 0), {8}, {4}},
      {"type 3, 10 m on 30 m: the last 10 as one piece", TRule::Regular10, {MakeXYZ(0, 0, 0), MakeXYZ(30, 0, 0)},
       MakeXYZ(0, 50, 0), {10, 10, 10}, {5, 15, 25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TLinePointsArray points = Split(c.rule, c.line, c.receiver, 0);
    ASSERT_EQ(points.size(), c.lengths.size());
    ExpectSoundPieces(points, c.receiver);
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(points[i].Length, c.lengths[i], 1e-9) << i;
      if (!c.middles.empty()) {
        EXPECT_NEAR(points[i].p.x, c.middles[i], 1e-9) << i;
      }
      EXPECT_POINT_NEAR(points[i].direction, MakeXYZ(-1, 0, 0), 1e-15) << "from the segment's end to its start";
    }
    EXPECT_EQ(points.front().pBeg, c.line.front());
    EXPECT_POINT_NEAR(points.back().pEnd, c.line.back(), 1e-9);
  }
}

TEST(LineCuttingRules, TypeOneSetsEachPieceByTheDistanceOfItsStart) {
  const TXYZ receiver = MakeXYZ(50, 5, 0);
  const TLinePointsArray points = SplitLineByDistance({MakeXYZ(0, 0, 0), MakeXYZ(100, 0, 0)}, receiver, 0);
  ASSERT_GT(points.size(), 10u);
  ExpectSoundPieces(points, receiver);
  EXPECT_NEAR(TotalLength(points), 100, 1e-9);
  EXPECT_EQ(points.front().pBeg, MakeXYZ(0, 0, 0));
  EXPECT_NEAR(points.front().Length, Distance3D(MakeXYZ(0, 0, 0), receiver) / std::numbers::pi, 1e-12);
  // Every piece but the last two is as long as its start's distance permits; the pieces run from
  // the start to the end without gaps.
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    const double permitted = std::max(Distance3D(points[i].pBeg, receiver) / std::numbers::pi, kShortestLinePiece);
    if (i + 2 < points.size()) {
      EXPECT_NEAR(points[i].Length, permitted, 1e-9);
    } else {
      EXPECT_LE(points[i].Length, permitted + 1e-9);
    }
    if (i > 0) {
      EXPECT_EQ(points[i].pBeg, points[i - 1].pEnd);
    }
  }
}

TEST(LineCuttingRules, ReceiverOnTheSegmentsLine) {
  // The receiver lies on the first segment's line: only type 2 moves that segment (to the left).
  const TAXYZ line{MakeXYZ(0, 0, 0), MakeXYZ(100, 0, 0)};
  const TXYZ receiver = MakeXYZ(150, 0, 0);
  const struct {
    TRule rule;
    double y;
  } cases[] = {{TRule::ByDistance, 0}, {TRule::FromNearestPoint, 2}, {TRule::Regular10, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.rule));
    const TLinePointsArray points = Split(c.rule, line, receiver, 2);
    ASSERT_FALSE(points.empty());
    for (const TLinePoint& p : points) EXPECT_EQ(p.p.y, c.y);
  }
  EXPECT_DOUBLE_EQ(DistToShiftedPolyline(line, receiver, 2), 50);
}

TEST(LineCuttingRules, OffsetMovesEverySegmentTowardsTheReceiver) {
  const TAXYZ line{MakeXYZ(0, 0, 0), MakeXYZ(100, 0, 0), MakeXYZ(100, 100, 0)};
  const TXYZ receiver = MakeXYZ(50, 20, 0);
  for (TRule rule : {TRule::ByDistance, TRule::Regular10}) {
    SCOPED_TRACE(static_cast<int>(rule));
    const TLinePointsArray points = Split(rule, line, receiver, 8.5);
    ASSERT_FALSE(points.empty());
    EXPECT_NEAR(points.front().p.y, 8.5, 1e-12);
    EXPECT_NEAR(points.back().p.x, 91.5, 1e-12);
    EXPECT_NEAR(TotalLength(points), 200, 1e-9);
    ExpectSoundPieces(points, receiver);
  }
  // DistToMic from the shifted points: below the distance to the axis.
  EXPECT_DOUBLE_EQ(DistToShiftedPolyline(line, receiver, 8.5), 11.5);
  EXPECT_DOUBLE_EQ(DistToShiftedPolyline(line, receiver, 0), 20);
}

TEST(LineCuttingRules, Guards) {
  const TXYZ receiver = MakeXYZ(0, 0, 0);
  for (TRule rule : {TRule::ByDistance, TRule::FromNearestPoint, TRule::Regular10}) {
    SCOPED_TRACE(static_cast<int>(rule));
    EXPECT_TRUE(Split(rule, {}, receiver, 0).empty());
    EXPECT_TRUE(Split(rule, {MakeXYZ(1, 1, 1)}, receiver, 0).empty());
  }
  EXPECT_EQ(DistToShiftedPolyline({MakeXYZ(1, 1, 1)}, receiver, 0), -1);
  EXPECT_EQ(DistToShiftedPolyline({}, receiver, 0), -1);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(DistToShiftedPolyline({MakeXYZ(0, 0, 0), MakeXYZ(nan, 0, 0)}, receiver, 0), -1);
  // A fixed length below the shortest piece is refused; a receiver on the line ends its walk.
  const TAXYZ line{MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0)};
  for (double segLength : {0.0, -1.0, kShortestLinePiece / 2, nan})
    EXPECT_TRUE(SplitLineRegular(line, MakeXYZ(5, 5, 0), 0, segLength).empty()) << segLength;
  const TLinePointsArray shortest = SplitLineRegular(line, MakeXYZ(5, 5, 0), 0, kShortestLinePiece);
  EXPECT_GE(shortest.size(), 999u);
  EXPECT_NEAR(TotalLength(shortest), 10, 1e-9);
  const TLinePointsArray onLine = SplitLineByDistance(line, MakeXYZ(5, 0, 0), 0);
  ASSERT_FALSE(onLine.empty());
  EXPECT_NEAR(TotalLength(onLine), 10, 1e-9);
  for (const TLinePoint& p : onLine) EXPECT_GE(p.Length, kShortestLinePiece - 1e-12);
}

TEST(MakeOptimizedRoadSectors, OneShiftedSectorPerSegmentNearestFirst) {
  const TAXYZ line{MakeXYZ(0, 0, 0), MakeXYZ(100, 0, 0), MakeXYZ(100, 100, 0), MakeXYZ(100, 200, 0)};
  const TXYZ view = MakeXYZ(90, 100, 0);
  const TRoadSectors sectors = MakeOptimizedRoadSectors(line, view, 2);
  ASSERT_EQ(sectors.size(), 3u);
  // Distances after the shift: 98 to the first segment, 8 to the second and to the third (equal:
  // the exchange sort leaves them in this order).
  EXPECT_POINT_NEAR(sectors[0].p1, MakeXYZ(98, 0, 0), 1e-12);
  EXPECT_POINT_NEAR(sectors[1].p1, MakeXYZ(98, 100, 0), 1e-12);
  EXPECT_POINT_NEAR(sectors[2].p1, MakeXYZ(0, 2, 0), 1e-12);
  EXPECT_POINT_NEAR(sectors[2].p2, MakeXYZ(100, 2, 0), 1e-12);
  EXPECT_DOUBLE_EQ(sectors[0].MinDistToViewPoint, 8);
  EXPECT_DOUBLE_EQ(sectors[1].MinDistToViewPoint, 8);
  EXPECT_DOUBLE_EQ(sectors[2].MinDistToViewPoint, 98);
  for (const TRoadSector& s : sectors) {
    EXPECT_EQ(s.ViewPoint, view);
    EXPECT_FALSE(s.blended);
  }
  EXPECT_TRUE(MakeOptimizedRoadSectors({MakeXYZ(0, 0, 0)}, view, 0).empty());
}

TEST(SortRoadPoints, TheExchangeSortsOrderAlsoAmongEqualDistances) {
  // Distances 5, 3, 5, 1 tagged by Length 1..4: the exchange sort leaves the two fives swapped
  // (a stable sort would not).
  TLinePointsArray points(4);
  const double distances[] = {5, 3, 5, 1};
  for (std::size_t i = 0; i < 4; ++i) {
    points[i].DistToMic = distances[i];
    points[i].Length = static_cast<double>(i + 1);
  }
  SortRoadPoints(points);
  EXPECT_EQ(Lengths(points), (std::vector<double>{4, 2, 3, 1}));
  TLinePointsArray one(1);
  SortRoadPoints(one);
  EXPECT_EQ(one.size(), 1u);
}

TEST(LineSourcePolyline, TransportFlowsAreRaisedAndMovedTowardsTheLane) {
  const struct {
    const char* name;
    int SoundTip;
    double RoadWidth;
    double offset;
    double z;
  } cases[] = {
      {"road 20 m wide", kSoundTipTransport, 20, 8.5, 1.5},
      {"road 6 m wide", kSoundTipTransport, 6, 1.5, 1.5},
      {"road 5 m wide stays on its axis", kSoundTipTransport, 5, 0, 1.5},
      {"another line source", 0, 20, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TWorld world;
    world.WPolyLineBodyes.push_back(std::make_unique<TPolyLineBody>());
    TPolyLineBody* line = world.WPolyLineBodyes.back().get();
    line->AddVertex(MakeXYZ(0, 0, 0), 1);
    line->AddVertex(MakeXYZ(50, 0, 0), 1);
    line->GetPerimeter();
    TSoundObj snd(&world);
    snd.GeomTip = kSoundLine;
    snd.Geometry = line;
    snd.InitialData.SoundTip = c.SoundTip;
    snd.InitialData.Road.RoadWidth = c.RoadWidth;
    snd.InitialData.Road.SoundHeight = 1.5;
    const TLineSourcePolyline polyline = LineSourcePolyline(snd);
    ASSERT_EQ(polyline.Points.size(), 2u);
    EXPECT_EQ(polyline.Offset, c.offset);
    EXPECT_EQ(polyline.Points[1], MakeXYZ(50, 0, c.z));
    EXPECT_EQ(line->Perimeter[1], MakeXYZ(50, 0, 0)) << "the source's own line stays";
  }
  TWorld world;
  TSoundObj point(&world);
  EXPECT_TRUE(LineSourcePolyline(point).Points.empty());
}

}  // namespace
