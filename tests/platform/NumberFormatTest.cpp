/*
 * Pins down, mostly by tables of input and expected result, how numbers become text and how text
 * becomes numbers. Going out, a value is written by a pattern, with a fixed number of decimals, or
 * in a short general form. Coming back, the converters differ in what they do with bad text: the
 * strict one returns false and leaves its output alone, the tolerant ones give 0 or false, and the
 * checked one raises EConvertError. One test joins both directions by reading back what FloatToStr
 * wrote.
 */
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A 0 in the pattern forces a digit and a # drops a needless zero: 63.0103 under "0.###" rounds to
// 63.010 and loses its last zero. The pattern does not limit the integer part, so "##0.0" still
// writes all of 1234.6. Halves go away from zero, 2.5 to 3 and -2.5 to -3. Quoted text and letters
// outside the pattern signs are copied, and 1e20, NaN and infinity ignore the pattern's layout.
TEST(NumberFormat, FormatFloatFollowsThePattern) {
  const struct {
    const char* pattern;
    double value;
    const char* text;
  } cases[] = {
      {"0.###", 63.0103, "63.01"},
      {"0.###", 60, "60"},
      {"0.###", 0, "0"},
      {"0.#####", 1.234567, "1.23457"},
      {"0.##", 2.675, "2.68"},  // rounded on the decimal form, not on 2.67499999...
      {"0.##", 1.005, "1.01"},
      {"0.##", -1.005, "-1.01"},
      {"0.0", 2, "2.0"},
      {"0.00", -0.001, "0.00"},  // rounds to zero: no minus sign
      {"0.##", -0.001, "0"},
      {"#.##", 0.5, ".5"},
      {"#", 0, ""},
      {"0000", 42, "0042"},
      {"##0.0", 1234.56, "1234.6"},
      {"#0.000", -3.14159, "-3.142"},
      {"0.###", 0.9995, "1"},
      {"0.###", 999.9996, "1000"},
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},
      {"0", 0.4999, "0"},
      {"0.#####", 1e-6, "0"},
      {"0.#####", 0.000015, "0.00002"},
      {"0.000000", 1.5, "1.500000"},
      {"0.###", 123456789.123456789, "123456789.123"},
      {"0.", 7.6, "8"},
      {"#,##0.00", 1234567.891, "1,234,567.89"},
      {"#,##0", 999, "999"},
      {"0.0 м", 2.25, "2.3 м"},
      {"\"L=\"0.#", 3.04, "L=3"},
      {"0.###", 1e20, "1E20"},
      {"0.0", kNaN, "NAN"},
      {"0.0", -kInf, "-INF"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatFloat(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
}

TEST(NumberFormat, PatternObjectAppendsLikeFormatFloat) {
  const FloatPattern pattern("0.##");
  std::string out = "x=";
  // AppendTo adds to what the string already holds, and one pattern object serves several values.
  pattern.AppendTo(out, 1.239);
  out += ';';
  pattern.AppendTo(out, -4);
  EXPECT_EQ(out, "x=1.24;-4");
  EXPECT_EQ(pattern.Format(0.125), "0.13");
}

// A value just below 10^18 whose significant digits round up to it is written as 10^18 is, so
// that writing what was read gives the same text.
TEST(NumberFormat, TheGeneralFormBeginsAtTheRoundedLimit) {
  // At fifteen significant digits, 999999999999999748 has 748 left over and rounds up to 10^18, so
  // it must take the exponent form although the value itself is below the limit.
  const struct {
    double value;
    const char* pattern;
    const char* fixed;
  } cases[] = {
      {999999999999999748.0, "1E18", "1E18"},
      {1e18, "1E18", "1E18"},
      {-999999999999999748.0, "-1E18", "-1E18"},
      {123456789012345.0, "123456789012345", "123456789012345.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFloat("0.###", c.value), c.pattern) << c.value;
    EXPECT_EQ(FormatFixed(c.value, 2), c.fixed) << c.value;
  }
}

// Unlike the # of a pattern, trailing zeros stay: 2 with two decimals is "2.00". Rounding works on
// the decimal form, so 1.005 gives "1.01" though the nearest double lies slightly below it, and
// -0.004 loses its minus sign once it rounds to zero.
TEST(NumberFormat, FormatFixedAlwaysWritesTheDecimals) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {1.005, 2, "1.01"},    {2, 2, "2.00"},           {-0.004, 2, "0.00"},  {0.5, 0, "1"},
      {123.456, 1, "123.5"}, {-12.3456, 3, "-12.346"}, {0.0001, 3, "0.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value;
}

// Fifteen significant digits are kept, which hides the binary error of 0.1 + 0.2. Rounding comes
// before the choice of form: 999999999999999.9 becomes 1E15, while 123456789012345 fits and stays
// plain. On the small side 0.00001 is still written plainly and 0.0000099 takes an exponent.
TEST(NumberFormat, FloatToStrGivesTheShortestGeneralForm) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {1.5, "1.5"},
      {-2, "-2"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3.0, "0.333333333333333"},
      {0.00001, "0.00001"},
      {0.0000099, "9.9E-6"},
      {1e-6, "1E-6"},
      {1.5e-7, "1.5E-7"},
      {123456789012345, "123456789012345"},
      {999999999999999.9, "1E15"},
      {1e20, "1E20"},
      {-1.25e22, "-1.25E22"},
      {kNaN, "NAN"},
      {kInf, "INF"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << c.text;
}

TEST(NumberFormat, FloatToStrReadsBackToTheSameFifteenDigits) {
  for (double v : {3.141592653589793, -2.718281828459045e-9, 6.02214076e23, 1234.5678}) {
    double back = 0;
    ASSERT_TRUE(TryStrToFloat(FloatToStr(v), back)) << v;
    // Rounding to fifteen digits shifts a value by at most 5e-15 of its size, so equality cannot
    // be asked for, but 1e-14 of the size leaves enough room.
    EXPECT_NEAR(back, v, std::fabs(v) * 1e-14);
  }
}

// The whole text must be one number with a decimal point: a comma, a hexadecimal form, or the
// words inf and nan are refused. The two ends of the range differ: 1e-400 is too small and is
// accepted as 0, while 1e400 is too large and fails.
TEST(NumberFormat, StrictRealConversion) {
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"12.5", true, 12.5}, {" 12.5  ", true, 12.5}, {"+3", true, 3},      {"-3", true, -3},
      {"1e3", true, 1000},  {"1E-2", true, 0.01},    {"2.5e+1", true, 25}, {"1.", true, 1},
      {".5", true, 0.5},    {"-.5", true, -0.5},     {"1e-400", true, 0},  {"", false, 0},
      {".", false, 0},      {"-", false, 0},         {"1,5", false, 0},    {"abc", false, 0},
      {"1e", false, 0},     {"1e+", false, 0},       {"--1", false, 0},    {"+-1", false, 0},
      {"1 2", false, 0},    {"inf", false, 0},       {"nan", false, 0},    {"0x10", false, 0},
      {"1e400", false, 0},  {"\t1", true, 1},        {"1.2.3", false, 0},  {"12a", false, 0},
      // The white space of XML around a number is no part of it; a sign apart from its digits is no
      // number.
      {"\n    3\n  ", true, 3}, {"5\r\n", true, 5}, {"+", false, 0}, {"+ 5", false, 0}, {"++5", false, 0},
  };
  for (const auto& c : cases) {
    // No row expects -99, so finding it afterwards shows that the output was not written.
    double value = -99;
    EXPECT_EQ(TryStrToFloat(c.text, value), c.ok) << '"' << c.text << '"';
    if (c.ok)
      EXPECT_DOUBLE_EQ(value, c.value) << '"' << c.text << '"';
    else
      EXPECT_EQ(value, -99) << "a failed conversion leaves the value alone";
  }
}

// A comma is taken as the decimal separator, not as a thousands mark: "1,234.5" would then have
// two separators and gives 0. A caller cannot tell that 0 from a real zero.
TEST(NumberFormat, TolerantRealConversionSwapsTheSeparator) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"2,5", 2.5}, {"", 0}, {"abc", 0}, {"-0,75", -0.75}, {"12.5", 12.5}, {"1,234.5", 0}, {" 3,0e2 ", 300},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(SafeStrToFloat(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberFormat, CheckedRealConversionRaises) {
  EXPECT_DOUBLE_EQ(CheckedStrToFloat("2,5"), 2.5);
  EXPECT_DOUBLE_EQ(CheckedStrToFloat("-1e2"), -100);
  try {
    // Empty text has a fixed message of its own, compared whole; for other bad text the message
    // need only contain the text that failed.
    CheckedStrToFloat("");
    FAIL() << "an empty text must raise";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Это не вещественное число!");
  }
  try {
    CheckedStrToFloat("abc");
    FAIL() << "a text that is no number must raise";
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("abc"), std::string::npos);
  }
}

