#pragma once
// Insolation: the sun-path diagram of a point of the site (TSolarDiagramm, one per world), the
// insolation diagram of one window or site point (TMeanSolarDiagramm) with its runs of sunlit and
// shaded minutes (THiddenSector), and the world's list of window diagrams with the settings they
// share (TInsolationManager), which owns its diagrams and keeps them with their windows for the
// model (world/WindowDiagramms.h).
//
// The sun is that of the declination model (daylight/SolarPosition.h): the clock is true solar
// time, +y is north, azimuths run clockwise from north, a time of day is a minute 0..1439 and the
// calculation day a zero-based day of a 365-day year.
//
// The units: InsolationLib.cpp (the window diagram's settings and texts, the manager),
// InsolationSunPath.cpp (the sun-path diagram), InsolationCast.cpp (the window diagram's sun, the
// cast and the norm) and InsolationWindowPoint.cpp (the solar point of a window, the manual point
// and its slides).

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"
#include "daylight/SolarPosition.h"
#include "world/WindowDiagramms.h"

class TWorld;
class TBody;
struct TReportOutcome;
class TGap;

// A new diagram's day of the year (22 April), latitude (degrees) and length of the rays drawn in
// the scene (m).
inline constexpr int kDefaultDiagDay = 111;
inline constexpr double kDefaultLat = 60;
inline constexpr double kDefaultSceneRayLength = 30;
// The drawing style of a new diagram and of the manager.
inline constexpr double kDefaultInsolationTextHeight = 1;
inline constexpr double kDefaultInsolationLineWidth = 0.1;
inline constexpr TColor kDefaultInsolationTextColor = 0xFF0000;  // blue
inline constexpr TColor kDefaultInsolationLineColor = 0x8000;    // green
// The colours of a met and a failed insolation norm.
inline constexpr TColor kDefaultGoodNormativColor = 0x8000;  // green
inline constexpr TColor kDefaultBadNormativColor = 0xFF;     // red

// The messages of a cast that cannot be made.
inline constexpr const char* kDiagramWithoutWorld = "Диаграмма не связана с проектом!";
inline constexpr const char* kSunDoesNotRise = "Солнце не восходит:(";

// The minutes after sunrise and before sunset that a cast does not count: an hour, an hour and a
// half beyond 58 degrees of latitude.
int SunMarginMinutes(double latitude);

namespace insolation {
// Stores a changed value and tells whether it changed; a value that is not a finite number is
// refused.
template <typename T>
bool StoreChanged(T& field, T value) {
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) return false;
  }
  if (field == value) return false;
  field = value;
  return true;
}
}  // namespace insolation

// One run of minutes of a diagram's day, shaded or sunlit.
struct THiddenSector {
  bool isHidden = false;
  int begIdx = 0;  // first minute of the run
  int endIdx = 0;  // last minute of the run
  // Shaded runs: the top of the body hit at the first and the last minute above the solar point,
  // m; the bodies hit there; the points where the rays met the bodies, one a minute.
  double begHr = 0;
  double endHr = 0;
  TBody* begObj = nullptr;
  TBody* endObj = nullptr;
  TAXYZ track;
};
using THiddenSectors = std::vector<THiddenSector>;

// The insolation norm at the latitude for the runs of a day and their sunlit minutes: 150 minutes
// beyond 58 degrees, 120 from 48 to 58, 90 below; sunshine in two or more sunlit runs needs 30
// minutes more and one run spanning at least 60 minutes from its first to its last minute.
bool InsolationNormMet(double lat, const THiddenSectors& runs, int insolationTime);

// ---- The sun-path diagram of a point -----------------------------------------------------------

// One tick of the sun-path diagram: the moment, the sun's elevation and azimuth, and the points
// that show its direction.
struct TSolarDiagrammTick {
  TDateTime TheDateTime = 0;
  // At the ray length from the solar point in the sun's azimuth, at the solar point's height.
  TXYZ Pnt2D;
  // Pnt2D lifted to the sun's elevation.
  TXYZ Pnt3D;
  double Vang = 0;  // elevation, degrees
  double Hang = 0;  // azimuth, degrees clockwise from north
  // Points of the height marks of a drawing; not filled here.
  TAXYZ HeightPoints;
};

// The sun-path diagram of one point: the sun's direction at regular steps of a day as ticks, and
// the runs of minutes in which the bodies of the world hide the sun from the point.
class TSolarDiagramm : public TWorldBasis {
 public:
  // Calculation kinds: the declination model of the norms (the only kind made) and the
  // astronomical model, which keeps the day's astronomical quantities in MainSolarCalc.
  static constexpr int kAstronomicalKind = 0;
  static constexpr int kDeclinationKind = 1;

