// The window insolation diagram's settings and texts, and the insolation manager.

#include "factors/InsolationLib.h"

#include <array>
#include <cmath>

#include "core/CommonFunctions.h"
#include "core/ObjectLists.h"
#include "factors/FactorProperties.h"
#include "world/bodies/Body.h"
#include "world/bodies/Gap.h"

namespace {

// The calculation days count from 1 January 2015.
constexpr int kDayYear = 2015;
// Indexed by the month less one. The genitive is the form that follows a day number in Russian.
constexpr std::array<const char*, 12> kGenitiveMonths = {"января", "февраля", "марта",    "апреля",
                                                         "мая",    "июня",    "июля",     "августа",
                                                         "сентября", "октября", "ноября", "декабря"};

}  // namespace

// Counts from the last day of 2014, so day 0 is 1 January 2015 and day 111 is 22 April (31 + 28 +
// 31 = 90 days up to the end of March, then 22).
TDateTime InsolationDayDate(int day) {
  return DateTimeOfDate(kDayYear - 1, 12, 31) + day + 1;
}

// The month comes from a real date of 2015, a year of 365 days, so 29 February never appears.
std::string InsolationDayMonth(int day) {
  const TCalendarDate date = DateOfDateTime(InsolationDayDate(day));
  return std::to_string(date.Day) + " " + kGenitiveMonths[static_cast<std::size_t>(date.Month - 1)];
}

// ---- TMeanSolarDiagramm: settings --------------------------------------------------------------

TMeanSolarDiagramm::TMeanSolarDiagramm(const TXYZ& aPoint) : SolarPoint(aPoint) {
  Visible = true;
  IndexInGroup = -1;
}

// Hands the walk the pointers to world objects that the diagram holds without owning.
// ParentWorldObj and Manager are left out; AddDiagramm sets those. A new pointer to a body or
// window belongs in this list too.
void TMeanSolarDiagramm::WalkReferences(TReferenceWalk& walk) {
  walk.Field(GapObj);
  walk.Field(LodgObj);
  walk.Field(BalconObj);
  // Taken by reference so that the walk gets the pointers stored in the runs, not those of a copy.
  for (THiddenSector& run : HiddenSectors) {
    walk.Field(run.begObj);
    walk.Field(run.endObj);
  }
}

void TMeanSolarDiagramm::SetLat(double value) {
  insolation::StoreChanged(lat_, value);
}

void TMeanSolarDiagramm::SetDiagDay(int value) {
  // The declination field is written directly. Going through SetSklonenie would compute the day
  // back from the declination, and an autumn day would turn into the spring day with the same sun.
  if (insolation::StoreChanged(diagDay_, value)) sklonenie_ = DayToSklonenie(value);
}

void TMeanSolarDiagramm::SetSklonenie(double value) {
  // The mirror of SetDiagDay, again past the other setter, so that the declination stays exactly
  // as given while the day is the one found for it.
  if (insolation::StoreChanged(sklonenie_, value)) diagDay_ = SklonenieToDay(value);
}

void TMeanSolarDiagramm::SetSceneRayLength(double value) {
  insolation::StoreChanged(sceneRayLength_, value);
}

void TMeanSolarDiagramm::SetStartLimit(int value) {
  insolation::StoreChanged(startLimit_, value);
}

void TMeanSolarDiagramm::SetStopLimit(int value) {
  insolation::StoreChanged(stopLimit_, value);
}

void TMeanSolarDiagramm::SetUseManualSolarPoint(bool value) {
  if (value == useManualSolarPoint_) return;
  // The shifts are derived while the flag is still off, from the point where it stands, so that
  // switching over keeps the point in place. Switching off leaves the shifts stored.
  if (value) SetManualShiftsBySolarPoint();
  useManualSolarPoint_ = value;
}

void TMeanSolarDiagramm::SetUseAutoHeight(bool value) {
  insolation::StoreChanged(useAutoHeight_, value);
}

void TMeanSolarDiagramm::SetUseLeftWallBorder(bool value) {
  insolation::StoreChanged(useLeftWallBorder_, value);
}

void TMeanSolarDiagramm::SetUseRightWallBorder(bool value) {
  insolation::StoreChanged(useRightWallBorder_, value);
}

