// The view of a window through a loggia in front of it: the loggia window it leaves through,
// the outline that limits it, the cases that cannot be resolved, and what the room calculation
// makes of them.

#include <gtest/gtest.h>

#include <string>

#include "daylight/DaylightResults.h"
#include "daylight/RoomDaylight.h"
#include "daylight/RoomLoggia.h"
#include "daylight/GapRays.h"
#include "daylight/KEOLib.h"
#include "world/bodies/InteriorFixtures.h"

using namespace interiortest;

namespace {

// A room x 0..4, y 0..6 (floor at z 0, 3 m high) with a window 1.5 x 1.5 m in its wall along
// y = 0 (0.5 m thick, x 1.25..2.75, sill 0.8); in front of it a loggia x 0..4, y -2.5..-0.5,
// 3 m high, whose outer wall (y = -2.5, 0.2 m thick) gets the windows of each test. The room's
// calculation point is its centre P = (2, 3).
struct LoggiaCase : ::testing::Test {
  LoggiaCase() {
    // The building reaches over the loggia: its rooms are found by their points.
    world.MakeDefaultsCurrent();
    body = bodytest::AddBuilding(world, -0.5, -3, 10, 10, 0, 12);
    world.ArrangeBodyBounds(body, true);
    floor = AddPlainFloor(*body, Rect(-0.5, -3, 10, 10), 0, 3);
    room = AddRoom(*floor, Rect(0, 0, 4, 6, 0), "r", 3);
    wall = WallAlong(*room, MakeXYZ(0, 0, 0), MakeXYZ(4, 0, 0));
    wall->Props.NoDefault = true;
    wall->Props.Width = 0.5;
    window = wall->MakeGap(1.5, 1.5, 1.25, 0.8);
    window->Props.tau1 = 0.8;
    window->Props.tau2 = window->Props.tau3 = window->Props.tau4 = window->Props.tau5 = 1;
    loggia = AddRoom(*floor, Rect(0, -2.5, 4, -0.5, 0), "лоджия", 3);
    outer = WallAlong(*loggia, MakeXYZ(0, -2.5, 0), MakeXYZ(4, -2.5, 0));
    outer->Props.NoDefault = true;
    outer->Props.Width = 0.2;
  }
  TGap* LoggiaWindow(double from, double to, double sill = 0.9, double height = 1.5) {
    TGap* g = outer->MakeGap(to - from, height, from, sill);
    g->UpdatePoints();
    return g;
  }
  // InViewSector of the loggia for P and bound points towards the given plan targets.
  bool View(const TXYZ& P, const TXYZ& right, const TXYZ& left) {
    const TXYZ far = MakeXYZ(0, 0, 0);
    return InViewSector(*loggia, P, PointAlongLine(P, right, 200), PointAlongLine(P, left, 200), far, far, Left,
                                Right, Up, Down, CanResolve, Target);
  }

  bodytest::RecordedMessages messages;
  TWorld world;
  TBody* body = nullptr;
  TFloor* floor = nullptr;
  TRoom* room = nullptr;
  TRoomWall* wall = nullptr;
  TGap* window = nullptr;
  TRoom* loggia = nullptr;
  TRoomWall* outer = nullptr;
  TAXYZ Left, Right, Up, Down;
  bool CanResolve = false;
  TGap* Target = nullptr;
};

const TXYZ P{2, 3, 0};

}  // namespace

