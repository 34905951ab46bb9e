// The sectors of a line source seen from a receiver and its equivalent points split at their
// boundaries.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "noise/model/SoundCommander.h"
#include "noise/propagation/LineSplitting.h"
#include "support/PointMatchers.h"
#include "world/Architect.h"
#include "world/TracingFixtures.h"
#include "world/queries/WorldQueries.h"

namespace {

using tracetest::AddBuilding;

// A straight road piece 100 m long, 20 m north of the receiver.
struct RoadScene {
  TWorld world;
  const TXYZ lp1 = MakeXYZ(-50, 20, 0.5);
  const TXYZ lp2 = MakeXYZ(50, 20, 0.5);
  const TXYZ mic = MakeXYZ(0, 0, 1.5);
  // The receiver is the view point. The sight plane drops from z = 1.5 at the receiver to 0.5 at y
  // = 20, so over y = 8 it stands at 1.5 - 8 / 20 = 1.1 m, and a box has to rise above it to shade
  // the road.
  TRoadSectors Sectors() const { return TWorldQueries(world).FindLineSectors(lp1, lp2, mic); }
};

// The states of the sectors in order and the x of their boundaries.
void ExpectSectors(const TRoadSectors& sectors, const std::vector<bool>& hidden,
                   const std::vector<double>& xs, const TXYZ& viewPoint) {
  ASSERT_EQ(sectors.size(), hidden.size());
  ASSERT_EQ(xs.size(), hidden.size() + 1);
  for (std::size_t i = 0; i < sectors.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sectors[i].blended, hidden[i]);
    EXPECT_NEAR(sectors[i].p1.x, xs[i], 1e-6);
    EXPECT_NEAR(sectors[i].p2.x, xs[i + 1], 1e-6);
    EXPECT_NEAR(sectors[i].p1.y, 20, 1e-6);
    EXPECT_NEAR(sectors[i].p1.z, 0.5, 1e-6);
    EXPECT_EQ(sectors[i].ViewPoint, viewPoint);
    EXPECT_EQ(sectors[i].MinDistToViewPoint, 0);
    // Neighbours share their boundary point, so the sectors follow each other without gap or
    // overlap. This also carries the y and z checks of p1 over to the p2 of every sector but the
    // last.
    if (i > 0) EXPECT_EQ(sectors[i].p1, sectors[i - 1].p2);
  }
}

TEST(FindLineSectors, AFreeRoadIsOneSeenSector) {
  RoadScene s;
  ExpectSectors(s.Sectors(), {false}, {-50, 50}, s.mic);
  const TAXYZ points = TWorldQueries(s.world).FindLineSectorsPoints(s.lp1, s.lp2, s.mic);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_POINT_NEAR(points[0], s.lp1, 1e-9);
  EXPECT_POINT_NEAR(points[1], s.lp2, 1e-9);
}

