/*
 * Turns noise levels into health-risk figures, by closed formulas for single effects and by
 * step-wise recursions for risks that build up over time. Inputs arrive through setters, or as
 * text through SetPropFromString, which finds the setter in the table that Inputs() returns. A
 * setter stores or drops a value by a rule that depends on SlientMode, and a refusal in
 * interactive mode leaves its message in refusal_. Risk() then evaluates the stored fields inside
 * Guarded, which answers -1 when the arithmetic overflows. The combined model owns three recursive
 * models and forwards its inputs to them, so they stay in step only through its setters.
 */
#include "factors/RiskLib.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

#include "platform/NumberFormat.h"

namespace {

constexpr const char* kLdenBelowZero = "Значение Lden не может быть меньше нуля! Повторите ввод.";
constexpr const char* kLdayBelow55 = "Значение Lday не может быть меньше 55 дБА! Повторите ввод.";
constexpr const char* kLdayAbove80 = "Значение Lday не может быть больше 80 дБА! Повторите ввод.";
constexpr const char* kLnightBelowZero = "Значение Lnight не может быть меньше нуля! Повторите ввод.";
constexpr const char* kAgeBelowZero = "Возраст (Age) не может быть меньше нуля! Повторите ввод.";
constexpr const char* kMiokardBelowZero = "Lday не может быть меньше нуля! Повторите ввод.";
constexpr const char* kCkoefBelowZero = "Значение C не может быть меньше нуля! Повторите ввод.";
constexpr const char* kPeriodBelowZero = "Период расчёта не может быть меньше нуля! Повторите ввод.";
constexpr const char* kRoBelowZero = "Начальный риск (Ro) не может быть меньше нуля! Повторите ввод.";

constexpr const char* kPeriodNames[] = {"час", "день", "неделя", "месяц", "год"};
// Shares of a year, for instance 1/12 = 0.083333 for a month. Both tables are indexed by the
// numeric value of TRecursePeriod without a range check, so their order must follow the
// enumerators.
constexpr double kPeriodCoefficients[] = {0.000114, 0.00274, 0.019231, 0.083333, 1};

// An arithmetic fault of an evaluation.
struct TRiskArithmeticFault {};

// Infinity and NaN both count as faults. The thrown type does not derive from std::exception, so
// code that reaches this outside Guarded needs its own handler, as RiskSteps has.
double Checked(double value) {
  if (!std::isfinite(value)) throw TRiskArithmeticFault{};
  return value;
}

double Number(const std::string& text) { return CheckedStrToFloat(text); }

// Throws before the setter is called, so text that does not parse leaves the field as it was.
int WholeNumber(const std::string& text) {
  int value = 0;
  if (!TryStrToInt(text, value)) throw EConvertError("\"" + text + "\" не является целым числом");
  return value;
}

// The match is exact, including letter case; the position in the name table becomes the
// enumerator.
TRecursePeriod PeriodByName(const std::string& text) {
  for (int i = 0; i < 5; ++i)
    if (text == kPeriodNames[i]) return static_cast<TRecursePeriod>(i);
  throw EConvertError("\"" + text + "\" не является единицей периода (час, день, неделя, месяц, год)");
}

}  // namespace

const char* RecursePeriodName(TRecursePeriod period) { return kPeriodNames[static_cast<int>(period)]; }

double RecursePeriodCoefficient(TRecursePeriod period) { return kPeriodCoefficients[static_cast<int>(period)]; }

// ---- Base ----

std::vector<TRiskProperty> TCustomRisk::Properties() const {
  std::vector<TRiskProperty> properties;
  for (const TInput& input : Inputs()) properties.push_back({input.Name, input.Get(*this)});
  return properties;
}

bool TCustomRisk::HasProperty(const std::string& name) const {
  for (const TInput& input : Inputs())
    if (input.Name == name) return true;
  return false;
}

