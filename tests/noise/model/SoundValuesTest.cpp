/*
 * Pins down the arithmetic and the text forms of a set of nine octave-band levels and of its day
 * and night pair. The energy sums treat a level at or below zero, or NaN, as no sound rather than
 * as a tiny energy. The band operations change the bands and leave the A-weighted total La as it
 * was, so a caller has to run CalcLa afterwards to bring it up to date. The text tests cover
 * writing, reading back, and the state that a malformed text leaves behind.
 */
#include "noise/model/SoundValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Plays the part of a missing level: it adds nothing to an energy sum, gives 0 in an inverse sum,
// and leaves a band unchanged when it is added or subtracted.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Fills the bands only. La, MaxLa and isempty keep what the default constructor gives them, so a
// test that depends on a particular starting value sets it itself.
TSoundVals SetWithBands(const TOktavArray& bands) {
  TSoundVals set;
  set.Okt = bands;
  return set;
}

}  // namespace

// The tolerance of 5e-5 matches expected values rounded to four decimals.
TEST(EnergyArithmetic, TwoLevelRoutines) {
  struct Case {
    const char* what;
    double (*routine)(double, double);
    double a, b, expected;
  };
  // Equal levels double the energy, so 60 and 60 give 60 + 10 lg 2 = 63.0103, and the inverse sum
  // halves it to 56.9897. The row with 0 and -3 shows that such levels are left out: a plain
  // energy sum would give 10 lg(1 + 0.501) = 1.76, not 0. Lden weighs day by 16 hours and night by
  // 8 hours raised by 10 dB. Night only at 50 is 50 + 10 lg(80/24) = 55.2288, and day only at 60
  // is 60 + 10 lg(16/24) = 58.2391.
  const Case cases[] = {
      {"sum of equal levels", EnergySum, 60, 60, 63.0103},
      {"sum with a negative level", EnergySum, 60, -5, 60},
      {"sum with a negative first level", EnergySum, -5, 60, 60},
      {"sum with NaN", EnergySum, kNaN, 50, 50},
      {"sum of nothing", EnergySum, 0, -3, 0},
      {"sum of 70 and 60", EnergySum, 70, 60, 70.4139},
      {"inverse sum of equal levels", EnergyInverseSum, 60, 60, 56.9897},
      {"inverse sum with 0", EnergyInverseSum, 60, 0, 0},
      {"inverse sum with NaN", EnergyInverseSum, 60, kNaN, 0},
      {"Lden of night only", DayNightToLden, 0, 50, 55.2288},
      {"Lden of day only", DayNightToLden, 60, -1, 58.2391},
      {"Lden of nothing", DayNightToLden, 0, 0, 0},
      {"Lden of both", DayNightToLden, 60, 50, 60.0000},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.routine(c.a, c.b), c.expected, 5e-5) << c.what;
  }
}

// With equal levels the ratio is 96/24 = 4, about 6.02 dB. The expected value is computed here
// rather than rounded, which allows the much tighter tolerance.
TEST(EnergyArithmetic, LdenOfEqualDayAndNightAddsTheNightPenaltyShare) {
  // 10 lg((16 + 8*10)/24) above the level.
  EXPECT_NEAR(DayNightToLden(50, 50), 50 + 10 * std::log10(96.0 / 24), 1e-12);
}

// CalcLa also writes to the bands: 0.0009 is still below its threshold and becomes 0, as do the
// negative ones. The flag and La start with the opposite values, so the test sees that they are
// really overwritten.
TEST(SoundValsCalcLa, AllBandsBelowThresholdGiveAnEmptySetWithZeroBands) {
  TSoundVals set = SetWithBands({0.0005, 0, -3, 0.0009, 0, 0, 0, 0, -0.1});
  set.isempty = false;
  set.La = 45;
  EXPECT_EQ(set.CalcLa(), 0);
  EXPECT_EQ(set.La, 0);
  EXPECT_TRUE(set.isempty);
  for (double band : set.Okt) EXPECT_EQ(band, 0);
}

