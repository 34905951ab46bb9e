/*
 * Computes the concentrations that point stacks cause at calculation points, by the OND-86 plume
 * formulas. The manager owns stacks and points; a point holds plain pointers to the stacks and,
 * per Kod, one concentration row for each stack emitting it. Linking creates these rows, and Calc
 * fills them: it picks a wind speed, turns positions into plume coordinates and asks each
 * substance for Cz, which draws on the stack's parameters. Derived values are recomputed at each
 * call, not cached. Changing the manager's wind recalculates the points; adding or removing stacks
 * and substances only updates the links, so CalcAllPoints has to follow.
 */
#include "factors/ONDLib.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/ObjectLists.h"
#include "core/VectorMath.h"
#include "factors/FactorProperties.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The temperature difference below which a source is cold.
constexpr double kColdDeltaT = 0.5;
// Plan offsets within this count as the stack's own place.
constexpr double kAtSourceTolerance = 0.1;

// The cube root of a non-negative number; NaN for a negative one, so that the step fails.
double Root3(double value) {
  // std::cbrt accepts negative numbers and would return a negative root, hence the explicit test.
  return value < 0 ? kNaN : std::cbrt(value);
}

double Sqrt(double value) {
  return value < 0 ? kNaN : std::sqrt(value);
}

// The value when the arithmetic gave a finite number, else the step's fallback.
double Guarded(double value, double fallback) {
  // Rejects infinities as well as NaN, so a division by zero in a formula also ends in the
  // fallback.
  return std::isfinite(value) ? value : fallback;
}

// The formulas divide by the wind speed or by ratios built on it, so slower winds count as
// kONDMinWindSpeed.
double LowestSpeed(double u) {
  return std::max(u, kONDMinWindSpeed);
}

}  // namespace

// Returned by value: each TONDManager starts with its own copy in IngredientDefs.
std::vector<TIngredientDef> BuiltInIngredientDefs() {
  return {
      TIngredientDef{0, "", "0.0330", "Диоксид серы", 0, 0.5, 1},
      TIngredientDef{0, "", "0.0301", "Диоксид азота", 0, 0.085, 1},
      TIngredientDef{0, "", "0316", "Гидрохлорид", 0, 0.2, 1},
  };
}

// ---- Substances of a source --------------------------------------------------------------------

void TSourceIngredient::SetFkoef(double value) {
  // A value below 1 is ignored and the old one stays; SetStream, in contrast, turns a negative
  // value into 0.
  if (value >= 1) fFkoef = value;
}

void TSourceIngredient::SetStream(double value) {
  fStream = value > 0 ? value : 0;
}

void TSourceIngredient::SetONDSource(TPointONDSource* value) {
  // Null is ignored, so this can move the link to another stack but not clear it.
  if (value != nullptr) fONDSource = value;
}

// The highest ground concentration over all distances and wind speeds. One of three formulas is
// chosen by f, vm and v1m; they share the factor common and differ in the power of the height and
// in the stack coefficients. A substance without a stack, or a stack of zero diameter, gives 0.
double TSourceIngredient::Cmax() const {
  const TPointONDSource* s = fONDSource;
  if (s == nullptr || s->Diameter() <= 0) return 0;
  const double H = s->SourceHeight();
  const double f = s->Source_f();
  const double vm = s->Source_vm();
  const double v1m = s->Source_v1m();
  const double common = s->Source_A() * fStream * fFkoef * s->Source_nju();
  double c;
  if ((f > 100 || s->IsCold()) && v1m >= 0.5) {
    // Cold or very fast outflow: Source_K stands in for the term with V1 and DeltaT, which would
    // tend to zero for a cold stack.
    c = common * s->Source_n() * s->Source_K() / std::pow(H, 4.0 / 3.0);
  } else if ((f < 100 && vm < 0.5) || (f >= 100 && v1m < 0.5)) {
    // Very weak rise of the plume. A cold stack with v1m below 0.5 has f = fe below 800 · 0.125 =
    // 100, so it gets here through the first half of the condition when vm is below 0.5 too.
    c = common * s->Source_m1() / std::pow(H, 7.0 / 3.0);
  } else {
    c = common * s->Source_m() * s->Source_n() / (H * H * Root3(s->Source_V1() * s->DeltaT()));
  }
  return Guarded(c, 0);
}

double TSourceIngredient::Xmax() const {
  if (fONDSource == nullptr) return 0;
  // Fkoef pulls the maximum towards the stack: 1 gives the full d · H, 3 gives half of it.
  return (5 - fFkoef) / 4 * fONDSource->Source_d() * fONDSource->SourceHeight();
}

