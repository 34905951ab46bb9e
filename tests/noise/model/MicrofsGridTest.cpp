/*
 * Checks how window grids and vertical lines of points are laid out on a facade, without a
 * building or a world. The Facade helper builds a bare wall and turns world points back into
 * distances along, above and out of it, so one set of expected numbers serves a wall facing any
 * way. An accepted setter recomputes Points at once; a refused value leaves the earlier layout
 * standing. What fits depends on the values already set, so the order of the setter calls in the
 * tests matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/VectorMath.h"
#include "noise/model/MicrofsGrid.h"
#include "support/PointMatchers.h"
#include "world/bodies/Wall.h"

namespace {

// A bare facade wall of the given width and height whose outward normal points at angle
// `normalDeg` in plan; its corners run from the lower start along the facade (the outline
// direction of a counter-clockwise building), then up.
struct Facade {
  // The default wall faces -y and runs along +x. Its start is away from the origin, so a layout
  // that forgot the wall's position would fail.
  Facade(double width, double height, double normalDeg = -90, TXYZ start = MakeXYZ(3, 4, 1)) : wall(nullptr) {
    const double a = normalDeg * std::numbers::pi / 180;
    normal = MakeXYZ(std::cos(a), std::sin(a), 0);
    // The normal turned a quarter counter-clockwise in plan: (0, -1) gives (1, 0).
    along = MakeXYZ(-normal.y, normal.x, 0);
    wall.Normal = normal;
    wall.Points[0] = start;
    wall.Points[1] = PointAlongDirection(start, along, width);
    wall.Points[2] = AddXYZ(wall.Points[1], MakeXYZ(0, 0, height));
    wall.Points[3] = AddXYZ(start, MakeXYZ(0, 0, height));
  }
  // Metres along the facade, above its foot and out of it.
  double Along(const TXYZ& p) const { return DotVectors3D(SubtractXYZ(p, wall.Points[0]), along); }
  double Up(const TXYZ& p) const { return p.z - wall.Points[0].z; }
  double Out(const TXYZ& p) const { return DotVectors3D(SubtractXYZ(p, wall.Points[0]), normal); }

  TWall wall;
  TXYZ normal;
  TXYZ along;
};

TEST(FacadeItemsDelta, SpacingByShiftAndCount) {
  struct Case {
    double T, a;
    int n;
    double s, expected;
  };
  // The result is the clear gap between neighbouring items, not the distance between centres. With
  // a shift the last centre stands as far from the right edge as the first from the left: 20 - 2 *
  // 2 = 16 between them, less two widths of 1.5, leaves 13, or 6.5 for each of two gaps. Without a
  // shift there is one gap more than items, as both edges get one.
  const Case cases[] = {
      {20, 1.5, 3, 0, 3.875},                           // evenly spread: (20 - 4.5) / 4
      {20, 1.5, 3, 2, 6.5},                             // first centre at 2: (20 - 3 - 4) / 2
      {20, 1.5, 1, 2, 17.25},                           // one item after a shift: 20 - 2 - 0.75
      {20, 1.5, 1, 0, 9.25},                            // one item centred: (20 - 1.5) / 2
      {20, 1.5, 0, 0, -99},                             // no items
      {20, 1.5, -2, 3, -99},  {15, 1, 6, -1, 9.0 / 7},  // a negative shift spreads evenly
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(FacadeItemsDelta(c.T, c.a, c.n, c.s), c.expected)
        << c.T << " " << c.a << " " << c.n << " " << c.s;
  }
}

TEST(MicrofsGrid, WallGivesFacadeSizeAndDefaultLayout) {
  Facade f(20, 15);
  TMicrofsGrid grid(&f.wall);
  EXPECT_EQ(grid.Wall(), &f.wall);
  EXPECT_DOUBLE_EQ(grid.FacadeWidth(), 20);
  EXPECT_DOUBLE_EQ(grid.FacadeHeight(), 15);
  EXPECT_EQ(grid.GapCount(), 1);
  EXPECT_EQ(grid.FloorCount(), 1);
  EXPECT_DOUBLE_EQ(grid.FloorHeight(), 15);
  EXPECT_DOUBLE_EQ(grid.MicShift(), 2);
  EXPECT_DOUBLE_EQ(grid.GapWidth(), 1);
  // One window in the middle of the facade, half a floor up, 2 m out.
  ASSERT_EQ(grid.Points.size(), 1U);
  ASSERT_EQ(grid.Points[0].size(), 1U);
  const TXYZ p = grid.Points[0][0];
  // The middle of a 20 m facade; in the next check the single floor is 15 m high, so half of it is
  // 7.5.
  EXPECT_NEAR(f.Along(p), 10, 1e-9);
  EXPECT_NEAR(f.Up(p), 7.5, 1e-9);
  EXPECT_NEAR(f.Out(p), 2, 1e-9);
}

TEST(MicrofsGrid, WindowCentresSpreadEvenlyOrFromTheLeftShift) {
  Facade f(20, 15);
  TMicrofsGrid grid(&f.wall);
  grid.SetGapWidth(1.5);
  grid.SetGapCount(3);
  EXPECT_DOUBLE_EQ(grid.GapsDelta(), 3.875);
  ASSERT_EQ(grid.Points[0].size(), 3U);
  // The first centre is the gap plus half a window, 3.875 + 0.75 = 4.625, and each step is a gap
  // plus a window, 5.375.
  const double even[] = {4.625, 10, 15.375};
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(f.Along(grid.Points[0][j]), even[j], 1e-9) << j;

  grid.SetLeftShift(2);
  EXPECT_DOUBLE_EQ(grid.LeftShift(), 2);
  EXPECT_DOUBLE_EQ(grid.GapsDelta(), 6.5);
  // The shift is measured to the first centre, not to the window's edge. The step is 6.5 + 1.5 =
  // 8.
  const double shifted[] = {2, 10, 18};
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(f.Along(grid.Points[0][j]), shifted[j], 1e-9) << j;
}

TEST(MicrofsGrid, ACountWithoutWindowsIsRefused) {
  // No windows give the spacing -99, which the count's own check refuses.
  Facade f(20, 15);
  TMicrofsGrid grid(&f.wall);
  grid.SetGapCount(0);
  EXPECT_EQ(grid.GapCount(), 1);
  ASSERT_EQ(grid.Points.size(), 1U);
  EXPECT_EQ(grid.Points[0].size(), 1U);
}

TEST(MicrofsGrid, RefusedValuesChangeNothing) {
  Facade f(20, 15);
  TMicrofsGrid grid(&f.wall);
  // The floor height starts at the full 15 m, and six such floors would be refused, so it is
  // lowered first.
  grid.SetFloorHeight(3);
  ASSERT_DOUBLE_EQ(grid.FloorHeight(), 3);
  grid.SetFloorCount(6);  // 5 * 3 = 15 fits the facade exactly
  EXPECT_EQ(grid.FloorCount(), 6);
  EXPECT_EQ(grid.Points.size(), 6U);
  grid.SetFloorCount(7);
  EXPECT_EQ(grid.FloorCount(), 6);
  EXPECT_EQ(grid.Points.size(), 6U);
  grid.SetDownShift(0.5);  // 15 + 0.5 over the top
  EXPECT_DOUBLE_EQ(grid.DownShift(), 0);
  // Six floors are still set: 5 * 3.1 = 15.5 is over the top.
  grid.SetFloorHeight(3.1);
  EXPECT_DOUBLE_EQ(grid.FloorHeight(), 3);
  grid.SetGapHeight(3.5);  // higher than a floor
  EXPECT_DOUBLE_EQ(grid.GapHeight(), 1);
  // A window exactly as high as its floor is accepted.
  grid.SetGapHeight(3);
  EXPECT_DOUBLE_EQ(grid.GapHeight(), 3);

  // The limit itself is refused; a shift must be greater than 0.1.
  grid.SetMicShift(0.1);
  EXPECT_DOUBLE_EQ(grid.MicShift(), 2);
  grid.SetMicShift(0.11);
  EXPECT_DOUBLE_EQ(grid.MicShift(), 0.11);

  grid.SetGapWidth(1.5);
  grid.SetGapCount(3);
  grid.SetLeftShift(0.7);  // not more than half a window
  EXPECT_DOUBLE_EQ(grid.LeftShift(), 0);
  grid.SetLeftShift(8);  // (20 - 3 - 16) / 2 > 0 is accepted
  EXPECT_DOUBLE_EQ(grid.LeftShift(), 8);
  grid.SetLeftShift(9);  // (20 - 3 - 18) / 2 < 0
  EXPECT_DOUBLE_EQ(grid.LeftShift(), 8);
  grid.SetGapCount(14);  // 14 windows of 1.5 m do not fit 20 m with a shift of 8
  EXPECT_EQ(grid.GapCount(), 3);
  // Wider than the whole facade, so no gap is left between the windows.
  grid.SetGapWidth(30);
  EXPECT_DOUBLE_EQ(grid.GapWidth(), 1.5);
}

TEST(MicrofsGrid, FloorsStackFromHalfAFloorOrTheDownShift) {
  Facade f(20, 15);
  TMicrofsGrid grid(&f.wall);
  grid.SetFloorHeight(3);
  grid.SetFloorCount(4);
  // Without a down shift the lowest points stand half a floor up, 3 / 2 = 1.5.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(f.Up(grid.Points[i][0]), 1.5 + 3 * i, 1e-9) << i;
  grid.SetDownShift(1.2);
  // The down shift replaces the half floor and is not added to it: 1.2, 4.2, 7.2, 10.2.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(f.Up(grid.Points[i][0]), 1.2 + 3 * i, 1e-9) << i;
}

TEST(MicrofsGrid, PointsStandMicShiftInFrontOfAnAngledFacade) {
  // Includes angles along both axes and between them, so a swapped or wrongly signed component of
  // the normal shows up in at least one case.
  for (double normalDeg : {-90.0, 0.0, 30.0, 90.0, 135.0, 200.0}) {
    Facade f(12, 9, normalDeg, MakeXYZ(-5, 7, 2));
    TMicrofsGrid grid(&f.wall);
    grid.SetFloorHeight(3);
    grid.SetFloorCount(3);
    grid.SetGapCount(4);
    grid.SetMicShift(1.5);
    ASSERT_EQ(grid.Points.size(), 3U);
    for (const TAXYZ& floor : grid.Points) {
      ASSERT_EQ(floor.size(), 4U);
      for (const TXYZ& p : floor) {
        EXPECT_NEAR(f.Out(p), 1.5, 1e-9) << normalDeg;
        EXPECT_GT(f.Along(p), 0) << normalDeg;
        EXPECT_LT(f.Along(p), 12) << normalDeg;
      }
    }
  }
}

TEST(MicrofsGrid, BringToWorldAppliesTheTransformOnceMore) {
  // Starting at the origin leaves the frame without an offset, so the expected mapping below is a
  // pure rotation.
  Facade f(20, 15, -90, MakeXYZ(0, 0, 0));
  TMicrofsGrid grid(&f.wall);
  // The constructor has already brought the points to the world, so this one is (10, -2, 7.5), and
  // the second transform takes it to (10, -7.5, -2).
  const TXYZ before = grid.Points[0][0];
  grid.BringToWorld();
  // The frame of a facade facing -y at the origin maps (x, y, z) to (x, -z, y).
  EXPECT_POINT_NEAR(grid.Points[0][0], MakeXYZ(before.x, -before.z, before.y), 1e-9);
}

TEST(MicrofsGrid, ThreeCornerFacadeHasNoWallAndNoPoints) {
  TMicrofsGrid grid(MakeXYZ(0, 0, 0), MakeXYZ(8, 0, 0), MakeXYZ(0, 0, 6), nullptr);
  EXPECT_EQ(grid.Wall(), nullptr);
  EXPECT_DOUBLE_EQ(grid.FacadeWidth(), 8);
  EXPECT_DOUBLE_EQ(grid.FacadeHeight(), 6);
  // The absolute value accepts either side: the check asks that the facade lies across y, not
  // which way it faces.
  EXPECT_NEAR(std::fabs(grid.Normal().y), 1, 1e-12);
  EXPECT_EQ(grid.GapCount(), 1);
  EXPECT_TRUE(grid.Points.empty());
}

TEST(MicrofsLine, OnePointPerFloorAtItsShift) {
  Facade f(20, 15, 30);
  TMicrofsLine line(&f.wall, 6);
  EXPECT_DOUBLE_EQ(line.LeftShift(), 6);
  EXPECT_FALSE(line.MicsCreated);
  // A new line starts 1.5 m up, unlike a grid, whose down shift of 0 means half a floor.
  EXPECT_DOUBLE_EQ(line.DownShift(), 1.5);
  EXPECT_DOUBLE_EQ(line.FloorHeight(), 15);
  ASSERT_EQ(line.Points.size(), 1U);
  line.SetFloorHeight(3);
  line.SetFloorCount(5);  // 4 * 3 + 1.5 = 13.5
  ASSERT_EQ(line.Points.size(), 5U);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(f.Along(line.Points[i]), 6, 1e-9);
    EXPECT_NEAR(f.Up(line.Points[i]), 1.5 + 3 * i, 1e-9);
    EXPECT_NEAR(f.Out(line.Points[i]), 2, 1e-9);
  }
  line.SetFloorCount(6);  // 5 * 3 + 1.5 over the top
  EXPECT_EQ(line.FloorCount(), 5);

  const TAXYZ onFacade = line.LinePoints();
  // The line itself is drawn on the wall from foot to top, with no shift out of it, while Points
  // stand 2 m in front.
  ASSERT_EQ(onFacade.size(), 2U);
  EXPECT_NEAR(f.Along(onFacade[0]), 6, 1e-9);
  EXPECT_NEAR(f.Up(onFacade[0]), 0, 1e-9);
  EXPECT_NEAR(f.Up(onFacade[1]), 15, 1e-9);
  EXPECT_NEAR(f.Out(onFacade[1]), 0, 1e-9);
}

TEST(MicrofsLine, LeftShiftStaysOnTheFacade) {
  Facade f(20, 15);
  struct Case {
    double value, expected;
  };
  // Both edges are excluded: 0 and 20 are refused and the line stays at 6, while 0.01 and 19.9 are
  // accepted.
  const Case cases[] = {{0, 6}, {-1, 6}, {20, 6}, {19.9, 19.9}, {0.01, 0.01}};
  for (const Case& c : cases) {
    TMicrofsLine line(&f.wall, 6);
    line.SetLeftShift(c.value);
    EXPECT_DOUBLE_EQ(line.LeftShift(), c.expected) << c.value;
    EXPECT_NEAR(f.Along(line.Points[0]), c.expected, 1e-9) << c.value;
  }
}

TEST(MicrofsLine, AssignCopiesTheLayoutButNotTheWallOrShift) {
  Facade a(20, 15);
  // Differs from the first wall in width, height and facing, so points copied from the source
  // instead of being laid out again would fail the checks at the end.
  Facade b(10, 12, 0);
  TMicrofsLine src(&a.wall, 4);
  src.SetFloorHeight(3);
  src.SetFloorCount(3);
  src.SetMicShift(1);
  src.SetGapHeight(2);
  TMicrofsLine dst(&b.wall, 2);
  dst.Assign(src);
  EXPECT_EQ(dst.Wall(), &b.wall);
  EXPECT_DOUBLE_EQ(dst.LeftShift(), 2);
  EXPECT_EQ(dst.FloorCount(), 3);
  EXPECT_DOUBLE_EQ(dst.MicShift(), 1);
  EXPECT_DOUBLE_EQ(dst.GapHeight(), 2);
  ASSERT_EQ(dst.Points.size(), 3U);
  EXPECT_NEAR(b.Out(dst.Points[2]), 1, 1e-9);
  // The third floor on the target's own wall: 1.5 + 2 * 3 = 7.5.
  EXPECT_NEAR(b.Up(dst.Points[2]), 7.5, 1e-9);
}

}  // namespace
