#pragma once
// Numbers as text and the small text, list and colour helpers the whole program shares.
//
// Numbers are always written with "." as the decimal separator and never depend on the process
// locale. Writing follows number patterns such as "0.###" ('0' a digit always shown, '#' a digit
// shown only when significant, '.' the decimal point, ',' thousands grouping; other characters
// are copied). Reading is tolerant: a text that is no number is tried again with "," read as
// the decimal separator.

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/GeometryTypes.h"

namespace platform {
struct TColorSheme;
}

// The decimal separator of every number the program writes or reads first.
inline constexpr char kDecimalSeparator = '.';

// ---- Numbers to text -------------------------------------------------------------------------

// A number pattern parsed once, for writers that format many numbers the same way.
class FloatPattern {
 public:
  explicit FloatPattern(std::string_view pattern);

  // Appends value formatted by this pattern to out.
  void AppendTo(std::string& out, double value) const;
  std::string Format(double value) const;

 private:
  std::string prefix_;
  std::string suffix_;
  int minIntDigits_ = 0;
  int minDecimals_ = 0;
  int maxDecimals_ = 0;
  bool grouping_ = false;
};

// value formatted by a number pattern: FormatFloat("0.###", 63.0103) is "63.01". Digits are
// rounded half away from zero on the number's 15-significant-digit decimal form, so 2.675 with
// "0.##" is "2.68". A result that rounds to zero has no minus sign. Magnitudes of 1E18 and above
// and values that are not finite are written as by FloatToStr.
std::string FormatFloat(std::string_view pattern, double value);

// value with exactly `decimals` decimals ("%.2f"), rounded as FormatFloat.
std::string FormatFixed(double value, int decimals);

// The shortest general form with up to 15 significant digits: plain decimals when the magnitude
// is at least 0.00001 and has at most 15 integer digits, else the exponent form "1E-6", "1E20";
// "NAN", "INF" and "-INF" for values that are not finite.
std::string FloatToStr(double value);

// ---- Text to numbers -------------------------------------------------------------------------

// The conversion error of CheckedStrToFloat.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The message of CheckedStrToFloat for an empty text.
inline constexpr const char* kNotARealNumber = "Это не вещественное число!";

// Strict conversion with "." as the decimal separator: optional blanks, an optional sign,
// digits with an optional point (at least one digit), an optional exponent, optional blanks.
bool TryStrToFloat(std::string_view str, double& value);
// Strict integer conversion: optional leading blanks, an optional sign, decimal digits or a
// hexadecimal number after "$" or "0x"; the value must fit into 32 bits.
bool TryStrToInt(std::string_view str, int& value);

// The integer of the text, 0 when it is none.
int SafeStrToInt(std::string_view str);
// The tolerant conversion: the strict one, then once more with every "," read as "."; 0 when
// the text is still no number.
double SafeStrToFloat(std::string_view str);
// The tolerant conversion that throws EConvertError instead of giving 0: with kNotARealNumber
// for an empty text, with a message naming the text when it is no number.
double CheckedStrToFloat(std::string_view str);
// A number gives true when it is not 0; "true" and "false" in any letter case; else false.
bool SafeStrToBool(std::string_view str);

// ---- Texts and lists -------------------------------------------------------------------------

// Dotted version texts, major.minor.release (later pieces ignored, missing ones 0): 1 when A is
// higher, 2 when B is higher, 0 when equal, 99 when a text is empty or a piece is no integer.
int CompareVersions(std::string_view A, std::string_view B);

// Orders two texts by their characters' UTF-16 codes: -1, 0 or 1. A text that is the beginning
// of a longer one sorts first; the empty text sorts before every other.
int CompareStrings(std::string_view A, std::string_view B);

// The pieces of str between occurrences of sep, empty pieces dropped.
TStringGroups SplitByChar(std::string_view str, std::string_view sep);
// The pieces of str between occurrences of sep, empty ones kept, except that a last piece is
// added only when it is not empty: "a;;b" gives "a", "", "b" and "a;" gives "a".
TStringGroups SplitByCharKeepEmpty(std::string_view str, std::string_view sep);
// The pieces between ";" outside square brackets; brackets stay in the pieces and do not nest
// ("[" switches to inside, "]" back to outside); empty pieces dropped.
TStringGroups SplitListTopLevel(std::string_view str);
// A bracketed list "[a;[b;c];d]" split at its top level, or else a text split at tabs.
TStringGroups ParseBracketList(std::string_view str);

// Four flags in the low bits of a byte as four characters "1"/"0", bit 0 first.
std::string FlagsToStr(std::uint8_t flags);
// The flags of a four-character text (character i sets bit i when it is "1"); any other length
// gives no flags.
std::uint8_t StrToFlags(std::string_view str);

// a - b*floor(a/b): the result has the sign of b; 0 when b is 0.
double FloatMod(double a, double b);

// The text of a grid for the clipboard: cells of a row joined by tabs, every row ended by CR LF.
std::string GridClipboardText(const std::vector<std::vector<std::string>>& rows);

// Adds item at the end unless the list holds it already.
template <typename T>
void ListAddUnique(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Removes every occurrence of item.
template <typename T>
void ListRemoveAll(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Debug hooks kept for the places that call them; they write nothing.
inline void DebugMessage(std::string_view) {}
inline void AddToLog(std::string_view) {}
inline void EmptyTestHook() {}

// ---- Colours ---------------------------------------------------------------------------------

// The RGB value of a colour. Model colours are plain RGB values; only the low 24 bits count.
inline TColor ColorToRGB(TColor color) {
  return color & 0xFFFFFF;
}

// Each channel of the colour divided by 255.
void ColorToRGBFloat(TColor color, float& r, float& g, float& b);

// The colour of value on a colour scheme: the first colour below the scheme's minimum, the last
// from its last colour on, a linear blend of neighbouring colours between; white when the
// scheme has no colours or a step of 0.
TColor ColorByValue(double value, const platform::TColorSheme& scheme);
// The same on scheme schemeIndex of the shell's colour schemes; an index past the end (or below
// 0) takes scheme 0, and white when there is no scheme.
TColor ColorByValue(double value, int schemeIndex);

// color1 below min, color2 above max, a linear blend between them; white when max = min.
TColor BlendColorByValue(double value, double min, double max, TColor color1, TColor color2);