void TMeanSolarDiagramm::SetManualShiftByGapNormal(double value) {
  // Written as !(value > 0) so that a NaN, which fails every comparison, is refused along with
  // zero and negative values.
  if (Window() == nullptr || !useManualSolarPoint_ || !(value > 0)) return;
  manualShiftByGapNormal_ = value;
}

void TMeanSolarDiagramm::SetManualShiftByGapCenter(double value) {
  const TGap* gap = Window();
  if (gap == nullptr || !useManualSolarPoint_) return;
  // A window 1.5 wide between its outer corners takes -0.75 to 0.75, both ends included; the
  // negated test refuses a NaN as well.
  if (!(std::abs(value) <= Distance2D(gap->OutPoints[0], gap->OutPoints[1]) / 2)) return;
  manualShiftByGapCenter_ = value;
}

// ---- TMeanSolarDiagramm: texts -----------------------------------------------------------------

TDateTime TMeanSolarDiagramm::DiagDate() const {
  return InsolationDayDate(diagDay_);
}

std::string TMeanSolarDiagramm::DiagDayMonth() const {
  return InsolationDayMonth(diagDay_);
}

namespace {

// A count of minutes as the time of day "hh:mm", wrapping past midnight.
std::string ClockText(long long minutes) {
  // The remainder of a negative number is negative or zero in C++, so a day is added and the
  // remainder taken again: -30 becomes 1410, shown as 23:30, and 1500 becomes 60, shown as 01:00.
  const long long m = ((minutes % 1440) + 1440) % 1440;
  const long long h = m / 60;
  const long long mm = m % 60;
  std::string text;
  // After the wrap h is at most 23 and mm at most 59, so two digits hold each of them.
  text += static_cast<char>('0' + h / 10);
  text += static_cast<char>('0' + h % 10);
  text += ':';
  text += static_cast<char>('0' + mm / 10);
  text += static_cast<char>('0' + mm % 10);
  return text;
}

}  // namespace

// The total is a duration, so the decree hours stay out of it: 135 sunlit minutes read "02:15".
std::string TMeanSolarDiagramm::InsolationHourMin() const {
  return ClockText(insolationTime_);
}

std::string TMeanSolarDiagramm::SolarMinuteToString(int minute, bool useDecretHours) const {
  // 60LL makes the product a long long, so it cannot overflow an int. Minute 1410 with one decree
  // hour gives 1470, which ClockText shows as 00:30.
  return ClockText(static_cast<long long>(minute) + (useDecretHours ? 60LL * DecretHours : 0));
}

// ---- TInsolationManager ------------------------------------------------------------------------

TInsolationManager::TInsolationManager() {
  Visible = true;
  IndexInGroup = -1;
}

TInsolationManager::~TInsolationManager() {
  while (!diagramms_.empty()) diagramms_.pop_back();  // last first
}

// The pointer returned stays good while the list grows, because the vector moves only the owning
// pointers and not the diagrams. It ends when the diagram is deleted or the manager is destroyed.
TMeanSolarDiagramm* TInsolationManager::AddDiagramm(std::unique_ptr<TMeanSolarDiagramm> dg) {
  if (dg == nullptr) return nullptr;
  dg->ParentWorldObj = ParentWorldObj;
  dg->Manager = this;
  diagramms_.push_back(std::move(dg));
  return diagramms_.back().get();
}

// Latitude, day and ray length go through the setters, which keeps the declination in step with
// the day; the rest are plain fields. Nothing is recast, so the caller casts afterwards. The two
// norm colours are not copied and stay with the manager.
void TInsolationManager::AssignPropsToDiagramm(TMeanSolarDiagramm& diag) const {
  diag.SetLat(lat_);
  diag.SetDiagDay(diagDay_);
  diag.LineWidth = lineWidth_;
  diag.LineColor = lineColor_;
  diag.TextHeight = textHeight_;
  diag.TextColor = textColor_;
  diag.SetSceneRayLength(sceneRayLength_);
  diag.UseNormativColors = useNormativColors_;
  diag.DecretHours = decretHours_;
}

TMeanSolarDiagramm* TInsolationManager::GetDiagramm(int Index) const {
  if (Index < 0 || Index >= DiagrammsCount()) return nullptr;
  return diagramms_[static_cast<std::size_t>(Index)].get();
}

