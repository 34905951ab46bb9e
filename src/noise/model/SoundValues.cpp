/*
 * Does the arithmetic of octave-band levels in dB and converts the records to and from their text
 * form. TSoundVals works on one period, and TDayNightVals repeats many of its operations on the
 * day and night sets through ForBothPeriods. Energy sums go through EnergySum, where a level of 0
 * or less adds nothing, so a cleared record is a valid start for a summation. The band operations
 * leave La as it was, so contributions and corrections come first and CalcLa last. When text is
 * read, a field count other than the expected one leaves all levels 0.
 */
#include "noise/model/SoundValues.h"

#include <cmath>

#include "core/NumberText.h"
#include "core/TextTokens.h"

namespace {

// Levels and band values are written with at most three decimals.
const FloatPattern& LevelFormat() {
  // Built on the first call and shared by the later ones.
  static const FloatPattern pattern("0.###");
  return pattern;
}
constexpr const char* kFieldSeparators = ";";

// The band that the first band field of a text fills: 31.5 Hz for nine-band texts, 63 Hz for
// older ones.
int FirstBandOfText(int bandFields) {
  return bandFields >= kOktavCount ? 0 : 1;
}

double ZeroIfNaN(double x) {
  return std::isnan(x) ? 0.0 : x;
}

// Energy of a level: 10^(L/10).
double LevelEnergy(double level) {
  return std::pow(10.0, level / 10.0);
}

std::string BoolText(bool value) {
  return value ? "-1" : "0";
}

}  // namespace

// ---- TSoundVals --------------------------------------------------------------------------------

void TSoundVals::Assign(const TSoundVals& val) {
  *this = val;
}

// Sums the energies of the weighted bands and turns the sum back into a level. A single band of 70
// dB at 63 Hz weighs 70 - 26.2 and gives La 43.8.
double TSoundVals::CalcLa() {
  La = 0;
  int emptyBands = 0;
  double energy = 0;
  for (int i = 0; i < kOktavCount; ++i) {
    // A NaN band fails this comparison, so it reaches the energy sum and is caught by the finite
    // check below.
    if (Okt[i] < kEmptyBandLevel) {
      Okt[i] = 0;
      ++emptyBands;
    } else {
      energy += LevelEnergy(Okt[i] + kAWeighting[i]);
    }
  }
  if (!std::isfinite(energy)) {  // a band too high (or not a number) to weigh
    isempty = true;
    La = 0;
    return 0;
  }
  // An energy of 1 is 0 dBA, so a sum at or below it gives La 0 instead of a negative level. The
  // set is then marked empty only if no band held a level; otherwise isempty keeps its earlier
  // value.
  if (energy > 1) {
    La = 10 * std::log10(energy);
    isempty = false;
  } else {
    La = 0;
    if (emptyBands == kOktavCount) isempty = true;
  }
  return La;
}

bool TSoundVals::CheckIsEmpty() {
  bool allZero = La == 0 && MaxLa == 0;
  for (double band : Okt) allZero = allZero && band == 0;
  isempty = allZero;
  return isempty;
}

void TSoundVals::Clear() {
  Okt.fill(0);
  La = 0;
  MaxLa = 0;
  TempVal = 0;
  isempty = true;
}

void TSoundVals::ClearOktav() {
  Okt.fill(0);
  isempty = true;
}

void TSoundVals::EnSumToMax(double val) {
  MaxLa = EnergySum(MaxLa, val);
}

// A band of 0 takes the added level unchanged, so summing into cleared bands works. isempty is not
// updated here.
void TSoundVals::EnSumToOkt(const TOktavArray& val) {
  for (int i = 0; i < kOktavCount; ++i) Okt[i] = EnergySum(Okt[i], val[i]);
}

// A band that is 0 on either side becomes 0, so cleared bands cannot serve as the start of a
// series of these calls, unlike with EnSumToOkt.
void TSoundVals::EnMinusSumToOkt(const TOktavArray& val) {
  for (int i = 0; i < kOktavCount; ++i) Okt[i] = EnergyInverseSum(Okt[i], val[i]);
}