// Clearing the refusal first ties the returned text to this call. An unknown name also returns an
// empty string, just like success, so a caller that must tell them apart asks HasProperty.
// Conversion errors leave as exceptions, not as a refusal.
std::string TCustomRisk::SetPropFromString(const std::string& name, const std::string& text) {
  refusal_.clear();
  for (const TInput& input : Inputs())
    if (input.Name == name) {
      input.Set(*this, text);
      break;
    }
  return refusal_;
}

// The reset has to come first: silent setters drop a zero level, and without it the model would
// keep the level of the previous call. Names the model does not have are skipped by
// SetPropFromString, so the same three writes serve every model.
void TCustomRisk::WriteLevels(double Lden, double Lday, double Lnight) {
  ResetLevels();
  SetPropFromString("Lden", FloatToStr(Lden));
  SetPropFromString("Lday", FloatToStr(Lday));
  SetPropFromString("Lnight", FloatToStr(Lnight));
}

// Silent mode looks only at silentStored and records no message; interactive mode looks only at
// interactiveRefused. With the usual pair (value < 0, value > 0), a zero is therefore stored
// interactively but dropped silently.
bool TCustomRisk::Accept(bool interactiveRefused, const char* message, bool silentStored) const {
  if (SlientMode) return silentStored;
  if (interactiveRefused) refusal_ = message;
  return !interactiveRefused;
}

// The final result is checked here, so a formula needs its own Checked calls only for intermediate
// values. Only the arithmetic fault becomes -1; other exceptions pass through.
template <typename Evaluate>
double TCustomRisk::Guarded(Evaluate evaluate) {
  try {
    return Checked(evaluate());
  } catch (const TRiskArithmeticFault&) {
    // The model's documented answer to an overflow: -1, which callers leave out.
    return -1;
  }
}

// Field and setter are template arguments, so the lambdas capture nothing. Reading takes the field
// directly, while writing goes through the setter and so obeys its acceptance rule. The casts hold
// because a model lists only its own or its base's members for itself.
template <typename Model, double Model::*Field, void (Model::*Set)(double)>
TCustomRisk::TInput TCustomRisk::NumberInput(const char* name) {
  return {name, [](const TCustomRisk& m) { return FloatToStr(static_cast<const Model&>(m).*Field); },
          [](TCustomRisk& m, const std::string& t) { (static_cast<Model&>(m).*Set)(Number(t)); }};
}

namespace {

// A rate below zero means no risk.
double NotBelowZero(double r) { return r < 0 ? 0.0 : r; }

}  // namespace

// ---- Annoyance ----

TRRazdragenie::TRRazdragenie(bool silent) : TCustomRisk(silent) {
  ModelName = "Раздражение на шум";
  ModelFormula = "R = 100 / (1 + exp(10.4 - 0.132*Lden))";
  ModelAlias = "R";
  SetLden(0);
}

// Silent mode stores a negative level as 0 here, and a zero as well, whereas the other models'
// silent setters drop both and keep the old value.
void TRRazdragenie::SetLden(double value) {
  if (SlientMode) {
    FLden = value < 0 ? 0 : value;
    return;
  }
  if (Accept(value < 0, kLdenBelowZero, true)) FLden = value;
}

double TRRazdragenie::Risk() {
  if (FLden < 0) SetLden(0);
  return Guarded([this] {
    // For Lden 60 the exponent is 10.4 - 7.92 = 2.48, exp gives about 11.94, and the result is 100
    // / 12.94, about 7.7 percent.
    const double t = Checked(1 + Checked(std::exp(10.4 - 0.132 * FLden)));
    return t == 0 ? 0.0 : 100 / t;
  });
}

std::vector<TCustomRisk::TInput> TRRazdragenie::Inputs() const {
  return {NumberInput<TRRazdragenie, &TRRazdragenie::FLden, &TRRazdragenie::SetLden>("Lden")};
}

// ---- Circulatory disease ----

