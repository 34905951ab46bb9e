// The position of the sun: the astronomical model and the declination model of the norms.

#include "daylight/SolarPosition.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include "core/NumberText.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kMinutesPerDay = 1440;
// The zenith of sunrise: the sun's radius and the refraction at the horizon.
constexpr double kSunriseZenith = 90.833;
// The amplitude of the declination over the year in the norms' sine law, degrees.
constexpr double kMaxSklonenie = 23.75;
// The declination is 0 at the spring equinox, day 81 (22 March).
constexpr double kEquinoxDay = 81;
constexpr double kDaysPerYear = 365;
// Rows of the day table: every 6 minutes from 00:00 to 24:00.
constexpr int kDayTableRows = 241;
constexpr double kDayTableStep = 0.1 / 24;

double Rad(double deg) {
  return deg * kPi / 180;
}

double Deg(double rad) {
  return rad * 180 / kPi;
}

double SinD(double deg) {
  return std::sin(Rad(deg));
}

double CosD(double deg) {
  return std::cos(Rad(deg));
}

double TanD(double deg) {
  return std::tan(Rad(deg));
}

// The inverse functions as the calculator's platform takes them: not a number outside -1..1.
double ArcCosD(double x) {
  return Deg(std::atan2(std::sqrt((1 + x) * (1 - x)), x));
}

double ArcSinD(double x) {
  return Deg(std::atan2(x, std::sqrt((1 + x) * (1 - x))));
}

// Rounding can carry an argument that is within -1..1 in exact arithmetic a hair past it.
double ClampUnit(double x) {
  return std::clamp(x, -1.0, 1.0);
}

double Frac(double t) {
  return t - std::trunc(t);
}

// Elements 0 to 15: the sun's place on the ecliptic and the equation of time.
void CalcOrbit(TSolarCalcArray& r, double dateTime, double timeZone) {
  r[0] = dateTime - timeZone / 24 + 2415018.5;
  const double jc = r[1] = (r[0] - 2451545) / 36525;
  const double l0 = r[2] = FloatMod(280.46646 + jc * (36000.76983 + jc * 0.0003032), 360);
  const double m = r[3] = 357.52911 + jc * (35999.05029 - 0.0001537 * jc);
  const double e = r[4] = 0.016708634 - jc * (0.000042037 + 0.0000001267 * jc);
  r[5] = SinD(m) * (1.914602 - jc * (0.004817 + 0.000014 * jc)) + SinD(2 * m) * (0.019993 - 0.000101 * jc) +
         SinD(3 * m) * 0.000289;
  r[6] = r[2] + r[5];
  r[7] = r[3] + r[5];
  r[8] = 1.000001018 * (1 - e * e) / (1 + e * CosD(r[7]));
  const double omega = 125.04 - 1934.136 * jc;
  const double lambda = r[9] = r[6] - 0.00569 - 0.00478 * SinD(omega);
  r[10] = 23 + (26 + (21.448 - jc * (46.815 + jc * (0.00059 - jc * 0.001813))) / 60) / 60;
  const double eps = r[11] = r[10] + 0.00256 * CosD(omega);
  r[12] = Deg(std::atan2(CosD(eps) * SinD(lambda), CosD(lambda)));
  r[13] = ArcSinD(SinD(eps) * SinD(lambda));
  const double y = r[14] = TanD(eps / 2) * TanD(eps / 2);
  r[15] = 4 * Deg(y * SinD(2 * l0) - 2 * e * SinD(m) + 4 * e * y * SinD(m) * CosD(2 * l0) -
                  0.5 * y * y * SinD(4 * l0) - 1.25 * e * e * SinD(2 * m));
}

// Elements 16 to 20: the day; not numbers where the sun does not rise or set.
void CalcDay(TSolarCalcArray& r, double latitude, double longitude, double timeZone) {
  const double delta = r[13];
  r[16] = ArcCosD(CosD(kSunriseZenith) / (CosD(latitude) * CosD(delta)) - TanD(latitude) * TanD(delta));
  r[17] = (720 - 4 * longitude - r[15] + timeZone * 60) / kMinutesPerDay;
  r[18] = r[17] - r[16] * 4 / kMinutesPerDay;
  r[19] = r[17] + r[16] * 4 / kMinutesPerDay;
  r[20] = 8 * r[16];
}

// Elements 21 to 27: the sun at the instant.
void CalcInstant(TSolarCalcArray& r, double latitude, double longitude, double dateTime, double timeZone) {
  const double delta = r[13];
  r[21] = FloatMod(Frac(dateTime) * kMinutesPerDay + r[15] + 4 * longitude - 60 * timeZone, kMinutesPerDay);
  const double quarter = r[21] / 4;
  const double h = r[22] = quarter < 0 ? quarter + 180 : quarter - 180;
  const double zenith = r[23] =
      ArcCosD(ClampUnit(SinD(latitude) * SinD(delta) + CosD(latitude) * CosD(delta) * CosD(h)));
  r[24] = 90 - zenith;
  r[25] = AtmosphericRefraction(r[24]);
  r[26] = r[24] + r[25];
  const double c =
      ArcCosD(ClampUnit((SinD(latitude) * CosD(zenith) - SinD(delta)) / (CosD(latitude) * SinD(zenith))));
  r[27] = h > 0 ? FloatMod(c + 180, 360) : FloatMod(540 - c, 360);
}

}  // namespace

