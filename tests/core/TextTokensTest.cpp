#include "core/TextTokens.h"

#include <gtest/gtest.h>

#include "core/TextCase.h"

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

TEST(TextCase, FoldsLatinCyrillicAndGreekCapitals) {
  EXPECT_EQ(LowerCaseUtf8("Таблица ЁЖ Abc ÀÉ ΣΩ"), "таблица ёж abc àé σω");
  EXPECT_TRUE(SameTextIgnoreCase("РИС. 3.3А", "рис. 3.3а"));
  EXPECT_FALSE(SameTextIgnoreCase("Таблица 2", "Таблица 3"));
  EXPECT_FALSE(SameTextIgnoreCase("Таблица", "Таблица 2"));
  // Bytes outside valid sequences pass through unchanged.
  const std::string broken = std::string("A\xD0", 2);
  EXPECT_EQ(LowerCaseUtf8(broken), std::string("a\xD0", 2));
  EXPECT_EQ(LowerCaseUtf8("\xFF\x80Z"), "\xFF\x80z");
}
