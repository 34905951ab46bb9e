#pragma once
// The acoustic value records of the program: nine octave bands (31.5 to 8000 Hz), the levels of
// one period (TSoundVals) and the day and night pair (TDayNightVals) in which every source
// power, result, norm and background is kept, with their energy arithmetic and the short text
// forms that project files store.
//
// The records are plain values: copied by assignment, referring to no model object, safe on any
// thread. A new record is all zeros with isempty false, as a zero-filled record; Clear makes it
// an empty set.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/IeeeArithmetic.h"

inline constexpr int kOktavCount = 9;

// One value per octave band, 31.5 Hz first; levels in dB, or dimensionless coefficients.
using TOktavArray = std::array<double, kOktavCount>;

// Centre frequencies of the bands, Hz.
inline constexpr TOktavArray kOktavFrequencies = {31.5, 63, 125, 250, 500, 1000, 2000, 4000, 8000};
// A-weighting corrections of the bands, dB.
inline constexpr TOktavArray kAWeighting = {-39.4, -26.2, -16.1, -8.6, -3.2, 0, 1.2, 1.0, -1.1};

// A band level below this counts as no level where the operations say so.
inline constexpr double kEmptyBandLevel = 0.001;

// The levels of one period.
struct TSoundVals {
  // The set holds no level.
  bool isempty = false;
  // Equivalent and maximum A-weighted levels, dBA.
  double La = 0;
  double MaxLa = 0;
  // An auxiliary number and text that travel with the set.
  double TempVal = 0;
  std::string TempStringVal;
  // The nine band levels.
  TOktavArray Okt{};

  // Copies all six fields.
  void Assign(const TSoundVals& val);
  // La from the bands, A-weighted; bands below kEmptyBandLevel become 0. Returns the new La.
  double CalcLa();
  // isempty := all bands, La and MaxLa are 0; returns it.
  bool CheckIsEmpty();
  // Bands, La, MaxLa and TempVal to 0, isempty true; TempStringVal stays.
  void Clear();
  // Bands to 0, isempty true; La and MaxLa stay.
  void ClearOktav();
  void EnSumToMax(double val);
  void EnSumToOkt(const TOktavArray& val);
  void EnMinusSumToOkt(const TOktavArray& val);
  // MaxLa := Max when Max is greater.
  void GrowMax(double Max);
  // Bands below kEmptyBandLevel to 0; a negative La or MaxLa to 0.
  void KillMinuses();
  // MaxLa := La when La is greater.
  void LaToMax();
  // Adds the A-weighting to every band.
  void PlusA();
  // Takes the A-weighting off every band above 0.
  void MinusA();

  // Band additions and subtractions. None touches La, MaxLa or isempty (PlusToOktSmart aside).
  // A NaN real changes nothing; a NaN band of an array argument leaves that band alone.
  // Every band.
  void PlusToOkt(double val);
  void PlusToOkt(const TOktavArray& val);
  // The real form changes bands not equal to 0 (negative ones too); the array form bands above 0.
  void PlusToOktNoZero(double val);
  void PlusToOktNoZero(const TOktavArray& val);
  // PlusToOkt with val.Okt; an empty set then takes val's isempty.
  void PlusToOktSmart(const TSoundVals& val);
  // Every band.
  void MinusToOkt(double val);
  void MinusToOkt(const TOktavArray& val);
  // Bands above 0.
  void MinusToOktNoZero(double val);
  void MinusToOktNoZero(const TOktavArray& val);
  void MinusToOktNoZero(const TSoundVals& val);

  // Text form "isempty;La;MaxLa;b1;...;b9;" (isempty as -1 or 0, numbers as "0.###").
  std::string ToStr() const;
  // Reads the text form: the set is cleared, then filled only when the text holds exactly
  // SrcOktCount + 3 fields; older eight-band texts (SrcOktCount 8) fill 63 to 8000 Hz.
  void RestoreFromStr(const std::string& Str, std::uint8_t SrcOktCount);
};

// The day (7.00 to 23.00) and night (23.00 to 7.00) levels.
struct TDayNightVals {
  TSoundVals Day;
  TSoundVals Night;
  // 0 normally; 4 marks a source left out at a point by the level-difference rule.
  std::uint8_t RejectReason = 0;