TRKrovoobrashenie::TRKrovoobrashenie(bool silent) : TCustomRisk(silent) {
  ModelName = "Заболевания органов системы кровообращения";
  ModelFormula = "OR = 1.63 - 6.13e-4 * Lday^2 + 7.36e-6 * Lday^3";
  ModelAlias = "OR";
  // Starts at 55 rather than 0 because the interactive rule refuses anything lower.
  SetLday(55);
}

// The range 55 to 80 binds only interactive input; silent mode takes any positive level, so the
// formula can also be evaluated outside that range.
void TRKrovoobrashenie::SetLday(double value) {
  if (SlientMode) {
    if (value > 0) FLday = value;
    return;
  }
  if (value < 55) {
    Accept(true, kLdayBelow55, false);
  } else if (value > 80) {
    Accept(true, kLdayAbove80, false);
  } else {
    FLday = value;
  }
}

double TRKrovoobrashenie::Risk() {
  return Guarded([this] {
    // At 55 the terms are 1.63 - 1.854 + 1.225, about 1.0; at 80 they give about 1.48.
    const double r = 1.63 - 0.000613 * FLday * FLday + 0.00000736 * FLday * FLday * FLday;
    return NotBelowZero(r);
  });
}

std::vector<TCustomRisk::TInput> TRKrovoobrashenie::Inputs() const {
  return {NumberInput<TRKrovoobrashenie, &TRKrovoobrashenie::FLday, &TRKrovoobrashenie::SetLday>("Lday")};
}

// ---- Night annoyance ----

TRNightRazdragenie::TRNightRazdragenie(bool silent) : TCustomRisk(silent) {
  ModelName = "Доля лиц, раздражённых ночным шумом (НА),%";
  ModelFormula = "НА = 0.5118*(Lden - 42) - 1.436e-2*(Lden - 42)^2 + 9.868e-4*(Lden - 42)^3";
  ModelAlias = "HA,%";
  // In silent mode this call stores nothing, since zero is dropped, and the field keeps its
  // initial value. The same holds for the zero calls in the constructors below.
  SetLden(0);
}

void TRNightRazdragenie::SetLden(double value) {
  if (Accept(value < 0, kLdenBelowZero, value > 0)) FLden = value;
}

double TRNightRazdragenie::Risk() {
  return Guarded([this] {
    const double d = FLden - 42;
    // For Lden 52, d is 10 and the sum is 5.118 - 1.436 + 0.987, about 4.67. Below 42 all three
    // terms are negative, so the result is cut to 0.
    const double r = 0.5118 * d - 0.01436 * d * d + 0.0009868 * d * d * d;
    return NotBelowZero(r);
  });
}

std::vector<TCustomRisk::TInput> TRNightRazdragenie::Inputs() const {
  return {NumberInput<TRNightRazdragenie, &TRNightRazdragenie::FLden, &TRNightRazdragenie::SetLden>("Lden")};
}

// ---- Sleep disturbance ----

void TRCustomSleep::SetLnight(double value) {
  if (Accept(value < 0, kLnightBelowZero, value > 0)) FLnight = value;
}

double TRCustomSleep::Risk() {
  return Guarded([this] {
    // A parabola, not a rising curve: with the aircraft constants it falls until about 32 dB and
    // then climbs, giving about 7.6 at 50. A level of 0 yields c0_ itself, so no input does not
    // mean zero risk.
    const double r = c0_ + c1_ * FLnight + c2_ * FLnight * FLnight;
    return NotBelowZero(r);
  });
}

std::vector<TCustomRisk::TInput> TRCustomSleep::Inputs() const {
  return {NumberInput<TRCustomSleep, &TRCustomSleep::FLnight, &TRCustomSleep::SetLnight>("Lnight")};
}