TEST_F(LoggiaCase, TheViewLeavesThroughTheLoggiaWindowWithItsOutline) {
  // The right bound (through x 1.25 at y -0.5) leaves at x 0.82 on a solid part of the outer
  // wall: the walk along the wall takes the window x 1.5..2.5 and its corner 0.
  TGap* g = LoggiaWindow(1.5, 2.5);
  ASSERT_TRUE(View(P, MakeXYZ(1.25, -0.5, 0), MakeXYZ(2.75, -0.5, 0)));
  ASSERT_TRUE(CanResolve);
  EXPECT_EQ(Target, g);
  // Right: entry, the corners of the north and west walls, the exit at the window's corner 0,
  // then its outer corner 0 (it lies to the left of P -> corner 0); all at P's height.
  ASSERT_EQ(Right.size(), 5u);
  EXPECT_NEAR(Right[0].x, 1.25, 1e-9);
  EXPECT_NEAR(Right[0].y, -0.5, 1e-9);
  EXPECT_EQ(Right[1], MakeXYZ(0, -0.5, 0));
  EXPECT_EQ(Right[2], MakeXYZ(0, -2.5, 0));
  EXPECT_NEAR(Right[3].x, 1.5, 1e-9);
  EXPECT_NEAR(Right[3].y, -2.5, 1e-9);
  EXPECT_NEAR(Right[4].y, -2.7, 1e-9);
  for (const TXYZ& p : Right) EXPECT_EQ(p.z, 0);
  // Left: entry, the east corners, the window's corner 1 and its outer corner 1.
  ASSERT_EQ(Left.size(), 5u);
  EXPECT_EQ(Left[1], MakeXYZ(4, -0.5, 0));
  EXPECT_EQ(Left[2], MakeXYZ(4, -2.5, 0));
  EXPECT_NEAR(Left[3].x, 2.5, 1e-9);
  EXPECT_NEAR(Left[4].y, -2.7, 1e-9);
  // Below: the feet of P on the entry and the exit wall, and the sill 0.9 above the loggia floor.
  ASSERT_EQ(Down.size(), 3u);
  EXPECT_EQ(Down[0], MakeXYZ(2, -0.5, 0));
  EXPECT_EQ(Down[1], MakeXYZ(2, -2.5, 0));
  EXPECT_EQ(Down[2], MakeXYZ(2, -2.5, 0.9));
  // Above: the same feet at the loggia's ceiling, the window's top 2.4 below it, and that point
  // carried through the outer wall, since it lies above P.
  ASSERT_EQ(Up.size(), 4u);
  EXPECT_EQ(Up[1], MakeXYZ(2, -2.5, 3));
  EXPECT_NEAR(Up[2].z, 2.4, 1e-9);
  EXPECT_NEAR(Up[3].y, -2.7, 1e-9);
  EXPECT_NEAR(Up[3].z, 2.4, 1e-9);
}

TEST_F(LoggiaCase, AWindowUpToTheCeilingAndFloorAddsNoThirdPoints) {
  TGap* g = LoggiaWindow(0.2, 3.8, 0, 3);
  ASSERT_TRUE(View(P, MakeXYZ(1.25, -0.5, 0), MakeXYZ(2.75, -0.5, 0)));
  ASSERT_TRUE(CanResolve);
  EXPECT_EQ(Target, g);
  EXPECT_EQ(Down.size(), 2u);
  EXPECT_EQ(Up.size(), 3u);  // only the point carried through the wall
}