// Decimal text must fit a 32-bit int, so 2147483648, one past the largest, gives 0 as bad text
// does. Hexadecimal text, after $ or 0x, may fill all 32 bits and is taken as a bit pattern, so
// $FFFFFFFF is -1.
TEST(NumberFormat, IntegerConversion) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"42", 42},
      {" 42", 42},
      {"42 ", 42},
      {"\t42\n", 42},
      {"+ 7", 0},
      {"++7", 0},
      {"+7", 7},
      {"-2147483648", -2147483648},
      {"2147483647", 2147483647},
      {"2147483648", 0},
      {"$FF", 255},
      {"0x10", 16},
      {"$FFFFFFFF", -1},
      {"", 0},
      {"1.5", 0},
      {"abc", 0},
      {"-", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeStrToInt(c.text), c.value) << '"' << c.text << '"';
}

// A number is true unless it is zero, and fractions count, so "0.5" is true. Of the words, true is
// known in either letter case; "yes" and empty text give false.
TEST(NumberFormat, BooleanConversion) {
  const struct {
    const char* text;
    bool value;
  } cases[] = {
      {"1", true},      {"0", false},   {"-1", true},   {"TRUE", true}, {"true", true},
      {"False", false}, {"yes", false}, {"0.0", false}, {"0.5", true},  {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeStrToBool(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
