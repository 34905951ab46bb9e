// The near-path search: body edges passing within a radius of a free straight path.

#include <gtest/gtest.h>

#include <memory>

#include "support/PointMatchers.h"
#include "world/Architect.h"
#include "world/TracingFixtures.h"
#include "world/queries/WorldQueries.h"

namespace {

using tracetest::AddBox;
using tracetest::AddBuilding;

const TXYZ kSrc = MakeXYZ(0, 0, 1);
const TXYZ kRec = MakeXYZ(20, 0, 1);

void ExpectNoneFound(const TTraceResult& r) {
  EXPECT_TRUE(r.Exists);
  EXPECT_TRUE(r.NoShieldsTraces);
  EXPECT_FALSE(r.HasTraces);
  for (const TTrace* t : {&r.LeftTrace, &r.RightTrace, &r.UpTrace, &r.DownTrace}) {
    EXPECT_TRUE(t->OffTrace);
    EXPECT_TRUE(t->TracePoints.empty());
  }
}

TEST(TraceNearRay2, NothingWithinTheRadius) {
  TWorld world;
  AddBuilding(world, MakeXYZ(5, 4, 0), MakeXYZ(15, 10, 10));
  const TTraceResult r = TWorldQueries(world).TraceNearRay2(kSrc, kRec, 2, false);
  ExpectNoneFound(r);
  EXPECT_EQ(r.pBeg, kSrc);
  EXPECT_EQ(r.pEnd, kRec);
  ExpectNoneFound(TWorldQueries(TWorld()).TraceNearRay2(kSrc, kRec, 2, false));
}

// A tall screen standing left of the path, running away from it, its near end 1 m from it.
TEST(TraceNearRay2, AScreenEndBesideThePath) {
  TWorld world;
  AddBox(world, kBodyScreen, MakeXYZ(9.9, 1, 0), MakeXYZ(10.1, 30, 10));
  const TTraceResult r = TWorldQueries(world).TraceNearRay2(kSrc, kRec, 2, true);
  EXPECT_TRUE(r.Exists);
  EXPECT_TRUE(r.HasTraces);
  EXPECT_TRUE(r.NoShieldsTraces);
  ASSERT_FALSE(r.LeftTrace.OffTrace);
  ASSERT_EQ(r.LeftTrace.TracePoints.size(), 3u);
  EXPECT_EQ(r.LeftTrace.TracePoints[0], kSrc);
  EXPECT_EQ(r.LeftTrace.TracePoints[2], kRec);
  const TXYZ edge = r.LeftTrace.TracePoints[1];
  EXPECT_NEAR(edge.y, 1, 1e-9) << "on the screen's near end";
  EXPECT_NEAR(edge.z, 1, 1e-9);
  EXPECT_GE(edge.x, 9.9 - 1e-9);
  EXPECT_LE(edge.x, 10.1 + 1e-9);
  EXPECT_NEAR(DistanceToSegment3D(kSrc, kRec, edge), 1, 1e-9);
  EXPECT_EQ(r.LeftTrace.TraceDist, 0) << "not computed";
  for (const TTrace* t : {&r.RightTrace, &r.UpTrace, &r.DownTrace}) EXPECT_TRUE(t->OffTrace);
  // Farther than the radius: nothing.
  ExpectNoneFound(TWorldQueries(world).TraceNearRay2(kSrc, kRec, 0.9, false));
}

TEST(TraceNearRay2, RoadsTheReliefAndSmallFacesGiveNoCandidate) {
  const struct {
    const char* name;
    std::uint8_t tip;
    TXYZ min;
    TXYZ max;
    bool found;
  } cases[] = {
      {"a building", kBodyBuilding, MakeXYZ(9, 1, 0), MakeXYZ(11, 5, 10), true},
      {"a road", kBodyRoad, MakeXYZ(9, 1, 0), MakeXYZ(11, 5, 10), false},
      {"the relief", kBodyRelief, MakeXYZ(9, 1, 0), MakeXYZ(11, 5, 10), false},
      // Along the path: the left line enters through the 0.4 m end face.
      {"a thin screen's end face", kBodyScreen, MakeXYZ(5, 1.8, 0), MakeXYZ(15, 2.2, 3), false},
      {"a thicker screen's end face", kBodyScreen, MakeXYZ(5, 1.7, 0), MakeXYZ(15, 2.3, 3), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TWorld world;
    TBody* body = AddBox(world, c.tip, c.min, c.max);
    for (const auto& f : body->Faces) body->ActiveFaces.push_back(f.get());
    const TTraceResult r = TWorldQueries(world).TraceNearRay2(kSrc, kRec, 2, false);
    EXPECT_EQ(r.HasTraces, c.found);
    EXPECT_EQ(r.LeftTrace.OffTrace, !c.found);
  }
}

// A slab leaning over the path from the left, crossed by the left and the upper line.
TEST(TraceNearRay2, ABodyCrossedByTwoLinesGivesAWayInEach) {
  TWorld world;
  tracetest::AddPrismAlongX(world, kBodyBuilding, 9, 11,
                            {{4.35, -0.65}, {-1.65, 5.35}, {-2.35, 4.65}, {3.65, -1.35}});
  const TTraceResult r = TWorldQueries(world).TraceNearRay2(kSrc, kRec, 2, false);
  ASSERT_TRUE(r.HasTraces);
  ASSERT_FALSE(r.LeftTrace.OffTrace);
  ASSERT_FALSE(r.UpTrace.OffTrace);
  EXPECT_TRUE(r.RightTrace.OffTrace);
  EXPECT_TRUE(r.DownTrace.OffTrace);
  // The slab's lower edge meets the level plane 1.3 m to the left and the vertical plane 1.3 m up.
  EXPECT_NEAR(DistanceToSegment3D(kSrc, kRec, r.LeftTrace.TracePoints[1]), 1.3, 1e-9);
  EXPECT_NEAR(r.LeftTrace.TracePoints[1].z, 1, 1e-9);
  EXPECT_NEAR(DistanceToSegment3D(kSrc, kRec, r.UpTrace.TracePoints[1]), 1.3, 1e-9);
  EXPECT_NEAR(r.UpTrace.TracePoints[1].y, 0, 1e-9);
}

// A block across the path (the straight path is not free, but the search does not ask): the
// left line crosses it, and its nearest edge point lies on the right of the path.
TEST(TraceNearRay2, TheNearestEdgePointMayLieOnTheOtherSide) {
  TWorld world;
  // Reaching far below and above the path, so that no face diagonal passes near it.
  AddBuilding(world, MakeXYZ(9, -0.5, -10), MakeXYZ(11, 5, 10));
  const TTraceResult r = TWorldQueries(world).TraceNearRay2(kSrc, kRec, 2, false);
  ASSERT_FALSE(r.LeftTrace.OffTrace);
  EXPECT_NEAR(r.LeftTrace.TracePoints[1].y, -0.5, 1e-9);
}

TEST(TraceNearRay, TheEarlierSearchTakesTheSidesOfTheCrossedFaceOnly) {
  TWorld world;
  AddBox(world, kBodyScreen, MakeXYZ(9.9, 1, 0), MakeXYZ(10.1, 30, 10));
  // Of the crossed face (x = 9.9) only its upright side at y = 1 crosses the level plane near the
  // path.
  const TTraceResult r = TWorldQueries(world).TraceNearRay(kSrc, kRec, 2, false);
  EXPECT_TRUE(r.Exists);
  EXPECT_TRUE(r.NoShieldsTraces);
  ASSERT_TRUE(r.HasTraces);
  ASSERT_FALSE(r.LeftTrace.OffTrace);
  EXPECT_POINT_NEAR(r.LeftTrace.TracePoints[1], MakeXYZ(9.9, 1, 1), 1e-9);
  for (const TTrace* t : {&r.RightTrace, &r.UpTrace, &r.DownTrace}) EXPECT_TRUE(t->OffTrace);
}

}  // namespace
