/*
 * Turns the typed text of one image side into the other side in whole pixels: parse, apply the
 * proportion, check the range, round, with an empty result as soon as a step fails.
 */
#include "views/drawings/editor/ImageSizeRules.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/NumberFormat.h"

namespace editor {

namespace {

// Beyond this a side is no image size and the other edit is left as it is.
bool FitsAnInteger(double value) {
  // The casts in RoundHalfEven are undefined for a value outside int, so both callers ask here
  // first; the strict bound leaves room for its + 1.
  return std::isfinite(value) && std::fabs(value) < static_cast<double>(std::numeric_limits<int>::max());
}

}  // namespace

std::optional<double> ReadReal(std::string_view text) {
  double value = 0;
  std::string swapped(text);
  for (char& c : swapped)
    if (c == ',') c = '.';
  if (TryStrToFloat(text, value) || TryStrToFloat(swapped, value)) return value;
  return std::nullopt;
}

int RoundHalfEven(double value) {
  const double down = std::floor(value);
  const double fraction = value - down;
  if (fraction > 0.5) return static_cast<int>(down) + 1;
  if (fraction < 0.5) return static_cast<int>(down);
  const int even = static_cast<int>(down);
  // 301.5 has the odd floor 301 and gives 302; -2.5 has the floor -3 and gives -2.
  return even % 2 == 0 ? even : even + 1;
}

std::optional<int> HeightForWidth(std::string_view widthText, double propScale) {
  if (propScale == 0) return std::nullopt;
  const std::optional<double> width = ReadReal(widthText);
  if (!width) return std::nullopt;
  const double height = *width / propScale;
  if (!FitsAnInteger(height)) return std::nullopt;
  return RoundHalfEven(height);
}

std::optional<int> WidthForHeight(std::string_view heightText, double propScale) {
  if (propScale == 0) return std::nullopt;
  int height = 0;
  if (!TryStrToInt(heightText, height)) return std::nullopt;
  const double width = height * propScale;
  if (!FitsAnInteger(width)) return std::nullopt;
  return RoundHalfEven(width);
}

}  // namespace editor