  TSolarDiagramm(const TXYZ& aPoint, int aCalcType);
  const char* ClassName() const override { return "TSolarDiagramm"; }
  // The window it belongs to.
  void WalkReferences(TReferenceWalk& walk) override;

  // The point the diagram is drawn from and the rays are cast from.
  TXYZ SolarPoint;
  // The tick marks of a drawing.
  double TicksMaxHeight = 100;
  double TicksHeightStep = 10;
  // The owner: a world, or a window whose building lies in a world (one of the two is set).
  TWorld* ParentWorld = nullptr;
  TGap* ParentGap = nullptr;
  int CalcType = kDeclinationKind;
  // The ticks, oldest first, and the shaded runs of the last cast (isHidden, begObj and endObj
  // are left unset: every run here is shaded).
  std::vector<TSolarDiagrammTick> SolarDiagrammTicks;
  THiddenSectors HiddenSectors;

  // Settings; a changed value is stored and the diagram refreshed.
  double Lat() const { return lat_; }
  double Lon() const { return lon_; }
  double TimeZone() const { return timeZone_; }
  TDateTime DiagDateTime() const { return diagDateTime_; }
  double DiagInterval() const { return diagInterval_; }
  double DiagRayLength() const { return diagRayLength_; }
  double Sklonenie() const { return sklonenie_; }
  void SetLat(double value);
  void SetLon(double value);
  void SetTimeZone(double value);
  void SetDiagDateTime(TDateTime value);
  // A step of 0 minutes or less would make no day of ticks and is ignored.
  void SetDiagInterval(double value);
  void SetDiagRayLength(double value);
  void SetSklonenie(double value);
  // The astronomical quantities of the day at 00:00 (astronomical kind only).
  const TSolarCalcArray& MainSolarCalc() const { return mainSolarCalc_; }

  // Recomputes MainSolarCalc for the astronomical kind.
  void Refresh();
  // Stores the step and the ray length, then builds the ticks; without arguments builds them with
  // the stored values. MakeMinutesDiagramm builds a tick a minute with rays of 10 km.
  void MakeDayLightDiagramm(double aInterval, double aRayLength);
  void MakeDayLightDiagramm();
  void MakeMinutesDiagramm();
  // Casts the rays of every counted minute of the day from the solar point against the bodies of
  // the world; the shaded runs replace the earlier ones. Without a world, or on a day the sun
  // does not rise, nothing is cast and the reason is given (kDiagramWithoutWorld,
  // kSunDoesNotRise) for the command to tell; empty otherwise.
  std::string DoRayCast();
  // The world behind the owner; none when there is none.
  TWorld* World() const;
  // The table of the ticks in a new workbook opened in the spreadsheet program
  // (InsolationProtocol.cpp): the moment, the hour angle, the elevation, the azimuth and the two
  // points of every tick. Gives what the report met, for the command to tell.
  TReportOutcome SendToExcel() const;

  // Sunrise and sunset of the diagram day (date-times) and their minutes of the day; the first
  // and last minute the cast counts (an hour after sunrise and before sunset, an hour and a half
  // beyond 58 degrees); the length of the day in minutes.
  TDateTime Sunrise() const;
  TDateTime Sunset() const;
  int SunriseMinute() const;
  int SunsetMinute() const;
  int SunStart() const;
  int SunStop() const;
  double SolarDuration() const;

 private:
  void BuildTicks();
  double lat_ = 0;
  double lon_ = 0;
  double timeZone_ = 0;
  TDateTime diagDateTime_ = 0;
  double diagInterval_ = 1;
  double diagRayLength_ = 10000;
  double sklonenie_ = 0;
  TSolarCalcArray mainSolarCalc_{};
};

// Makes the world's sun-path diagram (the declination model, 22 April 2015 at latitude 60, a
// tick a minute) at the start of the world's bounds, or recomputes the one there is.
void InitSolarDiagramm(TWorld& world);

// ---- The insolation diagram of a window or site point ------------------------------------------

class TInsolationManager;

class TMeanSolarDiagramm : public TWorldBasis {
 public:
  // A diagram of the point (the origin without one) with the defaults of a new diagram.
  explicit TMeanSolarDiagramm(const TXYZ& aPoint = {});
  const char* ClassName() const override { return "TMeanSolarDiagramm"; }
  // Its settings and results by name, for the property sheets.
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& classInfo() const override { return StaticClassInfo(); }
  // The window, the loggia opening and balcony found, the bodies of the runs.
  void WalkReferences(TReferenceWalk& walk) override;