// The eight zero bands must be skipped here. Counted as 0 dB, the 1 kHz band alone would add an
// energy of 1 and lift the total above 0 dBA. A set with one audible band is not declared empty,
// even though its La comes out as 0.
TEST(SoundValsCalcLa, QuietWeightedEnergyGivesZeroAndKeepsEmptiness) {
  // 30 dB at 31.5 Hz weighs -9.4 dBA (energy 0.115): La is 0, isempty keeps its value.
  for (bool before : {false, true}) {
    TSoundVals set = SetWithBands({30, 0, 0, 0, 0, 0, 0, 0, 0});
    set.isempty = before;
    EXPECT_EQ(set.CalcLa(), 0);
    EXPECT_EQ(set.isempty, before);
    EXPECT_EQ(set.Okt[0], 30);
  }
}

// The first comparison uses kAWeighting itself, so a changed table would pass it; 53.2505 ties the
// result to fixed numbers.
TEST(SoundValsCalcLa, WeighsTheBands) {
  TSoundVals set = SetWithBands({40, 41, 42, 43, 44, 45, 46, 47, 48});
  set.isempty = true;
  double energy = 0;
  for (int i = 0; i < kOktavCount; ++i) energy += std::pow(10.0, (set.Okt[i] + kAWeighting[i]) / 10);
  EXPECT_DOUBLE_EQ(set.CalcLa(), 10 * std::log10(energy));
  EXPECT_NEAR(set.La, 53.2505, 5e-5);
  EXPECT_FALSE(set.isempty);

  // The weighting at 1 kHz is 0 dB, so a single band of 60 must come out as 60. Counting the zero
  // bands would already spoil the match, which allows only rounding error.
  TSoundVals oneKilohertz = SetWithBands({0, 0, 0, 0, 0, 60, 0, 0, 0});
  EXPECT_DOUBLE_EQ(oneKilohertz.CalcLa(), 60);
}

// 10^(4000/10) is beyond the range of a double and becomes infinity. CalcLa then reports an empty
// set instead of passing an infinite level on.
TEST(SoundValsCalcLa, OverflowGivesAnEmptySet) {
  TSoundVals set = SetWithBands({0, 0, 0, 0, 0, 4000, 0, 0, 0});
  set.isempty = false;
  EXPECT_EQ(set.CalcLa(), 0);
  EXPECT_TRUE(set.isempty);
  EXPECT_EQ(set.La, 0);
}

TEST(SoundVals, ClearCheckAndKill) {
  TSoundVals set = SetWithBands({1, 2, 3, 4, 5, 6, 7, 8, 9});
  set.La = 10;
  set.MaxLa = 11;
  set.TempVal = 3;
  // Clear resets the numbers but must leave this text alone.
  set.TempStringVal = "примечание";
  set.Clear();
  EXPECT_TRUE(set.isempty);
  EXPECT_EQ(set.La, 0);
  EXPECT_EQ(set.MaxLa, 0);
  EXPECT_EQ(set.TempVal, 0);
  EXPECT_EQ(set.TempStringVal, "примечание");
  EXPECT_EQ(set.Okt, TOktavArray{});

  // The flag is set against the cleared levels on purpose: CheckIsEmpty still answers true, so it
  // judges by the levels and not by isempty. A MaxLa of 1 alone is enough to make the set count as
  // filled.
  set.isempty = false;
  EXPECT_TRUE(set.CheckIsEmpty());
  set.MaxLa = 1;
  EXPECT_FALSE(set.CheckIsEmpty());

  // The bands straddle the cut-off: 0.0005 is wiped along with the negatives, while 0.001
  // survives. La and MaxLa are cleaned by the same call.
  TSoundVals minus = SetWithBands({-1, 0.0005, 0.001, 5, 0, 0, 0, 0, 0});
  minus.La = -2;
  minus.MaxLa = -3;
  minus.KillMinuses();
  EXPECT_EQ(minus.Okt, (TOktavArray{0, 0, 0.001, 5, 0, 0, 0, 0, 0}));
  EXPECT_EQ(minus.La, 0);
  EXPECT_EQ(minus.MaxLa, 0);

  // ClearOktav marks the set empty although La and MaxLa stay at 50 and 60, so after this call
  // isempty does not mean that the totals are zero.
  TSoundVals keep = SetWithBands({1, 1, 1, 1, 1, 1, 1, 1, 1});
  keep.La = 50;
  keep.MaxLa = 60;
  keep.ClearOktav();
  EXPECT_TRUE(keep.isempty);
  EXPECT_EQ(keep.La, 50);
  EXPECT_EQ(keep.MaxLa, 60);
  EXPECT_EQ(keep.Okt, TOktavArray{});
}

