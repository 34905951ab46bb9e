// The sun-path diagram of a point: its ticks over the day and the shaded runs of its cast.

#include <cmath>
#include <memory>

#include "core/CommonFunctions.h"
#include "factors/InsolationLib.h"
#include "world/bodies/Body.h"
#include "world/bodies/Gap.h"
#include "world/bodies/RoomWall.h"
#include "world/queries/WorldQueries.h"

namespace {

constexpr double kMinutesPerDay = 1440;
// The cast addresses tick m as minute m: the ticks of a cast are a minute apart with rays of 10 km.
constexpr double kMinuteInterval = 1;
constexpr double kMinutesRayLength = 10000;

// The world's sun-path diagram: 22 April 2015 at latitude 60 (longitude 30, Moscow time), a
// declination of 11.7 degrees, a tick a minute with rays of 10 km, tick marks every 5 m.
constexpr double kSunPathHeight = 0.1;
constexpr double kSunPathSklonenie = 11.7;
constexpr double kSunPathLat = 60;
constexpr double kSunPathLon = 30;
constexpr double kSunPathTimeZone = 3;
constexpr int kSunPathYear = 2015;
constexpr int kSunPathMonth = 4;
constexpr int kSunPathDay = 22;
constexpr double kSunPathTicksHeightStep = 5;
constexpr double kSunPathInterval = 1;
constexpr double kSunPathRayLength = 10000;

}  // namespace

// The minutes cut from each end of the day; both bounds are inclusive, so latitude 58 gives 60 and
// latitude 60 gives 90.
int SunMarginMinutes(double latitude) {
  return latitude >= -58 && latitude <= 58 ? 60 : 90;
}

TSolarDiagramm::TSolarDiagramm(const TXYZ& aPoint, int aCalcType) : SolarPoint(aPoint), CalcType(aCalcType) {
  IndexInGroup = -1;
}

void TSolarDiagramm::WalkReferences(TReferenceWalk& walk) {
  walk.Field(ParentGap);
}

// ---- Settings ----------------------------------------------------------------------------------

void TSolarDiagramm::SetLat(double value) {
  // A changed setting refreshes only the day's solar calculation. SolarDiagrammTicks keep their
  // old values until MakeDayLightDiagramm runs.
  if (insolation::StoreChanged(lat_, value)) Refresh();
}

void TSolarDiagramm::SetLon(double value) {
  if (insolation::StoreChanged(lon_, value)) Refresh();
}

void TSolarDiagramm::SetTimeZone(double value) {
  if (insolation::StoreChanged(timeZone_, value)) Refresh();
}

void TSolarDiagramm::SetDiagDateTime(TDateTime value) {
  if (insolation::StoreChanged(diagDateTime_, value)) Refresh();
}

void TSolarDiagramm::SetDiagInterval(double value) {
  // Written as a negation so that NaN is turned away along with zero and negative values;
  // BuildTicks divides by the interval.
  if (!(value > 0)) return;
  if (insolation::StoreChanged(diagInterval_, value)) Refresh();
}

void TSolarDiagramm::SetDiagRayLength(double value) {
  if (insolation::StoreChanged(diagRayLength_, value)) Refresh();
}

void TSolarDiagramm::SetSklonenie(double value) {
  if (insolation::StoreChanged(sklonenie_, value)) Refresh();
}

void TSolarDiagramm::Refresh() {
  // Runs for the astronomical kind alone, on the date with its time of day dropped. The other kind
  // works from the stored declination and has nothing to recalculate here.
  if (CalcType == kAstronomicalKind) mainSolarCalc_ = CalcSolarArray(lat_, lon_, std::floor(diagDateTime_), timeZone_);
}

// ---- Ticks -------------------------------------------------------------------------------------

void TSolarDiagramm::MakeDayLightDiagramm(double aInterval, double aRayLength) {
  // An interval that is not positive keeps the current one, while the ray length is taken as
  // given. The fields are written directly, so Refresh runs once, in the overload below.
  if (aInterval > 0) diagInterval_ = aInterval;
  diagRayLength_ = aRayLength;
  MakeDayLightDiagramm();
}

void TSolarDiagramm::MakeDayLightDiagramm() {
  Refresh();
  BuildTicks();
}

// Overwrites the stored interval and ray length, so the diagram stays at one-minute ticks
// afterwards.
void TSolarDiagramm::MakeMinutesDiagramm() {
  MakeDayLightDiagramm(kMinuteInterval, kMinutesRayLength);
}

void TSolarDiagramm::BuildTicks() {
  // Rounded up so that the ticks reach the end of the day: an interval of 7 gives 206 steps, the
  // last at minute 1442. One minute gives 1440 steps and 1441 ticks, indices 0 to 1440.
  const int n = static_cast<int>(std::ceil(kMinutesPerDay / diagInterval_));
  const double day = std::floor(diagDateTime_);
  const TXYZ north{SolarPoint.x, SolarPoint.y + diagRayLength_, SolarPoint.z};
  SolarDiagrammTicks.assign(static_cast<std::size_t>(n) + 1, TSolarDiagrammTick{});
  for (int i = 0; i <= n; ++i) {
    TSolarDiagrammTick& tick = SolarDiagrammTicks[static_cast<std::size_t>(i)];
    tick.TheDateTime = day + i * diagInterval_ / kMinutesPerDay;
    const double h = DayTimeToHourAngle(tick.TheDateTime);
    tick.Vang = SolarHeightDeg(h, lat_, sklonenie_);
    tick.Hang = SolarAzimuthDeg(h, lat_, sklonenie_);
    // The kernel turns counter-clockwise; the azimuth runs clockwise from north.
    tick.Pnt2D = RotatePointAround(north, SolarPoint, 0, 0, -tick.Hang);
    tick.Pnt3D = RaiseByAngle(SolarPoint, tick.Pnt2D, tick.Vang);
  }
}

