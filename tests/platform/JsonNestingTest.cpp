// The nesting bound of JSON texts read from files.

#include "platform/JsonNesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Depth is the deepest point reached, not the number of brackets: in the fourth text the object,
// array, object and empty array stand inside one another, giving 4, and the later "c" object
// reaches only 2. An escaped quote does not end a string, but a quote after an escaped backslash
// does. Unclosed brackets still count, and closing ones with no opener do not push the depth below
// 0.
TEST(JsonNesting, DepthCountsObjectsAndArraysButNotBracketsInStrings) {
  const struct {
    std::string text;
    int depth;
  } cases[] = {
      {"", 0},
      {"12", 0},
      {"{}", 1},
      {R"({"a":[1,{"b":[]}],"c":{}})", 4},
      {R"({"a":"[[[{{{"})", 1},
      {R"({"a":"quote \" [[[ still inside"})", 1},
      {R"({"a":"backslash at the end \\"}, [[]])", 2},
      {"[[[", 3},
      {"]]]{", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::JsonNestingDepth(c.text), c.depth) << c.text;
}

TEST(JsonNesting, TextsDeeperThanTheBoundAreRefused) {
  const auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  // The bound itself is allowed; one level more is the first refused.
  EXPECT_NO_THROW(platform::RefuseDeepJson(nested(platform::kMaxJsonNesting)));
  EXPECT_THROW(platform::RefuseDeepJson(nested(platform::kMaxJsonNesting + 1)), platform::EJsonTooDeep);
  EXPECT_THROW(platform::RefuseDeepJson(nested(150000)), platform::EJsonTooDeep);
  // The same depth hidden in a string is text, not nesting.
  EXPECT_NO_THROW(platform::RefuseDeepJson("\"" + nested(150000) + "\""));
}

}  // namespace
