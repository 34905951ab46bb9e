// The position of the sun: the astronomical model against published examples, the refraction
// bands, and the declination model of the insolation norms.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "core/NumberText.h"
#include "daylight/SolarPosition.h"

namespace {

// Days since 30 December 1899 of a calendar date and time.
double DateTime(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0) {
  using namespace std::chrono;
  const sys_days day = year{y} / month{m} / d;
  const sys_days origin = year{1899} / December / 30;
  // The day count is whole; 86400.0 keeps the time as a floating-point fraction of a day, so
  // 12:30:30, or 45030 seconds, adds 0.521181.
  return (day - origin).count() + (hh * 3600 + mm * 60 + ss) / 86400.0;
}

// The textbook example of 1992 October 13, 0h: the sun's apparent place and the equation of time.
TEST(SolarPosition, AstronomicalModelMatchesTheTextbookExample) {
  ASSERT_DOUBLE_EQ(DateTime(1992, 10, 13), 33890.0);
  const TSolarCalcArray r = CalcSolarArray(0, 0, 33890.0, 0);
  // The Julian date is the day number plus 2415018.5, with the half because Julian days begin at
  // noon: 33890 + 2415018.5 = 2448908.5.
  EXPECT_DOUBLE_EQ(r[0], 2448908.5);
  EXPECT_NEAR(r[9], 199.908942, 1e-5) << "apparent longitude (published 199.90895)";
  EXPECT_NEAR(r[11], 23.439991, 1e-5) << "obliquity";
  EXPECT_NEAR(r[12], -161.619175, 1e-5) << "right ascension, 198.38083 taken below 0";
  EXPECT_NEAR(r[13], -7.785070, 1e-5) << "declination";
  EXPECT_NEAR(r[15], 13 + 42.7 / 60, 0.1 / 60) << "equation of time, 13 min 42.7 s";
}

// The solar-position report's example at Golden, Colorado; the refraction model and the time
// difference between the clocks differ from the report's, hence the hundredth of a degree.
TEST(SolarPosition, AstronomicalModelMatchesTheSolarPositionReport) {
  const TSolarCalcArray r = CalcSolarArray(39.742476, -105.1786, DateTime(2003, 10, 17, 12, 30, 30), -7);
  // This pins the model's own value tightly; the next check compares 90 - 39.891362 = 50.108638
  // with the published zenith, 0.003 degree away.
  EXPECT_NEAR(r[26], 39.891362, 1e-5);
  EXPECT_NEAR(90 - r[26], 50.1116, 0.01) << "zenith";
  EXPECT_NEAR(r[27], 194.3402, 0.01) << "azimuth";
}

TEST(SolarPosition, SolarNoonAtTheZoneMeridianDiffersByTheEquationOfTime) {
  for (const double zone : {-5.0, 0.0, 3.0, 9.0}) {
    for (int dayOfYear = 0; dayOfYear < 365; dayOfYear += 23) {
      SCOPED_TRACE(zone);
      SCOPED_TRACE(dayOfYear);
      // 15 degrees of longitude per zone hour puts the place on the zone's meridian, which leaves
      // the equation of time as the one shift of noon.
      const TSolarCalcArray r = CalcSolarArray(55, 15 * zone, DateTime(2021, 1, 1) + dayOfYear + 0.5, zone);
      // An equation of time of 13.71 minutes puts noon at 706.29 / 1440 = 0.49048 of the day,
      // about 11:46.
      EXPECT_DOUBLE_EQ(r[17], (720 - r[15]) / 1440);
      EXPECT_NEAR(r[17], 0.5, 17.0 / 1440);
      EXPECT_NEAR(r[18] + r[19], 2 * r[17], 1e-12) << "sunrise and sunset lie about noon";
      // A degree of hour angle lasts 4 minutes and the day has two halves, hence 8: a half-day of
      // 90 degrees gives 720 minutes.
      EXPECT_DOUBLE_EQ(r[20], 8 * r[16]);
    }
  }
}

TEST(SolarPosition, RefractionBandsMeetAtTheirBounds) {
  const double t85 = std::tan(85 * M_PI / 180);
  const double tLow = std::tan(-0.575 * M_PI / 180);
  struct TCase {
    double elevation;
    double seconds;
  };
  // A bound belongs to the band below it: 5 itself takes the polynomial, 574.6 arcseconds, where
  // the tangent formula would give about 576.3.
  const TCase cases[] = {
      {85.0001, 0},
      {85, 58.1 / t85 - 0.07 / std::pow(t85, 3) + 0.000086 / std::pow(t85, 5)},
      {5, 1735 + 5 * (-518.2 + 5 * (103.4 + 5 * (-12.79 + 5 * 0.711)))},
      {-0.575, -20.772 / tLow},
      {-0.5749, 1735 - 0.5749 * (-518.2 - 0.5749 * (103.4 - 0.5749 * (-12.79 - 0.5749 * 0.711)))},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.elevation);
    EXPECT_NEAR(AtmosphericRefraction(c.elevation), c.seconds / 3600, 1e-12);
  }
  // Just above 5 degrees the tangent formula takes over.
  const double t = std::tan(5.0001 * M_PI / 180);
  EXPECT_NEAR(AtmosphericRefraction(5.0001), (58.1 / t - 0.07 / std::pow(t, 3) + 0.000086 / std::pow(t, 5)) / 3600,
              1e-12);
}

