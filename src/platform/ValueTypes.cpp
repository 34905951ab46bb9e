#include "platform/ValueTypes.h"

#include "platform/NumberFormat.h"

namespace {

// Points are stored with five decimals: a hundredth of a millimetre.
const FloatPattern kPointPattern("0.#####");

// The text before the next ":", removed from rest together with that ":". Without a ":" the
// piece is empty and rest stays whole.
std::string_view TakePieceBeforeColon(std::string_view& rest) {
  const size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return {};
  const std::string_view piece = rest.substr(0, colon);
  rest.remove_prefix(colon + 1);
  return piece;
}

}  // namespace

std::string TXYZ::ToString() const {
  std::string text;
  text.reserve(32);
  kPointPattern.AppendTo(text, x);
  text.push_back(':');
  kPointPattern.AppendTo(text, y);
  text.push_back(':');
  kPointPattern.AppendTo(text, z);
  return text;
}

void TXYZ::FromString(std::string_view str) {
  std::string_view rest = str;
  const std::string_view xText = TakePieceBeforeColon(rest);
  const std::string_view yText = TakePieceBeforeColon(rest);
  x = SafeStrToFloat(xText);
  y = SafeStrToFloat(yText);
  z = SafeStrToFloat(rest);
}