double TSourceIngredient::Koef_r(double u) const {
  if (fONDSource == nullptr) return 0;
  const double q = LowestSpeed(u) / fONDSource->Umax();
  // The share of Cmax reached at wind speed u. Both branches give 1 at q = 1 (0.67 + 1.67 - 1.34,
  // and 3 / 3), and the value falls off on either side: about 0.59 at q = 0.5 and 0.75 at q = 2.
  const double r = q <= 1 ? 0.67 * q + 1.67 * q * q - 1.34 * q * q * q : 3 * q / (2 * q * q - q + 2);
  return Guarded(r, 0);
}

// The distance of the maximum at wind speed u, as a multiple p of Xmax. The branches join: at q =
// 0.25 the power term gives about 2 + 1 = 3, and at q = 1 both neighbours give 1. A wind of twice
// Umax gives p = 1.32.
double TSourceIngredient::XmaxByU(double u) const {
  if (fONDSource == nullptr) return 0;
  const double q = LowestSpeed(u) / fONDSource->Umax();
  double p;
  if (q <= 0.25) {
    p = 3;
  } else if (q <= 1) {
    p = 8.43 * std::pow(1 - q, 5) + 1;
  } else {
    p = 0.32 * q + 0.68;
  }
  return p * Xmax();
}

double TSourceIngredient::CmaxByU(double u) const {
  return Cmax() * Koef_r(u);
}

// The shape of the concentration along the axis, as a share of its maximum at xm. It rises to 1 at
// t = 1 and then decays; at t = 8 the neighbouring formulas all give about 0.12, and beyond that
// Fkoef selects the tail.
double TSourceIngredient::Koef_s1(double x, double xm) const {
  const double t = x / xm;
  double s1;
  if (t <= 1) {
    s1 = 3 * std::pow(t, 4) - 8 * std::pow(t, 3) + 6 * t * t;
  } else if (t <= 8) {
    s1 = 1.13 / (0.13 * t * t + 1);
  } else if (fFkoef <= 1.5) {
    s1 = t / (3.58 * t * t - 35.2 * t + 120);
  } else {
    s1 = 1 / (0.1 * t * t + 2.47 * t - 17.8);
  }
  // With xm = 0 the ratio t is infinite or NaN. NaN fails both comparisons and runs into the tail
  // formulas, so a failed result ends here as 0, before the correction for low stacks.
  if (!std::isfinite(s1)) return 0;
  if (fONDSource != nullptr && fONDSource->SourceHeight() < 10 && t < 1) {
    const double H = fONDSource->SourceHeight();
    // Below a height of 10 the rising part is blended with 1. The two weights add up to 1 and stay
    // non-negative because SetSourceHeight keeps H at 2 or more: H = 2 gives 1 everywhere, H = 6
    // gives 0.5 + 0.5 · s1.
    s1 = 0.125 * (10 - H) + 0.125 * (H - 2) * s1;
  }
  return s1;
}

double TSourceIngredient::Koef_s2(double u, double x, double y) const {
  const double speed = std::min(LowestSpeed(u), 5.0);
  const double ty = speed * y * y / (x * x);
  const double base = 1 + 5 * ty + 12.8 * std::pow(ty, 2) + 17 * std::pow(ty, 3) + 45.1 * std::pow(ty, 4);
  // At the stack's foot x and y are both 0 and ty is NaN; the fallback 1 treats that place as
  // lying on the axis.
  return Guarded(1 / (base * base), 1);
}

// Takes the place of s1 for a point at height z. On the ground (zeta = 0) the expression reduces
// to s1 itself, so Cz with y = 0 and z = 0 agrees with Cx apart from rounding.
double TSourceIngredient::Koef_sz(double u, double x, double z) const {
  const TPointONDSource* s = fONDSource;
  if (s == nullptr) return 1;
  u = LowestSpeed(u);
  const double v = std::max(s->Source_vm(), kONDMinWindSpeed);
  const double f = s->Source_f();
  const double fe = s->Source_fe();
  // The same choice of fe over f as in Source_m; for a cold stack Source_f already returns fe.
  const double fPrime = ((fe < f && f < 100) || s->IsCold()) ? fe : f;
  const double xu = XmaxByU(u);
  const double t = x / xu;
  const double s1 = Koef_s1(x, xu);
  double phi;
  if (fPrime < 100) {
    phi = 0.06 * v * Root3(fPrime / u) + 0.034 * std::pow(v / u, 3);
  } else {
    const double v1m = s->Source_v1m();
    phi = 0.28 * v1m / u + 0.034 * std::pow(v1m / u, 3);
  }
  // The height relative to the stack raised by the plume's rise, which phi measures and which
  // shrinks as the wind grows.
  const double zeta = z / ((1 + 5 * phi) * s->SourceHeight());
  // Beyond the maximum the height no longer matters. The formula below also gives s1 at t = 1, so
  // there is no jump.
  if (t > 1) return Guarded(s1, 1);
  const double a = 0.1 * (zeta - 1) * (zeta - 1);
  const double t3 = t * t * t;
  const double sz = s1 * (1 + a) / (t3 + a) * (1 + (zeta + 0.2) * (t3 - 1) / (zeta + (zeta + 0.2) * (1 + a)));
  // At x = 0 and zeta = 1 both t3 and a are 0 and the quotient fails; the fallback then gives 1.
  return Guarded(sz, 1);
}