TEST(SoundVals, MaximumAndEnergyOperations) {
  TSoundVals set = SetWithBands({60, 0, 60, 60, 60, 60, 60, 60, 60});
  set.MaxLa = 70;
  // GrowMax ignores a smaller value: 65 leaves 70, and 75 replaces it.
  set.GrowMax(65);
  EXPECT_EQ(set.MaxLa, 70);
  set.GrowMax(75);
  EXPECT_EQ(set.MaxLa, 75);
  set.La = 80;
  set.LaToMax();
  EXPECT_EQ(set.MaxLa, 80);
  // This one sums energies instead of taking the larger value, so 80 with 80 becomes 83.0103.
  set.EnSumToMax(80);
  EXPECT_NEAR(set.MaxLa, 83.0103, 5e-5);

  // Band 1 starts at 0 and takes over the incoming 60. Bands 2, 3 and 8 receive -1, 0 and NaN, and
  // keep their own 60.
  set.EnSumToOkt({60, 60, -1, 0, 60, 60, 60, 60, kNaN});
  EXPECT_NEAR(set.Okt[0], 63.0103, 5e-5);
  EXPECT_EQ(set.Okt[1], 60);
  EXPECT_EQ(set.Okt[2], 60);
  EXPECT_EQ(set.Okt[3], 60);
  EXPECT_EQ(set.Okt[8], 60);

  // In an inverse sum a zero on either side wins: band 1 has it in the argument and band 2 in the
  // set, and both end at 0.
  TSoundVals inverse = SetWithBands({60, 60, 0, 60, 60, 60, 60, 60, 60});
  inverse.EnMinusSumToOkt({60, 0, 60, 60, 60, 60, 60, 60, 60});
  EXPECT_NEAR(inverse.Okt[0], 56.9897, 5e-5);
  EXPECT_EQ(inverse.Okt[1], 0);
  EXPECT_EQ(inverse.Okt[2], 0);
}

TEST(SoundVals, AWeightingBothWays) {
  // PlusA shifts the bands at or below 0 as well: 0 becomes 0 - 8.6 and -5 becomes -5 - 3.2 =
  // -8.2. MinusA skips such results, so the two calls restore only bands that are still positive
  // after weighting, such as 50 - 39.4 = 10.6.
  TSoundVals set = SetWithBands({50, 50, 50, 0, -5, 50, 50, 50, 50});
  set.PlusA();
  EXPECT_DOUBLE_EQ(set.Okt[0], 10.6);
  EXPECT_DOUBLE_EQ(set.Okt[3], -8.6);
  EXPECT_DOUBLE_EQ(set.Okt[6], 51.2);
  set.MinusA();
  // Bands at or below 0 are not weighed back.
  EXPECT_DOUBLE_EQ(set.Okt[0], 50);
  EXPECT_DOUBLE_EQ(set.Okt[3], -8.6);
  EXPECT_DOUBLE_EQ(set.Okt[4], -8.2);
  EXPECT_DOUBLE_EQ(set.Okt[6], 50);
}