  std::string Name;
  // The point the rays start from.
  TXYZ SolarPoint;
  // Hours added to the clock times shown (decree or daylight-saving hours).
  int DecretHours = 0;
  double TextHeight = kDefaultInsolationTextHeight;
  double LineWidth = kDefaultInsolationLineWidth;
  TColor TextColor = kDefaultInsolationTextColor;
  // Replaced by the colour of the norm after a cast when UseNormativColors is on.
  TColor LineColor = kDefaultInsolationLineColor;
  bool UseNormativColors = false;
  // The window (opening of a room wall) the diagram belongs to; none for a point on the site.
  TWorldBasis* GapObj = nullptr;
  TWorld* ParentWorldObj = nullptr;
  TInsolationManager* Manager = nullptr;

  // ---- Settings (none of the setters recasts; an unchanged value does nothing) ----
  double Lat() const { return lat_; }
  void SetLat(double value);
  int DiagDay() const { return diagDay_; }
  // The declination follows the day.
  void SetDiagDay(int value);
  double Sklonenie() const { return sklonenie_; }
  // The day follows the declination (a day of the spring half of the year).
  void SetSklonenie(double value);
  double SceneRayLength() const { return sceneRayLength_; }
  void SetSceneRayLength(double value);
  // The first and last minute of the day the window can see the sun.
  int StartLimit() const { return startLimit_; }
  void SetStartLimit(int value);
  int StopLimit() const { return stopLimit_; }
  void SetStopLimit(int value);
  // The solar point is placed by the two manual shifts; switching it on derives the shifts from
  // the point where it stands.
  bool UseManualSolarPoint() const { return useManualSolarPoint_; }
  void SetUseManualSolarPoint(bool value);
  // Stored and saved with the project; no calculation reads it.
  bool UseAutoHeight() const { return useAutoHeight_; }
  void SetUseAutoHeight(bool value);
  // The walls beside the window on its start side (corner 1) and stop side (corner 0) limit the
  // view. A cast switches a border off when its corner is not on the building's section.
  bool UseLeftWallBorder() const { return useLeftWallBorder_; }
  void SetUseLeftWallBorder(bool value);
  bool UseRightWallBorder() const { return useRightWallBorder_; }
  void SetUseRightWallBorder(bool value);
  // Manual point: the distance out from the inner face of the window block (taken above 0), and
  // the offset from the middle of the window along the wall, positive towards corner 0 (taken up
  // to half the window's width); both only for a window with the manual point on.
  double ManualShiftByGapNormal() const { return manualShiftByGapNormal_; }
  void SetManualShiftByGapNormal(double value);
  double ManualShiftByGapCenter() const { return manualShiftByGapCenter_; }
  void SetManualShiftByGapCenter(double value);

  // ---- Read-only values ----
  double DiagInterval() const { return diagInterval_; }
  double DiagRayLength() const { return diagRayLength_; }
  // The calculation day as a date of 2015, and as "d mmmm" ("22 апреля").
  TDateTime DiagDate() const;
  std::string DiagDayMonth() const;
  // The sunlit minutes of the last cast, and as "hh:mm".
  int InsolationTime() const { return insolationTime_; }
  std::string InsolationHourMin() const;

  // ---- The sun of the diagram's day ----
  double SolarAzimuth(int minute) const;
  double SolarHeight(int minute) const;
  // The point at the ray length from the solar point in the sun's azimuth, at the solar point's
  // height (SunPoint2D) or lifted to the sun's elevation (SunPoint).
  TXYZ SunPoint(int minute) const;
  TXYZ SunPoint2D(int minute) const;
  // The first minute 0..1440 whose azimuth reaches azm (degrees, below 0 taken + 360); 0 when none.
  int MinuteOfSolarAzimuth(double azm) const;
  int SunriseMinute() const;
  int SunsetMinute() const;
  int SunriseHour() const;
  int SunsetHour() const;
  // The first and last minute the cast counts: an hour after sunrise and before sunset, an hour
  // and a half beyond 58 degrees of latitude.
  int SunStart() const;
  int SunStop() const;
  int SolarDuration() const;
  // The time of the minute as "hh:mm", with the decree hours when asked (wrapping past midnight).
  std::string SolarMinuteToString(int minute, bool useDecretHours) const;

