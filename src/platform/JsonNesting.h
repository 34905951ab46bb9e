#pragma once
// How deeply the JSON texts of files nest. The JSON library parses and frees a value without
// recursion, but writing a value back as text, copying it and comparing it recurse once per
// level, so a file nested some ten thousand levels deep would exhaust the stack there. The readers
// of such files refuse a text that nests deeper than any file the program writes before they
// parse it.

#include <stdexcept>
#include <string_view>

namespace platform {

// The program's files nest a handful of levels; this leaves room for hand-made ones and keeps
// every recursive walk far from the end of the stack.
inline constexpr int kMaxJsonNesting = 64;

class EJsonTooDeep : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The deepest nesting of objects and arrays in the text; brackets inside strings do not count.
// The text need not be valid JSON: the count stops at its end.
int JsonNestingDepth(std::string_view text);

// Throws EJsonTooDeep, with a message for the person, when the text nests deeper than
// kMaxJsonNesting.
void RefuseDeepJson(std::string_view text);

}  // namespace platform
