/*
 * Pins the exact results of the version, text, flag, modulo and colour helpers, with malformed and
 * limiting input next to the ordinary cases. Most tests keep a local table and loop over it with
 * EXPECT checks, so a failing row is reported and the rows after it still run; the input streamed
 * after the check says which row it was. The tests share no state, except that one installs its
 * own fake shell services for the colour schemes that are looked up by index.
 */
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ShellServices.h"

namespace {

// NaN makes every ordered comparison false, so a check like value < min does not catch it; the
// colour tests expect white for it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(NumberText, CompareVersions) {
  // 0 means equal, 1 that the first is newer, 2 that the second is newer, and 99 that a text
  // cannot be read. Parts compare as numbers, so 3.3.10 is above 3.3.3. Three parts count: a
  // missing one is 0, while a fourth is ignored even when it is not a number. An empty part, as in
  // "2.", is an error and not a 0.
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
  // The surrogate row tells UTF-16 order from byte order: in UTF-8 its first byte F0 is above EF,
  // so comparing bytes would give 1 instead of -1.
  for (const auto& c : cases) EXPECT_EQ(CompareStrings(c.a, c.b), c.result) << c.a << " vs " << c.b;
}

// Empty pieces are dropped throughout. In the row where brackets do not nest, the outer pair goes
// first, then "[b;[c]" ends at the first closing bracket, so the next separator already splits and
// leaves "d]" as a piece of its own.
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
  // The lowest bit is the first character, so 0b0101, with bits 0 and 2 set, reads "1010". Bits
  // above the fourth are ignored. In the other direction a text that is not four characters long
  // gives 0, and the x in "1x11" leaves its bit clear.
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
  // A zero divisor gives 0 rather than NaN. For -1e12 the plain remainder by 360 is -280, and
  // adding the divisor once brings it to 80.
  const struct {
    double a, b, result;
  } cases[] = {
      {-1, 360, 359}, {370, 360, 10},  {5, 0, 0},     {720, 360, 0},
      {-1, -360, -1}, {1, -360, -359}, {7.5, 2, 1.5}, {-1e12, 360, 80},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(FloatMod(c.a, c.b), c.result) << c.a << " mod " << c.b;
}

TEST(NumberText, BlendColorByValue) {
  // Red sits in the low byte of a TColor and blue in the third, the reverse of the usual RRGGBB
  // notation.
  constexpr TColor kRed = 0x0000FF;
  constexpr TColor kBlue = 0xFF0000;
  // Values outside the range take the nearer end colour, and this holds for an empty range too: 2
  // against 3..3 is red, while 3 against 3..3 has nothing to divide by and gives white.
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
  // The bands start at 40 and are 5 wide, so the three colours sit at 40, 45 and 50. 42.5 is
  // halfway from red to yellow: green rises by trunc(127.5) = 127, giving 0x007FFF. 1e300 lies far
  // beyond any integer band number and must still end at the last colour.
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
  // Taken before the move empties the unique_ptr; the test goes on filling the scheme list through
  // it.
  platform::FakeShellServices* fake = shell.get();
  platform::ScopedShellServices scope(std::move(shell));
  EXPECT_EQ(ColorByValue(45, 0), 0xFFFFFF) << "no schemes loaded";
  // Added after the first lookup, so the schemes must be read at each call. The two end colours
  // differ, which shows which scheme answered.
  fake->Schemes().push_back({"первая", 0, 10, 0, {0x000000, 0x0000FF}, false});
  fake->Schemes().push_back({"вторая", 1, 10, 0, {0x00FF00, 0xFF0000}, false});
  EXPECT_EQ(ColorByValue(10, 1), 0xFF0000);
  EXPECT_EQ(ColorByValue(10, 0), 0x0000FF);
  EXPECT_EQ(ColorByValue(10, 7), 0x0000FF) << "an index past the end takes scheme 0";
}

TEST(NumberText, ColourTexts) {
  EXPECT_EQ(ColorToHexText(12632256), "$00C0C0C0");
  EXPECT_EQ(ColorToHexText(-1), "$FFFFFFFF");
  struct Named {
    TColor color;
    const char* name;
  };
  // 0xFF000019 has no name although 18 and 1A beside it do, so the names of the system colours are
  // not an unbroken run.
  for (const Named& n : {Named{0x0000FF, "clRed"}, Named{0x808000, "clTeal"}, Named{0xC0DCC0, "clMoneyGreen"},
                         Named{0xA4A0A0, "clMedGray"}, Named{0x1FFFFFFF, "clNone"}, Named{0x20000000, "clDefault"},
                         Named{static_cast<TColor>(0xFF000000u), "clScrollBar"},
                         Named{static_cast<TColor>(0xFF00000Fu), "clBtnFace"},
                         Named{static_cast<TColor>(0xFF000018u), "clInfoBk"},
                         Named{static_cast<TColor>(0xFF00001Au), "clHotLight"},
                         Named{static_cast<TColor>(0xFF00001Eu), "clMenuBar"},
                         Named{static_cast<TColor>(0xFF000019u), ""}, Named{0x123456, ""}}) {
    EXPECT_EQ(ColorConstantName(n.color), n.name) << ColorToHexText(n.color);
    TColor back = 7;
    // An unnamed colour gives an empty text, which cannot be read back.
    if (*n.name != 0) {
      EXPECT_TRUE(TryTextToColor(n.name, back)) << n.name;
      EXPECT_EQ(back, n.color) << n.name;
    }
  }
  struct Case {
    const char* text;
    bool read;
    TColor color;
  };
  for (const Case& c : {Case{"$00C0C0C0", true, 12632256}, Case{"0xFF", true, 255}, Case{"255", true, 255},
                        Case{"clRed", true, 0x0000FF}, Case{"CLWHITE", true, 0xFFFFFF},
                        Case{"clMoneyGreen", true, 0xC0DCC0}, Case{"", false, 7}, Case{"red", false, 7},
                        Case{"$1FFFFFFFF", false, 7}}) {
    // 7 is a marker: a failed read must leave the caller's colour as it was. "$1FFFFFFFF" fails
    // because it needs 33 bits.
    TColor color = 7;
    EXPECT_EQ(TryTextToColor(c.text, color), c.read) << c.text;
    EXPECT_EQ(color, c.color) << c.text;
  }
}

TEST(NumberText, ColorChannelsAsFractions) {
  float r = -1, g = -1, b = -1;
  ColorToRGBFloat(0x00FF80, r, g, b);
  EXPECT_FLOAT_EQ(r, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(g, 1.0f);
  EXPECT_FLOAT_EQ(b, 0.0f);
}

TEST(NumberText, GridTextEndsEveryRowWithCrLf) {
  // An empty row still yields its line end, whereas a grid without rows yields no text at all.
  EXPECT_EQ(GridClipboardText({{"a", "b"}, {"c"}, {}}), "a\tb\r\nc\r\n\r\n");
  EXPECT_EQ(GridClipboardText({}), "");
}

}  // namespace