void TSoundVals::GrowMax(double Max) {
  // A NaN Max compares false and leaves MaxLa as it was.
  if (Max > MaxLa) MaxLa = Max;
}

void TSoundVals::KillMinuses() {
  for (double& band : Okt) {
    if (band < kEmptyBandLevel) band = 0;
  }
  if (La < 0) La = 0;
  if (MaxLa < 0) MaxLa = 0;
}

void TSoundVals::LaToMax() {
  if (La > MaxLa) MaxLa = La;
}

void TSoundVals::PlusA() {
  for (int i = 0; i < kOktavCount; ++i) Okt[i] += kAWeighting[i];
}

void TSoundVals::MinusA() {
  for (int i = 0; i < kOktavCount; ++i) {
    // Empty bands stay at 0 instead of gaining up to 39.4 dB. This does not always undo PlusA: 20
    // dB at 63 Hz becomes -6.2 there and is then left alone here.
    if (Okt[i] > 0) Okt[i] -= kAWeighting[i];
  }
}

void TSoundVals::PlusToOkt(double val) {
  if (std::isnan(val)) return;
  for (double& band : Okt) band += val;
}

void TSoundVals::PlusToOkt(const TOktavArray& val) {
  for (int i = 0; i < kOktavCount; ++i) {
    if (!std::isnan(val[i])) Okt[i] += val[i];
  }
}

void TSoundVals::PlusToOktNoZero(double val) {
  if (std::isnan(val)) return;
  for (double& band : Okt) {
    if (band != 0) band += val;
  }
}

void TSoundVals::PlusToOktNoZero(const TOktavArray& val) {
  for (int i = 0; i < kOktavCount; ++i) {
    if (Okt[i] > 0 && !std::isnan(val[i])) Okt[i] += val[i];
  }
}

void TSoundVals::PlusToOktSmart(const TSoundVals& val) {
  PlusToOkt(val.Okt);
  if (isempty) isempty = val.isempty;
}

void TSoundVals::MinusToOkt(double val) {
  if (std::isnan(val)) return;
  for (double& band : Okt) band -= val;
}

void TSoundVals::MinusToOkt(const TOktavArray& val) {
  for (int i = 0; i < kOktavCount; ++i) {
    if (!std::isnan(val[i])) Okt[i] -= val[i];
  }
}

void TSoundVals::MinusToOktNoZero(double val) {
  if (std::isnan(val)) return;
  for (double& band : Okt) {
    // The test comes before the subtraction, so a band can end below 0: 3 less 5 gives -2, which a
    // second call no longer touches.
    if (band > 0) band -= val;
  }
}

void TSoundVals::MinusToOktNoZero(const TOktavArray& val) {
  for (int i = 0; i < kOktavCount; ++i) {
    if (Okt[i] > 0 && !std::isnan(val[i])) Okt[i] -= val[i];
  }
}

void TSoundVals::MinusToOktNoZero(const TSoundVals& val) {
  MinusToOktNoZero(val.Okt);
}

// TempVal and TempStringVal are not written, so they do not survive storage, and levels are
// rounded to three decimals.
std::string TSoundVals::ToStr() const {
  std::string text = BoolText(isempty) + ";";
  LevelFormat().AppendTo(text, La);
  text += ";";
  LevelFormat().AppendTo(text, MaxLa);
  text += ";";
  return text + OktavArrayToStr(Okt);
}

void TSoundVals::RestoreFromStr(const std::string& Str, std::uint8_t SrcOktCount) {
  Clear();
  const auto tokens = SplitTerminatedTokens(Str, kFieldSeparators);
  // The three extra fields are isempty, La and MaxLa: a nine-band text has 12 fields, an
  // eight-band one 11. On a mismatch the set stays as Clear left it.
  if (tokens.size() != static_cast<std::size_t>(SrcOktCount) + 3) return;
  isempty = SafeStrToBool(tokens[0]);
  La = SafeStrToFloat(tokens[1]);
  MaxLa = SafeStrToFloat(tokens[2]);
  int band = FirstBandOfText(SrcOktCount);
  // Band fields start at token 3. With eight bands that token goes to Okt[1] and Okt[0] keeps the
  // 0 from Clear.
  for (std::size_t t = 3; t < tokens.size() && band < kOktavCount; ++t, ++band) {
    Okt[band] = SafeStrToFloat(tokens[t]);
  }
}