// The aircraft constant is the published 18.147 of the night-noise dose-effect relation.
TRAviaSleep::TRAviaSleep(bool silent) : TRCustomSleep(silent, 18.147, -0.956, 0.0149) {
  ModelName = "Доля лиц с устойчивым нарушением сна при авиационном шуме (HSD),%";
  ModelFormula = "HSD = 18.147 - 0.956*Lnight + 0.0149*Lnight^2";
  ModelAlias = "HSD_avia,%";
  SetLnight(0);
}

TRRailSleep::TRRailSleep(bool silent) : TRCustomSleep(silent, 11.3, -0.55, 0.00759) {
  ModelName = "Доля лиц с устойчивым нарушением сна при шуме железной дороги (HSD),%";
  ModelFormula = "HSD = 11.3 - 0.55*Lnight + 0.00759*Lnight^2";
  ModelAlias = "HSD_rail,%";
  SetLnight(0);
}

TRAutoSleep::TRAutoSleep(bool silent) : TRCustomSleep(silent, 20.8, -1.05, 0.0149) {
  ModelName = "Доля лиц с устойчивым нарушением сна при автомобильном шуме (HSD),%";
  ModelFormula = "HSD = 20.8 - 1.05*Lnight + 0.0149*Lnight^2";
  ModelAlias = "HSD_auto,%";
  SetLnight(0);
}

// ---- Sleep motility ----

TRBadSleep::TRBadSleep(bool silent) : TCustomRisk(silent) {
  ModelName = "Беспокойство во сне (общее число движений во время сна), М";
  ModelFormula = "M = 0.0587 + 0.000192*Lnight - 0.00133*ag + 0.0000148*ag^2";
  ModelAlias = "М";
  SetLnight(0);
  SetAge(0);
}

void TRBadSleep::SetLnight(double value) {
  if (Accept(value < 0, kLnightBelowZero, value > 0)) FLnight = value;
}

void TRBadSleep::SetAge(double value) {
  // WriteLevels passes only the three noise levels, so the age has to be set separately.
  if (Accept(value < 0, kAgeBelowZero, value > 0)) FAge = value;
}

double TRBadSleep::Risk() {
  return Guarded([this] {
    // For Lnight 50 and age 40 this is 0.0587 + 0.0096 - 0.0532 + 0.0237, about 0.039. The age
    // part is lowest near 45 and grows again after it.
    const double r = 0.0587 + 0.000192 * FLnight - 0.00133 * FAge + 0.0000148 * FAge * FAge;
    return NotBelowZero(r);
  });
}

std::vector<TCustomRisk::TInput> TRBadSleep::Inputs() const {
  return {NumberInput<TRBadSleep, &TRBadSleep::FLnight, &TRBadSleep::SetLnight>("Lnight"),
          NumberInput<TRBadSleep, &TRBadSleep::FAge, &TRBadSleep::SetAge>("Age")};
}

// ---- Myocardial infarction ----

TRMiokard::TRMiokard(bool silent) : TCustomRisk(silent) {
  ModelName = "Инфаркт миокарда, OR";
  ModelFormula = "OR = 0.0000001*Lday^2 + 0.0001*Lday + 0.0035";
  ModelAlias = "OR";
  SetLday(0);
}

void TRMiokard::SetLday(double value) {
  if (Accept(value < 0, kMiokardBelowZero, value > 0)) FLday = value;
}

double TRMiokard::Risk() {
  // Needs no cut at zero, because every term is non-negative for the levels the setter accepts;
  // level 0 gives 0.0035 and level 60 about 0.0099.
  return Guarded([this] { return 0.0000001 * FLday * FLday + 0.0001 * FLday + 0.0035; });
}

std::vector<TCustomRisk::TInput> TRMiokard::Inputs() const {
  return {NumberInput<TRMiokard, &TRMiokard::FLday, &TRMiokard::SetLday>("Lday")};
}

// ---- Recursive inputs ----

