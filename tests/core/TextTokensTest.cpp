/*
 * Checks that a token counts only once a separator ends it: "a;b;c" drops its unterminated c, ";;"
 * yields two empty tokens, and each character of the separator string separates.
 */
#include "core/TextTokens.h"

#include <gtest/gtest.h>

TEST(TextTokens, EverySeparatorEndsAToken) {
  struct Case {
    const char* text;
    const char* separators;
    std::vector<std::string> tokens;
  };
  const Case cases[] = {
      {"a;b;c;", ";", {"a", "b", "c"}},
      {"a;b;c", ";", {"a", "b"}},
      {";;", ";", {"", ""}},
      {"", ";", {}},
      {"tail only", ";", {}},
      {"1:2;3:", ":;", {"1", "2", "3"}},
      {"1:2;", ";", {"1:2"}},
      {"Стул;12;", ";", {"Стул", "12"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitTerminatedTokens(c.text, c.separators), c.tokens) << c.text;
}