TEST(SolarPosition, PolarDayLeavesTheDayQuantitiesUndefinedButTheInstantComputed) {
  const TSolarCalcArray r = CalcSolarArray(80, 0, DateTime(2021, 6, 21, 12), 0);
  // The midsummer sun does not set at 80 degrees north, so the sunrise hour angle, sunrise, sunset
  // and day length have no value.
  for (int i : {16, 18, 19, 20}) EXPECT_TRUE(std::isnan(r[i])) << i;
  EXPECT_FALSE(std::isnan(r[17])) << "solar noon does not need a sunrise";
  // Noon elevation is about 90 - latitude + declination, here 33.4 degrees; the tolerance allows
  // for true noon falling a little off 12:00.
  EXPECT_NEAR(r[26], 90 - 80 + r[13], 0.2);
  EXPECT_FALSE(std::isnan(r[27]));
}

TEST(SolarPosition, FloatModTakesTheSignOfTheDivisor) {
  EXPECT_DOUBLE_EQ(FloatMod(-10, 360), 350);
  EXPECT_DOUBLE_EQ(FloatMod(370, 360), 10);
}

TEST(SolarPosition, DayTableHoldsEverySixMinutesOfTheDay) {
  const double date = DateTime(2015, 4, 22, 17, 5);
  const auto rows = SolarCalcDayTable(60, 30, 3, date);
  // 1440 / 6 = 240 steps, and one more row because both midnights are included. The 17:05 in the
  // date does not shift them.
  ASSERT_EQ(rows.size(), 241u);
  const auto titles = SolarCalcDayTableTitles();
  ASSERT_EQ(titles.size(), 30u);
  EXPECT_EQ(titles[0], "Date");
  EXPECT_EQ(titles[1], "Time");
  EXPECT_EQ(titles[2], "result[0]");
  EXPECT_EQ(titles[29], "result[27]");
  for (std::size_t i : {0u, 1u, 120u, 240u}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].Minute, static_cast<int>(6 * i));
    EXPECT_NEAR(rows[i].DayFraction, i * 6 / 1440.0, 1e-12);
    EXPECT_NEAR(rows[i].DateTime, DateTime(2015, 4, 22) + i * 6 / 1440.0, 1e-9);
    const TSolarCalcArray direct = CalcSolarArray(60, 30, rows[i].DateTime, 3);
    // Exact equality requires the table to hand on the very DateTime it stores. A NaN would
    // compare unequal, so the day needs a sunrise and a sunset.
    EXPECT_EQ(rows[i].Values, direct);
  }
}

// ---- Declination model -------------------------------------------------------------------------

TEST(SolarPosition, HourAnglesOfMinutesAndDates) {
  struct TCase {
    int minute;
    double angle;
  };
  for (const TCase c : {TCase{0, -180}, TCase{720, 0}, TCase{1440, 180}, TCase{1080, 90}}) {
    EXPECT_DOUBLE_EQ(MinuteToHourAngle(c.minute), c.angle) << c.minute;
  }
  EXPECT_DOUBLE_EQ(DayTimeToHourAngle(42116.5), 0);
  EXPECT_DOUBLE_EQ(DayTimeToHourAngle(42116.25), -90);
}

TEST(SolarPosition, DeclinationOfTheDayAndBack) {
  struct TCase {
    double day;
    double declination;
  };
  // The law is 23.75 * sin(2 pi (day - 81) / 365): day 111 lies 30 days on, an angle of 29.589
  // degrees, which gives 11.727.
  for (const TCase c : {TCase{111, 11.727169}, TCase{172, 23.749780}, TCase{81, 0}, TCase{235, 11.190038}}) {
    EXPECT_NEAR(DayToSklonenie(c.day), c.declination, 1e-6) << c.day;
  }
  EXPECT_EQ(SklonenieToDay(DayToSklonenie(111)), 111);
  // The arcsine covers the half-year between the solstices around day 81. Day 235 mirrors about
  // 172.25 to 109.5, and that half rounds to the even 110.
  EXPECT_EQ(SklonenieToDay(DayToSklonenie(235)), 110) << "an autumn day gives its spring twin";
  EXPECT_EQ(SklonenieToDay(23.75), 172);
  EXPECT_EQ(SklonenieToDay(40), 172) << "beyond the law's amplitude: the solstice, never a wild day";
  // Held at -23.75, the day is 81 - 91.25 = -10.25, so the result may lie before 1 January.
  EXPECT_EQ(SklonenieToDay(-40), -10);
  EXPECT_EQ(SklonenieToDay(NAN), 81);
  // A half goes to the even neighbour: 23.75 sin(0.5 * 2 pi / 365) lies half a day after day 81.
  EXPECT_EQ(SklonenieToDay(DayToSklonenie(81.5)), 82);
  // Rounding halves upwards would give 83 here.
  EXPECT_EQ(SklonenieToDay(DayToSklonenie(82.5)), 82);
}

