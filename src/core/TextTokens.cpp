/*
 * Cuts the text in one pass, copying out what precedes each separator: "a;;b" split at ";" gives
 * "a" and "".
 */
#include "core/TextTokens.h"

std::vector<std::string> SplitTerminatedTokens(std::string_view text, std::string_view separators) {
  std::vector<std::string> tokens;
  std::size_t tokenStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (separators.find(text[i]) == std::string_view::npos) continue;
    tokens.emplace_back(text.substr(tokenStart, i - tokenStart));
    tokenStart = i + 1;
  }
  return tokens;
}