void TRecurseInputs::SetLden(double value) {
  if (Accept(value < 0, kLdenBelowZero, value > 0)) FLden = value;
}

// Zero periods can be entered interactively and mean the starting risk; silent mode drops 0 and
// keeps the earlier count.
void TRecurseInputs::SetPeriod(int value) {
  if (Accept(value < 0, kPeriodBelowZero, value >= 1)) FPeriod = value;
}

void TRecurseInputs::SetCkoef(double value) {
  if (Accept(value < 0, kCkoefBelowZero, value > 0)) FCkoef = value;
}

// Choosing a unit overwrites the coefficient, for example with 0.083333 for a month, so a custom
// Ckoef must be set after the period type.
void TRecurseInputs::SetPeriodType(TRecursePeriod value) {
  FPeriodType = value;
  SetCkoef(RecursePeriodCoefficient(value));
}

namespace {

// The casts are unchecked; they hold because only the table built by TRecurseInputs::Inputs uses
// these helpers.
const TRecurseInputs& Recurse(const TCustomRisk& m) { return static_cast<const TRecurseInputs&>(m); }
TRecurseInputs& Recurse(TCustomRisk& m) { return static_cast<TRecurseInputs&>(m); }

}  // namespace

std::vector<TCustomRisk::TInput> TRecurseInputs::Inputs() const {
  return {{"Lden", [](const TCustomRisk& m) { return FloatToStr(Recurse(m).Lden()); },
           [](TCustomRisk& m, const std::string& t) { Recurse(m).SetLden(Number(t)); }},
          {"Period", [](const TCustomRisk& m) { return std::to_string(Recurse(m).Period()); },
           [](TCustomRisk& m, const std::string& t) { Recurse(m).SetPeriod(WholeNumber(t)); }},
          {"Ckoef", [](const TCustomRisk& m) { return FloatToStr(Recurse(m).Ckoef()); },
           [](TCustomRisk& m, const std::string& t) { Recurse(m).SetCkoef(Number(t)); }},
          {"PeriodType", [](const TCustomRisk& m) { return std::string(RecursePeriodName(Recurse(m).PeriodType())); },
           [](TCustomRisk& m, const std::string& t) { Recurse(m).SetPeriodType(PeriodByName(t)); }}};
}

TRCustomRecurse::TRCustomRecurse(bool silent, double k1, double k2, double l0, double ro)
    : TRecurseInputs(silent), k1_(k1), k2_(k2), l0_(l0) {
  SetLden(0);
  SetPeriodType(TRecursePeriod::Year);
  SetPeriod(0);
  SetRo(ro);
}

void TRCustomRecurse::SetRo(double value) {
  if (Accept(value < 0, kRoBelowZero, value > 0)) FRo = value;
}

// One period's growth is added to r. With the hearing constants, Lden 80, r 0.023 and coefficient
// 1, a is 80 * 0.977 / 50 - 1 = 0.5632, and r becomes 0.023 + 0.00027 + 0.00056, about 0.0238.
// Cutting a at zero keeps a quiet level from lowering the risk; the k1_ term still raises it.
double TRCustomRecurse::Step(double r) const {
  double a = FLden * (1 - r) / l0_ - 1;
  if (a < 0) a = 0;
  return Checked(r + (k1_ * r + k2_ * a) * FCkoef);
}

double TRCustomRecurse::Risk() {
  return Guarded([this] {
    if (FPeriod <= 0) return FRo;
    double r = FRo;
    for (int step = 0; step < FPeriod; ++step) r = Step(r);
    return r;
  });
}

