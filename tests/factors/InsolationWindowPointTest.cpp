// The solar point of a window: plain, under a balcony, into a loggia, between wall borders, raised
// by the sun; the manual point, its shifts and slides.

#include <gtest/gtest.h>

#include <cmath>

#include "factors/InsolationFixtures.h"
#include "support/PointMatchers.h"

using namespace insolationtest;

namespace {

constexpr double kDeg = M_PI / 180;

// The azimuth of P from O, clockwise from north.
double Azimuth(const TXYZ& O, const TXYZ& P) {
  const double a = std::atan2(P.x - O.x, P.y - O.y) / kDeg;
  return a < 0 ? a + 360 : a;
}

void ExpectPoint(const TXYZ& actual, double x, double y, double z, double tol = 1e-9) {
  EXPECT_NEAR(actual.x, x, tol);
  EXPECT_NEAR(actual.y, y, tol);
  EXPECT_NEAR(actual.z, z, tol);
}

// The plain window: the diagonals of the opening in plan cross at (2.95, 0.1); the plane from the
// inner bottom edge (y 0.2, z 0.9) to the outer top corner (y 0, z 2.4) stands there at 1.65.
TEST(WindowSolarPoint, APlainWindowTakesTheCrossingOfItsDiagonals) {
  SouthWindow site;
  TMeanSolarDiagramm* d = AddDiagramm(site.world(), MakeXYZ(3, -5, 7), site.window);
  ASSERT_TRUE(d->FindGapSolarPoint());
  ExpectPoint(d->SolarPoint, 2.95, 0.1, 1.65);
  EXPECT_FALSE(d->NeedHackHeight);
  EXPECT_EQ(d->LodgObj, nullptr);
  EXPECT_EQ(d->BalconObj, nullptr);
  ExpectPoint(d->GapStopInnerPoint, 2.2, 0.2, 0.9);
  ExpectPoint(d->GapStartInnerPoint, 3.7, 0.2, 0.9);
  ExpectPoint(d->GapDownCenterInnerPoint, 2.95, 0.2, 0.9);
  ExpectPoint(d->GapStartOuterPoint, 3.7, 0, 1.65);
  ExpectPoint(d->GapStopOuterPoint, 2.2, 0, 1.65);
  ExpectPoint(d->GapUpOuterPoint, 2.95, 0, 2.4);
  const int start = d->StartLimit();
  EXPECT_GE(d->SolarAzimuth(start), Azimuth(d->SolarPoint, MakeXYZ(3.7, 0, 0)));
  EXPECT_LT(d->SolarAzimuth(start - 1), Azimuth(d->SolarPoint, MakeXYZ(3.7, 0, 0)));
  const int stop = d->StopLimit();
  EXPECT_LT(d->SolarAzimuth(stop), Azimuth(d->SolarPoint, MakeXYZ(2.2, 0, 0)));
  EXPECT_GE(d->SolarAzimuth(stop + 1), Azimuth(d->SolarPoint, MakeXYZ(2.2, 0, 0)));

  d->DoRayCast();
  ASSERT_EQ(d->HiddenSectors.size(), 1u) << "nothing stands in front of the window";
  EXPECT_EQ(d->HiddenSectors[0].begIdx, std::max(start, d->SunStart()));
  EXPECT_EQ(d->HiddenSectors[0].endIdx, std::min(stop, d->SunStop()));
  EXPECT_EQ(d->InsolationTime(), d->HiddenSectors[0].endIdx - d->HiddenSectors[0].begIdx + 1);
}

// A room wall of 0.8 m puts the window's outer face 0.3 m in front of the facade: its limit points
// are off the building's outline, and the point is not used.
TEST(WindowSolarPoint, LimitsOffTheBuildingsOutlineLeaveTheWindowUncast) {
  SouthWindow site(true);
  TMeanSolarDiagramm* d = AddDiagramm(site.world(), MakeXYZ(0, 0, 0), site.window);
  EXPECT_FALSE(d->FindGapSolarPoint());
  d->DoRayCast();
  EXPECT_TRUE(d->HiddenSectors.empty());
  EXPECT_EQ(d->InsolationTime(), 0);
}

// A slab over the window from y -1.5 to the facade, 2.6 to 2.8 m high.
TEST(WindowSolarPoint, ABalconyLowersTheUpperLimitAndThePoint) {
  SouthWindow site;
  TBody* slab = AddBox(site.world(), 1, -1.5, 5, 0, 2.6, 0.2);
  site.world().ArrangeBodyBounds(slab, true);
  TMeanSolarDiagramm* d = AddDiagramm(site.world(), MakeXYZ(0, 0, 0), site.window);
  ASSERT_TRUE(d->FindGapSolarPoint());
  EXPECT_EQ(d->BalconObj, slab);
  EXPECT_FALSE(d->VertBalconCountur.empty());
  EXPECT_EQ(d->HorizBaclonCountur, slab->DownBound);
  EXPECT_NEAR(d->GapUpOuterPoint.y, -1.5, 1e-6) << "the slab's front edge bounds the view";
  EXPECT_NEAR(d->BalconDepth, 1.5, 1e-6);
  EXPECT_EQ(d->BalconUpPoint, d->GapUpOuterPoint);
  // The plane from the inner bottom edge to the slab's front edge rises 1.7 or 1.9 m over 1.7 m.
  const double rise = (d->GapUpOuterPoint.z - 0.9) / 1.7;
  EXPECT_NEAR(d->SolarPoint.z, 0.9 + 0.1 * rise, 1e-6);
  EXPECT_LT(d->SolarPoint.z, 1.65);
  // A screen counts as a balcony too; a forest strip does not.
  slab->BodyTip = kBodyScreen;
  ASSERT_TRUE(d->FindGapSolarPoint());
  EXPECT_EQ(d->BalconObj, slab);
  slab->BodyTip = kBodyForest;
  ASSERT_TRUE(d->FindGapSolarPoint());
  EXPECT_EQ(d->BalconObj, nullptr);
  ExpectPoint(d->SolarPoint, 2.95, 0.1, 1.65);
}

// A loggia room in front of the window, closed by a facade wall whose outer face is y = -1.6, with
// an opening from x 1.2 to 4.2.
TEST(WindowSolarPoint, ALoggiaBoundsTheViewByItsOpening) {
  LoggiaWindow site;
  TGap* opening = site.opening;
  ASSERT_NE(opening, nullptr);
  TMeanSolarDiagramm* d = AddDiagramm(site.building.world, MakeXYZ(0, 0, 0), site.window);
  ASSERT_TRUE(d->FindGapSolarPoint());
  EXPECT_EQ(d->LodgObj, opening);
  ExpectPoint(d->BalconLeftPoint, 4.2, -1.6, 0.9);
  ExpectPoint(d->BalconRightPoint, 1.2, -1.6, 0.9);
  EXPECT_NEAR(d->GapStartOuterPoint.x, 4.2, 1e-9);
  EXPECT_NEAR(d->GapStopOuterPoint.x, 1.2, 1e-9);
  EXPECT_NEAR(d->GapUpOuterPoint.y, -1.6, 1e-9);
  EXPECT_NEAR(d->GapUpOuterPoint.z, 2.1, 1e-9) << "the top of the loggia's opening";
  EXPECT_NEAR(d->BalconDepth, 1.6, 1e-9);
  // The diagonals from the window's inner corners to the loggia opening's corners.
  TXYZ X;
  ASSERT_TRUE(SegmentsIntersection2D(MakeXYZ(2.2, 0.2, 0), MakeXYZ(4.2, -1.6, 0), MakeXYZ(3.7, 0.2, 0),
                                     MakeXYZ(1.2, -1.6, 0), X));
  EXPECT_NEAR(d->SolarPoint.x, X.x, 1e-9);
  EXPECT_NEAR(d->SolarPoint.y, X.y, 1e-9);
}

// An L-shaped building: a wing stands south of the facade east of the window, from x 8 to 12 and
// down to y -4.
TEST(WindowSolarPoint, AWallBorderWalksToTheCornerThatNarrowsTheView) {
  interiortest::BuildingWorld building(20, 10, 12);
  TBody& body = *building.body;
  const TAXYZ outline{MakeXYZ(0, 0, 0),   MakeXYZ(8, 0, 0),   MakeXYZ(8, -4, 0),
                      MakeXYZ(12, -4, 0), MakeXYZ(12, 10, 0), MakeXYZ(0, 10, 0)};
  Reshape(building.world, body, outline);
  TAXYZ ring = outline;
  ring.push_back(ring.front());
  TFloor* floor = AddPlainFloor(body, ring, 0, 3);
  TRoom* room = AddRoom(*floor, Rect(0.5, 0.5, 6, 9.5), "Комната");
  TGap* window = room->RoomWalls.front()->MakeGap(1.5, 1.5, 1.7, 0.9);
  SouthWindow::SetBlockDepth(*window);
  TMeanSolarDiagramm* d = AddDiagramm(building.world, MakeXYZ(0, 0, 0), window);
  ASSERT_TRUE(d->FindGapSolarPoint());
  const int openStart = d->StartLimit();

  d->SetUseLeftWallBorder(true);
  d->SetUseRightWallBorder(true);
  ASSERT_TRUE(d->FindGapSolarPoint());
  EXPECT_TRUE(d->UseLeftWallBorder());
  EXPECT_TRUE(d->UseRightWallBorder());
  ASSERT_EQ(d->LeftWallContur.size(), 3u);
  ExpectPoint(d->LeftWallContur[0], 3.7, 0, 0.9, 1e-6);
  ExpectPoint(d->LeftWallContur[1], 8, 0, 0.9, 1e-6);
  ExpectPoint(d->LeftWallContur[2], 8, -4, 0.9, 1e-6);
  EXPECT_NEAR(d->GapStartOuterPoint.x, 8, 1e-6);
  EXPECT_NEAR(d->GapStartOuterPoint.y, -4, 1e-6);
  EXPECT_GT(d->StartLimit(), openStart) << "the wing hides the early morning";
  EXPECT_NEAR(d->SolarAzimuth(d->StartLimit()), Azimuth(d->SolarPoint, MakeXYZ(8, -4, 0)), 0.5);
  EXPECT_TRUE(d->RightWallContur.empty()) << "nothing narrows the view on the west";
  EXPECT_NEAR(d->GapStopOuterPoint.x, 2.2, 1e-6);
}

TEST(WindowSolarPoint, AWallBorderWhoseCornerIsOffTheSectionSwitchesOff) {
  SouthWindow site(true);
  TMeanSolarDiagramm* d = AddDiagramm(site.world(), MakeXYZ(0, 0, 0), site.window);
  d->SetUseLeftWallBorder(true);
  d->SetUseRightWallBorder(true);
  d->FindGapSolarPoint();
  EXPECT_FALSE(d->UseLeftWallBorder());
  EXPECT_FALSE(d->UseRightWallBorder());
  EXPECT_TRUE(d->LeftWallContur.empty());
}

// A window block of no depth: the plane of the height is the wall's own, and the vertical over a
// point in front of it never meets it, so the day's highest sun raises the point.
TEST(WindowSolarPoint, WithoutAHeightTheHighestSunRaisesThePoint) {
  SouthWindow site;
  site.window->Props.BlockSize = 0;
  site.window->Props.QuartaWidth = 0;
  TMeanSolarDiagramm* d = AddDiagramm(site.world(), MakeXYZ(2.95, -0.5, 0.9), site.window);
  d->SetUseManualSolarPoint(true);
  ASSERT_TRUE(d->FindGapSolarPoint());
  EXPECT_TRUE(d->NeedHackHeight);
  EXPECT_NEAR(d->HackHeightAngle, d->SolarHeight(720), 1e-9) << "noon is counted";
  EXPECT_NEAR(d->SolarPoint.z, 0.9 + 0.5 * std::tan(d->HackHeightAngle * kDeg), 1e-9);
  EXPECT_NEAR(d->SolarPoint.y, -0.5, 1e-9);
}

// ---- The manual point --------------------------------------------------------------------------

TEST(WindowSolarPoint, ManualShiftsAndThePointConvertBothWays) {
  SouthWindow site;
  TMeanSolarDiagramm* d = AddDiagramm(site.world(), MakeXYZ(2.6, -0.4, 1.3), site.window);
  d->SetManualShiftByGapNormal(0.5);
  EXPECT_DOUBLE_EQ(d->ManualShiftByGapNormal(), 0) << "only with the manual point on";
  d->SetUseManualSolarPoint(true);
  // The point stands 0.6 m out from the inner face and 0.35 m from the middle towards corner 0.
  EXPECT_NEAR(d->ManualShiftByGapNormal(), 0.6, 1e-9);
  EXPECT_NEAR(d->ManualShiftByGapCenter(), 0.35, 1e-9);
  d->SetSolarPointByManualShifts();
  ExpectPoint(d->SolarPoint, 2.6, -0.4, 0.9);

  d->SetManualShiftByGapCenter(0.76);
  d->SetManualShiftByGapNormal(0);
  d->SetManualShiftByGapNormal(-1);
  EXPECT_NEAR(d->ManualShiftByGapCenter(), 0.35, 1e-9) << "beyond half the width";
  EXPECT_NEAR(d->ManualShiftByGapNormal(), 0.6, 1e-9) << "not out of the window";
  d->SetManualShiftByGapCenter(-0.75);
  d->SetManualShiftByGapNormal(1);
  d->SetSolarPointByManualShifts();
  ExpectPoint(d->SolarPoint, 3.7, -0.8, 0.9);

  TMeanSolarDiagramm* free = AddDiagramm(site.world(), MakeXYZ(1, 1, 1));
  free->SetUseManualSolarPoint(true);
  free->SetManualShiftByGapNormal(1);
  free->SetSolarPointByManualShifts();
  EXPECT_DOUBLE_EQ(free->ManualShiftByGapNormal(), 0);
  ExpectPoint(free->SolarPoint, 1, 1, 1);
}

// A manual point beyond the outer face: its view is bounded by the lines from the inner corners
// through it, and the limits follow the point. The vertical there never meets the plane from the
// inner bottom edge to the outer top corner, so the day's highest sun raises it.
TEST(WindowSolarPoint, AManualPointBeyondTheFacadeSeesPastTheReveals) {
  SouthWindow site;
  TMeanSolarDiagramm* d = AddDiagramm(site.world(), MakeXYZ(2.95, -0.3, 0.9), site.window);
  d->SetUseManualSolarPoint(true);
  ASSERT_TRUE(d->FindGapSolarPoint());
  ExpectPoint(d->GapStartOuterPoint, 2.2 + 2 * 0.75, 0.2 - 2 * 0.5, 0.9);
  ExpectPoint(d->GapStopOuterPoint, 3.7 - 2 * 0.75, 0.2 - 2 * 0.5, 0.9);
  EXPECT_NEAR(d->SolarAzimuth(d->StartLimit()), Azimuth(d->SolarPoint, d->GapStartOuterPoint), 0.5);
  EXPECT_NEAR(d->SolarAzimuth(d->StopLimit()), Azimuth(d->SolarPoint, d->GapStopOuterPoint), 0.5);
  EXPECT_TRUE(d->NeedHackHeight);
  EXPECT_NEAR(d->SolarPoint.z, 0.9 + 0.5 * std::tan(d->HackHeightAngle * kDeg), 1e-9);
}

TEST(WindowSolarPoint, SlidesStayBetweenTheRevealsAndOutsideTheBlock) {
  bodytest::RecordedMessages messages;
  SouthWindow site;
  TMeanSolarDiagramm* d = AddDiagramm(site.world(), MakeXYZ(0, 0, 0), site.window);
  d->SlideSolarPointHorizontal(0.3, true);
  d->DoRayCast();
  ExpectPoint(d->SolarPoint, 2.95, 0.1, 1.65);
  d->SetUseManualSolarPoint(true);
  d->DoRayCast();
  ExpectPoint(d->SolarPoint, 2.95, 0.1, 1.65);

  d->SlideSolarPointHorizontal(0.3, true);
  EXPECT_NEAR(d->SolarPoint.x, 3.25, 1e-9) << "the slide along the wall stays through the cast";
  EXPECT_NEAR(d->SolarPoint.y, 0.1, 1e-9);
  EXPECT_GT(d->InsolationTime(), 0);
  d->SlideSolarPointHorizontal(0.5, true);
  EXPECT_NEAR(d->SolarPoint.x, 3.25, 1e-9) << "beyond the east reveal: refused";
  d->SlideSolarPointHorizontal(-1.1, true);
  EXPECT_NEAR(d->SolarPoint.x, 3.25, 1e-9) << "past the west reveal: refused";
  d->SlideSolarPointHorizontal(-1, true);
  EXPECT_NEAR(d->SolarPoint.x, 2.25, 1e-9);
  d->SlideSolarPointHorizontal(-0.1, true);
  EXPECT_NEAR(d->SolarPoint.x, 2.25, 1e-9) << "beyond the west reveal: refused";

  d->SlideSolarPointHorizontal(-0.5, false);
  EXPECT_NEAR(d->SolarPoint.y, -0.4, 1e-9) << "out from the facade";
  EXPECT_NEAR(d->ManualShiftByGapNormal(), 0.6, 1e-9);
  d->SlideSolarPointHorizontal(0.7, false);
  EXPECT_NEAR(d->SolarPoint.y, -0.4, 1e-9) << "into the room: refused";

  const double z = d->SolarPoint.z;
  d->SlideSolarPointVertical(-5);
  EXPECT_DOUBLE_EQ(d->SolarPoint.z, z) << "never below the sill";
  EXPECT_TRUE(messages.Messages().empty());
}

TEST(WindowSolarPoint, ASitePointMovesAndAWindowsPointFollowsItsWindow) {
  SouthWindow site;
  TMeanSolarDiagramm* free = AddDiagramm(site.world(), MakeXYZ(30, -20, 1.5));
  free->ShiftSolarPoint(MakeXYZ(5, 0, 0));
  ExpectPoint(free->SolarPoint, 35, -20, 1.5);
  EXPECT_EQ(free->InsolationTime(), 709);
  TMeanSolarDiagramm* d = AddDiagramm(site.world(), MakeXYZ(0, 0, 0), site.window);
  d->ShiftSolarPoint(MakeXYZ(5, 0, 0));
  ExpectPoint(d->SolarPoint, 2.95, 0.1, 1.65);
  EXPECT_GT(d->InsolationTime(), 0);
}

}  // namespace
