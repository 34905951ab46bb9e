/*
 * Tests how sheet records are written to and read from JSON through a table that binds key names
 * to members. A sample record and its table drive the writing, round-trip and failure tests, and a
 * helper builds complete objects with one value replaced, so each case isolates a single key.
 * Other tests use the reader directly for duplicate keys, nested objects and malformed text. The
 * last one covers loading text files in two encodings.
 */
#include "views/drawings/SheetJson.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <filesystem>
#include <fstream>

namespace {

// A record with one member of every value form.
struct TStyle {
  int Count = 0;
  std::uint8_t Style = 0;
  double Width = 0;
  bool Shown = false;
  TColor Colour = 0;
  std::string Caption;
  TFont Font;
  TXYZ Corner;
};

using Keys = TSheetJsonKeys<TStyle>;
// The table's order is the order of writing and also the default order of reading, so the failure
// tests depend on it. Font is bound twice, once for its name and once for its style flags, and
// each key has to leave the other's part alone.
constexpr std::array kStyleKeys{
    Keys::Integer<&TStyle::Count>("Count"),        Keys::Integer<&TStyle::Style>("Style"),
    Keys::Real<&TStyle::Width>("Width"),           Keys::Boolean<&TStyle::Shown>("Shown"),
    Keys::Colour<&TStyle::Colour>("Colour"),       Keys::Text<&TStyle::Caption>("Caption"),
    Keys::FontName<&TStyle::Font>("FontName"),     Keys::FontStyle<&TStyle::Font>("FontStyle"),
    Keys::Point<&TStyle::Corner>("LeftTop"),
};

std::string Written(const TStyle& style) {
  return WriteSheetJson<TStyle>(style, kStyleKeys);
}

// Starts from a default record and lets ESheetJsonError pass to the caller, so it suits only text
// that is expected to be readable.
TStyle ReadStyle(const std::string& text) {
  TStyle style;
  ReadSheetJson<TStyle>(text, style, kStyleKeys);
  return style;
}

TEST(SheetJson, WritesTheKeysInOrderWithTheirValueForms) {
  TStyle style;
  style.Count = -3;
  style.Style = 4;
  style.Width = 12.25;
  style.Shown = true;
  style.Colour = 0xCCBBAA;
  style.Caption = "Рамка \"№1\"\\\n°";
  style.Font.Name = "Times New Roman";
  style.Font.Bold = true;
  style.Font.Underline = true;
  style.Corner = {1.5, -2, 0};
  // Booleans, colours, font flags and points are written as quoted strings, while integers and
  // reals are bare numbers. Quotes, backslashes and line feeds are escaped, but Cyrillic letters
  // and the degree sign stay as they are. In the flags "1010" the first digit is bold and the
  // third underline.
  EXPECT_EQ(Written(style),
            "{\"Count\":-3,\"Style\":4,\"Width\":12.25,\"Shown\":\"-1\",\"Colour\":\"$00CCBBAA\","
            "\"Caption\":\"Рамка \\\"№1\\\"\\\\\\n°\",\"FontName\":\"Times New Roman\",\"FontStyle\":\"1010\","
            "\"LeftTop\":\"1.5:-2:0\"}");
}

TEST(SheetJson, ValueFormsOfRealsBooleansAndColours) {
  // Reals use a point and the shortest digits, without trailing zeros: 100.0 becomes "100". Small
  // values switch to an exponent with a capital E, as in "1E-6".
  for (const auto& [value, text] : {std::pair{0.5, "0.5"}, std::pair{12.25, "12.25"}, std::pair{100.0, "100"},
                                    std::pair{0.000001, "1E-6"}, std::pair{1.5e-7, "1.5E-7"}, std::pair{-0.1, "-0.1"}})
    EXPECT_EQ(SheetJsonReal(value), text) << value;
  EXPECT_EQ(SheetJsonBoolean(true), "-1");
  EXPECT_EQ(SheetJsonBoolean(false), "0");
  // A colour with a known name is written by that name, any other as $ and eight hex digits. The
  // lowest byte is red, so 0x0000FF gives clRed.
  for (const auto& [colour, text] :
       {std::pair<TColor, const char*>{0xCCBBAA, "$00CCBBAA"}, std::pair<TColor, const char*>{0xEFCDAB, "$00EFCDAB"},
        std::pair<TColor, const char*>{0x0000FF, "clRed"}, std::pair<TColor, const char*>{0x808000, "clTeal"},
        std::pair<TColor, const char*>{0xC0DCC0, "clMoneyGreen"},
        std::pair<TColor, const char*>{static_cast<TColor>(0xFF00000Fu), "clBtnFace"},
        std::pair<TColor, const char*>{0x1FFFFFFF, "clNone"}})
    EXPECT_EQ(SheetJsonColour(colour), text);
}

TEST(SheetJson, ReadsWhatItWrote) {
  TStyle style;
  style.Count = 7;
  style.Style = 2;
  style.Width = 0.000001;
  style.Shown = true;
  style.Colour = 0xEFCDAB;
  style.Caption = "Подпись\r\nвторая строка";
  style.Font.Name = "Arial";
  style.Font.Italic = true;
  style.Corner = {10.12345, 20, -3};
  const TStyle back = ReadStyle(Written(style));
  EXPECT_EQ(back.Count, 7);
  EXPECT_EQ(back.Style, 2);
  // Compared exactly, without a tolerance: the written digits must restore the same double.
  EXPECT_EQ(back.Width, 0.000001);
  EXPECT_TRUE(back.Shown);
  EXPECT_EQ(back.Colour, 0xEFCDAB);
  EXPECT_EQ(back.Caption, style.Caption);
  EXPECT_EQ(back.Font.Name, "Arial");
  EXPECT_TRUE(back.Font.Italic);
  EXPECT_FALSE(back.Font.Bold);
  EXPECT_EQ(back.Corner, style.Corner);
}

// A complete object whose one key is replaced by the given text.
std::string ObjectWith(const std::string& key, const std::string& value) {
  std::string text = "{";
  const std::pair<const char*, const char*> values[] = {
      {"Count", "1"},         {"Style", "0"},           {"Width", "1"},     {"Shown", "\"0\""}, {"Colour", "\"clBlack\""},
      {"Caption", "\"\""},    {"FontName", "\"Arial\""}, {"FontStyle", "\"0000\""}, {"LeftTop", "\"0:0:0\""}};
  bool first = true;
  for (const auto& [k, v] : values) {
    if (!first) text += ",";
    first = false;
    text += '"';
    text += k;
    text += "\":";
    text += k == key ? value : std::string(v);
  }
  return text + "}";
}

TEST(SheetJson, ReadsEveryValueThroughItsText) {
  struct Case {
    const char* key;
    std::string value;
    std::function<bool(const TStyle&)> check;
  };
  // Quoted and bare forms must read alike, for example 255 and "8421504" (0x808080) for colours.
  // Booleans accept true and false in different letter cases and treat any of the tested non-zero
  // integers as true. Flags of fewer digits than expected, "01", set neither bold nor italic, and
  // "$10" is hexadecimal, giving 16.
  const Case cases[] = {
      {"Shown", "\"-1\"", [](const TStyle& s) { return s.Shown; }},
      {"Shown", "\"True\"", [](const TStyle& s) { return s.Shown; }},
      {"Shown", "\"true\"", [](const TStyle& s) { return s.Shown; }},
      {"Shown", "\"FALSE\"", [](const TStyle& s) { return !s.Shown; }},
      {"Shown", "\"0\"", [](const TStyle& s) { return !s.Shown; }},
      {"Shown", "\"5\"", [](const TStyle& s) { return s.Shown; }},
      {"Shown", "-1", [](const TStyle& s) { return s.Shown; }},
      {"Colour", "\"clTeal\"", [](const TStyle& s) { return s.Colour == 0x808000; }},
      {"Colour", "\"8421504\"", [](const TStyle& s) { return s.Colour == 0x808080; }},
      {"Colour", "\"$00EFCDAB\"", [](const TStyle& s) { return s.Colour == 0xEFCDAB; }},
      {"Colour", "255", [](const TStyle& s) { return s.Colour == 0xFF; }},
      {"FontStyle", "\"1010\"", [](const TStyle& s) { return s.Font.Bold && s.Font.Underline && !s.Font.Italic; }},
      {"FontStyle", "\"0100\"", [](const TStyle& s) { return s.Font.Italic && !s.Font.Bold; }},
      {"FontStyle", "\"01\"", [](const TStyle& s) { return !s.Font.Italic && !s.Font.Bold; }},
      {"Count", "\"$10\"", [](const TStyle& s) { return s.Count == 16; }},
      {"Count", "\"42\"", [](const TStyle& s) { return s.Count == 42; }},
      {"Width", "\"2.5\"", [](const TStyle& s) { return s.Width == 2.5; }},
      {"Width", "3", [](const TStyle& s) { return s.Width == 3; }},
      {"Width", "1E-6", [](const TStyle& s) { return s.Width == 0.000001; }},
      {"Caption", "12.5", [](const TStyle& s) { return s.Caption == "12.5"; }},
  };
  for (const Case& c : cases) {
    const TStyle style = ReadStyle(ObjectWith(c.key, c.value));
    EXPECT_TRUE(c.check(style)) << c.key << " = " << c.value;
  }
}

TEST(SheetJson, AKeyThatIsMissingOrDoesNotConvertFailsAtThatKey) {
  struct Case {
    const char* key;
    std::string value;
  };
  // Values must convert completely: a fraction is no integer, a comma is no decimal separator, and
  // 4294967296 is 2 to the power 32, too large for a 32-bit integer. Null, arrays and nested
  // objects do not convert for the keys tried here.
  const Case cases[] = {
      {"Count", "3.5"},      {"Count", "\"3.5\""}, {"Count", "\"abc\""},      {"Count", "4294967296"},
      {"Width", "\"1,5\""},  {"Width", "\"\""},    {"Shown", "\"yes\""},      {"Shown", "0.5"},
      {"Colour", "\"red\""}, {"Colour", "null"},   {"Caption", "{\"a\":1}"}, {"Width", "[1]"},
  };
  for (const Case& c : cases) {
    TStyle style;
    style.Count = 99;
    try {
      ReadSheetJson<TStyle>(ObjectWith(c.key, c.value), style, kStyleKeys);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << c.key << " = " << c.value << " was read";
    } catch (const ESheetJsonError& error) {
      // The message has to name the key, which is how a user finds the bad entry in a sheet file.
      EXPECT_NE(std::string(error.what()).find(c.key), std::string::npos) << error.what();
    }
  }
}

TEST(SheetJson, KeysAreLookedUpByTheirExactNames) {
  std::string text = ObjectWith("", "");
  // The seven characters replaced are the key with both its quotes. Width is third in the table,
  // so Count and Style have been read by the time the lookup fails.
  text.replace(text.find("\"Width\""), 7, "\"width\"");
  TStyle style;
  try {
    ReadSheetJson<TStyle>(text, style, kStyleKeys);
    FAIL() << "a key in another letter case was read";
  } catch (const ESheetJsonError& error) {
    EXPECT_NE(std::string(error.what()).find("\"Width\""), std::string::npos);
  }
  EXPECT_EQ(style.Count, 1) << "the keys before the failing one keep their new values";
  EXPECT_EQ(style.Style, 0);
}

TEST(SheetJson, OfDuplicateKeysTheFirstIsRead) {
  std::string text = ObjectWith("Count", "5");
  // Inserted just before the closing brace, so the second Count follows the first. The Count
  // inside Nested must not be taken for the outer one either.
  text.insert(text.size() - 1, ",\"Count\":6,\"Nested\":{\"a\":1,\"a\":2,\"Count\":8}");
  EXPECT_EQ(ReadStyle(text).Count, 5);
  const TSheetJsonReader reader("{\"x\":{\"a\":1},\"y\":{\"a\":2},\"a\":3,\"a\":4}");
  // The nested a members come earlier in the text, yet the answer is 3: only members of the
  // outermost object count, and the first of those wins.
  EXPECT_EQ(reader.Integer("a"), 3);
  // Objects returns each array element as JSON text of its own, which is parsed again below. The
  // first element must still give 1 for its repeated key.
  const std::vector<std::string> objects =
      TSheetJsonReader("{\"L\":[{\"k\":1,\"k\":2},{\"k\":3}]}").Objects("L");
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(TSheetJsonReader(objects[0]).Integer("k"), 1);
  EXPECT_EQ(TSheetJsonReader(objects[1]).Integer("k"), 3);
}

TEST(SheetJson, TextThatIsNoObjectFails) {
  // Covers empty text, valid JSON that is not an object, and an object cut off after a colon; the
  // constructor itself must throw.
  for (const char* text : {"", "[1,2]", "\"text\"", "{\"a\":", "12"})
    EXPECT_THROW(TSheetJsonReader reader(text), ESheetJsonError) << text;
}

TEST(SheetJson, AnotherReadOrderReadsTheSameKeys) {
  // This order governs the lookups, not the text: ObjectWith still writes Count first, but it is
  // read last. A failure in Count therefore leaves the eight other members already set, as the
  // check of Width shows.
  const std::array<const char*, 9> order{"LeftTop", "FontStyle", "FontName", "Caption", "Colour",
                                         "Shown",   "Width",     "Style",    "Count"};
  TStyle style;
  style.Count = 1;
  std::string text = ObjectWith("Count", "\"x\"");
  ReadSheetJson<TStyle>(ObjectWith("Width", "7"), style, kStyleKeys, order);
  EXPECT_EQ(style.Width, 7);
  TStyle partly;
  EXPECT_THROW(ReadSheetJson<TStyle>(text, partly, kStyleKeys, order), ESheetJsonError);
  EXPECT_EQ(partly.Width, 1) << "read before the failing Count, which comes last in this order";
}

TEST(SheetJson, TextFilesAreUtf8OrWindows1251) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "hg_sheet_json_test";
  std::filesystem::create_directories(folder);
  const auto write = [&](const char* name, const std::string& bytes) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed to the reader. Binary mode keeps the bytes exactly as given.
    std::ofstream(folder / name, std::ios::binary) << bytes;
    return (folder / name).string();
  };
  std::string text;
  std::string error;
  // The three leading bytes are the UTF-8 byte order mark; they must not appear in the returned
  // text.
  ASSERT_TRUE(ReadSheetTextFile(write("utf8.json", "\xEF\xBB\xBF{\"Имя\":\"Рамка\"}"), text, error)) << error;
  EXPECT_EQ(text, "{\"Имя\":\"Рамка\"}");
  // These bytes cannot be UTF-8, because C8 opens a two-byte sequence and EC is no continuation
  // byte. They are read as Windows-1251 and returned as UTF-8, equal to the first file's text.
  ASSERT_TRUE(ReadSheetTextFile(write("cp1251.json", "{\"\xC8\xEC\xFF\":\"\xD0\xE0\xEC\xEA\xE0\"}"), text, error));
  EXPECT_EQ(text, "{\"Имя\":\"Рамка\"}");
  // A file that cannot be opened is reported through the return value and an error text naming the
  // file, not by an exception.
  EXPECT_FALSE(ReadSheetTextFile((folder / "missing.json").string(), text, error));
  EXPECT_NE(error.find("missing.json"), std::string::npos);
  std::filesystem::remove_all(folder);
}

}  // namespace