// One case per member of the band-operation family on the bands (-3, 0, 10, NaN-argument band).
TEST(SoundVals, BandOperationsFamily) {
  const TOktavArray start = {-3, 0, 10, 10, 10, 10, 10, 10, 10};
  // Band 3 carries NaN so that the array forms show a skipped band. The forms with a real argument
  // ignore this array and use 5.0.
  const TOktavArray arg = {5, 5, 5, kNaN, 5, 5, 5, 5, 5};
  struct Case {
    const char* what;
    // Lambdas without captures convert to this plain function pointer. Each one selects its
    // overload through the argument it passes: a real, an array or a whole set.
    void (*apply)(TSoundVals&, const TOktavArray&);
    double b0, b1, b2, b3;
  };
  // The NoZero forms differ on negative bands. Adding a real skips the band at 0 but still shifts
  // -3 to 2, while adding an array leaves -3 alone. Both subtracting forms leave -3 and 0 alone.
  // The plain forms shift everything except where the argument is NaN.
  const Case cases[] = {
      {"PlusToOkt real", [](TSoundVals& s, const TOktavArray&) { s.PlusToOkt(5.0); }, 2, 5, 15, 15},
      {"PlusToOkt array", [](TSoundVals& s, const TOktavArray& a) { s.PlusToOkt(a); }, 2, 5, 15, 10},
      {"PlusToOktNoZero real", [](TSoundVals& s, const TOktavArray&) { s.PlusToOktNoZero(5.0); }, 2, 0, 15,
       15},
      {"PlusToOktNoZero array", [](TSoundVals& s, const TOktavArray& a) { s.PlusToOktNoZero(a); }, -3, 0, 15,
       10},
      {"MinusToOkt real", [](TSoundVals& s, const TOktavArray&) { s.MinusToOkt(5.0); }, -8, -5, 5, 5},
      {"MinusToOkt array", [](TSoundVals& s, const TOktavArray& a) { s.MinusToOkt(a); }, -8, -5, 5, 10},
      {"MinusToOktNoZero real", [](TSoundVals& s, const TOktavArray&) { s.MinusToOktNoZero(5.0); }, -3, 0, 5,
       5},
      {"MinusToOktNoZero array", [](TSoundVals& s, const TOktavArray& a) { s.MinusToOktNoZero(a); }, -3, 0, 5,
       10},
      {"MinusToOktNoZero set",
       [](TSoundVals& s, const TOktavArray& a) {
         TSoundVals other;
         other.Okt = a;
         s.MinusToOktNoZero(other);
       },
       -3, 0, 5, 10},
  };
  for (const Case& c : cases) {
    // A fresh set for each case, with totals and a flag that do not fit the bands, shows that
    // these operations recompute none of the three.
    TSoundVals set = SetWithBands(start);
    set.La = 33;
    set.MaxLa = 44;
    set.isempty = true;
    c.apply(set, arg);
    EXPECT_EQ(set.Okt[0], c.b0) << c.what;
    EXPECT_EQ(set.Okt[1], c.b1) << c.what;
    EXPECT_EQ(set.Okt[2], c.b2) << c.what;
    EXPECT_EQ(set.Okt[3], c.b3) << c.what;
    EXPECT_EQ(set.La, 33) << c.what;
    EXPECT_EQ(set.MaxLa, 44) << c.what;
    EXPECT_TRUE(set.isempty) << c.what;
  }
}

// A NaN real is ignored as a whole. Added blindly it would turn the bands into NaN and spoil later
// sums.
TEST(SoundVals, NaNRealChangesNothing) {
  const TOktavArray start = {-3, 0, 10, 10, 10, 10, 10, 10, 10};
  TSoundVals set = SetWithBands(start);
  set.PlusToOkt(kNaN);
  set.PlusToOktNoZero(kNaN);
  set.MinusToOkt(kNaN);
  set.MinusToOktNoZero(kNaN);
  EXPECT_EQ(set.Okt, start);
}

// An empty set takes its flag from the set being added, here false, and its bands grow by plain
// addition, 10 + 1 = 11. A filled set stays filled even when the added one is empty.
TEST(SoundVals, PlusToOktSmartTakesEmptinessOnlyWhenEmpty) {
  TSoundVals added = SetWithBands({1, 1, 1, 1, 1, 1, 1, 1, 1});
  added.isempty = false;
  TSoundVals empty = SetWithBands({10, 10, 10, 10, 10, 10, 10, 10, 10});
  empty.isempty = true;
  empty.PlusToOktSmart(added);
  EXPECT_FALSE(empty.isempty);
  EXPECT_EQ(empty.Okt[4], 11);

  added.isempty = true;
  TSoundVals full;
  full.isempty = false;
  full.PlusToOktSmart(added);
  EXPECT_FALSE(full.isempty);
}

// Assign copies both periods but leaves the target's own reason at 2 instead of taking 4; only
// Clear sets it back to 0. The pair is empty only while both periods are, so changing the night
// flag alone is enough.
TEST(DayNightVals, AssignKeepsRejectReasonAndClearResetsIt) {
  TDayNightVals source;
  source.Day.La = 50;
  source.Night.La = 40;
  source.RejectReason = 4;
  TDayNightVals target;
  target.RejectReason = 2;
  target.Assign(source);
  EXPECT_EQ(target.Day.La, 50);
  EXPECT_EQ(target.Night.La, 40);
  EXPECT_EQ(target.RejectReason, 2);
  target.Clear();
  EXPECT_EQ(target.RejectReason, 0);
  EXPECT_TRUE(target.isEmpty());
  target.Night.isempty = false;
  EXPECT_FALSE(target.isEmpty());
}

