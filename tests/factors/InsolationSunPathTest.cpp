// The sun-path diagram of a point: its ticks, its day and the shaded runs of its cast.

#include <gtest/gtest.h>

#include <cmath>

#include "factors/InsolationFixtures.h"

using namespace insolationtest;

namespace {

// Ticks hold their angles in degrees, while the standard trigonometric functions take radians.
constexpr double kDeg = M_PI / 180;

// The date is given with a time of day of 0.3 on purpose: ticks must still count from midnight,
// 42116, whatever fraction the date carries.
std::unique_ptr<TSolarDiagramm> SunPath(const TXYZ& point, double lat = 60, double sklonenie = 11.73) {
  auto d = std::make_unique<TSolarDiagramm>(point, TSolarDiagramm::kDeclinationKind);
  d->SetLat(lat);
  d->SetSklonenie(sklonenie);
  d->SetDiagDateTime(DateTimeOfDate(2015, 4, 22) + 0.3);
  return d;
}

// A tick a minute with both midnights included makes 1440 + 1 ticks, so the index of a tick is its
// minute.
TEST(SunPathDiagram, TicksOfTheDay) {
  const auto d = SunPath(MakeXYZ(5, -3, 2));
  d->MakeMinutesDiagramm();
  ASSERT_EQ(d->SolarDiagrammTicks.size(), 1441u);
  for (int m : {0, 1, 480, 720, 1000, 1440}) {
    SCOPED_TRACE(m);
    const TSolarDiagrammTick& tick = d->SolarDiagrammTicks[static_cast<std::size_t>(m)];
    EXPECT_NEAR(tick.TheDateTime, 42116 + m / 1440.0, 1e-9) << "tick m stands for minute m of the day";
    EXPECT_NEAR(tick.Vang, SolarHeightDeg(MinuteToHourAngle(m), 60, 11.73), 1e-9);
    // The closing tick carries the azimuth of minute 0 rather than one worked out from its own
    // hour angle, so both midnights point the same way. The height above is checked with m itself.
    EXPECT_NEAR(tick.Hang, SolarAzimuthDeg(MinuteToHourAngle(m == 1440 ? 0 : m), 60, 11.73), 1e-9);
    // Azimuths run clockwise from north, so the sine goes to x and the cosine to y. The default
    // ray length of 10000 is measured in plan, which is why Pnt3D rises by the tangent of the
    // height and sinks below the point when the sun is down.
    EXPECT_NEAR(tick.Pnt2D.x, 5 + 10000 * std::sin(tick.Hang * kDeg), 1e-6);
    EXPECT_NEAR(tick.Pnt2D.y, -3 + 10000 * std::cos(tick.Hang * kDeg), 1e-6);
    EXPECT_NEAR(tick.Pnt2D.z, 2, 1e-9);
    EXPECT_NEAR(tick.Pnt3D.z, 2 + 10000 * std::tan(tick.Vang * kDeg), 1e-6);
  }
  // An azimuth of 90 lies east of the point.
  int east = 0;
  while (d->SolarDiagrammTicks[static_cast<std::size_t>(east)].Hang < 90) ++east;
  // The loop stops at the first tick at or past 90, not exactly on it. The tolerance of 60 on y
  // allows about 0.34 degrees of overshoot at a distance of 10000.
  const TXYZ p = d->SolarDiagrammTicks[static_cast<std::size_t>(east)].Pnt2D;
  EXPECT_NEAR(p.x, 5 + 10000, 3);
  EXPECT_NEAR(p.y, -3, 60);
  EXPECT_DOUBLE_EQ(d->SolarDiagrammTicks[720].Hang, 180);
  EXPECT_NEAR(d->SolarDiagrammTicks[720].Vang, 90 - 60 + 11.73, 1e-9);
}

TEST(SunPathDiagram, TheStepAndTheRayLength) {
  const auto d = SunPath(MakeXYZ(0, 0, 0));
  // 1440 / 7 is 205.7, rounded up to 206 steps, plus the starting tick. The last tick falls on
  // minute 1442, two minutes into the next day, because the step isn't shortened to fit.
  d->MakeDayLightDiagramm(7, 100);
  ASSERT_EQ(d->SolarDiagrammTicks.size(), 207u) << "ceil(1440 / 7) + 1";
  EXPECT_NEAR(d->SolarDiagrammTicks.back().TheDateTime - 42116, 206 * 7 / 1440.0, 1e-9) << "past 24:00";
  EXPECT_DOUBLE_EQ(d->DiagInterval(), 7);
  EXPECT_NEAR(Distance2D(d->SolarDiagrammTicks[100].Pnt2D, MakeXYZ(0, 0, 0)), 100, 1e-9);
  // The tick count divides the day by the step, so the setter ignores zero and negative values and
  // keeps the 7. The call without arguments below then uses that stored step.
  d->SetDiagInterval(0);
  d->SetDiagInterval(-5);
  EXPECT_DOUBLE_EQ(d->DiagInterval(), 7) << "no step of 0 or less";
  d->MakeDayLightDiagramm();
  EXPECT_EQ(d->SolarDiagrammTicks.size(), 207u);
}

TEST(SunPathDiagram, SunriseSunsetAndTheCountedMinutes) {
  // Minutes near sunrise and sunset aren't counted: the margin is 90 minutes at latitude 60 (276
  // to 366) and 60 minutes at 55, 58 and -58 (282 to 342 at 58). Sunrise and sunset lie evenly
  // around noon, 276 + 1164 = 1440. With a northern declination, latitude -58 gets the short day
  // of 564 minutes against 876 at 58.
  struct TCase {
    double lat;
    int sunrise, sunset, start, stop;
  };
  for (const TCase c : {TCase{60, 276, 1164, 366, 1074}, TCase{55, 291, 1149, 351, 1089}, TCase{58, 282, 1158, 342, 1098},
                        TCase{-58, 438, 1002, 498, 942}}) {
    SCOPED_TRACE(c.lat);
    const auto d = SunPath(MakeXYZ(0, 0, 0), c.lat);
    EXPECT_EQ(d->SunriseMinute(), c.sunrise);
    EXPECT_EQ(d->SunsetMinute(), c.sunset);
    EXPECT_EQ(d->SunStart(), c.start);
    EXPECT_EQ(d->SunStop(), c.stop);
    EXPECT_DOUBLE_EQ(d->SolarDuration(), c.sunset - c.sunrise);
    // Sunrise() is a date and time and may hold a fraction of a minute, so it is allowed half a
    // minute from the whole one.
    EXPECT_NEAR(d->Sunrise(), 42116 + c.sunrise / 1440.0, 0.5 / 1440);
  }
  // Latitude plus declination exceeds 90, so the sun never sets, and the whole day from 0 to 1440
  // stands in for sunrise and sunset.
  const auto polar = SunPath(MakeXYZ(0, 0, 0), 70, 23.75);
  EXPECT_EQ(polar->SunriseMinute(), 0);
  EXPECT_EQ(polar->SunsetMinute(), 1440);
}

TEST(SunPathDiagram, AstronomicalKindKeepsTheDayAtMidnight) {
  TSolarDiagramm d(MakeXYZ(0, 0, 0), TSolarDiagramm::kAstronomicalKind);
  d.SetLat(55.75);
  d.SetLon(37.6);
  d.SetTimeZone(3);
  // The 0.6 of a day must be dropped: the result is compared with the calculation for 42116
  // exactly. The declination kind doesn't run this calculation and returns an empty array.
  d.SetDiagDateTime(42116.6);
  EXPECT_EQ(d.MainSolarCalc(), CalcSolarArray(55.75, 37.6, 42116, 3));
  TSolarDiagramm declination(MakeXYZ(0, 0, 0), TSolarDiagramm::kDeclinationKind);
  declination.SetLat(55.75);
  EXPECT_EQ(declination.MainSolarCalc(), TSolarCalcArray{});
}

// ---- The cast ----------------------------------------------------------------------------------

struct SunPathSite {
  // The ticks have to exist before PostAt is called, since it reads the sun's direction from them.
  SunPathSite() {
    world.BoundBox = {MakeXYZ(-500, -500, 0), MakeXYZ(500, 500, 100)};
    world.CalcLimits();
    diagram = SunPath(MakeXYZ(0, 0, 1));
    diagram->ParentWorld = &world;
    diagram->MakeMinutesDiagramm();
  }
  // A thin post at 50 m from the point in the direction of the minute's sun.
  TBody* PostAt(int minute) {
    // The post is 0.04 m wide at 50 m, under 0.07 degrees seen from the point, so it misses the
    // rays of the neighbouring minutes. At 100 m it is tall enough for any minute: the noon sun at
    // 41.73 degrees crosses it near 46 m.
    const TSolarDiagrammTick& tick = diagram->SolarDiagrammTicks[static_cast<std::size_t>(minute)];
    const double x = 50 * std::sin(tick.Hang * kDeg);
    const double y = 50 * std::cos(tick.Hang * kDeg);
    TBody* post = AddBox(world, x - 0.02, y - 0.02, x + 0.02, y + 0.02, 0, 100);
    world.CalcLimits();
    return post;
  }
  // The diagram keeps a plain pointer to the world, so it is declared after it and destroyed
  // before it.
  bodytest::RecordedMessages messages;
  TWorld world;
  std::unique_ptr<TSolarDiagramm> diagram;
};

TEST(SunPathDiagram, APostHidesOneMinute) {
  SunPathSite site;
  TBody* post = site.PostAt(600);
  EXPECT_EQ(site.diagram->DoRayCast(), "");
  // A single run although the rest of the day is sunlit: this diagram lists shaded runs only,
  // whereas TMeanSolarDiagramm lists the sunlit ones too.
  ASSERT_EQ(site.diagram->HiddenSectors.size(), 1u);
  const THiddenSector& run = site.diagram->HiddenSectors[0];
  EXPECT_EQ(run.begIdx, 600);
  EXPECT_EQ(run.endIdx, 600);
  // Run heights are measured from the point, not from the ground: the post's top at 100 less the
  // point's 1 gives 99.
  EXPECT_DOUBLE_EQ(run.begHr, post->BoundBox[1].z - 1);
  EXPECT_DOUBLE_EQ(run.endHr, 99);
  // The track holds one hit point for each shaded minute, on the post's face, hence slightly off
  // 50 m.
  ASSERT_EQ(run.track.size(), 1u);
  EXPECT_NEAR(Distance2D(run.track[0], MakeXYZ(0, 0, 0)), 50, 0.05);
  EXPECT_TRUE(site.messages.Messages().empty());
}

TEST(SunPathDiagram, ShadeInterruptedByOneSunlitMinuteIsTwoRuns) {
  SunPathSite site;
  // Minute 602 stays free, so the run closes at 601 and a new one opens at 603. Both ends of a run
  // are inclusive.
  site.PostAt(600);
  site.PostAt(601);
  site.PostAt(603);
  site.diagram->DoRayCast();
  ASSERT_EQ(site.diagram->HiddenSectors.size(), 2u);
  EXPECT_EQ(site.diagram->HiddenSectors[0].begIdx, 600);
  EXPECT_EQ(site.diagram->HiddenSectors[0].endIdx, 601);
  EXPECT_EQ(site.diagram->HiddenSectors[0].track.size(), 2u);
  EXPECT_EQ(site.diagram->HiddenSectors[1].begIdx, 603);
  EXPECT_EQ(site.diagram->HiddenSectors[1].endIdx, 603);
}

TEST(SunPathDiagram, CastsWithoutAWorldOrASunriseShowWhy) {
  bodytest::RecordedMessages messages;
  auto loose = SunPath(MakeXYZ(0, 0, 0));
  // Starts with 207 coarse ticks, so the count after the cast shows that they are rebuilt even
  // though the cast then fails for want of a world.
  loose->MakeDayLightDiagramm(7, 100);
  EXPECT_EQ(loose->DoRayCast(), "Диаграмма не связана с проектом!");
  EXPECT_EQ(loose->SolarDiagrammTicks.size(), 1441u) << "the ticks are rebuilt a minute apart";
  EXPECT_TRUE(loose->HiddenSectors.empty());
  TWorld world;
  // The noon height is 90 - 70 - 23.75 = -3.75 degrees, below the horizon all day. The world is
  // set, so the missing sunrise is the reason returned.
  auto night = SunPath(MakeXYZ(0, 0, 0), 70, -23.75);
  night->ParentWorld = &world;
  EXPECT_EQ(night->DoRayCast(), "Солнце не восходит:(");
  EXPECT_TRUE(night->HiddenSectors.empty());
  EXPECT_TRUE(messages.Messages().empty()) << "the command tells";
}

TEST(SunPathDiagram, AWindowsDiagramFindsTheWorldThroughItsBuilding) {
  SouthWindow site;
  TSolarDiagramm d(MakeXYZ(3, -1, 1.5), TSolarDiagramm::kDeclinationKind);
  // ParentWorld stays unset, so World() has to go through the window to its building. With neither
  // of them it gives nullptr.
  d.ParentGap = site.window;
  EXPECT_EQ(d.World(), &site.world());
  TSolarDiagramm orphan(MakeXYZ(0, 0, 0), TSolarDiagramm::kDeclinationKind);
  EXPECT_EQ(orphan.World(), nullptr);
}

}  // namespace