double TSourceIngredient::Cx(double u, double x) const {
  // Peak and shape must use the same u: at x = XmaxByU(u) the shape is 1 and the result equals
  // CmaxByU(u).
  return CmaxByU(u) * Koef_s1(x, XmaxByU(u));
}

double TSourceIngredient::Cz(double u, double x, double y, double z) const {
  return Koef_r(u) * Cmax() * Koef_s2(u, x, y) * Koef_sz(u, x, z);
}

// ---- Sources -----------------------------------------------------------------------------------

TCustomONDSource::TCustomONDSource() {
  Visible = true;
  IndexInGroup = -1;
}

TCustomONDSource::~TCustomONDSource() = default;

TSourceIngredient* TCustomONDSource::Ingredient(int index) const {
  return OwnedAt(ingredients_, index);
}

bool TCustomONDSource::DeleteIngredient(TSourceIngredient* ingredient) {
  // The owning pointer taken out is a temporary, so the substance is destroyed here and the
  // caller's pointer must not be used after a true result. The points are not told;
  // TONDManager::DeleteIngredient does that.
  return TakeOutOf(ingredients_, ingredient) != nullptr;
}

bool TCustomONDSource::EmitsKod(const std::string& kod) const {
  return std::any_of(ingredients_.begin(), ingredients_.end(), [&](const auto& i) { return i->Props.Kod == kod; });
}

// The new substance belongs to the stack and has no Props of its own yet. Points learn of it only
// when AddSource runs again, as in TONDManager::AddIngredientToSource.
TSourceIngredient* TPointONDSource::AddIngredient() {
  auto ingredient = std::make_unique<TSourceIngredient>();
  ingredient->Visible = true;
  ingredient->IndexInGroup = -1;
  ingredient->fONDSource = this;
  ingredients_.push_back(std::move(ingredient));
  return ingredients_.back().get();
}

void TPointONDSource::SetSourceHeight(double value) {
  // Raised to 2 rather than refused. This keeps the divisions by the height finite and the weights
  // in Koef_s1 non-negative.
  fSourceHeight = std::max(value, 2.0);
}

void TPointONDSource::SetDiameter(double value) {
  // A negative value leaves the old one in place, as in the setters that follow. Zero is accepted
  // and makes Cmax 0.
  if (value >= 0) fDiameter = value;
}

void TPointONDSource::SetStreamSpeed(double value) {
  if (value >= 0) fStreamSpeed = value;
}

void TPointONDSource::SetDeltaT(double value) {
  if (value >= 0) fDeltaT = value;
}

void TPointONDSource::SetSource_A(double value) {
  if (value >= 0) fSource_A = value;
}

void TPointONDSource::SetSource_nju(double value) {
  if (value >= 0) fSource_nju = value;
}

bool TPointONDSource::IsCold() const {
  return fDeltaT < kColdDeltaT;
}

bool TPointONDSource::IsHotForDistance() const {
  // A warm stack with f of 100 or more is treated like a cold one by Source_d and Umax, which then
  // use v1m instead of vm.
  return fDeltaT > kColdDeltaT && Source_f() < 100;
}

double TPointONDSource::Source_V1() const {
  // The cross-section times the outflow speed: diameter 1 and speed 10 give about 7.85.
  return std::numbers::pi * fDiameter * fDiameter * fStreamSpeed / 4;
}

double TPointONDSource::Source_vm() const {
  return Guarded(0.65 * Root3(Source_V1() * fDeltaT / fSourceHeight), 0);
}

double TPointONDSource::Source_v1m() const {
  return 1.3 * fStreamSpeed * fDiameter / fSourceHeight;
}

