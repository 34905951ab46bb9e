/*
 * Tests numbers against a range and words the refusals; typed text is converted first, then judged
 * by the same bounds test as a plain number.
 */
#include "core/ValueRanges.h"

#include "platform/NumberFormat.h"

bool TValueRange::Holds(double value) const {
  // A NaN fails both comparisons.
  const bool aboveMin = MinIncluded ? value >= Min : value > Min;
  const bool belowMax = MaxIncluded ? value <= Max : value < Max;
  return aboveMin && belowMax;
}

std::string TValueRange::Text() const {
  if (MinIncluded && MaxIncluded) return "от " + FloatToStr(Min) + " до " + FloatToStr(Max);
  return (MinIncluded ? "не меньше " : "больше ") + FloatToStr(Min) + " и " +
         (MaxIncluded ? "не больше " : "меньше ") + FloatToStr(Max);
}

std::string TValueRange::ValueRefusal(double value) const {
  return Holds(value) ? std::string() : "нужно число " + Text();
}

std::string TValueRange::Refusal(const std::string& text) const {
  double value = 0;
  try {
    value = CheckedStrToFloat(text);
  } catch (const EConvertError& e) {
    // Returning here keeps the initial 0 of value from being tested as if it had been typed.
    return e.what();
  }
  if (Holds(value)) return {};
  // For Length(), "0" converts but fails 0 > 0, so ValueRefusal is never empty here.
  return "«" + text + "» — недопустимое значение: " + ValueRefusal(value);
}