// ---- TDayNightVals -----------------------------------------------------------------------------

void TDayNightVals::Assign(const TDayNightVals& DNVal) {
  // Copied set by set, because assigning the whole record would overwrite RejectReason as well.
  Day = DNVal.Day;
  Night = DNVal.Night;
}

void TDayNightVals::AssignSame(const TSoundVals& val) {
  ForBothPeriods([&val](TSoundVals& period) { period = val; });
}

void TDayNightVals::CalcLa() {
  ForBothPeriods([](TSoundVals& period) { period.CalcLa(); });
}

void TDayNightVals::Clear() {
  ForBothPeriods([](TSoundVals& period) { period.Clear(); });
  RejectReason = 0;
}

// Neither La nor isempty follows the new bands. CalcLa, called after the last addition, sets La
// and takes the empty mark off when the weighted sum is above 0 dBA.
void TDayNightVals::EnSum(const TDayNightVals& val, bool doGrowMax) {
  auto sumPeriod = [doGrowMax](TSoundVals& target, const TSoundVals& added) {
    target.EnSumToOkt(added.Okt);
    if (doGrowMax) {
      target.GrowMax(added.MaxLa);
    } else {
      target.EnSumToMax(added.MaxLa);
    }
  };
  sumPeriod(Day, val.Day);
  sumPeriod(Night, val.Night);
}

bool TDayNightVals::isEmpty() const {
  return Day.isempty && Night.isempty;
}

void TDayNightVals::KillMinuses() {
  ForBothPeriods([](TSoundVals& period) { period.KillMinuses(); });
}

void TDayNightVals::LaToMax() {
  ForBothPeriods([](TSoundVals& period) { period.LaToMax(); });
}

double TDayNightVals::Maximorum() const {
  // LaToMax writes to its set, so it runs on copies. Day with La 55 and MaxLa 50 counts as 55;
  // against a night MaxLa of 60 the result is 60.
  TSoundVals day = Day;
  TSoundVals night = Night;
  day.LaToMax();
  night.LaToMax();
  return day.MaxLa > night.MaxLa ? day.MaxLa : night.MaxLa;
}

double TDayNightVals::LaToMaxThenMaximorum() {
  LaToMax();
  return Maximorum();
}

// Each value is chosen on its own, so La is not recomputed from the chosen bands and may come from
// the other period. isempty is false in the result even when both periods are empty.
TSoundVals TDayNightVals::MaximorumOkt() const {
  auto louder = [](double day, double night) { return day > night ? day : night; };
  TSoundVals result;
  for (int i = 0; i < kOktavCount; ++i) result.Okt[i] = louder(Day.Okt[i], Night.Okt[i]);
  result.La = louder(Day.La, Night.La);
  result.MaxLa = louder(Day.MaxLa, Night.MaxLa);
  return result;
}

std::string TDayNightVals::toStr() const {
  return "Day:" + Day.ToStr() + "\rNight:" + Night.ToStr() + "\r";
}

// ---- Free routines -----------------------------------------------------------------------------

double EnergySum(double a, double b) {
  a = ZeroIfNaN(a);
  b = ZeroIfNaN(b);
  // Absent levels are sorted out before the logarithm, since a level of 0 has energy 1 and two of
  // them would otherwise give 3 dB. Two levels of 60 give 63.01.
  if (a <= 0 && b <= 0) return 0;
  if (a <= 0) return b;
  if (b <= 0) return a;
  return 10 * std::log10(LevelEnergy(a) + LevelEnergy(b));
}