// Entry i is the risk after i + 1 steps, whatever FPeriod says, so the last entry equals Risk()
// for a period of count. One pass carries r along instead of restarting each run from FRo.
std::vector<double> TRCustomRecurse::RiskSteps(int count) const {
  std::vector<double> steps;
  // A negative count must be raised to 0 before the cast, which would otherwise ask for an
  // enormous reserve.
  steps.reserve(static_cast<std::size_t>(std::max(count, 0)));
  double r = FRo;
  bool failed = false;
  for (int step = 0; step < count; ++step) {
    if (!failed) {
      try {
        r = Step(r);
      } catch (const TRiskArithmeticFault&) {
        // From here on every longer run fails as well: -1, as Risk() gives.
        failed = true;
      }
    }
    steps.push_back(failed ? -1 : r);
  }
  return steps;
}

std::vector<TCustomRisk::TInput> TRCustomRecurse::Inputs() const {
  // Ro is inserted by position, so the base table has to keep Lden and Period as its first two
  // entries.
  std::vector<TInput> inputs = TRecurseInputs::Inputs();
  // Lden, Period, Ro, Ckoef, PeriodType.
  inputs.insert(inputs.begin() + 2, NumberInput<TRCustomRecurse, &TRCustomRecurse::FRo, &TRCustomRecurse::SetRo>("Ro"));
  return inputs;
}

// The numbers are k1, k2, l0 and the starting risk. The level term acts only when Lden exceeds l0
// / (1 - r), which at the first step here is 50 / 0.977, about 51.2.
TRRecurseSluh::TRRecurseSluh(bool silent) : TRCustomRecurse(silent, 0.0118, 0.001, 50, 0.023) {
  ModelName = "Агрегированный риск развития нарушений слухового аппарата, Rсл";
  ModelFormula = "Rсл(t+1) = 0.0118*Rсл(t) + 0.001[(Lden*(1-Rсл(t))/50 - 1]*C";
  ModelAlias = "Rсл";
}

TRRecurseSS::TRRecurseSS(bool silent) : TRCustomRecurse(silent, 0.052, 0.015, 58.5, 0.007) {
  ModelName = "Агрегированный риск развития нарушений сердечно-сосудистой системы, Rсс";
  ModelFormula = "Rсс(t+1) = 0.052*Rсс(t) + 0.015[(Lden*(1-Rсс(t))/58.5 - 1]*C";
  ModelAlias = "Rсс";
}

TRRecurseNS::TRRecurseNS(bool silent) : TRCustomRecurse(silent, 0.0074, 0.0016, 43, 0.02855) {
  ModelName = "Агрегированный риск развития нарушений нервной системы, Rнс";
  ModelFormula = "Rнс(t+1) = 0.0074*Rнс(t) + 0.0016[(Lden*(1-Rнс(t))/43 - 1]*C";
  ModelAlias = "Rнс";
}

// ---- Combined model ----

TRRecurseSum::TRRecurseSum(bool silent) : TRecurseInputs(silent) {
  ModelName =
      "Агрегированный совокупный риск развития нарушений органов слуха, сердечно-сосудистой и нервной системы, "
      "Rсумм.(сл,cc,нс)";
  ModelFormula = "Rсумм.(сл,cc,нс) = 1 - ((1-Rсл)*(1-Rсс)*(1-Rнс))";
  ModelAlias = "Rсумм.(сл,cc,нс)";
  // The parts must exist before the setters below run, because those forward accepted values to
  // them.
  Rss = std::make_unique<TRRecurseSS>(silent);
  Rsl = std::make_unique<TRRecurseSluh>(silent);
  Rns = std::make_unique<TRRecurseNS>(silent);
  SetLden(0);
  SetPeriodType(TRecursePeriod::Year);
  SetPeriod(0);
}

TRRecurseSum::~TRRecurseSum() = default;

// The combined model applies its own rule, then hands an accepted value to its three parts,
// which apply theirs.
void TRRecurseSum::SetLden(double value) {
  if (!Accept(value < 0, kLdenBelowZero, value > 0)) return;
  FLden = value;
  for (TRCustomRecurse* part : Parts()) part->SetLden(value);
}