// After a true result the pointer passed in is dangling and must not be used.
bool TInsolationManager::DeleteDiagramm(TMeanSolarDiagramm* dg) {
  return TakeOutOf(diagramms_, dg) != nullptr;
}

void TInsolationManager::DeleteDiagramm(std::unique_ptr<TMeanSolarDiagramm> dg) {
  if (dg != nullptr) DeleteDiagramm(dg.get());  // never listed while someone else owns it
}

TMeanSolarDiagramm* TInsolationManager::DiagrammOfTheGap(const TWorldBasis* gap) const {
  // Site points have a null GapObj, so without this test a null argument would match the first of
  // them.
  if (gap == nullptr) return nullptr;
  for (const auto& diagram : diagramms_) {
    if (diagram->GapObj == gap) return diagram.get();
  }
  return nullptr;
}

std::string TInsolationManager::DoRayCast() {
  std::string refusal;
  for (const auto& diagram : diagramms_) {
    // Each diagram is cast even after an earlier one gave a reason; only the first reason that is
    // not empty is kept.
    std::string own = diagram->DoRayCast();
    if (refusal.empty()) refusal = std::move(own);
  }
  return refusal;
}

// An object that is no insolation diagram gives null, the same answer as a site point.
TWorldBasis* TInsolationManager::WindowOf(const TWorldBasis& diagram) const {
  const auto* held = dynamic_cast<const TMeanSolarDiagramm*>(&diagram);
  return held != nullptr ? held->GapObj : nullptr;
}

// Changes only the link: the solar point and the last cast's results stay until FollowWindow or
// RecastDiagramm is called.
void TInsolationManager::SetWindowOf(TWorldBasis& diagram, TWorldBasis* window) {
  if (auto* held = dynamic_cast<TMeanSolarDiagramm*>(&diagram)) held->GapObj = window;
}

bool TInsolationManager::FreeDiagramm(const TWorldBasis* diagram) {
  const auto* held = dynamic_cast<const TMeanSolarDiagramm*>(diagram);
  // The interface hands over a const pointer, while the list holds diagrams that may be changed;
  // the pointer serves to find the entry to free. Null and objects of other kinds give false.
  return held != nullptr && DeleteDiagramm(const_cast<TMeanSolarDiagramm*>(held));
}

void TInsolationManager::FollowWindow(TWorldBasis& diagram, const TXYZ& delta) {
  if (auto* held = dynamic_cast<TMeanSolarDiagramm*>(&diagram)) held->ShiftSolarPoint(delta);
}

void TInsolationManager::RecastDiagramm(TWorldBasis& diagram) {
  // The cast's reason for doing nothing is dropped, as the interface returns no text.
  if (auto* held = dynamic_cast<TMeanSolarDiagramm*>(&diagram)) held->DoRayCast();
}

// The result tells whether the object was a diagram, not whether it moved: true is returned even
// for a direction without a case below. A site point uses the ready vector in shift, a window's
// point uses dir and s.
bool TInsolationManager::ShiftDiagrammByKeys(TWorldBasis& object, std::uint8_t dir, double s, const TXYZ& shift) {
  auto* diagram = dynamic_cast<TMeanSolarDiagramm*>(&object);
  if (diagram == nullptr) return false;
  if (diagram->GapObj == nullptr) {
    diagram->ShiftSolarPoint(shift);
    return true;
  }
  // Codes 0 and 1 move the point down and up, 4 and 6 along the wall, 2 and 8 across it. With s =
  // 0.1, code 4 slides by -0.1 and code 6 by 0.1.
  switch (dir) {
    case 0:
      diagram->SlideSolarPointVertical(-s);
      break;
    case 1:
      diagram->SlideSolarPointVertical(s);
      break;
    case 2:
      diagram->SlideSolarPointHorizontal(-s, false);
      break;
    case 4:
      diagram->SlideSolarPointHorizontal(-s, true);
      break;
    case 6:
      diagram->SlideSolarPointHorizontal(s, true);
      break;
    case 8:
      diagram->SlideSolarPointHorizontal(s, false);
      break;
    default:
      break;
  }
  return true;
}