TEST_F(LoggiaCase, ViewsThatCannotBeResolved) {
  struct TCase {
    const char* what;
    TXYZ P, right, left;
  };
  LoggiaWindow(0.5, 1.2);
  LoggiaWindow(2.8, 3.6);
  const TCase cases[] = {
      // The two bounds leave through different windows (x 0.82 and 3.18).
      {"different windows", P, MakeXYZ(1.25, -0.5, 0), MakeXYZ(2.75, -0.5, 0)},
      // The left bound ends inside the loggia: one crossing.
      {"one crossing", P, MakeXYZ(1.25, -0.5, 0), MakeXYZ(2.2, -1, 0)},
      // Entries through the west and the north wall.
      {"different entries", MakeXYZ(-2, 1, 0), MakeXYZ(0, -1.5, 0), MakeXYZ(1, -0.5, 0)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TXYZ left = std::string(c.what) == "one crossing" ? c.left : PointAlongLine(c.P, c.left, 200);
    CanResolve = true;
    EXPECT_TRUE(InViewSector(*loggia, c.P, PointAlongLine(c.P, c.right, 200), left, P, P, Left, Right, Up, Down,
                                     CanResolve, Target));
    EXPECT_FALSE(CanResolve);
    EXPECT_EQ(Target, nullptr);
  }
  // A point inside the loggia: it does not stand in the way.
  EXPECT_FALSE(View(MakeXYZ(2, -1.5, 0), MakeXYZ(1, -5, 0), MakeXYZ(3, -5, 0)));
  EXPECT_FALSE(CanResolve);
}

TEST_F(LoggiaCase, ABoundCrossingTheOutlineThreeTimesCannotBeResolved) {
  // A loggia with a notch cut into it from the south (x 1.6..2.4 up to y -1.2). The right bound
  // from (3.75, 3) towards (1.2, -2.1) enters through the north wall at x 2, leaves into the
  // notch through its top at x 1.65, enters the west arm through the notch side at y -1.3 and
  // ends there: three crossings.
  floor->DeleteRoom(loggia, false);
  loggia = AddRoom(*floor,
                   {MakeXYZ(0, -0.5, 0), MakeXYZ(0, -2.5, 0), MakeXYZ(1.6, -2.5, 0), MakeXYZ(1.6, -1.2, 0),
                    MakeXYZ(2.4, -1.2, 0), MakeXYZ(2.4, -2.5, 0), MakeXYZ(4, -2.5, 0), MakeXYZ(4, -0.5, 0)},
                   "лоджия", 3);
  ASSERT_EQ(loggia->RoomWalls.size(), 8u);
  const TXYZ from = MakeXYZ(3.75, 3, 0);
  const TXYZ inside = MakeXYZ(1.2, -2.1, 0);
  const TXYZ far = MakeXYZ(0, 0, 0);
  CanResolve = true;
  EXPECT_TRUE(InViewSector(*loggia, from, inside, PointAlongLine(from, MakeXYZ(3.5, -0.5, 0), 200), far, far, Left,
                                   Right, Up, Down, CanResolve, Target));
  EXPECT_FALSE(CanResolve);
  EXPECT_EQ(Target, nullptr);
  // The same bound carried on past the west wall crosses four times: still not resolved.
  CanResolve = true;
  EXPECT_TRUE(InViewSector(*loggia, from, PointAlongLine(from, inside, 200),
                                   PointAlongLine(from, MakeXYZ(3.5, -0.5, 0), 200), far, far, Left, Right, Up, Down,
                                   CanResolve, Target));
  EXPECT_FALSE(CanResolve);
}

TEST_F(LoggiaCase, TheRoomSeesThroughTheLoggiaWithItsSettings) {
  TGap* g = LoggiaWindow(1.5, 2.5);
  g->Props.tau1 = 0.5;
  g->Props.tau2 = 0.9;
  GetRays(*room, 0);
  ASSERT_EQ(HorizCuts(*room).size(), 1u);
  const double wide = HorizCuts(*room)[0].RaySector.FullAng;
  EXPECT_EQ(HorizCuts(*room)[0].Lodj, g);
  EXPECT_FALSE(HorizCuts(*room)[0].NextRoomExists);
  EXPECT_NEAR(HorizCuts(*room)[0].RaySector.tau0Val, 0.8, 1e-12);

  world.Params.KEOParams.UseBalkons = true;
  world.Params.KEOParams.UseBalkonsTau = true;
  GetRays(*room, 0);
  ASSERT_EQ(HorizCuts(*room).size(), 1u);
  const TGapRays& rays = HorizCuts(*room)[0];
  EXPECT_TRUE(rays.NextRoomExists);
  EXPECT_NEAR(rays.RaySector.tau0Val, 0.8 * 0.5 * 0.9, 1e-12);
  // The bounds narrow to the loggia window's outer corners (x 1.5 and 2.5 at y -2.7):
  // 2 atan(0.5 / 5.7) = 10.0257°.
  EXPECT_LT(rays.RaySector.FullAng, wide);
  EXPECT_NEAR(rays.RaySector.FullAng, 2 * std::atan(0.5 / 5.7) * 180 / 3.14159265358979323846, 1e-6);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(LoggiaCase, AnUnresolvableLoggiaLeavesTheRoomNotCalculated) {
  // Three windows: one beside the loggia (x 0.05..0.35), the loggia one second, one in the east
  // wall. The loggia now spans x 1..4: the right bound leaves it through its west wall and finds
  // the window x 1.2..1.8, the left one leaves through the window x 2.8..3.6.
  floor->DeleteRoom(loggia, false);
  loggia = AddRoom(*floor, Rect(1, -2.5, 4, -0.5, 0), "лоджия", 3);
  outer = WallAlong(*loggia, MakeXYZ(1, -2.5, 0), MakeXYZ(4, -2.5, 0));
  wall->DeleteGap(window);
  ASSERT_NE(wall->MakeGap(0.3, 1.5, 0.05, 0.8), nullptr);
  window = wall->MakeGap(1.5, 1.5, 1.25, 0.8);
  WallAlong(*room, MakeXYZ(4, 0, 0), MakeXYZ(4, 6, 0))->MakeGap(1, 1.5, 2.5, 0.8);
  LoggiaWindow(0.2, 0.8);
  LoggiaWindow(1.8, 2.6);
  room->GlobalKEO = 2;
  const std::string told = GetRays(*room, 0);
  EXPECT_EQ(room->GlobalKEO, 0);
  EXPECT_TRUE(HorizCuts(*room).empty());
  EXPECT_TRUE(room->HorizRays.empty());
  EXPECT_TRUE(room->VertRays.empty());
  EXPECT_EQ(told, "Не удалось определить обзор из светопроёма №2 через лоджию. КЕО помещения не рассчитан.");
  EXPECT_TRUE(messages.Messages().empty()) << "the command tells";
}
