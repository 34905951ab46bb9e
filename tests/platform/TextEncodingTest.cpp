/*
 * Checks that file bytes are turned into UTF-8, with Windows-1251 as the fallback when they are
 * not valid UTF-8, and that undefined bytes or unknown encodings give false and an error text.
 */
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

namespace {

TEST(TextEncoding, TextFilesAreUtf8OrWindows1251) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"UTF-8 without a mark", "\xD0\x9F\xD1\x80\xD0\xB8 \xC2\xB0", "При °"},
      {"UTF-8 after its mark", "\xEF\xBB\xBF{\"a\":1}", "{\"a\":1}"},
      {"Windows-1251", "\xCF\xF0\xE8 \xB9 \xB0", "При № °"},
      {"plain ASCII", "abc", "abc"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    // The old content must be replaced even by empty input, which has to leave an empty text.
    std::string text = "old";
    std::string error;
    EXPECT_TRUE(platform::TextFileToUtf8(c.bytes, text, error)) << c.name << ": " << error;
    EXPECT_EQ(text, c.text) << c.name;
  }
}

TEST(TextEncoding, BytesNoEncodingDefinesFail) {
  std::string text;
  std::string error;
  // 0x98 is the one byte Windows-1251 leaves undefined, and it is no UTF-8 either.
  EXPECT_FALSE(platform::TextFileToUtf8("ab\x98", text, error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(platform::ConvertToUtf8("abc", "NO-SUCH-ENCODING", text, error));
  EXPECT_NE(error.find("NO-SUCH-ENCODING"), std::string::npos);
}

TEST(TextEncoding, ConvertsFromTheNamedEncoding) {
  std::string text;
  std::string error;
  // The low byte comes first: 1F 04 is U+041F, П, and 40 04 is U+0440, р.
  ASSERT_TRUE(platform::ConvertToUtf8(std::string("\x1F\x04\x40\x04", 4), "UTF-16LE", text, error)) << error;
  EXPECT_EQ(text, "Пр");
}

}  // namespace
