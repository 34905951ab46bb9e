#include "core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/ShellServices.h"

namespace {

// ---- Decimal digits of a double ----------------------------------------------------------------

// Every number is written from its decimal form with this many significant digits: enough to
// show any measured value exactly and few enough that the noise of binary arithmetic (2.675
// stored as 2.67499999...) does not decide a rounding.
constexpr int kSignificantDigits = 15;

// Magnitudes from here on are written in the general form, whatever the pattern.
constexpr double kPatternLimit = 1e18;

// The value is 0.d[0]d[1]...d[count-1] x 10^pointPos, digits '0'..'9' without trailing zeros
// (count 0 for zero).
struct DecimalDigits {
  char d[kSignificantDigits + 2];
  int count = 0;
  int pointPos = 0;
  bool negative = false;
};

void TrimTrailingZeros(DecimalDigits& dd) {
  while (dd.count > 0 && dd.d[dd.count - 1] == '0') --dd.count;
  if (dd.count == 0) dd.pointPos = 0;
}

// The 15-significant-digit decimal form of a finite value.
DecimalDigits ToDecimalDigits(double value) {
  DecimalDigits dd;
  dd.negative = std::signbit(value);
  if (value == 0) return dd;
  char buf[48];
  auto res = std::to_chars(buf, buf + sizeof(buf), std::fabs(value), std::chars_format::scientific,
                           kSignificantDigits - 1);
  // buf holds "d.dddddddddddddde+XX".
  const char* p = buf;
  dd.d[dd.count++] = *p++;
  if (*p == '.') ++p;
  while (p < res.ptr && *p != 'e') dd.d[dd.count++] = *p++;
  int exponent = 0;
  if (p < res.ptr && *p == 'e') std::from_chars(p[1] == '+' ? p + 2 : p + 1, res.ptr, exponent);
  dd.pointPos = exponent + 1;
  TrimTrailingZeros(dd);
  return dd;
}

// Rounds half away from zero to `decimals` digits after the point.
void RoundToDecimals(DecimalDigits& dd, int decimals) {
  const int keep = dd.pointPos + decimals;
  if (keep >= dd.count) return;
  if (keep < 0) {
    dd.count = 0;
    dd.pointPos = 0;
    return;
  }
  const bool roundUp = dd.d[keep] >= '5';
  dd.count = keep;
  if (roundUp) {
    int i = keep - 1;
    while (i >= 0 && dd.d[i] == '9') --i;
    if (i >= 0) {
      ++dd.d[i];
      dd.count = i + 1;
    } else {  // all nines (or nothing kept): the value becomes 1 at the next place up
      dd.d[0] = '1';
      dd.count = 1;
      ++dd.pointPos;
    }
  }
  TrimTrailingZeros(dd);
}

// Appends the integer digits (without leading zeros, possibly none), padded with zeros on the
// left to minDigits, grouped by thousands when asked.
void AppendIntegerPart(std::string& out, const DecimalDigits& dd, int minDigits, bool grouping) {
  const int significant = std::max(dd.pointPos, 0);
  const int total = std::max(significant, minDigits);
  for (int i = 0; i < total; ++i) {
    const int fromTop = total - i;  // digits still to write, this one included
    const int digitIndex = significant - fromTop;
    char c = '0';
    if (digitIndex >= 0 && digitIndex < dd.count) c = dd.d[digitIndex];
    out.push_back(c);
    if (grouping && fromTop > 1 && (fromTop - 1) % 3 == 0) out.push_back(',');
  }
}

// Appends the decimals: the significant ones after the point, padded with zeros to minDecimals.
void AppendFraction(std::string& out, const DecimalDigits& dd, int minDecimals) {
  const int significant = std::max(dd.count - dd.pointPos, 0);
  const int total = std::max(significant, minDecimals);
  if (total == 0) return;
  out.push_back(kDecimalSeparator);
  for (int k = 0; k < total; ++k) {
    const int digitIndex = dd.pointPos + k;
    char c = '0';
    if (digitIndex >= 0 && digitIndex < dd.count) c = dd.d[digitIndex];
    out.push_back(c);
  }
}

void AppendGeneral(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "NAN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-INF" : "INF";
    return;
  }
  const DecimalDigits dd = ToDecimalDigits(value);
  if (dd.count == 0) {
    out.push_back('0');
    return;
  }
  if (dd.negative) out.push_back('-');
  const int exponent = dd.pointPos - 1;
  if (exponent >= -5 && exponent < kSignificantDigits) {
    if (dd.pointPos <= 0) out.push_back('0');
    AppendIntegerPart(out, dd, 0, false);
    AppendFraction(out, dd, 0);
    return;
  }
  out.push_back(dd.d[0]);
  if (dd.count > 1) {
    out.push_back(kDecimalSeparator);
    out.append(dd.d + 1, dd.count - 1);
  }
  out.push_back('E');
  char buf[8];
  auto res = std::to_chars(buf, buf + sizeof(buf), exponent);
  out.append(buf, res.ptr);
}

