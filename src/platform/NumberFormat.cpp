#include "platform/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace {

// ---- Decimal digits of a double ----------------------------------------------------------------

// Every number is written from its decimal form with this many significant digits: enough to
// show any measured value exactly and few enough that the noise of binary arithmetic (2.675
// stored as 2.67499999...) does not decide a rounding.
constexpr int kSignificantDigits = 15;

// Magnitudes of 10^18 and more (as their significant digits give them) are written in the
// general form, whatever the pattern.
constexpr int kPatternLimitDigits = 18;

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

// The limit is tested on the value as its significant digits give it: a value just below 10^18
// that rounds up to it is written as 10^18 itself is, so the text reads back to the same text.
bool BeyondPattern(double value) {
  return !std::isfinite(value) || ToDecimalDigits(value).pointPos > kPatternLimitDigits;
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

bool IsXmlBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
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
  if (BeyondPattern(value)) {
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
  if (BeyondPattern(value)) {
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

std::string_view TrimNumberBlanks(std::string_view text) {
  while (!text.empty() && IsXmlBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsXmlBlank(text.back())) text.remove_suffix(1);
  return text;
}

namespace {

enum class TRealParse { Number, NoNumber, TooLarge };

// The strict form of a real, blanks already taken away.
TRealParse ParseReal(std::string_view s, double& value) {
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
  if (integerDigits + fractionDigits == 0) return TRealParse::NoNumber;
  bool negativeExponent = false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativeExponent = s[i++] == '-';
    size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return TRealParse::NoNumber;
  }
  if (i != s.size()) return TRealParse::NoNumber;
  double parsed = 0;
  const char* first = s.data() + mantissaBegin;
  const char* last = s.data() + s.size();
  auto res = std::from_chars(first, last, parsed, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // from_chars reports both overflow and underflow; a value too small to hold is 0.
    if (!negativeExponent) return TRealParse::TooLarge;
    parsed = 0;
  } else if (res.ec != std::errc() || res.ptr != last) {
    return TRealParse::NoNumber;
  }
  value = negative ? -parsed : parsed;
  return TRealParse::Number;
}

// The strict form, then once more with every "," read as the decimal point.
TRealParse ParseTolerantReal(std::string_view s, double& value) {
  const TRealParse strict = ParseReal(s, value);
  if (strict != TRealParse::NoNumber || s.find(',') == std::string_view::npos) return strict;
  std::string swapped(s);
  std::replace(swapped.begin(), swapped.end(), ',', kDecimalSeparator);
  return ParseReal(swapped, value);
}

bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// "nan", "inf" or "infinity" in any letter case, with an optional sign: what other programs write
// for a real that is not finite.
bool NamesNoFiniteReal(std::string_view s) {
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  return EqualsAsciiNoCase(s, "nan") || EqualsAsciiNoCase(s, "inf") || EqualsAsciiNoCase(s, "infinity");
}

// Whether a real read as the largest one stands for a number beyond it, which it was rounded to.
bool BeyondLargestReal(std::string_view s) {
  std::string number(s);
  std::replace(number.begin(), number.end(), ',', kDecimalSeparator);
  if (!number.empty() && number.front() == '+') number.erase(0, 1);
  long double value = 0;
  const char* end = number.data() + number.size();
  const auto [stop, error] = std::from_chars(number.data(), end, value);
  return stop != end || error != std::errc() || std::fabs(value) > std::numeric_limits<double>::max();
}

}  // namespace

TRealText ReadRealText(std::string_view text) {
  const std::string_view s = TrimNumberBlanks(text);
  if (s.empty()) return {TNumberVerdict::Empty, 0};
  double value = 0;
  switch (ParseTolerantReal(s, value)) {
    case TRealParse::Number:
      if (std::fabs(value) == std::numeric_limits<double>::max() && BeyondLargestReal(s))
        return {TNumberVerdict::NotFinite, 0};
      return {TNumberVerdict::Number, value};
    case TRealParse::TooLarge:
      return {TNumberVerdict::NotFinite, 0};
    case TRealParse::NoNumber:
      break;
  }
  return {NamesNoFiniteReal(s) ? TNumberVerdict::NotFinite : TNumberVerdict::NotANumber, 0};
}

TIntegerText ReadIntegerText(std::string_view text) {
  const std::string_view s = TrimNumberBlanks(text);
  if (s.empty()) return {TNumberVerdict::Empty, 0};
  int value = 0;
  if (TryStrToInt(s, value)) return {TNumberVerdict::Number, value};
  // A whole decimal number beyond 32 bits is a number no integer property holds.
  std::string_view digits = s;
  if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
  const bool whole = !digits.empty() && std::all_of(digits.begin(), digits.end(), IsDigit);
  return {whole ? TNumberVerdict::OutOfRange : TNumberVerdict::NotANumber, 0};
}

bool TryStrToFloat(std::string_view str, double& value) {
  double parsed = 0;
  if (ParseReal(TrimNumberBlanks(str), parsed) != TRealParse::Number) return false;
  value = parsed;
  return true;
}

bool TryStrToInt(std::string_view str, int& value) {
  std::string_view s = TrimNumberBlanks(str);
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

double SafeStrToFloat(std::string_view str) {
  double value = 0;
  return ParseTolerantReal(TrimNumberBlanks(str), value) == TRealParse::Number ? value : 0;
}

double CheckedStrToFloat(std::string_view str) {
  double value = 0;
  if (ParseTolerantReal(TrimNumberBlanks(str), value) == TRealParse::Number) return value;
  if (str.empty()) throw EConvertError(kNotARealNumber);
  throw EConvertError("'" + std::string(str) + "' не является вещественным числом");
}

bool SafeStrToBool(std::string_view str) {
  double number = 0;
  if (TryStrToFloat(str, number)) return number != 0;
  return EqualsAsciiNoCase(str, "true");
}
