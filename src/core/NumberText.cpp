/*
 * Turns texts into values and back: versions and strings are compared, lists split, flags and
 * colours written and read, and numbers mapped to colours of a scale. The list functions differ in
 * what they do with empty pieces and with brackets, so they do not replace one another. The colour
 * part rests on one name table, searched in both directions, and on one channel blend that both
 * value-to-colour routes end in. Unusable input is answered with a plain result, such as 99, an
 * empty list, false or white, rather than an exception thrown here.
 */
#include "core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/ShellServices.h"

// ---- Texts and lists -----------------------------------------------------------------------------

int CompareVersions(std::string_view A, std::string_view B) {
  // The answer is 0 for equal versions, 1 when A is higher, 2 when B is higher and 99 when either
  // text is empty or a part is no integer.
  constexpr int kMalformed = 99;
  if (A.empty() || B.empty()) return kMalformed;
  // Major, minor and release of a text; false when one of them is no integer.
  const auto parse = [](std::string_view text, int(&parts)[3]) {
    bool more = true;  // pieces beyond the last one count 0
    for (int k = 0; k < 3; ++k) {
      parts[k] = 0;
      if (!more) continue;
      const size_t dot = text.find('.');
      // Without a dot, substr takes the whole rest and the later parts stay 0, so "2.1" reads as
      // 2, 1, 0 and equals "2.1.0". Text after a third dot is not looked at.
      if (!TryStrToInt(text.substr(0, dot), parts[k])) return false;
      more = dot != std::string_view::npos;
      if (more) text.remove_prefix(dot + 1);
    }
    return true;
  };
  int a[3];
  int b[3];
  if (!parse(A, a) || !parse(B, b)) return kMalformed;
  for (int k = 0; k < 3; ++k) {
    // The first differing part decides, and as a number: "1.10.0" against "1.9.5" gives 1, though
    // as text it would sort lower.
    if (a[k] > b[k]) return 1;
    if (a[k] < b[k]) return 2;
  }
  return 0;
}

