/*
 * Converts text between UTF-8 and single-byte code pages, and provides the UTF-8 reading and
 * writing this rests on. A code page is built by converting each high byte separately, which fills
 * one table for decoding and a reverse map for encoding. Find builds a page on first request and
 * keeps it, so callers share read-only instances. Bytes below 0x80 bypass the tables in both
 * directions.
 */
#include "exchange/DXFCodePages.h"

#include <cctype>
#include <map>
#include <memory>
#include <mutex>

#include "platform/TextEncoding.h"

namespace dxf {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// A table in which fewer high bytes stand for one character each belongs to a code page of
// several bytes a character (Shift-JIS, GBK...), which a byte table cannot decode.
constexpr int kFewestSingleByteCharacters = 96;

}  // namespace

TSingleByteCodePage::TSingleByteCodePage(const std::string& encoding) {
  int defined = 0;
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string byte(1, static_cast<char>(b));
    std::string utf8;
    std::string error;
    char32_t cp = kReplacement;
    std::size_t pos = 0;
    // A byte counts as defined only if it converts to exactly one code point; the position check
    // rejects results with more than one.
    if (platform::ConvertToUtf8(byte, encoding, utf8, error) && NextCodePoint(utf8, pos, cp) && pos == utf8.size()) {
      ++defined;
      // emplace keeps the first entry, so when two bytes stand for the same character the lower
      // byte is used for encoding.
      bytes_.emplace(cp, static_cast<unsigned char>(b));
    } else {
      // The failed conversion may have left a character in cp, for instance the first of several.
      cp = kReplacement;
    }
    high_[static_cast<std::size_t>(b - 0x80)] = cp;
  }
  complete_ = defined >= kFewestSingleByteCharacters;
}

const TSingleByteCodePage* TSingleByteCodePage::Find(const std::string& encoding) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<TSingleByteCodePage>> pages;
  const std::lock_guard lock(mutex);
  auto it = pages.find(encoding);
  if (it == pages.end()) {
    // Incomplete pages are stored too, so an unusable name is converted only once. The map owns
    // the pages by pointer and never erases them, so returned addresses stay valid as it grows.
    // Plain new is used because make_unique cannot reach the private constructor.
    it = pages.emplace(encoding, std::unique_ptr<TSingleByteCodePage>(new TSingleByteCodePage(encoding))).first;
  }
  return it->second->complete_ ? it->second.get() : nullptr;
}

std::string TSingleByteCodePage::Decode(std::string_view bytes) const {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      AppendUtf8(out, high_[b - 0x80]);
    }
  }
  return out;
}

bool TSingleByteCodePage::Encode(std::string_view utf8, std::string& bytes) const {
  std::string out;
  std::size_t pos = 0;
  char32_t cp = 0;
  while (pos < utf8.size()) {
    if (!NextCodePoint(utf8, pos, cp)) return false;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    const auto it = bytes_.find(cp);
    if (it == bytes_.end()) return false;
    out += static_cast<char>(it->second);
  }
  // The result is assigned only at the end, so on failure the caller's bytes are unchanged.
  bytes = std::move(out);
  return true;
}

void TSingleByteCodePage::EncodeEscaped(std::string_view utf8, std::string& out) const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::size_t pos = 0;
  char32_t cp = 0;
  while (pos < utf8.size()) {
    // A malformed byte is treated as U+FFFD and then goes through the same choices as other
    // characters. The output is appended to out, which is not cleared first.
    if (!NextCodePoint(utf8, pos, cp)) cp = kReplacement;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (const auto it = bytes_.find(cp); it != bytes_.end()) {
      out += static_cast<char>(it->second);
    } else if (cp > 0xFFFF) {
      out += '?';
    } else {
      out += "\\U+";
      // Four hex digits, highest first: for U+0416 the shifts 12, 8, 4 and 0 give 0, 4, 1 and 6.
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(cp >> shift) & 0xF];
    }
  }
}

std::string EncodingOfCodePage(std::string_view dwgCodePage) {
  std::string upper;
  for (const char c : dwgCodePage) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string_view digits;
  for (const std::string_view prefix : {"ANSI_", "DOS"}) {
    // digits is a view into upper, so upper must stay unchanged until the result is built.
    // "ansi_1251" leaves "1251", while a value with neither prefix leaves it empty.
    if (upper.starts_with(prefix)) digits = std::string_view(upper).substr(prefix.size());
  }
  if (digits.empty() || digits.size() > 5) return {};
  for (const char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return {};
  }
  return "CP" + std::string(digits);
}

bool NextCodePoint(std::string_view text, std::size_t& pos, char32_t& cp) {
  // The caller must ensure pos < text.size(), since the lead byte is read unchecked. On failure cp
  // keeps its former value.
  const auto lead = static_cast<unsigned char>(text[pos]);
  int extra = 0;
  char32_t value = 0;
  char32_t lowest = 0;
  if (lead < 0x80) {
    cp = lead;
    ++pos;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, value = lead & 0x1F, lowest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, value = lead & 0x0F, lowest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, value = lead & 0x07, lowest = 0x10000;
  } else {
    ++pos;
    return false;
  }
  // pos + extra is the index of the last byte needed: a three-byte sequence starting at 4 in a
  // text of 6 needs index 6 and is rejected.
  if (pos + static_cast<std::size_t>(extra) >= text.size()) {
    ++pos;
    return false;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(k)]);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return false;
    }
    // Each continuation byte adds six bits: D0 96 starts with 0x10 and becomes 0x400 | 0x16 =
    // 0x416.
    value = (value << 6) | (next & 0x3F);
  }
  // Rejects values encoded in more bytes than needed (C0 80 gives 0, below 0x80), surrogates, and
  // values beyond the Unicode range.
  if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++pos;
    return false;
  }
  pos += static_cast<std::size_t>(extra) + 1;
  cp = value;
  return true;
}

// The length follows from the size of cp, which is not validated; callers must pass a real code
// point. 0x416 becomes D0 96, the reverse of NextCodePoint.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string SanitizedUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t pos = 0;
  char32_t cp = 0;
  while (pos < bytes.size()) {
    // A failed read advances one byte, so the loop always ends and a broken sequence can yield
    // several marks: E2 82 at the end of the text gives two.
    AppendUtf8(out, NextCodePoint(bytes, pos, cp) ? cp : kReplacement);
  }
  return out;
}

}  // namespace dxf