double TPointONDSource::Source_fe() const {
  // Reaches 100, the limit the other formulas test f against, exactly at v1m = 0.5.
  return 800 * std::pow(Source_v1m(), 3);
}

double TPointONDSource::Source_f() const {
  // Must come before the formula, which divides by fDeltaT and would blow up near zero. For a cold
  // stack every comparison of f is therefore a comparison of fe.
  if (IsCold()) return Source_fe();
  return 1000 * fStreamSpeed * fStreamSpeed * fDiameter / (fSourceHeight * fSourceHeight * fDeltaT);
}

double TPointONDSource::Source_m() const {
  const double f = Source_f();
  const double fe = Source_fe();
  // When fe is the smaller one and f is below 100, fe replaces f. The two formulas below nearly
  // meet at 100, with about 0.31 and 0.32.
  const double fPrime = (fe < f && f < 100) ? fe : f;
  if (fPrime < 100) return 1 / (0.67 + 0.1 * Sqrt(fPrime) + 0.34 * Root3(fPrime));
  return 1.47 / Root3(fPrime);
}

double TPointONDSource::Source_m1() const {
  return Source_f() >= 100 ? 0.9 : 2.86 * Source_m();
}

double TPointONDSource::Source_n() const {
  // Cold or f at 100 and above uses v1m, otherwise vm. The steps then join closely: about 1 at v =
  // 2, and about 2.2 at v = 0.5 from both sides.
  const double v = (IsCold() || Source_f() >= 100) ? Source_v1m() : Source_vm();
  if (v >= 2) return 1;
  if (v >= 0.5) return 0.532 * v * v - 2.13 * v + 3.13;
  return 4.4 * v;
}

double TPointONDSource::Source_K() const {
  const double V1 = Source_V1();
  // Without outflow V1 is 0, and the division is avoided by returning 0.
  return V1 == 0 ? 0 : fDiameter / (8 * V1);
}

// The factor that, multiplied by the stack height, gives Xmax. The hot case goes by vm, the other
// by v1m; in the latter v1m = 0.5 gives 5.7 from both neighbours, and v1m = 1 gives 11.4.
double TPointONDSource::Source_d() const {
  if (IsHotForDistance()) {
    const double vm = Source_vm();
    if (vm <= 0.5) return 2.48 * (1 + 0.28 * Root3(Source_fe()));
    const double factor = 1 + 0.28 * Root3(Source_f());
    if (vm <= 2) return 4.95 * vm * factor;
    return 7 * std::sqrt(vm) * factor;
  }
  const double v1m = Source_v1m();
  if (v1m <= 0.5) return 5.7;
  if (v1m <= 2) return 11.4 * v1m;
  return 16 * Sqrt(v1m);
}

// The wind speed at which the ground concentration is highest. It never falls below 0.5, so Koef_r
// and XmaxByU can divide by it. It goes by the same hot or cold choice as Source_d: a cold stack
// with v1m = 3 gives 6.6.
double TPointONDSource::Umax() const {
  if (IsHotForDistance()) {
    const double vm = Source_vm();
    if (vm <= 0.5) return 0.5;
    if (vm <= 2) return vm;
    return vm * (1 + 0.12 * Sqrt(Source_f()));
  }
  const double v1m = Source_v1m();
  if (v1m <= 0.5) return 0.5;
  if (v1m <= 2) return v1m;
  return 2.2 * v1m;
}

// ---- Calculation points ------------------------------------------------------------------------

TCustomONDCalcPoint::TCustomONDCalcPoint() {
  Visible = true;
  IndexInGroup = -1;
}

void TCalcPointIngredient::AddConcItem(TCustomONDSource* src) {
  const bool held = std::any_of(items_.begin(), items_.end(), [&](const TSrcConcRec& r) { return r.Src == src; });
  // A stack already held keeps its row and its last concentration, so linking it again changes
  // nothing.
  if (!held) items_.push_back(TSrcConcRec{src, 0});
}

void TCalcPointIngredient::AddConcToItem(TCustomONDSource* src, double conc) {
  for (TSrcConcRec& item : items_) {
    if (item.Src == src) {
      // Replaces the value instead of adding to it, so repeated calculations do not pile up. A
      // stack without a row is ignored.
      item.SrcConc = conc;
      return;
    }
  }
}

void TCalcPointIngredient::DeleteConcItem(TCustomONDSource* src) {
  std::erase_if(items_, [&](const TSrcConcRec& r) { return r.Src == src; });
}