namespace {

// The next character of a UTF-8 text as a key that orders like its UTF-16 code units: characters
// beyond the basic plane (surrogate pairs in UTF-16) sort between U+D7FF and U+E000. A byte that
// starts no valid sequence stands for itself.
std::uint64_t NextUtf16OrderKey(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  int length = 1;
  std::uint32_t cp = b0;
  if (b0 >= 0xC0 && b0 < 0xE0) {
    length = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 < 0xF0) {
    length = 3;
    cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 < 0xF8) {
    length = 4;
    cp = b0 & 0x07;
  }
  if (length > 1) {
    // The length is checked first, so a sequence cut off by the end of the text is not read past
    // it.
    bool valid = i + length <= s.size();
    for (int k = 1; valid && k < length; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (!valid) {
      // Only the lead byte is consumed, so reading goes on at the very next byte.
      length = 1;
      cp = b0;
    }
  }
  i += length;
  constexpr int kShift = 20;
  // The shift leaves 20 bits below each 16-bit unit, enough for the offsets of all code points up
  // to U+10FFFF. U+1F600 becomes 0xD800 shifted plus 0xF600, which is below the key of U+E000,
  // although its code point is greater.
  if (cp >= 0x10000) return (std::uint64_t{0xD800} << kShift) + (cp - 0x10000);
  return std::uint64_t{cp} << kShift;
}

}  // namespace

int CompareStrings(std::string_view A, std::string_view B) {
  size_t i = 0;
  size_t j = 0;
  while (i < A.size() && j < B.size()) {
    // Each call moves its own index past the character read, so the two texts may advance by
    // different byte counts.
    const std::uint64_t a = NextUtf16OrderKey(A, i);
    const std::uint64_t b = NextUtf16OrderKey(B, j);
    if (a != b) return a < b ? -1 : 1;
  }
  // One text is the beginning of the other: the shorter one sorts first.
  const bool aLeft = i < A.size();
  const bool bLeft = j < B.size();
  // The loop ends with at least one text used up, so equal flags mean that both are.
  if (aLeft == bLeft) return 0;
  return aLeft ? 1 : -1;
}

// Empty pieces are dropped: "a,,b" split at "," gives "a" and "b". The separator is matched as a
// whole string, and an empty one leaves the text in one piece.
TStringGroups SplitByChar(std::string_view str, std::string_view sep) {
  TStringGroups pieces;
  if (sep.empty()) {
    if (!str.empty()) pieces.emplace_back(str);
    return pieces;
  }
  size_t start = 0;
  // After a separator at the very end, start equals the size; find then fails and the loop stops
  // without adding a piece.
  while (start <= str.size()) {
    const size_t next = str.find(sep, start);
    const size_t end = next == std::string_view::npos ? str.size() : next;
    if (end > start) pieces.emplace_back(str.substr(start, end - start));
    if (next == std::string_view::npos) break;
    start = next + sep.size();
  }
  return pieces;
}

// Empty pieces count at the start and in the middle, but not after a final separator: ",a,,b,"
// gives "", "a", "", "b".
TStringGroups SplitByCharKeepEmpty(std::string_view str, std::string_view sep) {
  TStringGroups pieces;
  if (sep.empty()) {
    if (!str.empty()) pieces.emplace_back(str);
    return pieces;
  }
  size_t start = 0;
  for (size_t next = str.find(sep); next != std::string_view::npos; next = str.find(sep, start)) {
    pieces.emplace_back(str.substr(start, next - start));
    start = next + sep.size();
  }
  if (start < str.size()) pieces.emplace_back(str.substr(start));
  return pieces;
}

// Splits at semicolons outside square brackets and keeps the brackets in the piece: "a;[b;c];d"
// gives "a", "[b;c]", "d". The state is a flag and not a depth, so the first closing bracket ends
// the protection. Empty pieces are dropped.
TStringGroups SplitListTopLevel(std::string_view str) {
  TStringGroups pieces;
  std::string piece;
  bool inside = false;
  for (char c : str) {
    if (c == '[')
      inside = true;
    else if (c == ']')
      inside = false;
    if (c == ';' && !inside) {
      if (!piece.empty()) pieces.push_back(std::move(piece));
      // A moved-from string has an unspecified value, so it is cleared before the next piece is
      // collected.
      piece.clear();
    } else {
      piece.push_back(c);
    }
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

// A text in brackets is split at its top-level semicolons, any other at tabs. The trimming
// compares unsigned bytes, because bytes above 0x7F would be negative as signed characters and be
// cut off as blanks.
TStringGroups ParseBracketList(std::string_view str) {
  // Surrounding blanks and control characters do not belong to the list.
  while (!str.empty() && static_cast<unsigned char>(str.front()) <= ' ') str.remove_prefix(1);
  while (!str.empty() && static_cast<unsigned char>(str.back()) <= ' ') str.remove_suffix(1);
  // The size test also keeps front and back from being called on an empty text.
  if (str.size() >= 2 && str.front() == '[' && str.back() == ']')
    return SplitListTopLevel(str.substr(1, str.size() - 2));
  return SplitByChar(str, "\t");
}

// Bit 0 is the first character, so 5 gives "1010"; bits above the fourth are not written.
std::string FlagsToStr(std::uint8_t flags) {
  std::string text(4, '0');
  for (int bit = 0; bit < 4; ++bit)
    if (flags & (1u << bit)) text[bit] = '1';
  return text;
}

// Reads what FlagsToStr writes. A text of any other length gives 0, and a character other than '1'
// leaves its bit clear.
std::uint8_t StrToFlags(std::string_view str) {
  std::uint8_t flags = 0;
  if (str.size() != 4) return flags;
  for (int bit = 0; bit < 4; ++bit)
    if (str[bit] == '1') flags |= static_cast<std::uint8_t>(1u << bit);
  return flags;
}

// Rounding the quotient down gives the result the sign of b, unlike std::fmod: -30 modulo 360 is
// -30 + 360 = 330. A zero divisor gives 0.
double FloatMod(double a, double b) {
  if (b == 0) return 0;
  return a - b * std::floor(a / b);
}

// Cells are parted by tabs and every row, the last included, ends in CR LF. Cell texts are copied
// unchanged, so a tab inside one would read as a further column.
std::string GridClipboardText(const std::vector<std::vector<std::string>>& rows) {
  std::string text;
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) text.push_back('\t');
      text += row[c];
    }
    text += "\r\n";
  }
  return text;
}

// ---- Colours -------------------------------------------------------------------------------------