// ---- Sunrise and sunset ------------------------------------------------------------------------

TDateTime TSolarDiagramm::Sunrise() const {
  // Half the day's length is taken back from noon: 7 hours give 5/24 of a day, or 05:00. Longitude
  // and time zone play no part.
  return std::floor(diagDateTime_) + (12 - HalfDayHours(lat_, sklonenie_)) / 24;
}

TDateTime TSolarDiagramm::Sunset() const {
  return std::floor(diagDateTime_) + (12 + HalfDayHours(lat_, sklonenie_)) / 24;
}

// Measured from the diagram's midnight, so that the sunset of a polar day is minute 1440.
int TSolarDiagramm::SunriseMinute() const {
  return static_cast<int>(std::nearbyint((Sunrise() - std::floor(diagDateTime_)) * kMinutesPerDay));
}

int TSolarDiagramm::SunsetMinute() const {
  return static_cast<int>(std::nearbyint((Sunset() - std::floor(diagDateTime_)) * kMinutesPerDay));
}

// With sunrise at minute 300 and sunset at 1140, latitude 60 leaves minutes 390 to 1050 for the
// cast.
int TSolarDiagramm::SunStart() const {
  return SunriseMinute() + SunMarginMinutes(lat_);
}

int TSolarDiagramm::SunStop() const {
  return SunsetMinute() - SunMarginMinutes(lat_);
}

// In minutes from sunrise to sunset, without the margins that SunStart and SunStop take off.
double TSolarDiagramm::SolarDuration() const {
  return SunsetMinute() - SunriseMinute();
}

// ---- The cast ----------------------------------------------------------------------------------

TWorld* TSolarDiagramm::World() const {
  // A world set directly takes precedence; otherwise it is reached through the window's wall, and
  // null means neither path leads to one.
  if (ParentWorld != nullptr) return ParentWorld;
  if (ParentGap == nullptr || ParentGap->RoomWall == nullptr) return nullptr;
  return ParentGap->RoomWall->ParentWorld();
}

std::string TSolarDiagramm::DoRayCast() {
  // Must come before the loop, which uses the minute as the tick index. Ticks are rebuilt and old
  // sectors cleared even when the cast is then refused; an empty string means success.
  MakeMinutesDiagramm();
  HiddenSectors.clear();
  const TWorld* world = World();
  if (world == nullptr) return kDiagramWithoutWorld;
  const int s1 = SunStart();
  const int s2 = SunStop();
  // Also refuses a day that the margins use up: at latitude 60, sunrise at 630 and sunset at 810
  // both give 720.
  if (s1 >= s2) return kSunDoesNotRise;
  bool previousHidden = false;
  for (int m = s1; m <= s2; ++m) {
    TXYZ hit;
    TBody* body = nullptr;
    TFace* face = nullptr;
    if (!TWorldQueries(*world).CheckBodyOnLine(
            SolarPoint, SolarDiagrammTicks[static_cast<std::size_t>(m)].Pnt3D, hit, body, face)) {
      // A lit minute closes the run, so the next shaded one opens a new sector. Shaded minutes 400
      // to 402 and 404 give two runs, 400..402 and 404..404.
      previousHidden = false;
      continue;
    }
    // The top of the shading body's bounding box above the solar point, not the height at which
    // the ray hits it.
    const double top = body->BoundBox[1].z - SolarPoint.z;
    if (!previousHidden) {
      THiddenSector run;
      run.begIdx = m;
      run.begHr = top;
      HiddenSectors.push_back(run);
    }
    // The run is extended even if another body now casts the shade, so begHr and endHr may belong
    // to different bodies. endIdx is the last shaded minute itself.
    THiddenSector& run = HiddenSectors.back();
    run.endIdx = m;
    run.endHr = top;
    run.track.push_back(hit);
    previousHidden = true;
  }
  return {};
}

void InitSolarDiagramm(TWorld& world) {
  if (world.SolarDiagramm != nullptr) {
    // An existing diagram keeps its own point and settings; only its ticks are rebuilt.
    world.SolarDiagramm->MakeDayLightDiagramm();
    return;
  }
  const TXYZ point{world.BoundBox[0].x + world.BoundDelta / 2, world.BoundBox[0].y + world.BoundDelta / 2,
                   kSunPathHeight};
  auto diagram = std::make_unique<TSolarDiagramm>(point, TSolarDiagramm::kDeclinationKind);
  diagram->SetSklonenie(kSunPathSklonenie);
  diagram->SetLat(kSunPathLat);
  diagram->SetLon(kSunPathLon);
  diagram->SetTimeZone(kSunPathTimeZone);
  diagram->SetDiagDateTime(DateTimeOfDate(kSunPathYear, kSunPathMonth, kSunPathDay));
  diagram->TicksHeightStep = kSunPathTicksHeightStep;
  // Comes after the setters, because the ticks are computed from the latitude, declination and
  // date stored by then.
  diagram->MakeDayLightDiagramm(kSunPathInterval, kSunPathRayLength);
  diagram->Visible = true;
  // The diagram has no window here, so World() depends on this pointer. The world owns the
  // diagram, and the diagram only points back.
  diagram->ParentWorld = &world;
  world.SolarDiagramm = std::move(diagram);
}