TSrcConcRec TCalcPointIngredient::ConcItems(int index) const {
  // An index out of range gives a default record.
  if (index < 0 || index >= ConcItemsCount()) return {};
  return items_[static_cast<std::size_t>(index)];
}

double TCalcPointIngredient::PIConc() const {
  double sum = 0;
  for (const TSrcConcRec& item : items_) sum += item.SrcConc;
  return sum;
}

void TCalcPointIngredient::WalkReferences(TReferenceWalk& walk) {
  // Rows with a null source are kept without asking the walk; rows whose source it drops go, so
  // that no pointer to that source remains.
  std::erase_if(items_, [&](const TSrcConcRec& r) { return r.Src != nullptr && walk.Drops(r.Src); });
}

TONDCalcPoint::~TONDCalcPoint() = default;

void TONDCalcPoint::SetWindSpeed(double value) {
  if (value >= 0) wind_.WindSpeed = value;
}

// May be called again for a linked stack: the stack is listed once, but its substances are gone
// through each time, which is how one added later gets its row.
void TONDCalcPoint::AddSource(TCustomONDSource* src) {
  if (src == nullptr) return;
  if (std::find(sources_.begin(), sources_.end(), src) == sources_.end()) sources_.push_back(src);
  for (int i = 0; i < src->IngredientsCount(); ++i) {
    const TIngredientDef& props = src->Ingredient(i)->Props;
    TCalcPointIngredient* target = FindIngredientByProps(props);
    if (target == nullptr) {
      ingredients_.push_back(std::make_unique<TCalcPointIngredient>(this));
      target = ingredients_.back().get();
      // The Props are copied from the first stack that brings this Kod; later stacks with the same
      // Kod join the row without changing them.
      target->Props = props;
    }
    target->AddConcItem(src);
  }
}