void TRRecurseSum::SetPeriod(int value) {
  if (!Accept(value < 0, kPeriodBelowZero, value >= 1)) return;
  FPeriod = value;
  for (TRCustomRecurse* part : Parts()) part->SetPeriod(value);
}

void TRRecurseSum::SetCkoef(double value) {
  if (!Accept(value < 0, kCkoefBelowZero, value > 0)) return;
  FCkoef = value;
  for (TRCustomRecurse* part : Parts()) part->SetCkoef(value);
}

// SetCkoef already forwards the coefficient; the loop is still needed to give the parts the unit
// itself, and it sets the same coefficient again.
void TRRecurseSum::SetPeriodType(TRecursePeriod value) {
  FPeriodType = value;
  SetCkoef(RecursePeriodCoefficient(value));
  for (TRCustomRecurse* part : Parts()) part->SetPeriodType(value);
}

namespace {

// The combined risk of the three parts' risks; a part that failed (-1) is left out.
double CombinedRisk(std::initializer_list<double> parts) {
  // Multiplies the chances of staying unaffected: risks 0.1, 0.2 and a failed -1 give 1 - 0.9 *
  // 0.8 = 0.28. If every part failed, the result is 0.
  double product = 1;
  for (const double v : parts)
    if (v >= 0) product *= 1 - v;
  return 1 - product;
}

}  // namespace

double TRRecurseSum::Risk() {
  // Each part guards its own evaluation, so an overflow in one drops that part and does not turn
  // the whole answer into -1.
  return Guarded([this] { return Checked(CombinedRisk({Rss->Risk(), Rns->Risk(), Rsl->Risk()})); });
}

std::vector<double> TRRecurseSum::RiskSteps(int count) const {
  const std::vector<double> ss = Rss->RiskSteps(count);
  const std::vector<double> ns = Rns->RiskSteps(count);
  const std::vector<double> sl = Rsl->RiskSteps(count);
  std::vector<double> steps;
  steps.reserve(ss.size());
  // The three lists have equal length, because each part returns exactly one entry per requested
  // step, failed ones included.
  for (std::size_t t = 0; t < ss.size(); ++t) {
    const double combined = CombinedRisk({ss[t], ns[t], sl[t]});
    steps.push_back(std::isfinite(combined) ? combined : -1);
  }
  return steps;
}

// Writes the field directly because a silent SetLden(0) would be dropped; the parts are reset too,
// or they would go on computing with the old level.
void TRRecurseSum::ResetLevels() {
  FLden = 0;
  for (TRCustomRecurse* part : Parts()) part->ResetLevels();
}

// ---- The list ----

std::vector<std::unique_ptr<TCustomRisk>> MakeRiskModels(bool silent) {
  std::vector<std::unique_ptr<TCustomRisk>> models;
  // The caller owns the models, and the list order is the order they are added here.
  models.push_back(std::make_unique<TRRazdragenie>(silent));
  models.push_back(std::make_unique<TRKrovoobrashenie>(silent));
  models.push_back(std::make_unique<TRNightRazdragenie>(silent));
  models.push_back(std::make_unique<TRAviaSleep>(silent));
  models.push_back(std::make_unique<TRRailSleep>(silent));
  models.push_back(std::make_unique<TRAutoSleep>(silent));
  models.push_back(std::make_unique<TRBadSleep>(silent));
  models.push_back(std::make_unique<TRRecurseSluh>(silent));
  models.push_back(std::make_unique<TRRecurseSS>(silent));
  models.push_back(std::make_unique<TRRecurseNS>(silent));
  models.push_back(std::make_unique<TRRecurseSum>(silent));
  models.push_back(std::make_unique<TRMiokard>(silent));
  return models;
}

// True for the three single recursive models and the combined one, whose results are fractions;
// ApplyModelToDelone relies on this to choose which values to multiply by 100.
bool IsRecurseModel(const TCustomRisk& model) { return dynamic_cast<const TRecurseInputs*>(&model) != nullptr; }
