#pragma once
// The position of the sun in the sky, as pure functions of plain reals.
//
// Two models:
// - the astronomical one (CalcSolarArray): the solar-position equations of the public solar
//   calculator for a latitude, longitude, local date-time and time zone, every intermediate
//   quantity kept in one array;
// - the declination model of the insolation norms: the sun from the hour angle, the latitude and
//   a declination given in degrees, the clock taken as true solar time (noon at 12:00), and the
//   declination derived from the day of the year by a sine law.
//
// Angles are degrees unless a name ends in Rad. Latitude is positive to the north, longitude to
// the east, the time zone in hours ahead of UTC. Azimuths run clockwise from north, 0..360. A
// date-time is days since 30 December 1899, its fraction the time of day; a minute of the day is
// 0..1439 (1440 the next midnight).

#include <array>
#include <string>
#include <vector>

// The 28 quantities of the astronomical model for one instant, in the order of computation:
//  0 Julian day                          14 y = tan^2(obliquity / 2)
//  1 Julian century                      15 equation of time, minutes
//  2 geometric mean longitude of the sun 16 hour angle of sunrise
//  3 geometric mean anomaly              17 solar noon, day fraction of local time
//  4 eccentricity of the Earth's orbit   18 sunrise, day fraction
//  5 equation of the centre              19 sunset, day fraction
//  6 true longitude                      20 sunlight duration, minutes
//  7 true anomaly                        21 true solar time, minutes
//  8 radius vector, AU                   22 hour angle
//  9 apparent longitude                  23 zenith angle
// 10 mean obliquity of the ecliptic      24 elevation without refraction
// 11 corrected obliquity                 25 atmospheric refraction
// 12 right ascension                     26 elevation corrected for refraction
// 13 declination                         27 azimuth
// Where the sun does not rise or does not set that day, elements 16 and 18 to 20 are not numbers.
using TSolarCalcArray = std::array<double, 28>;

// ---- Astronomical model ------------------------------------------------------------------------

TSolarCalcArray CalcSolarArray(double latitude, double longitude, double dateTime, double timeZone);
// The refraction near the horizon, degrees, for an elevation without refraction (degrees).
double AtmosphericRefraction(double elevation);

// One row of the day table of the astronomical model: the instant, its day fraction, the 28
// quantities and the minute of the day.
struct TSolarCalcRow {
  double DateTime = 0;
  double DayFraction = 0;
  TSolarCalcArray Values{};
  int Minute = 0;
};
// The instants of the day of `date` every 6 minutes from 00:00 to 24:00 (241 rows).
std::vector<TSolarCalcRow> SolarCalcDayTable(double latitude, double longitude, double timeZone, double date);
// The column titles of that table: "Date", "Time", then "result[0]" to "result[27]".
std::vector<std::string> SolarCalcDayTableTitles();

// ---- Declination model -------------------------------------------------------------------------

// Sun elevation for the hour angle, latitude and declination; 0 where it cannot be computed.
double SolarHeightDeg(double hourAngle, double latitude, double declination);
double SolarHeightRad(double hourAngle, double latitude, double declination);
// Sun azimuth 0..360 clockwise from north.
double SolarAzimuthDeg(double hourAngle, double latitude, double declination);
// The raw angle from the south, -pi/2..pi/2, not yet put in its quadrant; 0 where it cannot be
// computed.
double SolarAzimuthRad(double hourAngle, double latitude, double declination);
// The hour angle of a date-time's time of day: -180 at midnight, 0 at noon.
double DayTimeToHourAngle(double dateTime);
double MinuteToHourAngle(int minute);
// The declination of a zero-based day of a 365-day year.
double DayToSklonenie(double day);
// The day of the spring half of the year (-10..172) with that declination (not a number: the
// equinox, day 81).
int SklonenieToDay(double declination);
// Half the length of the day, in hours of the clock; 12 in a polar day, 0 in a polar night.
double HalfDayHours(double latitude, double declination);

// ---- Calendar ------------------------------------------------------------------------------------

// The date-time of midnight at the start of a day of the Gregorian calendar (month 1..12).
double DateTimeOfDate(int year, int month, int day);
struct TCalendarDate {
  int Year = 0;
  int Month = 0;  // 1..12
  int Day = 0;    // 1..31
};
// The calendar day a date-time falls on.
TCalendarDate DateOfDateTime(double dateTime);
