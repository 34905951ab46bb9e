/*
 * Finds the deepest bracket nesting in one pass with a counter and two string flags, so the check
 * itself uses no recursion on the text it may refuse.
 */
#include "platform/JsonNesting.h"

#include <algorithm>
#include <string>

namespace platform {

int JsonNestingDepth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      // An escape covers one character: in "a\"[" the quote does not close the string, so the
      // bracket stays uncounted.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '{':
      case '[':
        deepest = std::max(deepest, ++depth);
        break;
      case '}':
      case ']':
        // Unmatched closers stop at 0, so "]][" still gives 1.
        depth = std::max(depth - 1, 0);
        break;
      default:
        break;
    }
  }
  return deepest;
}

void RefuseDeepJson(std::string_view text) {
  // Depth 64 passes, 65 throws.
  if (JsonNestingDepth(text) > kMaxJsonNesting)
    throw EJsonTooDeep("объекты и списки JSON вложены глубже " + std::to_string(kMaxJsonNesting) + " уровней");
}

}  // namespace platform