double EnergyInverseSum(double a, double b) {
  a = ZeroIfNaN(a);
  b = ZeroIfNaN(b);
  if (a <= 0 || b <= 0) return 0;
  // The result lies below the smaller level: 60 and 60 give 56.99.
  return -10 * std::log10(LevelEnergy(-a) + LevelEnergy(-b));
}

double DayNightToLden(double Ld, double Ln) {
  constexpr double kDayHours = 16;
  constexpr double kNightHours = 8;
  constexpr double kNightPenalty = 10;
  const bool hasDay = Ld > 0;
  const bool hasNight = Ln > 0;
  if (!hasDay && !hasNight) return 0;
  double energy = 0;
  if (hasDay) energy += kDayHours * LevelEnergy(Ld);
  if (hasNight) energy += kNightHours * LevelEnergy(Ln + kNightPenalty);
  // The divisor stays 24 hours even when one period is absent. Ld 60 with Ln 50 gives 60, as the
  // penalty lifts the night to 60; Ld 60 alone gives 58.24.
  return 10 * std::log10(energy / (kDayHours + kNightHours));
}

void ClearOktavArray(TOktavArray& a) {
  a.fill(0);
}

TOktavArray OktavArrayPlus(const TOktavArray& a, double x) {
  TOktavArray result;
  for (int i = 0; i < kOktavCount; ++i) result[i] = a[i] + x;
  return result;
}

TOktavArray OktavArrayMinus(const TOktavArray& a, const TOktavArray& b) {
  TOktavArray result;
  for (int i = 0; i < kOktavCount; ++i) result[i] = a[i] - b[i];
  return result;
}

namespace {

double ExceedanceOf(double level, double permissible) {
  // Written as negated comparisons so that a NaN on either side also gives NaN. A level of 58
  // against 55 gives 3, and 50 against 55 gives -5, a margin.
  if (!(level > 0) || !(permissible > 0)) return std::numeric_limits<double>::quiet_NaN();
  return level - permissible;
}

}  // namespace

TSoundVals Exceedance(const TSoundVals& levels, const TSoundVals& permissible) {
  TSoundVals difference;
  for (std::size_t band = 0; band < difference.Okt.size(); ++band)
    difference.Okt[band] = ExceedanceOf(levels.Okt[band], permissible.Okt[band]);
  difference.La = ExceedanceOf(levels.La, permissible.La);
  difference.MaxLa = ExceedanceOf(levels.MaxLa, permissible.MaxLa);
  return difference;
}

std::string LevelText(std::string_view pattern, double level) {
  return level == 0 || std::isnan(level) ? std::string(kNoLevelText) : FormatFloat(pattern, level);
}

std::string ValueText(std::string_view pattern, double value) {
  // Unlike in LevelText, 0 is shown as a number: a level exactly at its norm has an exceedance of
  // 0.
  return std::isnan(value) ? std::string(kNoLevelText) : FormatFloat(pattern, value);
}

double MaxOktavArrayDiff(const TOktavArray& a, const TOktavArray& b) {
  double largest = 0;
  for (int i = 0; i < kOktavCount; ++i) {
    const double diff = std::fabs(a[i] - b[i]);
    // A NaN difference compares false, so such a band is passed over.
    if (diff > largest) largest = diff;
  }
  return largest;
}

std::string OktavArrayToStr(const TOktavArray& a) {
  std::string text;
  for (double band : a) {
    LevelFormat().AppendTo(text, band);
    text += ";";
  }
  return text;
}

TOktavArray StrToOktavArray(const std::string& str, int Count) {
  TOktavArray result{};
  const auto tokens = SplitTerminatedTokens(str, kFieldSeparators);
  if (static_cast<int>(tokens.size()) != Count) return result;
  // Bands are placed as in RestoreFromStr, but without leading fields: in an eight-field text
  // token 0 goes to Okt[1].
  int band = FirstBandOfText(Count);
  for (std::size_t t = 0; t < tokens.size() && band < kOktavCount; ++t, ++band) {
    result[band] = SafeStrToFloat(tokens[t]);
  }
  return result;
}
