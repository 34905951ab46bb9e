#pragma once
// Numbers as text and text as numbers, for every number the program writes or reads.
//
// Numbers are always written with "." as the decimal separator and never depend on the process
// locale. Writing follows number patterns such as "0.###" ('0' a digit always shown, '#' a digit
// shown only when significant, '.' the decimal point, ',' thousands grouping; other characters
// are copied). Reading is tolerant: a text that is no number is tried again with "," read as
// the decimal separator.

#include <stdexcept>
#include <string>
#include <string_view>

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

// Blanks around a number are no part of it: spaces, tabs and line breaks, the white space of XML,
// which an editor that indents a file puts around the number of an element.
std::string_view TrimNumberBlanks(std::string_view text);

// Strict conversion with "." as the decimal separator: optional blanks, an optional sign,
// digits with an optional point (at least one digit), an optional exponent, optional blanks.
bool TryStrToFloat(std::string_view str, double& value);
// Strict integer conversion: optional blanks, an optional sign, decimal digits or a hexadecimal
// number after "$" or "0x", optional blanks; the value must fit into 32 bits.
bool TryStrToInt(std::string_view str, int& value);

// What a text holds as a number: one conversion gives both the value and whether it is one, for
// every number read from a file or typed by a person, so that a check never passes a text the
// conversion reads otherwise.
enum class TNumberVerdict {
  Number,
  // Nothing but blanks: a value the text does not give.
  Empty,
  NotANumber,
  // "nan", "inf", or a real beyond the largest one.
  NotFinite,
  // A whole number beyond the 32 bits of an integer.
  OutOfRange,
};
struct TRealText {
  TNumberVerdict verdict = TNumberVerdict::Empty;
  double value = 0;
};
struct TIntegerText {
  TNumberVerdict verdict = TNumberVerdict::Empty;
  int value = 0;
};
// The tolerant conversion's reading (the strict form, then "," read as "."), blanks around the
// number taken away: a lone or doubled sign, a sign apart from its digits, or any other text is
// NotANumber. A value too small to hold is 0.
TRealText ReadRealText(std::string_view text);
// TryStrToInt's reading: "2.5" is NotANumber, "99999999999" OutOfRange.
TIntegerText ReadIntegerText(std::string_view text);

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