bool IsPatternDigit(char c) {
  return c == '0' || c == '#' || c == '.' || c == ',';
}

// Literal text of a pattern with quoted parts unquoted.
std::string Unquote(std::string_view text) {
  std::string out;
  char quote = 0;
  for (char c : text) {
    if (quote != 0) {
      if (c == quote)
        quote = 0;
      else
        out.push_back(c);
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// ---- Text to numbers -----------------------------------------------------------------------------

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

// ---- FloatPattern --------------------------------------------------------------------------------

FloatPattern::FloatPattern(std::string_view pattern) {
  size_t begin = 0;
  while (begin < pattern.size() && pattern[begin] != '0' && pattern[begin] != '#' && pattern[begin] != '.')
    ++begin;
  size_t end = begin;
  while (end < pattern.size() && IsPatternDigit(pattern[end])) ++end;
  prefix_ = Unquote(pattern.substr(0, begin));
  suffix_ = Unquote(pattern.substr(end));
  const std::string_view number = pattern.substr(begin, end - begin);
  const size_t point = number.find('.');
  const std::string_view integer = number.substr(0, point);
  const size_t firstZero = integer.find('0');
  if (firstZero != std::string_view::npos) {
    for (size_t i = firstZero; i < integer.size(); ++i)
      if (integer[i] == '0' || integer[i] == '#') ++minIntDigits_;
  }
  grouping_ = integer.find(',') != std::string_view::npos;
  if (point != std::string_view::npos) {
    const std::string_view fraction = number.substr(point + 1);
    for (char c : fraction) {
      if (c == '0' || c == '#') ++maxDecimals_;
      if (c == '0') minDecimals_ = maxDecimals_;
    }
  }
}

void FloatPattern::AppendTo(std::string& out, double value) const {
  if (!std::isfinite(value) || std::fabs(value) >= kPatternLimit) {
    AppendGeneral(out, value);
    return;
  }
  DecimalDigits dd = ToDecimalDigits(value);
  RoundToDecimals(dd, maxDecimals_);
  out += prefix_;
  if (dd.negative && dd.count > 0) out.push_back('-');
  AppendIntegerPart(out, dd, minIntDigits_, grouping_);
  AppendFraction(out, dd, minDecimals_);
  out += suffix_;
}

std::string FloatPattern::Format(double value) const {
  std::string out;
  AppendTo(out, value);
  return out;
}

std::string FormatFloat(std::string_view pattern, double value) {
  return FloatPattern(pattern).Format(value);
}

std::string FormatFixed(double value, int decimals) {
  std::string out;
  if (!std::isfinite(value) || std::fabs(value) >= kPatternLimit) {
    AppendGeneral(out, value);
    return out;
  }
  DecimalDigits dd = ToDecimalDigits(value);
  RoundToDecimals(dd, decimals);
  if (dd.negative && dd.count > 0) out.push_back('-');
  AppendIntegerPart(out, dd, 1, false);
  AppendFraction(out, dd, decimals);
  return out;
}

std::string FloatToStr(double value) {
  std::string out;
  AppendGeneral(out, value);
  return out;
}

// ---- Text to numbers -----------------------------------------------------------------------------

bool TryStrToFloat(std::string_view str, double& value) {
  const std::string_view s = TrimBlanks(str);
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const size_t mantissaBegin = i;
  int integerDigits = 0;
  int fractionDigits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++integerDigits;
  if (i < s.size() && s[i] == kDecimalSeparator) {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++fractionDigits;
  }
  if (integerDigits + fractionDigits == 0) return false;
  bool negativeExponent = false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativeExponent = s[i++] == '-';
    size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != s.size()) return false;
  double parsed = 0;
  const char* first = s.data() + mantissaBegin;
  const char* last = s.data() + s.size();
  auto res = std::from_chars(first, last, parsed, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // from_chars reports both overflow and underflow; a value too small to hold is 0.
    if (!negativeExponent) return false;
    parsed = 0;
  } else if (res.ec != std::errc() || res.ptr != last) {
    return false;
  }
  value = negative ? -parsed : parsed;
  return true;
}

bool TryStrToInt(std::string_view str, int& value) {
  std::string_view s = str;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s.front() == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return false;
  std::uint64_t magnitude = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
  if (base == 16) {
    // Hexadecimal texts name the 32 bits of the value ("$FFFFFFFF" is -1).
    if (magnitude > 0xFFFFFFFFull) return false;
    const auto bits = static_cast<std::uint32_t>(negative ? 0 - magnitude : magnitude);
    value = static_cast<int>(bits);
    return true;
  }
  const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
  if (magnitude > limit) return false;
  value = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude)) : static_cast<int>(magnitude);
  return true;
}

int SafeStrToInt(std::string_view str) {
  int value = 0;
  return TryStrToInt(str, value) ? value : 0;
}

