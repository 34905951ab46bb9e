// The window insolation diagram's sun, its cast of a ray a minute, the runs and the norm.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "factors/InsolationFixtures.h"

using namespace insolationtest;

namespace {

// Factor from degrees to radians: the diagram gives its angles in degrees, while the standard
// sine, cosine and tangent take radians. Dividing by it turns an arctangent back into degrees.
constexpr double kDeg = M_PI / 180;

// A diagram of day 111 with the declination of the day's sine law.
std::unique_ptr<TMeanSolarDiagramm> DiagramAt(double lat, int day = 111) {
  // No world is attached here, since the sunrise, sunset, height and azimuth follow from the
  // latitude and the declination set below.
  auto d = std::make_unique<TMeanSolarDiagramm>();
  d->SetLat(lat);
  d->SetSklonenie(DayToSklonenie(day));
  return d;
}

// The counted minutes lie inside sunrise to sunset, with a margin cut from both ends that depends
// on the latitude. At 55.75 it is 60 minutes, so 289..1151 becomes 349..1091; at 60 it is 90, so
// 276..1164 becomes 366..1074. The rows at 58 and 58.01 pin the edge: the sun rises at minute 282
// in both, but counting starts at 342 or 372.
TEST(InsolationSun, SunriseSunsetAndTheCountedMinutes) {
  struct TCase {
    double lat;
    int sunrise, sunset, start, stop;
  };
  const TCase cases[] = {
      {55.75, 289, 1151, 349, 1091},
      {60, 276, 1164, 366, 1074},
      {58, 282, 1158, 342, 1098},     // 58 degrees is still in the 60-minute band
      {-58, 438, 1002, 498, 942},     // so is -58, where the days of April are short
      {58.01, 282, 1158, 372, 1068},  // beyond it the margin is an hour and a half
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.lat);
    const auto owned = DiagramAt(c.lat);
    const TMeanSolarDiagramm& d = *owned;
    EXPECT_EQ(d.SunriseMinute(), c.sunrise);
    EXPECT_EQ(d.SunsetMinute(), c.sunset);
    EXPECT_EQ(d.SunStart(), c.start);
    EXPECT_EQ(d.SunStop(), c.stop);
    // The duration ignores the margins: at 55.75 it is 1151 - 289 = 862, not the 742 between start
    // and stop.
    EXPECT_EQ(d.SolarDuration(), c.sunset - c.sunrise);
    EXPECT_EQ(d.SunriseHour(), c.sunrise / 60);
    EXPECT_EQ(d.SunsetHour(), c.sunset / 60);
  }
}

TEST(InsolationSun, PolarDayAndPolarNight) {
  const auto day = DiagramAt(70, 172);
  EXPECT_EQ(day->SunriseMinute(), 0);
  EXPECT_EQ(day->SunsetMinute(), 1440);
  EXPECT_EQ(day->SunStart(), 90);
  EXPECT_EQ(day->SunStop(), 1350);
  const auto night = DiagramAt(70, 355);
  EXPECT_EQ(night->SunriseMinute(), 720);
  EXPECT_EQ(night->SunsetMinute(), 720);
  // With sunrise and sunset both at 720, the margins push the start and the stop past each other,
  // so a loop or a clip by them must take a start beyond the stop as an empty day.
  EXPECT_GE(night->SunStart(), night->SunStop());
}

