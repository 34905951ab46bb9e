#pragma once
// The encodings of DXF files: files before UTF-8 keep their names and texts in a single-byte
// code page named by the header variable $DWGCODEPAGE ("ANSI_1251"). The reader decodes them,
// the writer encodes into Windows-1251, and the recoding of a drawing turns texts back into the
// bytes they were read from.

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

namespace dxf {

// A single-byte code page: ASCII below 0x80, one character (or none) for each higher byte.
class TSingleByteCodePage {
 public:
  // The code page of that iconv name ("WINDOWS-1251"), built once; null when iconv does not know
  // it or it is not a single-byte code page.
  static const TSingleByteCodePage* Find(const std::string& encoding);

  // The bytes as UTF-8; a byte the code page leaves undefined becomes U+FFFD.
  std::string Decode(std::string_view bytes) const;
  // The UTF-8 text as bytes of the code page; false when a character has no byte there.
  bool Encode(std::string_view utf8, std::string& bytes) const;
  // The same, writing a character the code page lacks as the DXF escape "\U+XXXX" (a character
  // beyond U+FFFF as "?", which the escape cannot hold).
  void EncodeEscaped(std::string_view utf8, std::string& out) const;

 private:
  explicit TSingleByteCodePage(const std::string& encoding);
  bool complete_ = false;
  std::array<char32_t, 128> high_{};
  std::unordered_map<char32_t, unsigned char> bytes_;
};

// The iconv name of a $DWGCODEPAGE value ("ANSI_1251" -> "CP1251", "DOS866" -> "CP866"); empty
// for a value that names no code page.
std::string EncodingOfCodePage(std::string_view dwgCodePage);

// Reads one code point of UTF-8 text at pos and moves past it; false (pos moved by one byte)
// at an invalid sequence.
bool NextCodePoint(std::string_view text, std::size_t& pos, char32_t& cp);
void AppendUtf8(std::string& out, char32_t cp);
// The bytes as UTF-8, every invalid sequence replaced by U+FFFD.
std::string SanitizedUtf8(std::string_view bytes);

}  // namespace dxf