namespace {

// The text once more with every "," read as the decimal point.
bool TryWithCommaAsPoint(std::string_view str, double& value) {
  if (str.find(',') == std::string_view::npos) return false;
  std::string swapped(str);
  std::replace(swapped.begin(), swapped.end(), ',', kDecimalSeparator);
  return TryStrToFloat(swapped, value);
}

}  // namespace

double SafeStrToFloat(std::string_view str) {
  double value = 0;
  if (TryStrToFloat(str, value)) return value;
  if (TryWithCommaAsPoint(str, value)) return value;
  return 0;
}

double CheckedStrToFloat(std::string_view str) {
  double value = 0;
  if (TryStrToFloat(str, value)) return value;
  if (str.empty()) throw EConvertError(kNotARealNumber);
  if (TryWithCommaAsPoint(str, value)) return value;
  throw EConvertError("'" + std::string(str) + "' не является вещественным числом");
}

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

bool SafeStrToBool(std::string_view str) {
  double number = 0;
  if (TryStrToFloat(str, number)) return number != 0;
  return EqualsIgnoringCase(str, "true");
}

// ---- Texts and lists -----------------------------------------------------------------------------

int CompareVersions(std::string_view A, std::string_view B) {
  constexpr int kMalformed = 99;
  if (A.empty() || B.empty()) return kMalformed;
  // Major, minor and release of a text; false when one of them is no integer.
  const auto parse = [](std::string_view text, int(&parts)[3]) {
    bool more = true;  // pieces beyond the last one count 0
    for (int k = 0; k < 3; ++k) {
      parts[k] = 0;
      if (!more) continue;
      const size_t dot = text.find('.');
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
    bool valid = i + length <= s.size();
    for (int k = 1; valid && k < length; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (!valid) {
      length = 1;
      cp = b0;
    }
  }
  i += length;
  constexpr int kShift = 20;
  if (cp >= 0x10000) return (std::uint64_t{0xD800} << kShift) + (cp - 0x10000);
  return std::uint64_t{cp} << kShift;
}

}  // namespace

int CompareStrings(std::string_view A, std::string_view B) {
  size_t i = 0;
  size_t j = 0;
  while (i < A.size() && j < B.size()) {
    const std::uint64_t a = NextUtf16OrderKey(A, i);
    const std::uint64_t b = NextUtf16OrderKey(B, j);
    if (a != b) return a < b ? -1 : 1;
  }
  // One text is the beginning of the other: the shorter one sorts first.
  const bool aLeft = i < A.size();
  const bool bLeft = j < B.size();
  if (aLeft == bLeft) return 0;
  return aLeft ? 1 : -1;
}

TStringGroups SplitByChar(std::string_view str, std::string_view sep) {
  TStringGroups pieces;
  if (sep.empty()) {
    if (!str.empty()) pieces.emplace_back(str);
    return pieces;
  }
  size_t start = 0;
  while (start <= str.size()) {
    const size_t next = str.find(sep, start);
    const size_t end = next == std::string_view::npos ? str.size() : next;
    if (end > start) pieces.emplace_back(str.substr(start, end - start));
    if (next == std::string_view::npos) break;
    start = next + sep.size();
  }
  return pieces;
}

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
      piece.clear();
    } else {
      piece.push_back(c);
    }
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

TStringGroups ParseBracketList(std::string_view str) {
  // Surrounding blanks and control characters do not belong to the list.
  while (!str.empty() && static_cast<unsigned char>(str.front()) <= ' ') str.remove_prefix(1);
  while (!str.empty() && static_cast<unsigned char>(str.back()) <= ' ') str.remove_suffix(1);
  if (str.size() >= 2 && str.front() == '[' && str.back() == ']')
    return SplitListTopLevel(str.substr(1, str.size() - 2));
  return SplitByChar(str, "\t");
}

std::string FlagsToStr(std::uint8_t flags) {
  std::string text(4, '0');
  for (int bit = 0; bit < 4; ++bit)
    if (flags & (1u << bit)) text[bit] = '1';
  return text;
}

std::uint8_t StrToFlags(std::string_view str) {
  std::uint8_t flags = 0;
  if (str.size() != 4) return flags;
  for (int bit = 0; bit < 4; ++bit)
    if (str[bit] == '1') flags |= static_cast<std::uint8_t>(1u << bit);
  return flags;
}

double FloatMod(double a, double b) {
  if (b == 0) return 0;
  return a - b * std::floor(a / b);
}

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
  if (colors.empty() || !std::isfinite(k)) return kFailureColor;
  if (value < min) return ColorToRGB(colors.front());
  const double n = static_cast<double>(colors.size());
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
  return ColorByValue(value, schemes[inRange ? schemeIndex : 0]);
}

TColor BlendColorByValue(double value, double min, double max, TColor color1, TColor color2) {
  if (value < min) return ColorToRGB(color1);
  if (value > max) return ColorToRGB(color2);
  const double t = (value - min) / (max - min);
  if (!std::isfinite(t)) return kFailureColor;
  return BlendChannels(ColorToRGB(color1), ColorToRGB(color2), t);
}