// A corner at (x, y) throws its shadow edge to 20 * x / y on the road, and the outermost edges
// bound the shadow. For the box from x = 10 to 19.96 these are 10 * 20 / 12 = 50/3 and 19.96 * 20
// / 8 = 49.9; the remaining 0.1 m is too narrow an angle to become a seen sector, so the shadow
// runs on to 50. The overlapping boxes join into one shadow from -5 * 20 / 8 = -12.5 to 3 * 20 /
// 13 = 60/13.
TEST(FindLineSectors, ShadowsOfBuildings) {
  const struct {
    const char* name;
    std::vector<std::pair<TXYZ, TXYZ>> boxes;
    std::vector<bool> hidden;
    std::vector<double> xs;
  } cases[] = {
      {"a building hiding the middle",
       {{MakeXYZ(-5, 8, 0), MakeXYZ(5, 12, 10)}},
       {false, true, false},
       {-50, -12.5, 12.5, 50}},
      // The far corner (19.96, 8) is seen 0.035 degrees from the road's end.
      {"a shadow reaching to within 0.1 degree of the end",
       {{MakeXYZ(10, 8, 0), MakeXYZ(19.96, 12, 10)}},
       {false, true},
       {-50, 50.0 / 3, 50}},
      {"two shadows with a gap",
       {{MakeXYZ(-15, 8, 0), MakeXYZ(-10, 12, 10)}, {MakeXYZ(10, 8, 0), MakeXYZ(15, 12, 10)}},
       {false, true, false, true, false},
       {-50, -37.5, -50.0 / 3, 50.0 / 3, 37.5, 50}},
      {"a shadow covering the start",
       {{MakeXYZ(-20, 8, 0), MakeXYZ(-15, 12, 10)}},
       {true, false},
       {-50, -25, 50}},
      {"overlapping shadows",
       {{MakeXYZ(-5, 8, 0), MakeXYZ(0, 12, 10)}, {MakeXYZ(-2, 13, 0), MakeXYZ(3, 15, 10)}},
       {false, true, false},
       {-50, -12.5, 60.0 / 13, 50}},
      {"a body in the search rectangle below the plane",
       {{MakeXYZ(-5, 8, 0), MakeXYZ(5, 12, 0.3)}},
       {false},
       {-50, 50}},
      {"a body outside the search rectangle",
       {{MakeXYZ(60, -10, 0), MakeXYZ(70, 40, 10)}},
       {false},
       {-50, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RoadScene s;
    for (const auto& [min, max] : c.boxes) AddBuilding(s.world, min, max);
    ExpectSectors(s.Sectors(), c.hidden, c.xs, s.mic);
    EXPECT_EQ(TWorldQueries(s.world).FindLineSectorsPoints(s.lp1, s.lp2, s.mic).size(), c.hidden.size() + 1);
  }
}

TEST(FindLineSectors, HiddenBodiesHideNothingAndAViewPointOnTheLineSeesAll) {
  RoadScene s;
  TBody* house = AddBuilding(s.world, MakeXYZ(-5, 8, 0), MakeXYZ(5, 12, 10));
  house->Visible = false;
  ExpectSectors(s.Sectors(), {false}, {-50, 50}, s.mic);
  house->Visible = true;
  // This point lies on the road's extension, 30 m past lp2 and at the road's own height, so the
  // triangle between it and the road has no area. One seen sector over the whole road is expected,
  // not an error.
  const TXYZ onLine = MakeXYZ(80, 20, 0.5);
  ExpectSectors(TWorldQueries(s.world).FindLineSectors(s.lp1, s.lp2, onLine), {false}, {-50, 50}, onLine);
}

TEST(MakeRoadSectors, EveryPieceShiftedTowardsTheReceiver) {
  RoadScene s;
  AddBuilding(s.world, MakeXYZ(-5, 8, 0), MakeXYZ(5, 12, 10));
  const TAXYZ road{s.lp1, MakeXYZ(0, 20, 0.5), s.lp2};
  TRoadSectors sectors = TWorldQueries(s.world).MakeRoadSectors(road, s.mic, 0);
  // The road's middle point lies inside the shadow from -12.5 to 12.5, and sectors are not joined
  // across pieces: the hidden stretch comes back as -12.5 to 0 and 0 to 12.5, between two seen
  // ones.
  ASSERT_EQ(sectors.size(), 4u) << "seen and hidden on each piece";
  EXPECT_NEAR(sectors[0].p2.x, -12.5, 1e-6);
  EXPECT_TRUE(sectors[1].blended);
  EXPECT_TRUE(sectors[2].blended);
  EXPECT_NEAR(sectors[3].p1.x, 12.5, 1e-6);
  for (const TRoadSector& sector : sectors) EXPECT_NEAR(sector.p1.y, 20, 1e-9);

  // The receiver lies to the right of the road's direction: 2 m to the right is south.
  sectors = TWorldQueries(s.world).MakeRoadSectors(road, s.mic, 2);
  ASSERT_FALSE(sectors.empty());
  for (const TRoadSector& sector : sectors) {
    EXPECT_NEAR(sector.p1.y, 18, 1e-9);
    EXPECT_NEAR(sector.p2.y, 18, 1e-9);
  }
  // The shift follows the receiver to either side: with the receiver at y = 40 the same positive 2
  // moves the road from y = 20 to 22 instead of 18.
  sectors = TWorldQueries(s.world).MakeRoadSectors(road, MakeXYZ(0, 40, 1.5), 2);
  for (const TRoadSector& sector : sectors) EXPECT_NEAR(sector.p1.y, 22, 1e-9) << "the receiver on the left";

  // A piece needs two points, so a road of one point or none gives an empty result, not an error.
  EXPECT_TRUE(TWorldQueries(s.world).MakeRoadSectors({s.lp1}, s.mic, 0).empty());
  EXPECT_TRUE(TWorldQueries(s.world).MakeRoadSectors({}, s.mic, 0).empty());
}

TEST(MakeISORoadPointsBySectors, EquivalentPointsNeverStraddleASectorBoundary) {
  RoadScene s;
  AddBuilding(s.world, MakeXYZ(-5, 8, 0), MakeXYZ(5, 12, 10));
  const TLinePointsArray points = TWorldQueries(s.world).MakeISORoadPointsBySectors({s.lp1, s.lp2}, s.mic, 0);
  ASSERT_GT(points.size(), 3u);
  double total = 0;
  for (const TLinePoint& p : points) {
    total += p.Length;
    const double lo = std::min(p.pBeg.x, p.pEnd.x);
    const double hi = std::max(p.pBeg.x, p.pEnd.x);
    for (const double boundary : {-12.5, 12.5}) {
      // Touching a boundary is allowed. A stretch fails when it reaches more than 1e-6 past the
      // boundary on both sides, as one from -13 to -12 would.
      EXPECT_FALSE(lo < boundary - 1e-6 && hi > boundary + 1e-6) << "a point across " << boundary;
    }
    EXPECT_NEAR(p.DistToMic, Distance3D(p.p, s.mic), 1e-9);
  }
  EXPECT_NEAR(total, 100, 1e-6);
  // The same points as the boundaries split directly.
  const TLinePointsArray direct =
      SplitLineFromNearestPoint(TWorldQueries(s.world).FindLineSectorsPoints(s.lp1, s.lp2, s.mic), s.mic, 0);
  ASSERT_EQ(direct.size(), points.size());
  for (std::size_t i = 0; i < points.size(); ++i) EXPECT_EQ(points[i].p, direct[i].p);

  // Shifted 2 m towards the receiver.
  for (const TLinePoint& p : TWorldQueries(s.world).MakeISORoadPointsBySectors({s.lp1, s.lp2}, s.mic, 2)) {
    EXPECT_NEAR(p.p.y, 18, 1e-9);
  }
  EXPECT_TRUE(TWorldQueries(s.world).MakeISORoadPointsBySectors({s.lp1}, s.mic, 0).empty());
}

TEST(MakeISORoadPointsBySectors, AnErrorReachesTheCallerInsteadOfCuttingTheLineShort) {
  // A line cut short after its first piece would give the source a smaller contribution without
  // a word; the error reaches the calculation, which marks the source's result as failed.
  RoadScene s;
  int calls = 0;
  // The world splits lines through this replaceable function, so the test can make it fail on
  // demand. The first call passes on to the free function of the same name; each later one throws.
  s.world.SoundCommander->Propagation.SplitLineFromNearestPoint = [&calls](const TAXYZ& points, const TXYZ& mic, double) {
    if (++calls > 1) throw std::runtime_error("splitting failed");
    return SplitLineFromNearestPoint(points, mic, 0);
  };
  const TAXYZ road{s.lp1, MakeXYZ(0, 20, 0.5), s.lp2};
  EXPECT_THROW(TWorldQueries(s.world).MakeISORoadPointsBySectors(road, s.mic, 0), std::runtime_error);
  // The road has two pieces, so a count of 2 shows that the first was split normally and that the
  // error came from the second, with no retry after it.
  EXPECT_EQ(calls, 2);
}

}  // namespace
