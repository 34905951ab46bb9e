/*
 * Checks that lowercasing and comparing UTF-8 text without regard to case cover accented Latin,
 * Cyrillic and Greek letters.
 */
#include "platform/TextCase.h"

#include <gtest/gtest.h>

#include <string>

TEST(TextCase, FoldsLatinCyrillicAndGreekCapitals) {
  EXPECT_EQ(LowerCaseUtf8("Таблица ЁЖ Abc ÀÉ ΣΩ"), "таблица ёж abc àé σω");
  EXPECT_TRUE(SameTextIgnoreCase("РИС. 3.3А", "рис. 3.3а"));
  EXPECT_FALSE(SameTextIgnoreCase("Таблица 2", "Таблица 3"));
  EXPECT_FALSE(SameTextIgnoreCase("Таблица", "Таблица 2"));
  // Bytes outside valid sequences pass through unchanged.
  const std::string broken = std::string("A\xD0", 2);
  // The lone lead byte 0xD0 stays, yet the A before it is folded.
  EXPECT_EQ(LowerCaseUtf8(broken), std::string("a\xD0", 2));
  EXPECT_EQ(LowerCaseUtf8("\xFF\x80Z"), "\xFF\x80z");
}