TEST(InsolationSun, ElevationAzimuthAndSunPoints) {
  const auto owned = DiagramAt(55.75);
  const TMeanSolarDiagramm& d = *owned;
  // At noon the height is 90 - latitude + declination, so 45.9772 at 55.75 implies a declination
  // of 11.7272. Azimuths run clockwise from north: 480 and 960 lie 240 minutes either side of
  // noon, and their azimuths add up to 360.
  EXPECT_NEAR(d.SolarHeight(720), 45.9772, 1e-4);
  EXPECT_NEAR(d.SolarAzimuth(480), 108.8975, 1e-4);
  EXPECT_NEAR(d.SolarAzimuth(600), 140.1483, 1e-4);
  EXPECT_NEAR(d.SolarAzimuth(960), 251.1025, 1e-4);
  const auto ownedPlaced = DiagramAt(55.75);
  TMeanSolarDiagramm& placed = *ownedPlaced;
  placed.SolarPoint = MakeXYZ(10, 20, 3);
  for (int m : {480, 720, 960}) {
    SCOPED_TRACE(m);
    const double a = placed.SolarAzimuth(m) * kDeg;
    // The plan point keeps the z of the diagram's point and lies 10000 from it. The raised point
    // adds 10000 times the tangent of the height, so 10000 is the plan distance and not the length
    // of the ray.
    const TXYZ p2 = placed.SunPoint2D(m);
    EXPECT_NEAR(p2.x, 10 + 10000 * std::sin(a), 1e-6);
    EXPECT_NEAR(p2.y, 20 + 10000 * std::cos(a), 1e-6);
    EXPECT_DOUBLE_EQ(p2.z, 3);
    const TXYZ p3 = placed.SunPoint(m);
    EXPECT_NEAR(p3.z, 3 + 10000 * std::tan(placed.SolarHeight(m) * kDeg), 1e-6);
  }
  EXPECT_EQ(d.MinuteOfSolarAzimuth(180), 720);
  // A negative azimuth is taken round the circle, -90 as 270, and the answer is the first minute
  // at or past it. An azimuth of 400 is not folded to 40 and ends in 0.
  const int west = d.MinuteOfSolarAzimuth(-90);
  EXPECT_GE(d.SolarAzimuth(west), 270);
  EXPECT_LT(d.SolarAzimuth(west - 1), 270);
  EXPECT_EQ(d.MinuteOfSolarAzimuth(400), 0) << "no minute reaches it";
}

TEST(InsolationSun, ClockTexts) {
  TMeanSolarDiagramm d;
  // The flag adds DecretHours and wraps round midnight both ways: 1380 + 120 = 1500 becomes 60, or
  // 01:00, and 30 - 60 = -30 becomes 1410, or 23:30.
  d.DecretHours = 2;
  EXPECT_EQ(d.SolarMinuteToString(1380, true), "01:00");
  EXPECT_EQ(d.SolarMinuteToString(1380, false), "23:00");
  EXPECT_EQ(d.SolarMinuteToString(366, true), "08:06");
  d.DecretHours = -1;
  EXPECT_EQ(d.SolarMinuteToString(30, true), "23:30");
  EXPECT_EQ(d.InsolationHourMin(), "00:00");
}

// ---- The norm ----------------------------------------------------------------------------------

THiddenSector RunOf(bool hidden, int beg, int end) {
  THiddenSector run;
  run.isHidden = hidden;
  // Both ends belong to the run, so its length is end - beg + 1: 400..549 is 150 minutes.
  run.begIdx = beg;
  run.endIdx = end;
  return run;
}