// The second argument decides how MaxLa is combined: true keeps the larger value, false adds
// energies. For 70 with 70 that means 70 or 73.0103, and for 60 with 50 it means 60 or 60.4139.
// The bands are summed by energy, so zero bands simply take over the added 50 and 40.
TEST(DayNightVals, EnSumGrowsOrSumsTheMaximum) {
  TDayNightVals sum;
  sum.Clear();
  sum.Day.MaxLa = 70;
  sum.Night.MaxLa = 60;
  sum.Day.La = 12;
  TDayNightVals added;
  added.Day.Okt.fill(50);
  added.Night.Okt.fill(40);
  added.Day.MaxLa = 70;
  added.Night.MaxLa = 50;

  TDayNightVals grown = sum;
  grown.EnSum(added, true);
  EXPECT_EQ(grown.Day.MaxLa, 70);
  EXPECT_EQ(grown.Night.MaxLa, 60);
  EXPECT_EQ(grown.Day.Okt[3], 50);
  EXPECT_EQ(grown.Night.Okt[3], 40);
  EXPECT_EQ(grown.Day.La, 12) << "La waits for CalcLa";

  TDayNightVals summed = sum;
  summed.EnSum(added, false);
  EXPECT_NEAR(summed.Day.MaxLa, 73.0103, 5e-5);
  EXPECT_NEAR(summed.Night.MaxLa, 60.4139, 5e-5);
}

// Day has La 72 above its maximum 70 and is raised; night has 50 below 65 and stays. The result is
// the larger of the two maxima after that step.
TEST(DayNightVals, LaToMaxThenMaximorumRaisesMaximaToLaFirst) {
  TDayNightVals levels;
  levels.Day.La = 72;
  levels.Day.MaxLa = 70;
  levels.Night.La = 50;
  levels.Night.MaxLa = 65;
  EXPECT_EQ(levels.LaToMaxThenMaximorum(), 72);
  EXPECT_EQ(levels.Day.MaxLa, 72);
  EXPECT_EQ(levels.Night.MaxLa, 65);
}

// The query gives what the writing form gives and leaves the record as it was.
TEST(DayNightVals, MaximorumIsAQueryThatTakesEachMaximumAtLeastAsLa) {
  struct Case {
    double dayLa, dayMax, nightLa, nightMax, expected;
  };
  for (const Case& c : {Case{72, 70, 50, 65, 72}, Case{50, 60, 68, 40, 68}, Case{55, 80, 50, 79, 80},
                        Case{0, 0, 0, 0, 0}, Case{40, 30, 45, 45, 45}}) {
    TDayNightVals levels;
    levels.Day.La = c.dayLa;
    levels.Day.MaxLa = c.dayMax;
    levels.Night.La = c.nightLa;
    levels.Night.MaxLa = c.nightMax;
    // Calling through a const reference compiles only if the query is a const member, and the
    // checks below confirm that the maxima stay unraised.
    const TDayNightVals& query = levels;
    EXPECT_EQ(query.Maximorum(), c.expected) << c.dayLa << " " << c.dayMax << " " << c.nightLa << " " << c.nightMax;
    EXPECT_EQ(levels.Day.MaxLa, c.dayMax);
    EXPECT_EQ(levels.Night.MaxLa, c.nightMax);
    TDayNightVals written = levels;
    EXPECT_EQ(written.LaToMaxThenMaximorum(), c.expected);
  }
}