TDateTime TInsolationManager::DiagDate() const {
  return InsolationDayDate(diagDay_);
}

std::string TInsolationManager::DiagDayMonth() const {
  return InsolationDayMonth(diagDay_);
}

// An unchanged value returns early, so a diagram that was given a day of its own keeps it when the
// manager's current day is set again.
void TInsolationManager::SetDiagDay(int value) {
  if (!insolation::StoreChanged(diagDay_, value)) return;
  // The diagrams' setter brings their declination along. Their runs and sunlit minutes remain
  // those of the last cast until DoRayCast is called.
  for (const auto& diagram : diagramms_) diagram->SetDiagDay(value);
}

void TInsolationManager::SetLat(double value) {
  if (!insolation::StoreChanged(lat_, value)) return;
  for (const auto& diagram : diagramms_) diagram->SetLat(value);
}

void TInsolationManager::SetSceneRayLength(double value) {
  if (!insolation::StoreChanged(sceneRayLength_, value)) return;
  for (const auto& diagram : diagramms_) diagram->SetSceneRayLength(value);
}

// The hours are added only when a minute is turned into text, so the runs stay valid and no recast
// is needed.
void TInsolationManager::SetDecretHours(int value) {
  if (!insolation::StoreChanged(decretHours_, value)) return;
  for (const auto& diagram : diagramms_) diagram->DecretHours = value;
}

void TInsolationManager::SetTextHeight(double value) {
  if (!insolation::StoreChanged(textHeight_, value)) return;
  for (const auto& diagram : diagramms_) diagram->TextHeight = value;
}

void TInsolationManager::SetLineWidth(double value) {
  if (!insolation::StoreChanged(lineWidth_, value)) return;
  for (const auto& diagram : diagramms_) diagram->LineWidth = value;
}

void TInsolationManager::SetTextColor(TColor value) {
  if (!insolation::StoreChanged(textColor_, value)) return;
  for (const auto& diagram : diagramms_) diagram->TextColor = value;
}

// While a diagram uses the normative colours, its next cast replaces the colour passed on here.
void TInsolationManager::SetLineColor(TColor value) {
  if (!insolation::StoreChanged(lineColor_, value)) return;
  for (const auto& diagram : diagramms_) diagram->LineColor = value;
}

void TInsolationManager::SetUseNormativColors(bool value) {
  if (!insolation::StoreChanged(useNormativColors_, value)) return;
  for (const auto& diagram : diagramms_) {
    // Set before the cast, which reads the flag to decide whether to colour the diagram by the
    // norm.
    diagram->UseNormativColors = value;
    diagram->DoRayCast();
  }
}

// The colour is stored here alone and not passed on to the diagrams; the recast is what makes a
// new one show.
void TInsolationManager::SetGoodNormativColor(TColor value) {
  if (insolation::StoreChanged(goodNormativColor_, value)) DoRayCast();
}

void TInsolationManager::SetBadNormativColor(TColor value) {
  if (insolation::StoreChanged(badNormativColor_, value)) DoRayCast();
}

// ---- Property tables ---------------------------------------------------------------------------

namespace {

// One coordinate of the diagram's solar point, read and written as a real.
TPropInfo SolarPointProperty(std::string name, double TXYZ::*axis) {
  TPropInfo entry;
  entry.Name = std::move(name);
  entry.Kind = TPropKind::Real;
  entry.Get = [axis](const Reflectable& obj) -> TPropValue {
    // The static cast holds because the entry is added only to the table of TMeanSolarDiagramm; it
    // must not be put into another class's table.
    return static_cast<const TMeanSolarDiagramm&>(obj).SolarPoint.*axis;
  };
  entry.Set = [axis](Reflectable& obj, const TPropValue& value) {
    // Writes the coordinate directly, without a recast. The value must hold a double, or std::get
    // throws.
    static_cast<TMeanSolarDiagramm&>(obj).SolarPoint.*axis = std::get<double>(value);
  };
  return entry;
}

}  // namespace