void TONDCalcPoint::DeleteSource(TCustomONDSource* src) {
  for (std::size_t i = sources_.size(); i-- > 0;) {
    if (sources_[i] != src) continue;
    // Runs backwards so that erasing an entry does not shift those still to be visited. A
    // substance that no stack supplies any more is removed with its last row, which invalidates
    // pointers to it.
    for (std::size_t k = ingredients_.size(); k-- > 0;) {
      ingredients_[k]->DeleteConcItem(src);
      if (ingredients_[k]->ConcItemsCount() == 0) ingredients_.erase(ingredients_.begin() + static_cast<std::ptrdiff_t>(k));
    }
    sources_.erase(sources_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void TONDCalcPoint::UnlinkKod(TCustomONDSource* src, const std::string& kod) {
  // Another substance of the stack may have the same Kod, and then the row must stay. The call
  // therefore belongs after the substance has been taken out of the stack; before that it would do
  // nothing.
  if (src == nullptr || src->EmitsKod(kod)) return;
  for (std::size_t k = ingredients_.size(); k-- > 0;) {
    if (ingredients_[k]->Props.Kod != kod) continue;
    ingredients_[k]->DeleteConcItem(src);
    if (ingredients_[k]->ConcItemsCount() == 0) ingredients_.erase(ingredients_.begin() + static_cast<std::ptrdiff_t>(k));
  }
}

void TONDCalcPoint::Calc() {
  for (TCustomONDSource* src : sources_) CalcSource(src);
}

// Turns plan positions into distances along (x) and across (y) the wind. With the stack at the
// origin and the point at (30, 40), wind (1, 0) gives x = 30, y = 40; without a usable direction
// the point counts as straight downwind at x = 50.
TPlumeCoords PlumeCoords(const TXYZ& source, const TXYZ& point, const TONDWind& wind) {
  TPlumeCoords coords;
  // A point below the stack's own z counts as standing on the ground.
  coords.z = std::max(point.z - source.z, 0.0);
  const double dist = Distance2D(source, point);
  // Only the direction of the vector is used, so its length is divided out; a zero vector is
  // handled as no direction at all.
  const double windLength = std::hypot(wind.WindDirection.x, wind.WindDirection.y);
  if (!wind.UseWindDirection || windLength == 0) {
    coords.x = dist;
    return coords;
  }
  const double wx = wind.WindDirection.x / windLength;
  const double wy = wind.WindDirection.y / windLength;
  const double dx = point.x - source.x;
  const double dy = point.y - source.y;
  const bool atSource = std::abs(dx) <= kAtSourceTolerance && std::abs(dy) <= kAtSourceTolerance;
  // Has to precede the test below, which would otherwise report the stack's own place as not
  // reached, since along is near 0 there.
  if (atSource) return coords;  // computed at the stack's foot
  const double along = dx * wx + dy * wy;
  const bool footAtSource = std::abs(along * wx) <= kAtSourceTolerance && std::abs(along * wy) <= kAtSourceTolerance;
  if (along < 0 || footAtSource) {
    coords.Reached = false;  // upwind, or across the wind beside the stack
    return coords;
  }
  coords.x = along;
  coords.y = std::abs(dx * wy - dy * wx);
  return coords;
}

void TONDCalcPoint::CalcSource(TCustomONDSource* src) {
  auto* stack = dynamic_cast<TPointONDSource*>(src);
  // Only point stacks are calculated; the rows of another kind of source keep what they hold.
  if (stack == nullptr) return;
  // Without a given wind speed each stack is taken at its own Umax, so the rows of one point may
  // belong to different speeds.
  const double u = wind_.UseWindSpeed ? wind_.WindSpeed : stack->Umax();
  const TPlumeCoords coords = PlumeCoords(stack->Position, Position, wind_);
  for (int i = 0; i < stack->IngredientsCount(); ++i) {
    const TSourceIngredient* substance = stack->Ingredient(i);
    TCalcPointIngredient* target = FindIngredientByProps(substance->Props);
    if (target == nullptr) continue;
    // A point outside the plume gets an explicit 0, which overwrites the result of an earlier
    // wind.
    const double c = coords.Reached ? substance->Cz(u, coords.x, coords.y, coords.z) : 0;
    target->AddConcToItem(src, c);
  }
}

TCalcPointIngredient* TONDCalcPoint::FindIngredientByProps(const TIngredientDef& def) const {
  return CPIngredients(FindIngredientIndexByProps(def));
}

int TONDCalcPoint::FindIngredientIndexByProps(const TIngredientDef& def) const {
  for (std::size_t i = 0; i < ingredients_.size(); ++i) {
    // Kod alone decides the match; the other fields of def are not compared.
    if (ingredients_[i]->Props.Kod == def.Kod) return static_cast<int>(i);
  }
  return -1;
}

TCalcPointIngredient* TONDCalcPoint::CPIngredients(int index) const {
  return OwnedAt(ingredients_, index);
}

TCustomONDSource* TONDCalcPoint::Sources(int index) const {
  if (index < 0 || index >= SourcesCount()) return nullptr;
  return sources_[static_cast<std::size_t>(index)];
}

void TONDCalcPoint::WalkReferences(TReferenceWalk& walk) {
  // Both the list of stacks and the substance rows hold pointers to sources, so both have to be
  // walked.
  walk.List(sources_);
  for (auto& ingredient : ingredients_) ingredient->WalkReferences(walk);
}

// ---- Manager -----------------------------------------------------------------------------------

TONDManager::TONDManager() : IngredientDefs(BuiltInIngredientDefs()) {
  Visible = true;
  IndexInGroup = -1;
}

TONDManager::~TONDManager() {
  // The points go first because they hold plain pointers to the stacks.
  calcPoints_.clear();
  sources_.clear();
}

TPointONDSource* TONDManager::AddSource(std::unique_ptr<TPointONDSource> src) {
  if (src == nullptr) return nullptr;
  TPointONDSource* raw = src.get();
  if (!Owns(sources_, raw)) {
    sources_.push_back(std::move(src));
  } else {
    // Without the release, src would destroy on return an object that the list still owns.
    src.release();  // the list owns it already
  }
  return AddSource(raw);
}

// Links a stack the manager owns to every point, and can be repeated after its substances change.
// A stack it does not own is refused with null.
TPointONDSource* TONDManager::AddSource(TPointONDSource* held) {
  if (held == nullptr) return nullptr;
  if (!Owns(sources_, held)) return nullptr;
  held->Manager = this;
  for (auto& cp : calcPoints_) cp->AddSource(held);
  return held;
}

TPointONDSource* TONDManager::PlaceSource(const TXYZ& at) {
  auto src = std::make_unique<TPointONDSource>();
  // The number is the current count plus one, not a lasting identifier.
  src->Name = "Источник #" + std::to_string(SourcesCount() + 1);
  src->Position = at;
  return AddSource(std::move(src));
}

TONDCalcPoint* TONDManager::PlaceCalcPoint(const TXYZ& at) {
  auto cp = std::make_unique<TONDCalcPoint>();
  cp->Position = at;
  cp->Name2 = "Расчётная точка #" + std::to_string(CalcPointsCount() + 1);
  cp->Name = cp->Name2;
  return AddCalcPoint(std::move(cp));
}

TSourceIngredient* TONDManager::AddIngredientToSource(TPointONDSource* src, const TIngredientDef& def) {
  if (!Owns(sources_, src))
    return nullptr;
  TSourceIngredient* ingredient = src->AddIngredient();
  // Must be set before AddSource, which files the substance in the points under its Kod.
  ingredient->Props = def;
  AddSource(src);
  return ingredient;
}

TONDCalcPoint* TONDManager::AddCalcPoint(std::unique_ptr<TONDCalcPoint> cp) {
  if (cp == nullptr) return nullptr;
  TONDCalcPoint* raw = cp.get();
  if (!Owns(calcPoints_, raw)) {
    calcPoints_.push_back(std::move(cp));
  } else {
    cp.release();  // the list owns it already
  }
  return AddCalcPoint(raw);
}

TONDCalcPoint* TONDManager::AddCalcPoint(TONDCalcPoint* held) {
  if (held == nullptr) return nullptr;
  if (!Owns(calcPoints_, held)) return nullptr;
  held->Manager = this;
  SetUpPoint(*held);
  return held;
}

// Gives a point the manager's current wind, replacing its own settings, and links all stacks.
// Nothing is calculated yet.
void TONDManager::SetUpPoint(TONDCalcPoint& cp) const {
  cp.SetUseWindDirection(wind_.UseWindDirection);
  cp.SetUseWindSpeed(wind_.UseWindSpeed);
  cp.SetWindSpeed(wind_.WindSpeed);
  cp.SetWindDirection(wind_.WindDirection);
  for (const auto& src : sources_) cp.AddSource(src.get());
}

bool TONDManager::DeleteIngredient(TSourceIngredient* ingredient) {
  if (ingredient == nullptr) return false;
  TPointONDSource* src = ingredient->ONDSource();
  if (!Owns(sources_, src))
    return false;
  // Copied because the next step destroys the substance, while UnlinkKod needs the Kod afterwards.
  const std::string kod = ingredient->Props.Kod;
  if (!src->DeleteIngredient(ingredient)) return false;
  for (auto& cp : calcPoints_) cp->UnlinkKod(src, kod);
  return true;
}

bool TONDManager::DeleteSource(TCustomONDSource* src) {
  // Holds the stack until the end of the method, so it still exists while the points drop their
  // pointers to it.
  const std::unique_ptr<TPointONDSource> owned = TakeOutOf(sources_, src);
  if (owned == nullptr) return false;
  for (auto& cp : calcPoints_) cp->DeleteSource(src);
  return true;
}

bool TONDManager::DeleteCalcPoint(TONDCalcPoint* cp) {
  return TakeOutOf(calcPoints_, cp) != nullptr;
}

void TONDManager::CalcAllPoints() {
  for (auto& cp : calcPoints_) cp->Calc();
}

TPointONDSource* TONDManager::Sources(int index) const {
  return OwnedAt(sources_, index);
}

TONDCalcPoint* TONDManager::CalcPoints(int index) const {
  return OwnedAt(calcPoints_, index);
}

void TONDManager::PassWind(const std::function<void(TONDCalcPoint&)>& pass) {
  // Every point gets the new setting before the first calculation starts.
  for (auto& cp : calcPoints_) pass(*cp);
  CalcAllPoints();
}

void TONDManager::SetUseWindDirection(bool value) {
  // Kept in the manager as well, because SetUpPoint copies wind_ into points added later.
  wind_.UseWindDirection = value;
  PassWind([&](TONDCalcPoint& cp) { cp.SetUseWindDirection(value); });
}

void TONDManager::SetUseWindSpeed(bool value) {
  wind_.UseWindSpeed = value;
  PassWind([&](TONDCalcPoint& cp) { cp.SetUseWindSpeed(value); });
}

void TONDManager::SetWindSpeed(double value) {
  // A refused value also skips the recalculation.
  if (value < 0) return;
  wind_.WindSpeed = value;
  PassWind([&](TONDCalcPoint& cp) { cp.SetWindSpeed(value); });
}

void TONDManager::SetWindDirection(const TXYZ& value) {
  wind_.WindDirection = value;
  PassWind([&](TONDCalcPoint& cp) { cp.SetWindDirection(value); });
}

void TONDManager::SetWindDirectionX(double value) {
  // Goes through SetWindDirection, so changing X and then Y calculates all points twice.
  SetWindDirection(TXYZ{value, wind_.WindDirection.y, wind_.WindDirection.z});
}

void TONDManager::SetWindDirectionY(double value) {
  SetWindDirection(TXYZ{wind_.WindDirection.x, value, wind_.WindDirection.z});
}

// ---- Property tables ---------------------------------------------------------------------------


const TClassInfo& TSourceIngredient::StaticClassInfo() {
  // Built once, on the first call. Writes by property name go through the setters and so keep
  // their limits; derived values are read-only.
  static const TClassInfo info = [] {
    TClassInfo c("TSourceIngredient", &Reflectable::StaticClassInfo());
    c.Prop("Fkoef", TPropKind::Real, &TSourceIngredient::Fkoef, &TSourceIngredient::SetFkoef);
    c.Prop("Stream", TPropKind::Real, &TSourceIngredient::Stream, &TSourceIngredient::SetStream);
    c.ReadOnlyProp("Cmax", TPropKind::Real, &TSourceIngredient::Cmax);
    c.ReadOnlyProp("Xmax", TPropKind::Real, &TSourceIngredient::Xmax);
    return c;
  }();
  return info;
}

const TClassInfo& TPointONDSource::StaticClassInfo() {
  static const TClassInfo info = [] {
    using S = TPointONDSource;
    // The parent is Reflectable, not TCustomONDSource, so Name has to be added here by hand.
    TClassInfo c("TPointONDSource", &Reflectable::StaticClassInfo());
    c.Add(factorprops::FieldProperty("Name", &TCustomONDSource::Name));
    c.Prop("Diameter", TPropKind::Real, &S::Diameter, &S::SetDiameter);
    c.Prop("SourceHeight", TPropKind::Real, &S::SourceHeight, &S::SetSourceHeight);
    c.Prop("StreamSpeed", TPropKind::Real, &S::StreamSpeed, &S::SetStreamSpeed);
    c.Prop("Source_A", TPropKind::Real, &S::Source_A, &S::SetSource_A);
    c.Prop("DeltaT", TPropKind::Real, &S::DeltaT, &S::SetDeltaT);
    c.Prop("Source_nju", TPropKind::Real, &S::Source_nju, &S::SetSource_nju);
    c.ReadOnlyProp("Source_f", TPropKind::Real, &S::Source_f);
    c.ReadOnlyProp("Source_fe", TPropKind::Real, &S::Source_fe);
    c.ReadOnlyProp("Source_vm", TPropKind::Real, &S::Source_vm);
    c.ReadOnlyProp("Source_v1m", TPropKind::Real, &S::Source_v1m);
    c.ReadOnlyProp("Source_V1", TPropKind::Real, &S::Source_V1);
    c.ReadOnlyProp("Umax", TPropKind::Real, &S::Umax);
    c.ReadOnlyProp("Source_n", TPropKind::Real, &S::Source_n);
    c.ReadOnlyProp("Source_m", TPropKind::Real, &S::Source_m);
    c.ReadOnlyProp("Source_m1", TPropKind::Real, &S::Source_m1);
    c.ReadOnlyProp("Source_d", TPropKind::Real, &S::Source_d);
    c.ReadOnlyProp("Source_K", TPropKind::Real, &S::Source_K);
    return c;
  }();
  return info;
}

const TClassInfo& TCalcPointIngredient::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo c("TCalcPointIngredient", &Reflectable::StaticClassInfo());
    c.ReadOnlyProp("PIConc", TPropKind::Real, &TCalcPointIngredient::PIConc);
    return c;
  }();
  return info;
}

const TClassInfo& TONDCalcPoint::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo c("TONDCalcPoint", &Reflectable::StaticClassInfo());
    c.Add(factorprops::FieldProperty("Name", &TCustomONDCalcPoint::Name));
    return c;
  }();
  return info;
}

const TClassInfo& TONDManager::StaticClassInfo() {
  static const TClassInfo info = [] {
    using M = TONDManager;
    TClassInfo c("TONDManager", &Reflectable::StaticClassInfo());
    // Setting one of these properties recalculates all points, because each setter ends in
    // PassWind.
    c.Prop("UseWindSpeed", TPropKind::Bool, &M::UseWindSpeed, &M::SetUseWindSpeed);
    c.Prop("WindSpeed", TPropKind::Real, &M::WindSpeed, &M::SetWindSpeed);
    c.Prop("UseWindDirection", TPropKind::Bool, &M::UseWindDirection, &M::SetUseWindDirection);
    c.Prop("WindDirectionX", TPropKind::Real, &M::WindDirectionX, &M::SetWindDirectionX);
    c.Prop("WindDirectionY", TPropKind::Real, &M::WindDirectionY, &M::SetWindDirectionY);
    return c;
  }();
  return info;
}