// Each value is chosen on its own: La 55 comes from the day and MaxLa 70 from the night, so the
// result need not match either period. It is marked as filled although both inputs are flagged
// empty, and the temporary fields are not carried over.
TEST(DayNightVals, MaximorumOktTakesTheLouderPeriodPerBand) {
  TDayNightVals levels;
  levels.Day.Okt = {50, 40, 30, 20, 10, 0, 0, 0, 0};
  levels.Night.Okt = {45, 45, 30, 25, 5, 0, 0, 0, 1};
  levels.Day.La = 55;
  levels.Night.La = 50;
  levels.Day.MaxLa = 60;
  levels.Night.MaxLa = 70;
  levels.Day.TempVal = 9;
  levels.Day.TempStringVal = "x";
  levels.Day.isempty = true;
  levels.Night.isempty = true;
  const TSoundVals louder = levels.MaximorumOkt();
  EXPECT_EQ(louder.Okt, (TOktavArray{50, 45, 30, 25, 10, 0, 0, 0, 1}));
  EXPECT_EQ(louder.La, 55);
  EXPECT_EQ(louder.MaxLa, 70);
  EXPECT_FALSE(louder.isempty);
  EXPECT_EQ(louder.TempVal, 0);
  EXPECT_EQ(louder.TempStringVal, "");
}

TEST(DayNightVals, BandOperationsReachBothPeriods) {
  TDayNightVals levels;
  levels.Day.Okt.fill(10);
  // Starting from -2, adding the real 5.0 gives 3, because this form skips only zero. The array
  // subtraction that follows then meets positive bands in both periods and takes 1 from each.
  levels.Night.Okt.fill(-2);
  levels.PlusToOktNoZero(5.0);
  EXPECT_EQ(levels.Day.Okt[0], 15);
  EXPECT_EQ(levels.Night.Okt[0], 3);
  levels.MinusToOktNoZero(TOktavArray{1, 1, 1, 1, 1, 1, 1, 1, 1});
  EXPECT_EQ(levels.Day.Okt[0], 14);
  EXPECT_EQ(levels.Night.Okt[0], 2);
}