  // ---- The calculation ----
  // Finds the solar point and the view limits, casts a ray a minute against the bodies of the
  // world, records the runs, totals the sunlit minutes and, when asked, colours the diagram.
  // Without a world nothing is cast and kDiagramWithoutWorld is given for the command to tell;
  // empty otherwise.
  std::string DoRayCast();
  // The geometry step of the cast: false when the point cannot be used.
  bool FindGapSolarPoint();
  // The norm (InsolationNormMet) for the runs of the last cast.
  bool inNormativ() const;
  // The insolation protocol in a new workbook opened in the spreadsheet program
  // (InsolationProtocol.cpp): the diagram is cast afresh, then the window or the site point, the
  // date, the latitude, the insolation time and the runs are written. Gives what the cast and
  // the report met, for the command to tell.
  TReportOutcome SendToExcel();

  // ---- The manual point and moving the point ----
  void SetManualShiftsBySolarPoint();
  void SetSolarPointByManualShifts();
  // A point on the site moves by v; a window's point follows its window. Either way the rays are
  // recast.
  void ShiftSolarPoint(const TXYZ& v);
  // Slides a window's manual point along the wall (slideParallel) or across it, between the
  // reveals and outside the inner face of the window block, and recasts; the shifts follow the
  // point so that the slide stays.
  void SlideSolarPointHorizontal(double delta, bool slideParallel);
  // Raises or lowers a window's manual point (never below the sill) and recasts; the cast takes
  // the height from the window again.
  void SlideSolarPointVertical(double delta);

  // ---- What the last cast found ----
  TGap* LodgObj = nullptr;   // the loggia opening in front of the window
  TBody* BalconObj = nullptr;  // the balcony above the window
  TXYZ GapStartOuterPoint;   // the outer points that bound the view on the start and stop sides
  TXYZ GapStopOuterPoint;
  TXYZ GapStartInnerPoint;   // the inner bottom corners of the window block
  TXYZ GapStopInnerPoint;
  TXYZ GapUpOuterPoint;      // the point that bounds the view from above
  TXYZ GapDownCenterInnerPoint;
  TAXYZ LeftWallContur;      // the walls that limit the start and stop sides
  TAXYZ RightWallContur;
  TAXYZ VertBalconCountur;   // the balcony's vertical section and bottom outline
  TAXYZ HorizBaclonCountur;
  double BalconDepth = 0;
  TXYZ BalconUpPoint;
  TXYZ BalconLeftPoint;      // corners 1 and 0 of the loggia opening
  TXYZ BalconRightPoint;
  THiddenSectors HiddenSectors;
  // No height was found for the point from the window, and it was raised by the day's highest
  // sun (HackHeightAngle, degrees).
  bool NeedHackHeight = false;
  double HackHeightAngle = 0;

 private:
  struct TWindowFrame;
  bool FindWindowSolarPoint(TGap& gap, TWorld& world);
  void FindLoggia(TWindowFrame& f, const TBody& body, const TXYZ& Q);
  void ApplyWallBorders(TWindowFrame& f, const TAXYZ& section);
  void PlaceAutomaticPoint(TWindowFrame& f, const TWorld& world);
  void PlaceManualPoint(TWindowFrame& f, const TWorld& world);
  void FindHeight(TWindowFrame& f, double reach, const TXYZ& planePoint);
  void FindUpperPoint(TWindowFrame& f) const;
  void ApplyLoggiaOrBalcony(TWindowFrame& f, const TWorld& world);
  void HackHeight(TWindowFrame& f);
  void CastStretch(const TWorld& world, int from, int to);
  // The window's outer bottom corners, the inner bottom corners of its block and the wall's
  // normal in plan; false without a window.
  bool WindowCorners(TXYZ& O0, TXYZ& O1, TXYZ& A, TXYZ& B, TXYZ& N0) const;
  TGap* Window() const;

  double lat_ = kDefaultLat;
  int diagDay_ = kDefaultDiagDay;
  double diagInterval_ = 1;
  double diagRayLength_ = 10000;
  double sklonenie_ = 11.73;
  double sceneRayLength_ = kDefaultSceneRayLength;
  int startLimit_ = 0;
  int stopLimit_ = 0;
  int insolationTime_ = 0;
  bool useManualSolarPoint_ = false;
  bool useAutoHeight_ = true;
  bool useLeftWallBorder_ = false;
  bool useRightWallBorder_ = false;
  double manualShiftByGapNormal_ = 0;
  double manualShiftByGapCenter_ = 0;
};

// ---- The world's list of window diagrams -------------------------------------------------------

class TInsolationManager : public TWorldBasis, public IWindowDiagramms {
 public:
  TInsolationManager();
  // Frees the diagrams, last first.
  ~TInsolationManager() override;
  TInsolationManager(const TInsolationManager&) = delete;
  TInsolationManager& operator=(const TInsolationManager&) = delete;
  const char* ClassName() const override { return "TInsolationManager"; }
  // The common settings by name, for the property sheets.
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& classInfo() const override { return StaticClassInfo(); }