  // Copies Day and Night; RejectReason stays.
  void Assign(const TDayNightVals& DNVal);
  // Day and Night both become val.
  void AssignSame(const TSoundVals& val);
  void CalcLa();
  // Clears both sets and RejectReason.
  void Clear();
  // Adds val band by band by energy; the maximum levels are energy-summed, or with doGrowMax
  // the larger is kept. La is left for CalcLa once the summation is complete.
  void EnSum(const TDayNightVals& val, bool doGrowMax);
  bool isEmpty() const;
  void KillMinuses();
  void LaToMax();
  // The larger MaxLa of the two sets, each taken at least as high as its set's La (what
  // LaToMax would leave); the record is not changed.
  double Maximorum() const;
  // LaToMax on both sets, then the larger MaxLa: the record keeps its raised maxima.
  double LaToMaxThenMaximorum();
  // Band by band the louder period, with the larger La and MaxLa; other fields cleared.
  TSoundVals MaximorumOkt() const;

  // The band operations of TSoundVals on both sets, with the same argument (a real, a band
  // array or a level set, as TSoundVals takes it).
  template <typename Value>
  void PlusToOkt(const Value& val) {
    ForBothPeriods([&val](TSoundVals& period) { period.PlusToOkt(val); });
  }
  template <typename Value>
  void PlusToOktNoZero(const Value& val) {
    ForBothPeriods([&val](TSoundVals& period) { period.PlusToOktNoZero(val); });
  }
  void PlusToOktSmart(const TSoundVals& val) {
    ForBothPeriods([&val](TSoundVals& period) { period.PlusToOktSmart(val); });
  }
  template <typename Value>
  void MinusToOkt(const Value& val) {
    ForBothPeriods([&val](TSoundVals& period) { period.MinusToOkt(val); });
  }
  template <typename Value>
  void MinusToOktNoZero(const Value& val) {
    ForBothPeriods([&val](TSoundVals& period) { period.MinusToOktNoZero(val); });
  }

  // Display text "Day:<level set>\rNight:<level set>\r"; nothing reads it back.
  std::string toStr() const;

 private:
  // The same operation on the day set, then on the night set.
  template <typename Operation>
  void ForBothPeriods(Operation operation) {
    operation(Day);
    operation(Night);
  }
};

// Energy sum of two levels; a NaN counts as 0, a level of 0 or less as absent.
double EnergySum(double a, double b);
// -10 lg(10^(-a/10) + 10^(-b/10)) when both are above 0, else 0; a NaN counts as 0.
double EnergyInverseSum(double a, double b);
// The day-night level of two A-levels (16 day hours, 8 night hours with a 10 dB penalty); a
// level of 0 or less is absent, both absent give 0.
double DayNightToLden(double Ld, double Ln);

void ClearOktavArray(TOktavArray& a);
TOktavArray OktavArrayPlus(const TOktavArray& a, double x);
TOktavArray OktavArrayMinus(const TOktavArray& a, const TOktavArray& b);
// The levels less the permissible levels, band by band and for La and MaxLa, where both stand: a
// level of 0 or less (no sound calculated or given in that band) or a permissible level of 0 or
// less (no norm, -1 in the reference) gives no exceedance, NaN, which is shown as kNoLevelText.
TSoundVals Exceedance(const TSoundVals& levels, const TSoundVals& permissible);
// What a view or a protocol shows where a level or an exceedance does not stand: a point not
// calculated since it was read or changed, a band without a level or a norm.
inline constexpr const char* kNoLevelText = "—";
// A level by the pattern, or kNoLevelText where there is none: 0 (the levels hold no sound in
// a band not calculated, without data, reached by nothing or cleared below 0.001 dB) or NaN. A
// level below 0 dB that the calculation has not cleared yet is shown with its value.
std::string LevelText(std::string_view pattern, double level);
// A value by the pattern (an exceedance: a margin is negative), or kNoLevelText for a NaN.
std::string ValueText(std::string_view pattern, double value);
// The largest absolute band difference.
double MaxOktavArrayDiff(const TOktavArray& a, const TOktavArray& b);

// Text form "b1;...;b9;" (numbers as "0.###").
std::string OktavArrayToStr(const TOktavArray& a);
// Reads the text form: zeros unless the text holds exactly Count fields; an eight-field text
// (Count 8) fills 63 to 8000 Hz.
TOktavArray StrToOktavArray(const std::string& str, int Count);