// The difference is absolute: 9 against 12.5 and 9 against 5.5 both give 3.5. Subtraction does not
// stop at zero, as 9 - 10 = -1 shows.
TEST(OktavArrays, Helpers) {
  TOktavArray a = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(OktavArrayPlus(a, 1), (TOktavArray{2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(OktavArrayMinus(a, TOktavArray{1, 1, 1, 1, 1, 1, 1, 1, 10}),
            (TOktavArray{0, 1, 2, 3, 4, 5, 6, 7, -1}));
  EXPECT_EQ(MaxOktavArrayDiff(a, TOktavArray{1, 2, 3, 4, 5, 6, 7, 8, 12.5}), 3.5);
  EXPECT_EQ(MaxOktavArrayDiff(a, TOktavArray{1, 2, 3, 4, 5, 6, 7, 8, 5.5}), 3.5);
  ClearOktavArray(a);
  EXPECT_EQ(a, TOktavArray{});
}

// ---- Text forms ---------------------------------------------------------------------------------

TEST(SoundValsText, WritesTheLevelSet) {
  // The fields are the emptiness flag as -1 or 0, La, MaxLa and the nine bands, each closed by a
  // semicolon. Numbers are rounded to three decimals and trailing zeros dropped, so 63.0103
  // becomes 63.01 and 0.0004 becomes 0.
  TSoundVals cleared;
  cleared.Clear();
  EXPECT_EQ(cleared.ToStr(), "-1;0;0;0;0;0;0;0;0;0;0;0;");

  TSoundVals set = SetWithBands({40, 41, 42, 43, 44, 45, 46, 47, 48});
  set.La = 62.5;
  set.MaxLa = 70;
  set.isempty = false;
  EXPECT_EQ(set.ToStr(), "0;62.5;70;40;41;42;43;44;45;46;47;48;");

  TSoundVals rounded = SetWithBands({63.0103, 0.0004, -1.25, 0, 0, 0, 0, 0, 0});
  rounded.isempty = false;
  EXPECT_EQ(rounded.ToStr(), "0;0;0;63.01;0;-1.25;0;0;0;0;0;0;");
}

TEST(SoundValsText, RoundTrip) {
  TSoundVals set = SetWithBands({40, 41, 42, 43, 44, 45, 46, 47, 48});
  set.La = 62.5;
  set.MaxLa = 70;
  // TempVal has no field in the text, so the set that was read must still have 0.
  set.TempVal = 5;
  TSoundVals read;
  read.RestoreFromStr(set.ToStr(), 9);
  EXPECT_FALSE(read.isempty);
  EXPECT_EQ(read.La, 62.5);
  EXPECT_EQ(read.MaxLa, 70);
  EXPECT_EQ(read.Okt, set.Okt);
  EXPECT_EQ(read.TempVal, 0);
}

TEST(SoundValsText, ReadsByFieldCount) {
  struct Case {
    const char* text;
    int srcOktCount;
    bool filled;
    TOktavArray bands;
  };
  const TOktavArray none{};
  // Reading depends on the exact number of fields: three leading ones plus srcOktCount bands, each
  // closed by a semicolon. With 8 bands the lowest one is missing, so the values move to indexes 1
  // to 8 and index 0 gets 0. A count that does not fit, a missing last semicolon or an extra one
  // clears the levels. A decimal comma is accepted.
  const Case cases[] = {
      {"0;62.5;70;41;42;43;44;45;46;47;48;", 8, true, {0, 41, 42, 43, 44, 45, 46, 47, 48}},
      {"0;62.5;70;41;42;43;44;45;46;47;48;", 9, false, none},
      {"0;62.5;70;40;41;42;43;44;45;46;47;48", 9, false, none},  // no final ";"
      {"0;62.5;70;40;41;42;43;44;45;46;47;48;;", 9, false, none},
      {"0;62,5;70;40;41;42;43;44;45;46;47;48;", 9, true, {40, 41, 42, 43, 44, 45, 46, 47, 48}},
      {"", 9, false, none},
  };
  for (const Case& c : cases) {
    // Every level starts non-zero, so a rejected text must be seen to clear the old values and not
    // merely to leave them unread. TempStringVal survives in either case.
    TSoundVals set = SetWithBands({1, 1, 1, 1, 1, 1, 1, 1, 1});
    set.isempty = false;
    set.La = 99;
    set.TempStringVal = "kept";
    set.RestoreFromStr(c.text, static_cast<std::uint8_t>(c.srcOktCount));
    EXPECT_EQ(set.Okt, c.bands) << c.text;
    EXPECT_EQ(set.isempty, !c.filled) << c.text;
    EXPECT_EQ(set.La, c.filled ? 62.5 : 0) << c.text;
    EXPECT_EQ(set.MaxLa, c.filled ? 70 : 0) << c.text;
    EXPECT_EQ(set.TempStringVal, "kept") << c.text;
  }
}

// A word that is not recognised as true counts as false and does not reject the text: the La field
// after it is still read as 1.
TEST(SoundValsText, EmptinessFieldReadsAsBoolean) {
  TSoundVals set;
  set.RestoreFromStr("-1;0;0;0;0;0;0;0;0;0;0;0;", 9);
  EXPECT_TRUE(set.isempty);
  set.RestoreFromStr("true;1;0;0;0;0;0;0;0;0;0;0;", 9);
  EXPECT_TRUE(set.isempty);
  set.RestoreFromStr("нет;1;0;0;0;0;0;0;0;0;0;0;", 9);
  EXPECT_FALSE(set.isempty);
  EXPECT_EQ(set.La, 1);
}

// A single unreadable field costs only its own band, which becomes 0, while a wrong number of
// fields gives nine zeros. This form has no flag or totals in front, so the count is that of the
// bands alone.
TEST(OktavArrayText, WritesAndReads) {
  const TOktavArray bands = {1.5, 2, 3, 4, 5, 6, 7, 8, 9.0005};
  EXPECT_EQ(OktavArrayToStr(bands), "1.5;2;3;4;5;6;7;8;9.001;");
  EXPECT_EQ(StrToOktavArray("1,5;2;3;4;5;6;7;8;9;", 9), (TOktavArray{1.5, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(StrToOktavArray("2;3;4;5;6;7;8;9;", 8), (TOktavArray{0, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(StrToOktavArray("2;3;4;5;6;7;8;9;", 9), TOktavArray{});
  EXPECT_EQ(StrToOktavArray("1;x;3;4;5;6;7;8;9;", 9), (TOktavArray{1, 0, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(StrToOktavArray("1;2;3;4;5;6;7;8;9", 9), TOktavArray{});
}

// Setting La directly does not touch the flag, hence the -1 in front of 50. The lines end with a
// lone carriage return.
TEST(DayNightValsText, DisplayText) {
  TDayNightVals levels;
  levels.Clear();
  levels.Day.La = 50;
  EXPECT_EQ(levels.toStr(), "Day:-1;50;0;0;0;0;0;0;0;0;0;0;\rNight:-1;0;0;0;0;0;0;0;0;0;0;0;\r");
}