const TClassInfo& TMeanSolarDiagramm::StaticClassInfo() {
  // Built at the first call and shared by all later ones. The language makes this initialization
  // safe when threads meet here, and the base class's table is obtained on the way.
  static const TClassInfo info = [] {
    using D = TMeanSolarDiagramm;
    using factorprops::FieldProperty;
    TClassInfo c("TMeanSolarDiagramm", &Reflectable::StaticClassInfo());
    c.Add(FieldProperty("Name", &D::Name));
    c.Prop("Lat", TPropKind::Real, &D::Lat, &D::SetLat);
    c.ReadOnlyProp("DiagDayMonth", TPropKind::String, &D::DiagDayMonth);
    // A field property reaches the member itself, while the Prop entries go through the setters
    // and their checks.
    c.Add(FieldProperty("DecretHours", &D::DecretHours));
    c.ReadOnlyProp("InsolationHourMin", TPropKind::String, &D::InsolationHourMin);
    // When properties are written by name, this one has to be on before the two shifts, whose
    // setters ignore a value while it is off. Switching it on also derives both shifts anew, so
    // values written earlier would be replaced.
    c.Prop("UseManualSolarPoint", TPropKind::Bool, &D::UseManualSolarPoint, &D::SetUseManualSolarPoint);
    c.Prop("ManualShiftByGapNormal", TPropKind::Real, &D::ManualShiftByGapNormal, &D::SetManualShiftByGapNormal);
    c.Prop("ManualShiftByGapCenter", TPropKind::Real, &D::ManualShiftByGapCenter, &D::SetManualShiftByGapCenter);
    c.Prop("UseLeftWallBorder", TPropKind::Bool, &D::UseLeftWallBorder, &D::SetUseLeftWallBorder);
    c.Prop("UseRightWallBorder", TPropKind::Bool, &D::UseRightWallBorder, &D::SetUseRightWallBorder);
    c.Add(SolarPointProperty("SolarPointX", &TXYZ::x));
    c.Add(SolarPointProperty("SolarPointY", &TXYZ::y));
    c.Add(SolarPointProperty("SolarPointZ", &TXYZ::z));
    c.Prop("SceneRayLength", TPropKind::Real, &D::SceneRayLength, &D::SetSceneRayLength);
    c.Add(FieldProperty("UseNormativColors", &D::UseNormativColors));
    c.Add(FieldProperty("LineColor", &D::LineColor));
    c.Add(FieldProperty("LineWidth", &D::LineWidth));
    c.Add(FieldProperty("TextColor", &D::TextColor));
    c.Add(FieldProperty("TextHeight", &D::TextHeight));
    return c;
  }();
  return info;
}

const TClassInfo& TInsolationManager::StaticClassInfo() {
  static const TClassInfo info = [] {
    using M = TInsolationManager;
    TClassInfo c("TInsolationManager", &Reflectable::StaticClassInfo());
    c.ReadOnlyProp("DiagrammsCount", TPropKind::Int32, &M::DiagrammsCount);
    // The entries with a setter act on the whole list: writing one changes every diagram held, and
    // the three for the normative colours also recast them.
    c.Prop("Lat", TPropKind::Real, &M::Lat, &M::SetLat);
    c.ReadOnlyProp("DiagDayMonth", TPropKind::String, &M::DiagDayMonth);
    c.Prop("DecretHours", TPropKind::Int32, &M::DecretHours, &M::SetDecretHours);
    c.Prop("SceneRayLength", TPropKind::Real, &M::SceneRayLength, &M::SetSceneRayLength);
    c.Prop("UseNormativColors", TPropKind::Bool, &M::UseNormativColors, &M::SetUseNormativColors);
    // Colours travel as integers with red in the lowest byte: 0xFF is red and 0xFF0000 is blue.
    c.Prop("GoodNormativColor", TPropKind::Int32, &M::GoodNormativColor, &M::SetGoodNormativColor);
    c.Prop("BadNormativColor", TPropKind::Int32, &M::BadNormativColor, &M::SetBadNormativColor);
    c.Prop("LineColor", TPropKind::Int32, &M::LineColor, &M::SetLineColor);
    c.Prop("LineWidth", TPropKind::Real, &M::LineWidth, &M::SetLineWidth);
    c.Prop("TextColor", TPropKind::Int32, &M::TextColor, &M::SetTextColor);
    c.Prop("TextHeight", TPropKind::Real, &M::TextHeight, &M::SetTextHeight);
    return c;
  }();
  return info;
}