TEST(SolarPosition, ElevationAndAzimuthOfTheDeclinationModel) {
  EXPECT_NEAR(SolarHeightDeg(0, 60, 11.73), 41.73, 1e-9);
  const double d111 = DayToSklonenie(111);
  EXPECT_NEAR(SolarHeightDeg(MinuteToHourAngle(720), 55.75, d111), 45.9772, 1e-4);
  struct TCase {
    int minute;
    double azimuth;
  };
  // Azimuth runs clockwise from north. Minutes 480 and 960 lie equally far from noon, so their
  // azimuths add up to 360.
  for (const TCase c : {TCase{480, 108.8975}, TCase{600, 140.1483}, TCase{720, 180}, TCase{960, 251.1025}}) {
    EXPECT_NEAR(SolarAzimuthDeg(MinuteToHourAngle(c.minute), 55.75, d111), c.azimuth, 1e-4) << c.minute;
  }
  // The azimuth grows through the day, through the south at noon.
  double previous = 0;
  // The walk starts just after midnight, where the azimuth is slightly above 0, and stops before
  // it wraps at the next midnight.
  for (int m = 1; m < 1440; m += 7) {
    const double a = SolarAzimuthDeg(MinuteToHourAngle(m), 60, 11.73);
    EXPECT_GT(a, previous) << m;
    previous = a;
  }
  EXPECT_GT(SolarAzimuthDeg(MinuteToHourAngle(480), 60, 11.73), 90);
  EXPECT_LT(SolarAzimuthDeg(MinuteToHourAngle(480), 60, 11.73), 180);
  EXPECT_GT(SolarAzimuthDeg(MinuteToHourAngle(960), 60, 11.73), 180);
  EXPECT_LT(SolarAzimuthDeg(MinuteToHourAngle(960), 60, 11.73), 270);
  EXPECT_NEAR(SolarAzimuthRad(0, 0, 0), 0, 1e-12) << "0/0 gives 0";
}

TEST(SolarPosition, HalfDayOfTheDeclinationModel) {
  // 276 minutes is a sunrise at 4:36, checked to half a minute.
  EXPECT_NEAR(12 - HalfDayHours(60, DayToSklonenie(111)), 276 / 60.0, 0.5 / 60);
  EXPECT_DOUBLE_EQ(HalfDayHours(0, 20), 6);
  // Here tan(70) * tan(23.75) is about 1.21, beyond what a cosine can reach, so the half-day is
  // held at 12 hours, or at 0 for the opposite sign.
  EXPECT_DOUBLE_EQ(HalfDayHours(70, 23.75), 12) << "polar day";
  EXPECT_DOUBLE_EQ(HalfDayHours(70, -23.75), 0) << "polar night";
  EXPECT_DOUBLE_EQ(HalfDayHours(-70, 23.75), 0);
}

TEST(SolarPosition, CalendarDaysAndDateTimes) {
  EXPECT_DOUBLE_EQ(DateTimeOfDate(2015, 4, 22), 42116);
  EXPECT_DOUBLE_EQ(DateTimeOfDate(1899, 12, 30), 0);
  EXPECT_DOUBLE_EQ(DateTimeOfDate(2015, 1, 1), DateTime(2015, 1, 1));
  struct TCase {
    double dateTime;
    int y, m, d;
  };
  // The time of day is dropped by rounding down, not towards zero: -0.5 belongs to 29 December.
  // NaN reads as day 0.
  for (const TCase c : {TCase{42116.75, 2015, 4, 22}, TCase{42005, 2015, 1, 1}, TCase{42369, 2015, 12, 31},
                        TCase{-0.5, 1899, 12, 29}, TCase{NAN, 1899, 12, 30}}) {
    const TCalendarDate date = DateOfDateTime(c.dateTime);
    EXPECT_EQ(date.Year, c.y) << c.dateTime;
    EXPECT_EQ(date.Month, c.m) << c.dateTime;
    EXPECT_EQ(date.Day, c.d) << c.dateTime;
  }
}

}  // namespace