// At latitude 60 one unbroken period needs 150 minutes. Sunshine broken by shade needs 180 in all,
// with at least one run whose last minute is 60 or more after its first: 400..460 qualifies,
// 400..459 does not. That is why 3 x 60 + 5 = 185 fails while 3 x 61 = 183 passes. Shade before or
// after a single sunlit run does not interrupt it.
TEST(InsolationNorm, ContinuousAndInterruptedInsolation) {
  struct TCase {
    const char* name;
    THiddenSectors runs;
    bool met;
  };
  const TCase cases[] = {
      {"150 sunlit", {RunOf(false, 400, 549)}, true},
      {"149 sunlit", {RunOf(false, 400, 548)}, false},
      {"100 sunlit, 20 shaded, 60 sunlit: 180 needed",
       {RunOf(false, 400, 499), RunOf(true, 500, 519), RunOf(false, 520, 579)},
       false},
      {"120 sunlit, 10 shaded, 60 sunlit", {RunOf(false, 400, 519), RunOf(true, 520, 529), RunOf(false, 530, 589)}, true},
      {"55 shaded, then 160 sunlit: one period of sunshine", {RunOf(true, 366, 420), RunOf(false, 421, 580)}, true},
      {"160 sunlit, then shaded", {RunOf(false, 366, 525), RunOf(true, 526, 700)}, true},
      {"three runs of 61",
       {RunOf(false, 400, 460), RunOf(true, 461, 470), RunOf(false, 471, 531), RunOf(true, 532, 540), RunOf(false, 541, 601)},
       true},
      {"three runs of 60 and one of 5: none spans 60 minutes",
       {RunOf(false, 400, 459), RunOf(true, 460, 470), RunOf(false, 471, 530), RunOf(true, 531, 540), RunOf(false, 541, 600),
        RunOf(true, 601, 610), RunOf(false, 611, 615)},
       false},
      {"all shaded", {RunOf(true, 366, 1074)}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    int sunlit = 0;
    for (const THiddenSector& run : c.runs) {
      // The norm takes the sunlit total beside the runs, so it is summed here with both ends
      // counted: the third case gives 100 + 60 = 160, under 180.
      if (!run.isHidden) sunlit += run.endIdx - run.begIdx + 1;
    }
    EXPECT_EQ(InsolationNormMet(60, c.runs, sunlit), c.met);
  }
}

// Above 58 degrees 150 minutes are needed, from 48 to 58 with both ends included 120, and below 48
// it is 90. The latitude keeps its sign, so -60 falls in the lowest band.
TEST(InsolationNorm, TheLatitudeBands) {
  struct TCase {
    double lat;
    int need;
  };
  for (const TCase c : {TCase{58.01, 150}, TCase{58, 120}, TCase{48, 120}, TCase{47.99, 90}, TCase{-60, 90}}) {
    SCOPED_TRACE(c.lat);
    const THiddenSectors runs{RunOf(false, 400, 400 + c.need - 1)};
    EXPECT_TRUE(InsolationNormMet(c.lat, runs, c.need));
    // The run is unchanged and just the total passed drops by one, so for a single run it is the
    // total that decides.
    EXPECT_FALSE(InsolationNormMet(c.lat, runs, c.need - 1));
  }
}

// ---- The cast of a site point ------------------------------------------------------------------

// A site point 1.5 m above the ground in the open, on day 111 at latitude 60.
struct OpenSite : OpenWorld {
  OpenSite() {
    diagram = AddDiagramm(world, MakeXYZ(0, 0, 1.5));
    diagram->SetSklonenie(DayToSklonenie(111));
  }
  TMeanSolarDiagramm* diagram = nullptr;
};

TEST(InsolationCast, AWholeDayInTheOpen) {
  OpenSite site;
  site.diagram->DoRayCast();
  // The cast itself writes the whole-day limit back, so the stop limit no longer reads 0
  // afterwards.
  EXPECT_EQ(site.diagram->StopLimit(), 1439) << "a view of 0..0 is the whole day";
  ASSERT_EQ(site.diagram->HiddenSectors.size(), 1u);
  const THiddenSector& run = site.diagram->HiddenSectors[0];
  EXPECT_FALSE(run.isHidden);
  EXPECT_EQ(run.begIdx, 366);
  EXPECT_EQ(run.endIdx, 1074);
  // Both end minutes are cast: 1074 - 366 + 1 = 709, or 11 hours and 49 minutes.
  EXPECT_EQ(site.diagram->InsolationTime(), 709);
  EXPECT_EQ(site.diagram->InsolationHourMin(), "11:49");
  EXPECT_TRUE(site.diagram->inNormativ());
  EXPECT_TRUE(site.messages.Messages().empty());
}

// A view across north sees the evening sun, then the morning sun: two periods of sunshine that a
// run carried from one stretch into the other would make one.
TEST(InsolationCast, AViewAcrossNorthCastsTheEveningThenTheMorning) {
  OpenSite site;
  // A start later than the stop means that the view wraps past midnight. Clipped to the counted
  // 366..1074 it leaves 1050..1074 and 366..495, stored in that order, so the runs are not sorted
  // by minute.
  site.diagram->SetStartLimit(1050);
  site.diagram->SetStopLimit(495);
  site.diagram->DoRayCast();
  ASSERT_EQ(site.diagram->HiddenSectors.size(), 2u);
  EXPECT_EQ(site.diagram->HiddenSectors[0].begIdx, 1050);
  EXPECT_EQ(site.diagram->HiddenSectors[0].endIdx, 1074);
  EXPECT_EQ(site.diagram->HiddenSectors[1].begIdx, 366);
  EXPECT_EQ(site.diagram->HiddenSectors[1].endIdx, 495);
  EXPECT_EQ(site.diagram->InsolationTime(), 25 + 130);
  // The 155 minutes would pass the 150 asked of one unbroken period, so this check fails if the
  // two runs are ever joined.
  EXPECT_FALSE(site.diagram->inNormativ()) << "interrupted: 180 minutes needed";
}

TEST(InsolationCast, LimitsOutsideTheCountedDay) {
  OpenSite site;
  // The view opens after the last counted minute, 1074, so nothing is left to cast.
  site.diagram->SetStartLimit(1080);
  site.diagram->SetStopLimit(1200);
  site.diagram->DoRayCast();
  EXPECT_TRUE(site.diagram->HiddenSectors.empty());
  EXPECT_EQ(site.diagram->InsolationTime(), 0);

  // The stop limit stays at 1200 and is clipped to 1074.
  site.diagram->SetStartLimit(1000);
  site.diagram->DoRayCast();
  ASSERT_EQ(site.diagram->HiddenSectors.size(), 1u);
  EXPECT_EQ(site.diagram->HiddenSectors[0].begIdx, 1000);
  EXPECT_EQ(site.diagram->HiddenSectors[0].endIdx, 1074);
}

TEST(InsolationCast, APolarNightGivesNoRuns) {
  OpenSite site;
  site.diagram->SetLat(70);
  // Setting the day must also replace the declination of day 111 that the site gave the diagram.
  site.diagram->SetDiagDay(355);
  // The wrapped view splits into two stretches, and both must come out empty although the counted
  // day starts no earlier than it stops.
  site.diagram->SetStartLimit(600);
  site.diagram->SetStopLimit(500);
  site.diagram->DoRayCast();
  EXPECT_TRUE(site.diagram->HiddenSectors.empty());
  EXPECT_EQ(site.diagram->InsolationTime(), 0);
}

TEST(InsolationCast, WithoutAWorldNothingIsCast) {
  bodytest::RecordedMessages messages;
  TMeanSolarDiagramm loose(MakeXYZ(0, 0, 1));
  // The refusal comes back as the returned text, and the cast shows no message of its own.
  EXPECT_EQ(loose.DoRayCast(), "Диаграмма не связана с проектом!");
  EXPECT_TRUE(loose.HiddenSectors.empty());
  EXPECT_TRUE(messages.Messages().empty()) << "the command tells";
}

// A box seen from the point between the azimuths 90 and 120: its near face x = 20 from y = 0 to
// y = -20 tan 30.
TEST(InsolationCast, ABoxHidesExactlyTheMinutesBehindIt) {
  OpenSite site;
  const double top = 14;
  // A ray at azimuth a meets the plane x = 20 at y = 20 cos a / sin a, which is 0 at 90 degrees
  // and about -11.55 at 120. The far corners at x = 40 lie within this sector, so the near face
  // alone sets its width.
  const double y1 = -20 * std::tan(30 * kDeg);
  TBody* box = AddBox(site.world, 20, y1, 40, 0, 0, top);
  site.world.CalcLimits();
  TMeanSolarDiagramm& d = *site.diagram;
  d.DoRayCast();

  // Slots 0 to 1440 also hold the sunset of a polar day. False stands for sunlit and uncounted
  // minutes alike, so the sunlit total is compared separately.
  std::vector<bool> expected(1441, false);
  int sunlit = 0;
  for (int m = d.SunStart(); m <= d.SunStop(); ++m) {
    const double a = d.SolarAzimuth(m);
    bool hidden = false;
    if (a > 90 && a < 120) {
      const double reach = 20 / std::sin(a * kDeg);  // plan distance to the near face
      // At 90 degrees the face is 20 away and its top, 12.5 above the point, stands at atan(12.5 /
      // 20) = 32.0 degrees; towards 120 the distance grows to 23.1 and the angle falls to 28.4.
      const double topAngle = std::atan((top - 1.5) / reach) / kDeg;
      // A minute this close to an edge could go either way by rounding, so the test stops there. A
      // change of box, point or day may bring one up.
      ASSERT_GT(std::abs(d.SolarHeight(m) - topAngle), 1e-3) << "minute " << m << " grazes the top";
      hidden = d.SolarHeight(m) < topAngle;
    }
    ASSERT_TRUE(std::abs(a - 90) > 1e-3 && std::abs(a - 120) > 1e-3) << "minute " << m << " grazes a side";
    expected[static_cast<std::size_t>(m)] = hidden;
    if (!hidden) ++sunlit;
  }
  std::vector<bool> found(1441, false);
  bool previousHidden = false;
  for (std::size_t i = 0; i < d.HiddenSectors.size(); ++i) {
    const THiddenSector& run = d.HiddenSectors[i];
    if (i > 0) EXPECT_NE(run.isHidden, previousHidden) << "runs alternate";
    previousHidden = run.isHidden;
    for (int m = run.begIdx; m <= run.endIdx; ++m) found[static_cast<std::size_t>(m)] = run.isHidden;
    if (!run.isHidden) continue;
    // Heights in a run are measured from the diagram's point and not from the ground: 14 - 1.5 =
    // 12.5.
    EXPECT_DOUBLE_EQ(run.begHr, top - 1.5);
    EXPECT_DOUBLE_EQ(run.endHr, top - 1.5);
    EXPECT_EQ(run.begObj, box);
    EXPECT_EQ(run.endObj, box);
    // The track holds one point for each minute of the run, both ends included.
    ASSERT_EQ(run.track.size(), static_cast<std::size_t>(run.endIdx - run.begIdx + 1));
    EXPECT_NEAR(run.track.front().x, 20, 1e-6) << "the rays meet the near face";
  }
  EXPECT_EQ(found, expected);
  EXPECT_EQ(d.InsolationTime(), sunlit);
  // Three or more alternating runs include a hidden one, so the checks on hidden runs above cannot
  // all have been skipped.
  EXPECT_GT(d.HiddenSectors.size(), 2u) << "the box stands in the morning sun";
}

TEST(InsolationCast, APointInsideABuildingIsNotCast) {
  SouthWindow site;
  TMeanSolarDiagramm* inside = AddDiagramm(site.world(), MakeXYZ(10, 5, 1.5));
  // These limits differ from those of a whole day, so the last check shows that a cast which finds
  // no point leaves them alone.
  inside->SetStartLimit(400);
  inside->SetStopLimit(800);
  inside->DoRayCast();
  EXPECT_FALSE(inside->FindGapSolarPoint());
  EXPECT_TRUE(inside->HiddenSectors.empty());
  EXPECT_EQ(inside->InsolationTime(), 0);
  EXPECT_EQ(inside->StopLimit(), 800) << "the limits of a site point are its own";
}

TEST(InsolationCast, NormativeColoursWithoutAManager) {
  OpenWorld site;
  TMeanSolarDiagramm d(MakeXYZ(0, 0, 1.5));
  d.ParentWorldObj = &site.world;
  d.UseNormativColors = true;
  // A value that is neither of the two result colours, so a change shows that the cast wrote it.
  d.LineColor = 7;
  d.DoRayCast();
  EXPECT_EQ(d.LineColor, 0x8000);
  // 600..700 holds at most 101 sunlit minutes, under the 120 needed from latitude 48 up, so the
  // second cast must replace the colour of the first.
  d.SetStartLimit(600);
  d.SetStopLimit(700);
  d.DoRayCast();
  EXPECT_EQ(d.LineColor, 0xFF);
}

}  // namespace