namespace {

struct NamedColor {
  const char* name;
  TColor value;
};
// The colour constants by name, written and read: the standard colours, the four further ones,
// the no-colour and default-colour values, and the system colours (the highest byte FF and the
// system colour index in the lowest byte; index 25 has no name).
constexpr TColor kSystemColor = static_cast<TColor>(0xFF000000u);
// Red is in the lowest byte and blue in the third, so clRed is 0x0000FF and clBlue 0xFF0000.
constexpr NamedColor kNamedColors[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", kSystemColor | 0},
    {"clBackground", kSystemColor | 1},
    {"clActiveCaption", kSystemColor | 2},
    {"clInactiveCaption", kSystemColor | 3},
    {"clMenu", kSystemColor | 4},
    {"clWindow", kSystemColor | 5},
    {"clWindowFrame", kSystemColor | 6},
    {"clMenuText", kSystemColor | 7},
    {"clWindowText", kSystemColor | 8},
    {"clCaptionText", kSystemColor | 9},
    {"clActiveBorder", kSystemColor | 10},
    {"clInactiveBorder", kSystemColor | 11},
    {"clAppWorkSpace", kSystemColor | 12},
    {"clHighlight", kSystemColor | 13},
    {"clHighlightText", kSystemColor | 14},
    {"clBtnFace", kSystemColor | 15},
    {"clBtnShadow", kSystemColor | 16},
    {"clGrayText", kSystemColor | 17},
    {"clBtnText", kSystemColor | 18},
    {"clInactiveCaptionText", kSystemColor | 19},
    {"clBtnHighlight", kSystemColor | 20},
    {"cl3DDkShadow", kSystemColor | 21},
    {"cl3DLight", kSystemColor | 22},
    {"clInfoText", kSystemColor | 23},
    {"clInfoBk", kSystemColor | 24},
    {"clHotLight", kSystemColor | 26},
    {"clGradientActiveCaption", kSystemColor | 27},
    {"clGradientInactiveCaption", kSystemColor | 28},
    {"clMenuHighlight", kSystemColor | 29},
    {"clMenuBar", kSystemColor | 30},
};

bool SameAsciiNoCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  // The sizes are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

// The view points at a string literal of the table and so stays valid; it is empty for a colour
// without a name.
std::string_view ColorConstantName(TColor color) {
  for (const NamedColor& named : kNamedColors)
    if (named.value == color) return named.name;
  return {};
}

std::string ColorToHexText(TColor color) {
  constexpr const char* kHexDigits = "0123456789ABCDEF";
  std::string text = "$00000000";
  // Unsigned bits make the shift bring in zeros. The digits are filled from the right and the loop
  // stops before the dollar sign, so 0x0000FF becomes "$000000FF".
  auto bits = static_cast<std::uint32_t>(color);
  for (std::size_t i = text.size() - 1; i > 0; --i, bits >>= 4) text[i] = kHexDigits[bits & 0xFu];
  return text;
}

bool TryTextToColor(std::string_view text, TColor& color) {
  for (const NamedColor& named : kNamedColors) {
    if (SameAsciiNoCase(text, named.name)) {
      color = named.value;
      return true;
    }
  }
  // The number is read into a local, so color keeps its value when the text is neither a name nor
  // an integer.
  int value = 0;
  if (!TryStrToInt(text, value)) return false;
  color = value;
  return true;
}

// The top byte is ignored, so a system colour passed unresolved would give its index as red:
// clBtnFace yields r = 15/255 with green and blue 0.
void ColorToRGBFloat(TColor color, float& r, float& g, float& b) {
  r = static_cast<float>(color & 0xFF) / 255.0f;
  g = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
  b = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
}

namespace {

constexpr TColor kFailureColor = 0xFFFFFF;  // white marks a colour that could not be found

// Channel by channel c1 - trunc(t*(c1 - c2)), kept to 8 bits.
TColor BlendChannels(TColor color1, TColor color2, double t) {
  TColor result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int a = (color1 >> shift) & 0xFF;
    const int b = (color2 >> shift) & 0xFF;
    // Truncation drops the fraction of the change, so results lean towards color1: from 0 to 255
    // at t = 0.5 gives 127, from 255 to 0 gives 128.
    const int channel = a - static_cast<int>(std::trunc(t * (a - b)));
    result |= (channel & 0xFF) << shift;
  }
  return result;
}

}  // namespace

TColor ColorByValue(double value, const platform::TColorSheme& scheme) {
  const std::vector<TColor>& colors = scheme.ColorSheme;
  const double min = scheme.ColorShemeMinValue;
  const double step = scheme.ColorShemeStep;
  const double k = std::floor(std::fabs((min - value) / step));
  // A zero step or a value that is not a number makes k infinite or NaN; it must be caught before
  // k becomes an index.
  if (colors.empty() || !std::isfinite(k)) return kFailureColor;
  // The absolute value in k hides on which side of the minimum the value lies, so lower values are
  // sorted out before k is used.
  if (value < min) return ColorToRGB(colors.front());
  const double n = static_cast<double>(colors.size());
  // With minimum 0, step 10 and three colours, 13 gives k = 1 and blends the second and third at
  // 0.3; from 20 on the last colour holds. Comparing as doubles keeps a huge k from being cast.
  if (k < n - 1) {
    const auto index = static_cast<size_t>(k);
    const double offset = value - (min + k * step);
    return BlendChannels(ColorToRGB(colors[index]), ColorToRGB(colors[index + 1]), offset / step);
  }
  return ColorToRGB(colors.back());
}

TColor ColorByValue(double value, int schemeIndex) {
  const std::vector<platform::TColorSheme>& schemes = platform::Shell().ColorShemas();
  if (schemes.empty()) return kFailureColor;
  const bool inRange = schemeIndex >= 0 && static_cast<size_t>(schemeIndex) < schemes.size();
  // An index out of range falls back to the first scheme, which exists because an empty list has
  // returned already.
  return ColorByValue(value, schemes[inRange ? schemeIndex : 0]);
}

TColor BlendColorByValue(double value, double min, double max, TColor color1, TColor color2) {
  if (value < min) return ColorToRGB(color1);
  if (value > max) return ColorToRGB(color2);
  const double t = (value - min) / (max - min);
  // When min equals max, a value equal to both passes the two tests above and gives 0/0, which
  // ends here as white.
  if (!std::isfinite(t)) return kFailureColor;
  return BlendChannels(ColorToRGB(color1), ColorToRGB(color2), t);
}