  TWorld* ParentWorldObj = nullptr;

  // The common settings. Setting one passes it on to every diagram held (an unchanged value does
  // nothing): the latitude and the day through the diagrams' setters, without a recast; the
  // switch of the normative colours and the two colours recast every diagram.
  int DiagDay() const { return diagDay_; }
  double Lat() const { return lat_; }
  double SceneRayLength() const { return sceneRayLength_; }
  int DecretHours() const { return decretHours_; }
  double TextHeight() const { return textHeight_; }
  double LineWidth() const { return lineWidth_; }
  TColor TextColor() const { return textColor_; }
  TColor LineColor() const { return lineColor_; }
  bool UseNormativColors() const { return useNormativColors_; }
  TColor GoodNormativColor() const { return goodNormativColor_; }
  TColor BadNormativColor() const { return badNormativColor_; }
  void SetDiagDay(int value);
  void SetLat(double value);
  void SetSceneRayLength(double value);
  void SetDecretHours(int value);
  void SetTextHeight(double value);
  void SetLineWidth(double value);
  void SetTextColor(TColor value);
  void SetLineColor(TColor value);
  void SetUseNormativColors(bool value);
  void SetGoodNormativColor(TColor value);
  void SetBadNormativColor(TColor value);
  // The calculation day as a date of 2015, and as "d mmmm".
  TDateTime DiagDate() const;
  std::string DiagDayMonth() const;

  // Takes the diagram over (appended); it gets the manager's world and the manager. Settings are
  // not copied (AssignPropsToDiagramm). Returns the listed diagram (null for none).
  TMeanSolarDiagramm* AddDiagramm(std::unique_ptr<TMeanSolarDiagramm> dg);
  // The common settings copied to the diagram, the decree hours among them, so that its clock
  // times agree with the others'.
  void AssignPropsToDiagramm(TMeanSolarDiagramm& diag) const;
  int DiagrammsCount() const override { return static_cast<int>(diagramms_.size()); }
  // The diagram at the index, null when the index is out of range.
  TMeanSolarDiagramm* GetDiagramm(int Index) const override;
  // Takes the diagram out of the list and frees it; a diagram the manager does not hold is not
  // its to free and is left alone. True when it was freed.
  bool DeleteDiagramm(TMeanSolarDiagramm* dg);
  // Frees a diagram the manager was handed without listing it.
  void DeleteDiagramm(std::unique_ptr<TMeanSolarDiagramm> dg);
  // The diagram of the window, or none (a diagram without a window never matches).
  TMeanSolarDiagramm* DiagrammOfTheGap(const TWorldBasis* gap) const;
  bool DiagrammExists(const TWorldBasis* gap) const { return DiagrammOfTheGap(gap) != nullptr; }
  // Every diagram recast, in list order; the first diagram's reason for casting nothing, if any.
  std::string DoRayCast();

  // ---- The diagrams kept with their windows (IWindowDiagramms) ----
  TWorldBasis* WindowOf(const TWorldBasis& diagram) const override;
  void SetWindowOf(TWorldBasis& diagram, TWorldBasis* window) override;
  bool FreeDiagramm(const TWorldBasis* diagram) override;
  void FollowWindow(TWorldBasis& diagram, const TXYZ& delta) override;
  void RecastDiagramm(TWorldBasis& diagram) override;
  void RecastDiagramms() override { DoRayCast(); }
  bool ShiftDiagrammByKeys(TWorldBasis& object, std::uint8_t dir, double s, const TXYZ& shift) override;

 private:
  int diagDay_ = kDefaultDiagDay;
  double lat_ = kDefaultLat;
  double sceneRayLength_ = kDefaultSceneRayLength;
  int decretHours_ = 0;
  double textHeight_ = kDefaultInsolationTextHeight;
  double lineWidth_ = kDefaultInsolationLineWidth;
  TColor textColor_ = kDefaultInsolationTextColor;
  TColor lineColor_ = kDefaultInsolationLineColor;
  bool useNormativColors_ = false;
  TColor goodNormativColor_ = kDefaultGoodNormativColor;
  TColor badNormativColor_ = kDefaultBadNormativColor;
  std::vector<std::unique_ptr<TMeanSolarDiagramm>> diagramms_;
};

// The calculation day (zero-based, of 2015) as its date-time, and as "d mmmm" with the month's
// name in the genitive ("22 июня").
TDateTime InsolationDayDate(int day);
std::string InsolationDayMonth(int day);