// ---- Astronomical model ------------------------------------------------------------------------

TSolarCalcArray CalcSolarArray(double latitude, double longitude, double dateTime, double timeZone) {
  TSolarCalcArray r{};
  CalcOrbit(r, dateTime, timeZone);
  CalcDay(r, latitude, longitude, timeZone);
  CalcInstant(r, latitude, longitude, dateTime, timeZone);
  return r;
}

double AtmosphericRefraction(double elevation) {
  const double a = elevation;
  double seconds = 0;
  if (a > 85) {
    seconds = 0;
  } else if (a > 5) {
    const double t = TanD(a);
    seconds = 58.1 / t - 0.07 / (t * t * t) + 0.000086 / std::pow(t, 5);
  } else if (a > -0.575) {
    seconds = 1735 + a * (-518.2 + a * (103.4 + a * (-12.79 + a * 0.711)));
  } else {
    seconds = -20.772 / TanD(a);
  }
  return seconds / 3600;
}

std::vector<TSolarCalcRow> SolarCalcDayTable(double latitude, double longitude, double timeZone, double date) {
  const double day = std::floor(date);
  std::vector<TSolarCalcRow> rows(kDayTableRows);
  for (int i = 0; i < kDayTableRows; ++i) {
    TSolarCalcRow& row = rows[static_cast<std::size_t>(i)];
    row.DayFraction = i * kDayTableStep;
    row.DateTime = day + row.DayFraction;
    row.Values = CalcSolarArray(latitude, longitude, row.DateTime, timeZone);
    row.Minute = static_cast<int>(std::nearbyint(row.DayFraction * kMinutesPerDay));
  }
  return rows;
}

std::vector<std::string> SolarCalcDayTableTitles() {
  std::vector<std::string> titles{"Date", "Time"};
  for (int i = 0; i < static_cast<int>(TSolarCalcArray{}.size()); ++i) {
    titles.push_back("result[" + std::to_string(i) + "]");
  }
  return titles;
}

// ---- Declination model -------------------------------------------------------------------------

double SolarHeightRad(double hourAngle, double latitude, double declination) {
  const double h = std::asin(std::sin(latitude) * std::sin(declination) +
                             std::cos(latitude) * std::cos(declination) * std::cos(hourAngle));
  return std::isnan(h) ? 0 : h;
}

double SolarHeightDeg(double hourAngle, double latitude, double declination) {
  return Deg(SolarHeightRad(Rad(hourAngle), Rad(latitude), Rad(declination)));
}

double SolarAzimuthRad(double hourAngle, double latitude, double declination) {
  const double b = std::atan(std::cos(declination) * std::sin(hourAngle) /
                             (std::sin(latitude) * std::cos(declination) * std::cos(hourAngle) -
                              std::cos(latitude) * std::sin(declination)));
  return std::isnan(b) ? 0 : b;
}

double SolarAzimuthDeg(double hourAngle, double latitude, double declination) {
  const double b = Deg(SolarAzimuthRad(Rad(hourAngle), Rad(latitude), Rad(declination)));
  if (hourAngle <= 0) return b > 0 ? b : b + 180;
  return b > 0 ? b + 180 : b + 360;
}

double DayTimeToHourAngle(double dateTime) {
  return Frac(dateTime) * 360 - 180;
}

double MinuteToHourAngle(int minute) {
  return minute / kMinutesPerDay * 360 - 180;
}

double DayToSklonenie(double day) {
  return kMaxSklonenie * std::sin((day - kEquinoxDay) * 2 * kPi / kDaysPerYear);
}

int SklonenieToDay(double declination) {
  if (std::isnan(declination)) return static_cast<int>(kEquinoxDay);
  const double day = std::asin(ClampUnit(declination / kMaxSklonenie)) * kDaysPerYear / (2 * kPi) + kEquinoxDay;
  return static_cast<int>(std::nearbyint(day));  // a half goes to the even neighbour
}

double HalfDayHours(double latitude, double declination) {
  // Beyond the polar circles the argument leaves -1..1: a polar day or night.
  return ArcCosD(ClampUnit(-TanD(latitude) * TanD(declination))) / 15;
}

// ---- Calendar ------------------------------------------------------------------------------------

namespace {

constexpr std::chrono::sys_days kDateTimeOrigin = std::chrono::year{1899} / std::chrono::December / 30;

}  // namespace

double DateTimeOfDate(int year, int month, int day) {
  using namespace std::chrono;
  const sys_days date{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                      std::chrono::day{static_cast<unsigned>(day)}};
  return (date - kDateTimeOrigin).count();
}

TCalendarDate DateOfDateTime(double dateTime) {
  using namespace std::chrono;
  // Far beyond any calendar in use (and not a number) counts as the origin.
  const double whole = std::isfinite(dateTime) ? std::clamp(std::floor(dateTime), -1e7, 1e7) : 0;
  const year_month_day ymd{kDateTimeOrigin + days{static_cast<long long>(whole)}};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}
