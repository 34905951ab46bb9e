#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ShellServices.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NumberText, FormatFloatFollowsThePattern) {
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

TEST(NumberText, PatternObjectAppendsLikeFormatFloat) {
  const FloatPattern pattern("0.##");
  std::string out = "x=";
  pattern.AppendTo(out, 1.239);
  out += ';';
  pattern.AppendTo(out, -4);
  EXPECT_EQ(out, "x=1.24;-4");
  EXPECT_EQ(pattern.Format(0.125), "0.13");
}

TEST(NumberText, FormatFixedAlwaysWritesTheDecimals) {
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

TEST(NumberText, FloatToStrGivesTheShortestGeneralForm) {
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

TEST(NumberText, FloatToStrReadsBackToTheSameFifteenDigits) {
  for (double v : {3.141592653589793, -2.718281828459045e-9, 6.02214076e23, 1234.5678}) {
    double back = 0;
    ASSERT_TRUE(TryStrToFloat(FloatToStr(v), back)) << v;
    EXPECT_NEAR(back, v, std::fabs(v) * 1e-14);
  }
}

TEST(NumberText, StrictRealConversion) {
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
      {"1e400", false, 0},  {"\t1", false, 0},       {"1.2.3", false, 0},  {"12a", false, 0},
  };
  for (const auto& c : cases) {
    double value = -99;
    EXPECT_EQ(TryStrToFloat(c.text, value), c.ok) << '"' << c.text << '"';
    if (c.ok)
      EXPECT_DOUBLE_EQ(value, c.value) << '"' << c.text << '"';
    else
      EXPECT_EQ(value, -99) << "a failed conversion leaves the value alone";
  }
}

TEST(NumberText, TolerantRealConversionSwapsTheSeparator) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"2,5", 2.5}, {"", 0}, {"abc", 0}, {"-0,75", -0.75}, {"12.5", 12.5}, {"1,234.5", 0}, {" 3,0e2 ", 300},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(SafeStrToFloat(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberText, CheckedRealConversionRaises) {
  EXPECT_DOUBLE_EQ(CheckedStrToFloat("2,5"), 2.5);
  EXPECT_DOUBLE_EQ(CheckedStrToFloat("-1e2"), -100);
  try {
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

TEST(NumberText, IntegerConversion) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"42", 42},
      {" 42", 42},
      {"42 ", 0},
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

TEST(NumberText, BooleanConversion) {
  const struct {
    const char* text;
    bool value;
  } cases[] = {
      {"1", true},      {"0", false},   {"-1", true},   {"TRUE", true}, {"true", true},
      {"False", false}, {"yes", false}, {"0.0", false}, {"0.5", true},  {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeStrToBool(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberText, CompareVersions) {
  const struct {
    const char* a;
    const char* b;
    int result;
  } cases[] = {
      {"3.3.3", "3.3.10", 2}, {"3.3.10", "3.3.3", 1}, {"2", "2.0.0", 0},       {"1.2.3.4", "1.2.3.9", 0},
      {"1..2", "1.0.2", 99},  {"", "1", 99},          {"1", "", 99},           {"2.", "2", 99},
      {"1.x", "1.0", 99},     {"10.0", "9.99", 1},    {"3.3.3.x", "3.3.3", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CompareVersions(c.a, c.b), c.result) << c.a << " vs " << c.b;
}

TEST(NumberText, CompareStringsPutsTheShorterTextFirst) {
  const struct {
    const char* a;
    const char* b;
    int result;
  } cases[] = {
      {"Point1", "Point10", -1},
      {"Point10", "Point1", 1},
      {"b", "a", 1},
      {"", "a", -1},
      {"a", "", 1},
      {"", "", 0},
      {"abc", "abc", 0},
      {"Б", "А", 1},
      {"Z", "а", -1},
      {"B", "a", -1},  // by code, not by letter case
      // A character beyond the basic plane is a surrogate pair in UTF-16 and sorts before U+FF01.
      {"\xF0\x9F\x98\x80", "\xEF\xBC\x81", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(CompareStrings(c.a, c.b), c.result) << c.a << " vs " << c.b;
}

TEST(NumberText, SplittingTexts) {
  const struct {
    const char* what;
    TStringGroups pieces;
    TStringGroups expected;
  } cases[] = {
      {"separators at the ends and repeated", SplitByChar(";a;;b;", ";"), {"a", "b"}},
      {"no separator", SplitByChar("a", ";"), {"a"}},
      {"empty text", SplitByChar("", ";"), {}},
      {"multi-byte separator", SplitByChar("а→б→→в", "→"), {"а", "б", "в"}},
      {"bracket list", ParseBracketList("[a;[b;c];d]"), {"a", "[b;c]", "d"}},
      {"blanks around the brackets", ParseBracketList("  [x;y]\r\n"), {"x", "y"}},
      {"brackets do not nest", ParseBracketList("[a;[b;[c];d];e]"), {"a", "[b;[c]", "d]", "e"}},
      {"empty brackets", ParseBracketList("[]"), {}},
      {"tab list", ParseBracketList("a\tb\t\tc"), {"a", "b", "c"}},
      {"empty list", ParseBracketList(""), {}},
      {"top level only", SplitListTopLevel(";x;[1;2];;y"), {"x", "[1;2]", "y"}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.pieces, c.expected) << c.what;
}

TEST(NumberText, FourFlags) {
  EXPECT_EQ(FlagsToStr(0b0101), "1010");
  EXPECT_EQ(FlagsToStr(0), "0000");
  EXPECT_EQ(FlagsToStr(0xF0 | 0b1000), "0001");
  EXPECT_EQ(StrToFlags("101"), 0);
  EXPECT_EQ(StrToFlags("0110"), 0b0110);
  EXPECT_EQ(StrToFlags("1x11"), 0b1101);
  EXPECT_EQ(StrToFlags("11111"), 0);
  for (std::uint8_t f = 0; f < 16; ++f) EXPECT_EQ(StrToFlags(FlagsToStr(f)), f);
}

TEST(NumberText, FloatModTakesTheSignOfTheDivisor) {
  const struct {
    double a, b, result;
  } cases[] = {
      {-1, 360, 359}, {370, 360, 10},  {5, 0, 0},     {720, 360, 0},
      {-1, -360, -1}, {1, -360, -359}, {7.5, 2, 1.5}, {-1e12, 360, 80},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(FloatMod(c.a, c.b), c.result) << c.a << " mod " << c.b;
}

TEST(NumberText, BlendColorByValue) {
  constexpr TColor kRed = 0x0000FF;
  constexpr TColor kBlue = 0xFF0000;
  const struct {
    double value, min, max;
    TColor color;
  } cases[] = {
      {-1, 0, 10, kRed},   {11, 0, 10, kBlue},      {0, 0, 10, kRed},
      {10, 0, 10, kBlue},  {5, 0, 10, 0x7F0080},  // red 255 - trunc(127.5), blue 0 - trunc(-127.5)
      {3, 3, 3, 0xFFFFFF},                        // an empty range has no blend
      {2, 3, 3, kRed},     {kNaN, 0, 10, 0xFFFFFF},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BlendColorByValue(c.value, c.min, c.max, kRed, kBlue), c.color) << c.value;
}

TEST(NumberText, ColorByValueOnAScheme) {
  constexpr TColor kRed = 0x0000FF, kYellow = 0x00FFFF, kGreen = 0x00FF00;
  const platform::TColorSheme scheme{"Шум", 0, 5, 40, {kRed, kYellow, kGreen}, false};
  const struct {
    double value;
    TColor color;
  } cases[] = {
      {30, kRed},   {40, kRed},       {45, kYellow},    {100, kGreen},
      {50, kGreen}, {42.5, 0x007FFF}, {47.5, 0x00FF80}, {1e300, kGreen},
  };
  for (const auto& c : cases) EXPECT_EQ(ColorByValue(c.value, scheme), c.color) << c.value;

  platform::TColorSheme flat = scheme;
  flat.ColorShemeStep = 0;
  EXPECT_EQ(ColorByValue(45, flat), 0xFFFFFF) << "a step of 0";
  platform::TColorSheme empty = scheme;
  empty.ColorSheme.clear();
  EXPECT_EQ(ColorByValue(45, empty), 0xFFFFFF) << "no colours";
  EXPECT_EQ(ColorByValue(kNaN, scheme), 0xFFFFFF);
}

TEST(NumberText, ColorByValueUsesTheShellSchemes) {
  auto shell = std::make_unique<platform::FakeShellServices>();
  platform::FakeShellServices* fake = shell.get();
  platform::ScopedShellServices scope(std::move(shell));
  EXPECT_EQ(ColorByValue(45, 0), 0xFFFFFF) << "no schemes loaded";
  fake->Schemes().push_back({"первая", 0, 10, 0, {0x000000, 0x0000FF}, false});
  fake->Schemes().push_back({"вторая", 1, 10, 0, {0x00FF00, 0xFF0000}, false});
  EXPECT_EQ(ColorByValue(10, 1), 0xFF0000);
  EXPECT_EQ(ColorByValue(10, 0), 0x0000FF);
  EXPECT_EQ(ColorByValue(10, 7), 0x0000FF) << "an index past the end takes scheme 0";
}

TEST(NumberText, ColorChannelsAsFractions) {
  float r = -1, g = -1, b = -1;
  ColorToRGBFloat(0x00FF80, r, g, b);
  EXPECT_FLOAT_EQ(r, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(g, 1.0f);
  EXPECT_FLOAT_EQ(b, 0.0f);
}

TEST(NumberText, GridTextEndsEveryRowWithCrLf) {
  EXPECT_EQ(GridClipboardText({{"a", "b"}, {"c"}, {}}), "a\tb\r\nc\r\n\r\n");
  EXPECT_EQ(GridClipboardText({}), "");
}

TEST(NumberText, ReferenceListsStayUnique) {
  int a = 0, b = 0;
  std::vector<int*> list;
  ListAddUnique(list, &a);
  ListAddUnique(list, &b);
  ListAddUnique(list, &a);
  EXPECT_EQ(list, (std::vector<int*>{&a, &b}));
  list.push_back(&a);
  ListRemoveAll(list, &a);
  EXPECT_EQ(list, (std::vector<int*>{&b}));
}

}  // namespace
