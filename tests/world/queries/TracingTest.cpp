// Sound-path tracing outdoors and in a room: the states of the result, the ways over, under and
// round the obstacles with their limits and refinement, the grazing rule, the earlier form, and
// what a trace shows (and does not write) on the world.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "noise/model/SoundCommander.h"
#include "platform/Feedback.h"
#include "platform/HeadlessUserInteraction.h"
#include "support/PointMatchers.h"
#include "world/Architect.h"
#include "world/RoomTestSupport.h"
#include "world/TraceDisplay.h"
#include "world/TracingFixtures.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Room.h"
#include "world/queries/WorldQueries.h"

namespace {

// The drawing command's feedback, through the desk a test installs.
platform::DeskFeedback person;

using tracetest::AddBuilding;

// The size is asserted before the loop because the loop indexes TracePoints by the expected count.
// A failed assert only leaves this helper, so the calling test goes on to its next check.
void ExpectWay(const TTrace& trace, const TAXYZ& expected) {
  EXPECT_FALSE(trace.OffTrace);
  ASSERT_EQ(trace.TracePoints.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_POINT_NEAR(trace.TracePoints[i], expected[i], 1e-6);
}

// A way nobody worked on is told from a discarded one by its flag: both can have no points, but
// only the discarded one has OffTrace set.
void ExpectUntouched(const TTrace& trace) {
  EXPECT_FALSE(trace.OffTrace);
  EXPECT_TRUE(trace.TracePoints.empty());
}

// ---- The ways of a path ------------------------------------------------------------------------

TEST(TTrace, LengthAndLengthBetweenTheEdges) {
  const struct {
    const char* name;
    TAXYZ points;
    double dist;
    double e;
  } cases[] = {
      {"empty", {}, 0, 0},
      {"one point", {MakeXYZ(1, 2, 3)}, 0, 0},
      {"straight", {MakeXYZ(0, 0, 0), MakeXYZ(3, 4, 0)}, 5, 0},
      {"one edge", {MakeXYZ(0, 0, 0), MakeXYZ(3, 4, 0), MakeXYZ(3, 4, 12)}, 17, 0},
      {"two edges", {MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 3), MakeXYZ(4, 0, 3), MakeXYZ(4, 0, 0)}, 10, 4},
      {"three edges",
       {MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 3), MakeXYZ(4, 0, 3), MakeXYZ(4, 3, 3), MakeXYZ(4, 3, 0)},
       13,
       7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTrace trace;
    // The impossible length shows that CalcTraceDist writes its result even for a path of no
    // points or one point, where the sum is 0.
    trace.TraceDist = -1;
    trace.TracePoints = c.points;
    trace.CalcTraceDist();
    EXPECT_DOUBLE_EQ(trace.TraceDist, c.dist);
    // TraceE is the length without the first and last legs, so it needs two edges to be above 0.
    // With three edges the legs are 3, 4, 3 and 3: the whole is 13, and 13 - 3 - 3 leaves 7.
    EXPECT_DOUBLE_EQ(trace.TraceE(), c.e);
  }
}

// ---- Outdoors ----------------------------------------------------------------------------------

// A flat relief 200 m square over a block 10 m deep, a building 10 m wide (x), 20 m long (y)
// and 10 m high in the middle; source and receiver 2 m high, 30 m either side of it.
struct OneBuilding {
  // The ratio limit is switched off here so that a side way can only be lost to the zero radius;
  // tests of the ratio turn it on again themselves.
  OneBuilding() {
    tracetest::AddReliefBlock(world, -100, -100, 100, 100, 4, 4, -10, tracetest::Flat);
    house = AddBuilding(world, MakeXYZ(-5, -10, 0), MakeXYZ(5, 10, 10));
    world.SoundCommander->SoundParams.UseHorDiffCut = false;
  }
  // The default radius of 1000 m is far longer than the ways of about 65 m round the house, so it
  // cuts nothing unless a test passes a smaller one.
  TTraceResult Trace(double zeroRadius = 1000) const {
    return TWorldQueries(world).TraceSoundRay4(src, rec, zeroRadius, false);
  }
  TWorld world;
  TBody* house = nullptr;
  // The path runs at y = 1 and not through the middle of the house, so the corner at y = 10 is 9 m
  // aside and the one at y = -10 is 11 m. The unequal detours let a test tell left from right and
  // put a limit between them.
  const TXYZ src = MakeXYZ(-30, 1, 2);
  const TXYZ rec = MakeXYZ(30, 1, 2);
};

TEST(TraceSoundRay4, TheStatesOfTheResult) {
  OneBuilding b;
  // The ends are not treated alike: a source inside a body leaves no result at all, while a
  // receiver inside one still gets its traces. At a height of 12 m the path clears the 10 m roof,
  // which gives a result that exists but has no ways.
  const struct {
    const char* name;
    TXYZ src;
    TXYZ rec;
    bool exists;
    bool hasTraces;
  } cases[] = {
      {"nothing between", MakeXYZ(-30, 1, 12), MakeXYZ(30, 1, 12), true, false},
      {"the source inside the building", MakeXYZ(0, 1, 2), MakeXYZ(30, 1, 2), false, false},
      {"the receiver inside the building", MakeXYZ(-30, 1, 2), MakeXYZ(0, 1, 2), true, true},
      {"a building between", MakeXYZ(-30, 1, 2), MakeXYZ(30, 1, 2), true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TTraceResult r = TWorldQueries(b.world).TraceSoundRay4(c.src, c.rec, 1000, false);
    EXPECT_EQ(r.Exists, c.exists);
    EXPECT_EQ(r.HasTraces, c.hasTraces);
    EXPECT_FALSE(r.NoShieldsTraces);
    EXPECT_EQ(r.pBeg, c.src);
    EXPECT_EQ(r.pEnd, c.rec);
    // Without traces the four ways must be as constructed. An OffTrace flag here would mean a way
    // was tried and given up.
    if (!c.hasTraces) {
      for (const TTrace* t : {&r.UpTrace, &r.DownTrace, &r.LeftTrace, &r.RightTrace}) ExpectUntouched(*t);
    }
  }
}

TEST(TraceSoundRay4, OneBuildingOnFlatGround) {
  OneBuilding b;
  const TTraceResult r = b.Trace();
  ASSERT_TRUE(r.Exists);
  ASSERT_TRUE(r.HasTraces);
  EXPECT_TRUE(r.DownTrace.OffTrace) << "the way under runs along the bottom of the relief block";
  // Points run from source to receiver. Looking along +x, left is the side of larger y, so the
  // left way turns at y = 10 and keeps the path's height of 2 m.
  ExpectWay(r.UpTrace, {b.src, MakeXYZ(-5, 1, 10), MakeXYZ(5, 1, 10), b.rec});
  ExpectWay(r.LeftTrace, {b.src, MakeXYZ(-5, 10, 2), MakeXYZ(5, 10, 2), b.rec});
  ExpectWay(r.RightTrace, {b.src, MakeXYZ(-5, -10, 2), MakeXYZ(5, -10, 2), b.rec});
  // From the source to the near edge is 25 m along x and 8 m up, the far side mirrors it, and the
  // roof adds 10 m. The side ways replace the 8 m by their detours of 9 m and 11 m.
  EXPECT_NEAR(r.UpTrace.TraceDist, 2 * std::hypot(25, 8) + 10, 1e-9);
  EXPECT_NEAR(r.LeftTrace.TraceDist, 2 * std::hypot(25, 9) + 10, 1e-9);
  EXPECT_NEAR(r.RightTrace.TraceDist, 2 * std::hypot(25, 11) + 10, 1e-9);
  EXPECT_NEAR(r.UpTrace.TraceE(), 10, 1e-9);
}

TEST(TraceSoundRay4, SideWaysAreLimitedByTheZeroRadiusAndTheRatioToTheWayOver) {
  const double up = 2 * std::hypot(25, 8) + 10;      // 62.50
  const double left = 2 * std::hypot(25, 9) + 10;    // 63.14
  const double right = 2 * std::hypot(25, 11) + 10;  // 64.63
  // The midpoint of the side ways, about 63.88 m, lets the left through and stops the right.
  // Divided by the way over it is a ratio of about 1.022, which lies between the left's 1.010 and
  // the right's 1.034. A ratio below 1 could let no side way pass, and the cases show that it is
  // ignored, leaving the zero radius to decide.
  const struct {
    const char* name;
    double zeroRadius;
    bool useHorDiffCut;
    double ratio;
    bool left;
    bool right;
  } cases[] = {
      {"no limit reached", 1000, true, 8, true, true},
      {"the zero radius between the two", (left + right) / 2, false, 8, true, false},
      {"the zero radius below both", 10, false, 8, false, false},
      {"the ratio 1: both longer than the way over", 1000, true, 1, false, false},
      {"a ratio between the two", 1000, true, (left + right) / 2 / up, true, false},
      {"the same ratio switched off", 1000, false, (left + right) / 2 / up, true, true},
      {"a ratio below 1: the zero radius only", 1000, true, 0.5, true, true},
      {"a ratio below 1 and the zero radius between", (left + right) / 2, true, 0.5, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OneBuilding b;
    b.world.SoundCommander->SoundParams.UseHorDiffCut = c.useHorDiffCut;
    b.world.SoundCommander->SoundParams.HorDiffCutVal = c.ratio;
    const TTraceResult r = b.Trace(c.zeroRadius);
    EXPECT_EQ(r.LeftTrace.Usable(), c.left);
    EXPECT_EQ(r.RightTrace.Usable(), c.right);
    // Even the radius of 10 m, shorter than the straight path itself, must leave the way over in
    // place.
    EXPECT_TRUE(r.UpTrace.Usable()) << "the way over has no limit";
  }
}

TEST(TraceSoundRay4, AWorldWithoutReliefHasNoBottomToRunAlong) {
  TWorld world;
  AddBuilding(world, MakeXYZ(-5, -10, 0), MakeXYZ(5, 10, 10));
  const TTraceResult r =
      TWorldQueries(world).TraceSoundRay4(MakeXYZ(-30, 1, 2), MakeXYZ(30, 1, 2), 1000, false);
  ASSERT_TRUE(r.HasTraces);
  // The way under follows the lower edges of the building at z = 0. The same building over a
  // relief loses this way, so it is the ground that closes it and not the building's own base.
  ExpectWay(r.DownTrace, {MakeXYZ(-30, 1, 2), MakeXYZ(-5, 1, 0), MakeXYZ(5, 1, 0), MakeXYZ(30, 1, 2)});
  EXPECT_TRUE(r.UpTrace.Usable());
}

TEST(TraceSoundRay4, FurtherBuildingsAreTakenInByTheRefinement) {
  OneBuilding b;
  AddBuilding(b.world, MakeXYZ(15, -10, 0), MakeXYZ(20, 10, 12));
  TTraceResult r = b.Trace();
  // The edge at x = 5 drops out: the straight line from (-5, 10) to (15, 12) is already at 11 m
  // there, above the 10 m roof. On the right, the corners at x = 5 and x = 15 lie on the line
  // between the outer two and are left out as well.
  ExpectWay(r.UpTrace, {b.src, MakeXYZ(-5, 1, 10), MakeXYZ(15, 1, 12), MakeXYZ(20, 1, 12), b.rec});
  ExpectWay(r.RightTrace, {b.src, MakeXYZ(-5, -10, 2), MakeXYZ(20, -10, 2), b.rec});
  // Between the first and last edge the path climbs 2 m over 20 m and then crosses the 5 m roof of
  // the second building.
  EXPECT_NEAR(r.UpTrace.TraceE(), std::hypot(20, 2) + 5, 1e-9);

  // A third building, hidden from the first way by the second, is reached in a later pass.
  AddBuilding(b.world, MakeXYZ(24, -10, 0), MakeXYZ(26, 10, 11));
  r = b.Trace();
  // From (20, 12) the line to the receiver would be at 8 m over x = 24, below the third roof of 11
  // m. The new edge is the far one at x = 26, because the line to it passes x = 24 at about 11.33
  // m and clears the near edge.
  ExpectWay(r.UpTrace,
            {b.src, MakeXYZ(-5, 1, 10), MakeXYZ(15, 1, 12), MakeXYZ(20, 1, 12), MakeXYZ(26, 1, 11), b.rec});
  // Here the corners along y = 10 stay in the path although they lie on one line. They add nothing
  // to its length, but a check of the point count has to include them.
  ExpectWay(r.LeftTrace, {b.src, MakeXYZ(-5, 10, 2), MakeXYZ(5, 10, 2), MakeXYZ(15, 10, 2),
                          MakeXYZ(20, 10, 2), MakeXYZ(24, 10, 2), MakeXYZ(26, 10, 2), b.rec});
  EXPECT_TRUE(r.DownTrace.OffTrace);
}

// The relief as the program frames it: the skirt and underside come from the frame routine, not
// from the test, and must close the ground so that no way runs under the buildings along it.
TEST(TraceSoundRay4, AReliefClosedByItsOwnFrameHasNoWayUnderTheGround) {
  const struct {
    const char* name;
    int squares;
  } cases[] = {{"two triangles", 1}, {"a grid with points along its border", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TWorld world;
    // One square gives a border with corners only, four squares give points between them. The
    // frame has to meet the ground in both cases, or the way along z = 0 under the building would
    // stay open.
    tracetest::AddFramedRelief(world, -100, -100, 100, 100, c.squares, c.squares, tracetest::Flat);
    AddBuilding(world, MakeXYZ(-5, -10, 0), MakeXYZ(5, 10, 10));
    world.SoundCommander->SoundParams.UseHorDiffCut = false;
    const TXYZ src = MakeXYZ(-30, 1, 2);
    const TXYZ rec = MakeXYZ(30, 1, 2);
    const TTraceResult r = TWorldQueries(world).TraceSoundRay4(src, rec, 1000, false);
    ASSERT_TRUE(r.HasTraces);
    EXPECT_TRUE(r.DownTrace.OffTrace) << "the way under meets the ground";
    ExpectWay(r.UpTrace, {src, MakeXYZ(-5, 1, 10), MakeXYZ(5, 1, 10), rec});
  }
}

// An embankment across the path, its ridge just above the straight segment.
TEST(TraceSoundRay4, AnObstacleOnlyTouchingTheStraightPathKeepsTheGrazingWayAlone) {
  // The two heights lie on either side of a 0.001 m limit, so the same scene is traced once as a
  // touch and once as a real obstacle.
  for (const double above : {0.0009, 0.0011}) {
    SCOPED_TRACE(above);
    TWorld world;
    tracetest::AddReliefBlock(world, -100, -100, 100, 100, 4, 4, -10, tracetest::Flat);
    tracetest::AddRidgeWall(world, -10, 10, -10, 10, 0, 2 + above);
    const TTraceResult r =
        TWorldQueries(world).TraceSoundRay4(MakeXYZ(-30, 1, 2), MakeXYZ(30, 1, 2), 1000, false);
    ExpectWay(r.UpTrace, {MakeXYZ(-30, 1, 2), MakeXYZ(0, 1, 2 + above), MakeXYZ(30, 1, 2)});
    // Within the limit the side ways are flagged and left without points. Just above it they are
    // built and usable, while the way over has its single ridge point in both cases.
    const bool grazing = above < 0.001;
    for (const TTrace* t : {&r.LeftTrace, &r.RightTrace}) {
      EXPECT_EQ(t->OffTrace, grazing);
      EXPECT_EQ(t->TracePoints.empty(), grazing);
    }
    EXPECT_TRUE(r.DownTrace.OffTrace);
    // The way under is off in both runs, so only its points tell the cases apart: none when
    // grazing, some when it was built and then found to be closed.
    EXPECT_EQ(r.DownTrace.TracePoints.empty(), grazing);
  }
}

// Two raised blocks (standing on posts, clear of the ground) with a hill of the relief between.
TEST(TraceSoundRay4, AHillBetweenTwoBuildings) {
  TWorld world;
  // The grid step is 200 / 20 = 10 m, so raising the one point at the origin gives a hill that
  // falls from 12 m to 0 at the neighbouring grid points. At y = 1 its top is 12 * (1 - 1/10) =
  // 10.8 m, level from x = 0 to x = 1, where the squares' diagonal crosses the plane; hence two
  // edges on the hill.
  tracetest::AddReliefBlock(world, -100, -100, 100, 100, 20, 20, -10,
                            [](double x, double y) { return x == 0 && y == 0 ? 12.0 : 0.0; });
  AddBuilding(world, MakeXYZ(-20, -3, 1), MakeXYZ(-15, 3, 8));
  AddBuilding(world, MakeXYZ(15, -3, 1), MakeXYZ(20, 3, 8));
  const TXYZ src = MakeXYZ(-40, 1, 2);
  const TXYZ rec = MakeXYZ(40, 1, 2);
  const TTraceResult r = TWorldQueries(world).TraceSoundRay4(src, rec, 1000, false);
  ASSERT_TRUE(r.HasTraces);
  EXPECT_TRUE(r.DownTrace.OffTrace) << "its first stretch past the block crosses the hill";
  ASSERT_GE(r.DownTrace.TracePoints.size(), 2u);
  EXPECT_POINT_NEAR(r.DownTrace.TracePoints[1], MakeXYZ(-20, 1, 1), 1e-6)
      << "it passed under the first block";
  // Over the first block, the hill's top at y = 1 and the second block.
  ExpectWay(r.UpTrace,
            {src, MakeXYZ(-20, 1, 8), MakeXYZ(0, 1, 10.8), MakeXYZ(1, 1, 10.8), MakeXYZ(20, 1, 8), rec});
  // Round the hill's foot at the height of the path.
  ExpectWay(r.LeftTrace, {src, MakeXYZ(0, 25.0 / 3, 2), MakeXYZ(25.0 / 3, 25.0 / 3, 2), rec});
  ExpectWay(r.RightTrace, {src, MakeXYZ(-25.0 / 3, -25.0 / 3, 2), MakeXYZ(0, -25.0 / 3, 2), rec});
}

TEST(TraceSoundRay3, TheEarlierFormDiffersInItsLimitsItsSectionsAndItsGrazingRule) {
  {
    SCOPED_TRACE("no zero radius");
    OneBuilding b;
    // The same scene is first cut by a 10 m radius in the later form. TraceSoundRay3 takes no
    // radius, so both side ways survive.
    EXPECT_FALSE(b.Trace(10).LeftTrace.Usable());
    const TTraceResult r = TWorldQueries(b.world).TraceSoundRay3(b.src, b.rec, false);
    EXPECT_TRUE(r.LeftTrace.Usable());
    EXPECT_TRUE(r.RightTrace.Usable());
  }
  {
    SCOPED_TRACE("twice the way over, before a step of a side way, never on the first ways");
    TWorld world;
    tracetest::AddReliefBlock(world, -100, -100, 100, 100, 4, 4, -10, tracetest::Flat);
    AddBuilding(world, MakeXYZ(-5, -70, 0), MakeXYZ(5, 70, 10));
    // The line from the long building's left corner (5, 70) to the receiver is at y = 28.6 over x
    // = 20, inside this building's 15 to 35. So the left way needs a further step and the right
    // way does not.
    AddBuilding(world, MakeXYZ(20, 15, 0), MakeXYZ(22, 35, 10));  // in the way round the left
    world.SoundCommander->SoundParams.UseHorDiffCut = true;
    // The later form reads this ratio, giving a limit of about 500 m. The earlier form cuts at
    // twice the way over, 125 m, in spite of it, but still obeys the switch, as the last trace of
    // this block shows.
    world.SoundCommander->SoundParams.HorDiffCutVal = 8;
    const TXYZ src = MakeXYZ(-30, 1, 2);
    const TXYZ rec = MakeXYZ(30, 1, 2);
    TTraceResult r = TWorldQueries(world).TraceSoundRay3(src, rec, false);
    EXPECT_FALSE(r.LeftTrace.Usable()) << "157 m round the left against 2 x 62.5 m over";
    EXPECT_TRUE(r.RightTrace.Usable()) << "as long, but nothing to refine";
    r = TWorldQueries(world).TraceSoundRay4(src, rec, 1000, false);
    EXPECT_TRUE(r.LeftTrace.Usable()) << "8 times the way over";
    world.SoundCommander->SoundParams.UseHorDiffCut = false;
    r = TWorldQueries(world).TraceSoundRay3(src, rec, false);
    EXPECT_TRUE(r.LeftTrace.Usable());
  }
  {
    SCOPED_TRACE("no grazing rule");
    TWorld world;
    tracetest::AddReliefBlock(world, -100, -100, 100, 100, 4, 4, -10, tracetest::Flat);
    // This is the ridge height at which TraceSoundRay4 drops the side ways as grazing.
    tracetest::AddRidgeWall(world, -10, 10, -10, 10, 0, 2.0009);
    const TTraceResult r = TWorldQueries(world).TraceSoundRay3(MakeXYZ(-30, 1, 2), MakeXYZ(30, 1, 2), false);
    EXPECT_TRUE(r.UpTrace.Usable());
    EXPECT_TRUE(r.LeftTrace.Usable());
    EXPECT_TRUE(r.RightTrace.Usable());
  }
  {
    SCOPED_TRACE("only the first sections are shown");
    OneBuilding b;
    AddBuilding(b.world, MakeXYZ(15, -10, 0), MakeXYZ(20, 10, 12));
    TTraceDisplay display(b.world, person);
    TWorldQueries(b.world).TraceSoundRay3(b.src, b.rec, false, &display);
    // The sections are copied because the next trace writes the same two fields of the world.
    const TAXYZ earlierVert = b.world.LastVertCut;
    const TAXYZ earlierHor = b.world.LastHorCut;
    TWorldQueries(b.world).TraceSoundRay4(b.src, b.rec, 1000, false, &display);
    // An empty polygon would give -1e9, which is why the earlier sections are first asserted to
    // hold points.
    const auto maxX = [](const TAXYZ& poly) {
      double x = -1e9;
      for (const TXYZ& p : poly) x = std::max(x, p.x);
      return x;
    };
    ASSERT_FALSE(earlierVert.empty());
    ASSERT_FALSE(earlierHor.empty());
    EXPECT_NEAR(maxX(earlierHor), 5, 1e-6) << "the first building's section";
    EXPECT_NEAR(maxX(b.world.LastHorCut), 20, 1e-6) << "the second building's section";
  }
}

TEST(TraceSoundRay, TheUnusedFormsGiveAClearedRecord) {
  OneBuilding b;
  // The building stands between the ends, where TraceSoundRay4 finds ways, so the empty records
  // come from these forms and not from a clear path.
  for (const TTraceResult& r : {TWorldQueries(b.world).TraceSoundRay(b.src, b.rec),
                                TWorldQueries(b.world).TraceSoundRay2(b.src, b.rec)}) {
    EXPECT_FALSE(r.Exists);
    EXPECT_FALSE(r.HasTraces);
    EXPECT_TRUE(r.UpTrace.TracePoints.empty());
  }
}

// ---- In a room ---------------------------------------------------------------------------------

// A hall 20 x 10 m, 3 m high, in a building of the same size; the screens are the room's bodies.
struct Hall {
  Hall() {
    house = AddBuilding(world, MakeXYZ(0, 0, 0), MakeXYZ(20, 10, 3));
    TFloor* storey = worldtest::AddStorey(*house, 0, 0, 20, 10, 0, 3);
    room = worldtest::AddRoom(*storey, 0, 0, 20, 10, "hall");
  }
  // Being in the world is not enough to be an obstacle in a room trace: the body has to be entered
  // in the room's own list too.
  TBody* AddScreen(const TXYZ& min, const TXYZ& max) {
    TBody* screen = tracetest::AddBox(world, kBodyScreen, min, max);
    room->Bodies.push_back(screen);
    return screen;
  }
  TTraceResult Trace(double zeroRadius = 100) const {
    return TWorldQueries(world).TraceRoomSoundRay(room, src, rec, zeroRadius, false);
  }
  TWorld world;
  TBody* house = nullptr;
  TRoom* room = nullptr;
  const TXYZ src = MakeXYZ(3, 5, 1.5);
  const TXYZ rec = MakeXYZ(17, 5, 1.5);
};

TEST(TraceRoomSoundRay, AScreenStandingOnTheFloorCannotBePassedUnderneath) {
  Hall h;
  h.AddScreen(MakeXYZ(9.9, 2, 0), MakeXYZ(10.1, 8, 2));
  const TTraceResult r = h.Trace();
  ASSERT_TRUE(r.Exists);
  ASSERT_TRUE(r.HasTraces);
  EXPECT_TRUE(r.DownTrace.OffTrace);
  // The ends are 1.5 m high and on the hall's centre line, so the way over rises by 0.5 m and the
  // side ways both swing out by 3 m.
  ExpectWay(r.UpTrace, {h.src, MakeXYZ(9.9, 5, 2), MakeXYZ(10.1, 5, 2), h.rec});
  ExpectWay(r.LeftTrace, {h.src, MakeXYZ(9.9, 8, 1.5), MakeXYZ(10.1, 8, 1.5), h.rec});
  ExpectWay(r.RightTrace, {h.src, MakeXYZ(9.9, 2, 1.5), MakeXYZ(10.1, 2, 1.5), h.rec});
}

TEST(TraceRoomSoundRay, ASuspendedPanelCanBePassedUnderneath) {
  Hall h;
  h.AddScreen(MakeXYZ(9.9, 2, 0.5), MakeXYZ(10.1, 8, 2));
  const TTraceResult r = h.Trace();
  ExpectWay(r.DownTrace, {h.src, MakeXYZ(9.9, 5, 0.5), MakeXYZ(10.1, 5, 0.5), h.rec});
  // A screen standing on the floor behind the panel stops the way under once it is reached.
  h.AddScreen(MakeXYZ(13.9, 2, 0), MakeXYZ(14.1, 8, 1.5));
  EXPECT_TRUE(h.Trace().DownTrace.OffTrace);
  // A panel hanging a hair above the floor is standing on it.
  Hall low;
  // A gap of 0.0009 m counts as none.
  low.AddScreen(MakeXYZ(9.9, 2, 0.0009), MakeXYZ(10.1, 8, 2));
  EXPECT_TRUE(low.Trace().DownTrace.OffTrace);
}

TEST(TraceRoomSoundRay, WaysLeavingTheRoomAreNotUsable) {
  Hall h;
  // Across the whole room and up to the ceiling.
  h.AddScreen(MakeXYZ(9.9, -1, 0.5), MakeXYZ(10.1, 11, 3.5));
  const TTraceResult r = h.Trace();
  ASSERT_TRUE(r.HasTraces);
  EXPECT_TRUE(r.LeftTrace.OffTrace) << "round the wall's outside";
  EXPECT_TRUE(r.RightTrace.OffTrace);
  EXPECT_TRUE(r.UpTrace.OffTrace) << "above the ceiling";
  EXPECT_TRUE(r.DownTrace.Usable());
}

TEST(TraceRoomSoundRay, OnlyTheRoomsBodiesAreObstacles) {
  Hall h;
  // This building has the very box of the screen added below, so the only difference between the
  // two is the room's list of bodies.
  AddBuilding(h.world, MakeXYZ(9.9, 2, 0), MakeXYZ(10.1, 8, 2));
  const TTraceResult r = h.Trace();
  EXPECT_TRUE(r.Exists);
  EXPECT_FALSE(r.HasTraces);
  h.AddScreen(MakeXYZ(9.9, 2, 0), MakeXYZ(10.1, 8, 2));
  EXPECT_FALSE(TWorldQueries(h.world).TraceRoomSoundRay(h.room, MakeXYZ(10, 5, 1), h.rec, 100, false).Exists)
      << "the source inside the screen";
  EXPECT_FALSE(TWorldQueries(h.world).TraceRoomSoundRay(nullptr, h.src, h.rec, 100, false).Exists)
      << "no room";
}

// The radius of 5 m is shorter than the 14 m between the ends, so any way is over the limit. What
// decides is whether the limit is tested.
TEST(TraceRoomSoundRay, SideWaysAreLimitedAfterEachStepOnly) {
  Hall h;
  h.AddScreen(MakeXYZ(5.9, 2, 0), MakeXYZ(6.1, 8, 2));
  TTraceResult r = h.Trace(5);
  EXPECT_TRUE(r.LeftTrace.Usable()) << "the first ways are not limited in a room";
  // The left way leaves the first screen at y = 8 and is at about y = 6.4 over x = 11.9, inside
  // this screen's 3 to 9. That forces a refining step, and the length is tested after it.
  h.AddScreen(MakeXYZ(11.9, 3, 0), MakeXYZ(12.1, 9, 2));
  r = h.Trace(5);
  EXPECT_FALSE(r.LeftTrace.Usable()) << "refined round the second screen, then limited";
  EXPECT_TRUE(h.Trace(100).LeftTrace.Usable());
}

// ---- What a trace shows --------------------------------------------------------------------------

// Records the event processing and the pauses asked of the platform.
class RecordingEvents : public platform::HeadlessUserInteraction {
 public:
  // All three kinds of call go into one list, so a test can check their order against each other
  // and not just their number.
  void ProcessMessages() override { calls.push_back("all"); }
  void ProcessPaintMessages() override { calls.push_back("paint"); }
  void Sleep(int milliseconds) override { calls.push_back("sleep " + std::to_string(milliseconds)); }
  std::vector<std::string> calls;
};

// A scene window that remembers the path it was asked to show when it repainted.
class PathRecordingMirror : public worldtest::RecordingMirror {
 public:
  using RecordingMirror::RecordingMirror;
  // The path is copied at the moment of painting, because it is taken off the window again after
  // the step.
  void RepaintMirror() override {
    RecordingMirror::RepaintMirror();
    shownPaths.push_back(tracePath);
  }
  std::vector<TAXYZ> shownPaths;
};

TEST(TraceDisplay, OnlyATraceWithADisplayWritesTheWorldsDisplayFields) {
  OneBuilding b;
  // The mark is a value no trace of this scene would produce, so finding it again shows the fields
  // were not written.
  const TAXYZ mark{MakeXYZ(-1, -1, -1)};
  b.world.TempPolygons = {mark};
  b.world.LastVertCut = mark;
  b.world.LastHorCut = mark;
  b.Trace();
  // Asking for step drawing without handing over a display must leave the fields alone as well.
  TWorldQueries(b.world).TraceRoomSoundRay(nullptr, b.src, b.rec, 100, true);
  EXPECT_EQ(b.world.TempPolygons.size(), 1u);
  EXPECT_EQ(b.world.LastVertCut, mark);
  EXPECT_EQ(b.world.LastHorCut, mark);

  TTraceDisplay display(b.world, person);
  // Here the step flag is off and a display is given: the sections are still recorded, so the two
  // settings are independent.
  TWorldQueries(b.world).TraceSoundRay4(b.src, b.rec, 1000, false, &display);
  EXPECT_TRUE(b.world.TempPolygons.empty());
  ASSERT_FALSE(b.world.LastVertCut.empty());
  ASSERT_FALSE(b.world.LastHorCut.empty());
  for (const TXYZ& p : b.world.LastVertCut) EXPECT_NEAR(p.y, 1, 1e-6) << "in the vertical plane";
  for (const TXYZ& p : b.world.LastHorCut) EXPECT_NEAR(p.z, 2, 1e-6) << "in the level plane";
}

TEST(TraceDisplay, StepDrawingSelectsShowsPaintsAndPauses) {
  auto events = std::make_unique<RecordingEvents>();
  // The scope takes over the events object, so this plain pointer is kept for reading the record
  // and is good only as long as the scope holds the object.
  RecordingEvents* recorded = events.get();
  platform::ScopedUserInteraction scope(std::move(events));
  OneBuilding b;
  TBody* second = AddBuilding(b.world, MakeXYZ(15, -10, 0), MakeXYZ(20, 10, 12));
  PathRecordingMirror scene(b.world, true);
  PathRecordingMirror plan(b.world, false);

  TWorldQueries(b.world).TraceSoundRay4(b.src, b.rec, 1000, true);
  EXPECT_TRUE(recorded->calls.empty()) << "no display, no drawing";
  EXPECT_TRUE(scene.shownPaths.empty());

  TTraceDisplay display(b.world, person);
  const TTraceResult r = TWorldQueries(b.world).TraceSoundRay4(b.src, b.rec, 1000, true, &display);
  ASSERT_TRUE(r.UpTrace.Usable());
  // The way over, then the ways round the right and the left each met the second building once.
  const std::vector<std::string> expected{"paint", "sleep 200", "paint", "sleep 500", "paint", "sleep 500"};
  EXPECT_EQ(recorded->calls, expected) << "paint events only, the windows showing each step before its pause";
  // One picture for each step, matching the three pairs of paint and pause above.
  ASSERT_EQ(scene.shownPaths.size(), 3u);
  EXPECT_EQ(scene.shownPaths[0], (TAXYZ{b.src, MakeXYZ(-5, 1, 10), MakeXYZ(5, 1, 10), b.rec}))
      << "the way before the step";
  EXPECT_TRUE(scene.tracePath.empty()) << "taken off after each step";
  EXPECT_TRUE(plan.shownPaths.empty()) << "only scene windows show the steps";
  EXPECT_EQ(b.world.Selection, (std::vector<TWorldBasis*>{second}));
}

// A pause that fails stands for any error in the middle of a trace.
class FailingPause : public platform::HeadlessUserInteraction {
 public:
  void Sleep(int) override { throw std::runtime_error("pause failed"); }
};

TEST(TraceDisplay, AnErrorInTheStepDrawingReachesTheCaller) {
  // A trace cut short would stand as a result with ways missing; the error reaches the command
  // that draws the trace, and no window keeps the path of the step that failed.
  struct Case {
    const char* label;
    bool failingPause;
    bool failingWindow;
  };
  // The two cases fail at different points of a step, one while a window repaints and one in the
  // pause after it. The path has to be taken off the windows from either point.
  for (const Case& c : {Case{"pause", true, false}, Case{"window", false, true}}) {
    platform::ScopedUserInteraction scope(c.failingPause ? std::make_unique<FailingPause>()
                                                         : std::make_unique<platform::HeadlessUserInteraction>());
    OneBuilding b;
    // With one building there would be no refining step, so nothing would be drawn and neither
    // error could occur.
    AddBuilding(b.world, MakeXYZ(15, -10, 0), MakeXYZ(20, 10, 12));
    PathRecordingMirror scene(b.world, true);
    std::unique_ptr<worldtest::ThrowingMirror> failing;
    if (c.failingWindow) failing = std::make_unique<worldtest::ThrowingMirror>(b.world);
    TTraceDisplay display(b.world, person);
    EXPECT_THROW(TWorldQueries(b.world).TraceSoundRay4(b.src, b.rec, 1000, true, &display),
                 std::runtime_error)
        << c.label;
    // The earlier form has to pass the error on and clean up in the same way.
    EXPECT_THROW(TWorldQueries(b.world).TraceSoundRay3(b.src, b.rec, true, &display), std::runtime_error)
        << c.label;
    EXPECT_TRUE(scene.tracePath.empty()) << c.label;
    if (failing) EXPECT_TRUE(failing->tracePath.empty()) << c.label;
    EXPECT_TRUE(b.Trace().Exists) << c.label << ": without step drawing nothing is drawn";
  }
}

TEST(TraceDisplay, RoomTracesPauseByTheirOwnTable) {
  auto events = std::make_unique<RecordingEvents>();
  RecordingEvents* recorded = events.get();
  platform::ScopedUserInteraction scope(std::move(events));
  Hall h;
  // The second panel is larger than the first on all four sides, so each way round the first runs
  // into it and needs a step. That makes four steps here, against three outdoors, where the ground
  // closes the way under.
  h.AddScreen(MakeXYZ(5.9, 3, 0.5), MakeXYZ(6.1, 7, 2));
  h.AddScreen(MakeXYZ(11.9, 2, 0.3), MakeXYZ(12.1, 8, 2.5));
  TTraceDisplay display(h.world, person);
  TWorldQueries(h.world).TraceRoomSoundRay(h.room, h.src, h.rec, 100, true, &display);
  const std::vector<std::string> expected{"paint", "sleep 100", "paint", "sleep 200",
                                          "paint", "sleep 100", "paint", "sleep 500"};
  EXPECT_EQ(recorded->calls, expected) << "each step painted before its pause";
}

}  // namespace
