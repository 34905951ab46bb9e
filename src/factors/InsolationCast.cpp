// The window insolation diagram's sun, its cast of a ray a minute and the insolation norm.

#include <algorithm>
#include <cmath>

#include "core/CommonFunctions.h"
#include "factors/InsolationLib.h"
#include "world/bodies/Body.h"
#include "world/queries/WorldQueries.h"

namespace {

constexpr int kLastMinute = 1440;
// A view of 0..0 is a view of the whole day.
constexpr int kWholeDayStopLimit = 1439;
// The norms' latitude bands and durations, minutes.
constexpr double kNorthBand = 58;
constexpr double kMiddleBand = 48;
constexpr int kNorthNeed = 150;
constexpr int kMiddleNeed = 120;
constexpr int kSouthNeed = 90;
// Interrupted insolation needs this much more and one sunlit run of at least this span.
constexpr int kInterruptedExtra = 30;
constexpr int kInterruptedLongestRun = 60;

}  // namespace

// ---- The sun of the day ------------------------------------------------------------------------

double TMeanSolarDiagramm::SolarAzimuth(int minute) const {
  return SolarAzimuthDeg(MinuteToHourAngle(minute), lat_, sklonenie_);
}

double TMeanSolarDiagramm::SolarHeight(int minute) const {
  return SolarHeightDeg(MinuteToHourAngle(minute), lat_, sklonenie_);
}

TXYZ TMeanSolarDiagramm::SunPoint2D(int minute) const {
  const TXYZ north{SolarPoint.x, SolarPoint.y + diagRayLength_, SolarPoint.z};
  // The kernel turns counter-clockwise; the azimuth runs clockwise from north.
  return RotatePointAround(north, SolarPoint, 0, 0, -SolarAzimuth(minute));
}

TXYZ TMeanSolarDiagramm::SunPoint(int minute) const {
  return RaiseByAngle(SolarPoint, SunPoint2D(minute), SolarHeight(minute));
}

int TMeanSolarDiagramm::MinuteOfSolarAzimuth(double azm) const {
  if (azm < 0) azm += 360;
  for (int m = 0; m <= kLastMinute; ++m) {
    if (SolarAzimuth(m) >= azm) return m;
  }
  return 0;
}

int TMeanSolarDiagramm::SunriseMinute() const {
  return static_cast<int>(std::nearbyint((12 - HalfDayHours(lat_, sklonenie_)) * 60));
}

int TMeanSolarDiagramm::SunsetMinute() const {
  return static_cast<int>(std::nearbyint((12 + HalfDayHours(lat_, sklonenie_)) * 60));
}

int TMeanSolarDiagramm::SunriseHour() const {
  return SunriseMinute() / 60;
}

int TMeanSolarDiagramm::SunsetHour() const {
  return SunsetMinute() / 60;
}

int TMeanSolarDiagramm::SunStart() const {
  return SunriseMinute() + SunMarginMinutes(lat_);
}

int TMeanSolarDiagramm::SunStop() const {
  return SunsetMinute() - SunMarginMinutes(lat_);
}

int TMeanSolarDiagramm::SolarDuration() const {
  return SunsetMinute() - SunriseMinute();
}

// ---- The cast ----------------------------------------------------------------------------------

std::string TMeanSolarDiagramm::DoRayCast() {
  insolationTime_ = 0;
  HiddenSectors.clear();
  const TWorld* world = ParentWorldObj;
  if (world == nullptr) return kDiagramWithoutWorld;
  if (!FindGapSolarPoint()) return {};
  const int s1 = SunStart();
  const int s2 = SunStop();
  if (startLimit_ == 0 && stopLimit_ == 0) stopLimit_ = kWholeDayStopLimit;
  // A day without a counted minute (a polar night): nothing to cast.
  if (s1 >= s2) return {};
  if (startLimit_ < stopLimit_) {
    if (startLimit_ > s2) return {};
    CastStretch(*world, std::max(s1, startLimit_), std::min(s2, stopLimit_));
  } else {
    // The view crosses north: the window sees the evening sun, then the morning sun.
    if (startLimit_ < s2) CastStretch(*world, startLimit_, s2);
    if (stopLimit_ > s1) CastStretch(*world, s1, stopLimit_);
  }
  if (UseNormativColors) {
    const bool good = inNormativ();
    if (Manager != nullptr) {
      LineColor = good ? Manager->GoodNormativColor() : Manager->BadNormativColor();
    } else {
      LineColor = good ? kDefaultGoodNormativColor : kDefaultBadNormativColor;
    }
  }
  return {};
}

// Each stretch starts its own runs: the evening and the morning of a north view are two periods
// of sunshine, never one run.
void TMeanSolarDiagramm::CastStretch(const TWorld& world, int from, int to) {
  bool runOpen = false;
  for (int m = from; m <= to; ++m) {
    TXYZ hit;
    TBody* body = nullptr;
    TFace* face = nullptr;
    const bool shaded = TWorldQueries(world).CheckBodyOnLine(SolarPoint, SunPoint(m), hit, body, face);
    if (!shaded) ++insolationTime_;
    if (!runOpen || HiddenSectors.back().isHidden != shaded) {
      THiddenSector run;
      run.isHidden = shaded;
      run.begIdx = m;
      if (shaded) {
        run.begHr = body->BoundBox[1].z - SolarPoint.z;
        run.begObj = body;
      }
      HiddenSectors.push_back(run);
      runOpen = true;
    }
    THiddenSector& run = HiddenSectors.back();
    run.endIdx = m;
    if (shaded) {
      run.endHr = body->BoundBox[1].z - SolarPoint.z;
      run.endObj = body;
      run.track.push_back(hit);
    }
  }
}

bool TMeanSolarDiagramm::inNormativ() const {
  return InsolationNormMet(lat_, HiddenSectors, insolationTime_);
}

// The interrupted rule applies only where the sunshine comes in two or more periods: one period
// after or before shade is continuous insolation.
bool InsolationNormMet(double lat, const THiddenSectors& runs, int insolationTime) {
  int need = lat > kNorthBand ? kNorthNeed : lat >= kMiddleBand ? kMiddleNeed : kSouthNeed;
  int sunlitRuns = 0;
  int longest = 0;
  for (const THiddenSector& run : runs) {
    if (run.isHidden) continue;
    ++sunlitRuns;
    longest = std::max(longest, run.endIdx - run.begIdx);
  }
  if (sunlitRuns >= 2) {
    if (longest < kInterruptedLongestRun) return false;
    need += kInterruptedExtra;
  }
  return insolationTime >= need;
}
