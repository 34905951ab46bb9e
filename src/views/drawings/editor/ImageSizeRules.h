#pragma once
// The proportion rules of the image size dialog: the other side of an image typed side by
// side, width over height being the proportion.

#include <optional>
#include <string_view>

namespace editor {

// A real with "." or "," as the decimal separator; none for a text that is no number.
std::optional<double> ReadReal(std::string_view text);

// The nearest integer, halves to the even one (200.5 → 200, 301.5 → 302).
int RoundHalfEven(double value);

// The height for a typed width: the width is read as a real ("." or ","), the height is
// width / propScale to the nearest integer. None for a text that is no number or no proportion.
std::optional<int> HeightForWidth(std::string_view widthText, double propScale);

// The width for a typed height: the height is read as an integer, the width is
// height × propScale to the nearest integer. None for a text that is no integer or no proportion.
std::optional<int> WidthForHeight(std::string_view heightText, double propScale);

}  // namespace editor
