// DXF text values as display text. A value may carry code point escapes ("\U+0410"), the code
// of a character of an East Asian code page ("\M+1XXXX"), line breaks ("\P") and, in multi-line
// texts, formatting: groups in braces, codes that run to a ";" ("\fArial|b0;", "\H2.5x;") and
// codes of one letter ("\L" underline on). The display text keeps every character outside the
// codes, braces included or not; apostrophes, "+" and "u+" without a backslash are plain text.

#include <string>
#include <string_view>

#include "exchange/DXFCodePages.h"
#include "exchange/DXFObject.h"
#include "platform/TextEncoding.h"

namespace {

// A code point escape below this value (a control character) is shown as a space.
constexpr char32_t kFirstPrintable = 32;
constexpr char32_t kReplacement = 0xFFFD;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The number of four hexadecimal digits at pos; -1 when they are not four such digits.
long HexNumber(std::string_view s, std::size_t pos) {
  if (pos + 4 > s.size()) return -1;
  long value = 0;
  for (std::size_t k = pos; k < pos + 4; ++k) {
    const int d = HexDigit(s[k]);
    if (d < 0) return -1;
    value = value * 16 + d;
  }
  return value;
}

// The code page of the digit of a "\M+n" escape.
const char* MultiByteEncoding(char n) {
  switch (n) {
    case '1': return "CP932";
    case '2': return "CP950";
    case '3': return "CP949";
    case '4': return "JOHAB";
    case '5': return "CP936";
    default: return nullptr;
  }
}

class TTextDecoder {
 public:
  TTextDecoder(std::string_view text, bool formatting) : s_(text), formatting_(formatting) {}

  std::string Run() {
    while (i_ < s_.size()) {
      const char c = s_[i_];
      if (formatting_ && (c == '{' || c == '}')) {
        ++i_;
      } else if (c == '\\' && i_ + 1 < s_.size()) {
        Escape(s_[i_ + 1]);
      } else {
        out_ += c;
        ++i_;
      }
    }
    return out_;
  }

 private:
  void Escape(char code) {
    switch (code) {
      case 'U':
      case 'u':
        if (At(i_ + 2) == '+') return CodePoint();
        break;
      case 'M':
      case 'm':
        if (At(i_ + 2) == '+' && MultiByteCharacter()) return;
        break;
      case 'P':
        out_ += '\n';
        i_ += 2;
        return;
      default:
        if (formatting_ && FormattingCode(code)) return;
        break;
    }
    out_ += '\\';
    ++i_;
  }

  // "\U+XXXX": a value that does not parse, or a control character, is a space; an escape cut
  // short by the end of the text is a space and ends the text.
  void CodePoint() {
    if (i_ + 7 > s_.size()) {
      out_ += ' ';
      i_ = s_.size();
      return;
    }
    const long value = HexNumber(s_, i_ + 3);
    char32_t cp = value < 0 ? kFirstPrintable : static_cast<char32_t>(value);
    if (cp < kFirstPrintable) cp = kFirstPrintable;
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = kReplacement;
    dxf::AppendUtf8(out_, cp);
    i_ += 7;
  }

  // "\M+nXXXX": the two bytes XXXX of the East Asian code page n.
  bool MultiByteCharacter() {
    const char* encoding = MultiByteEncoding(At(i_ + 3));
    const long value = HexNumber(s_, i_ + 4);
    if (encoding == nullptr || value < 0) return false;
    const std::string bytes{static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
    std::string utf8;
    std::string error;
    if (!platform::ConvertToUtf8(bytes, encoding, utf8, error) || utf8.empty()) return false;
    out_ += utf8;
    i_ += 8;
    return true;
  }

  bool FormattingCode(char code) {
    switch (code) {
      case '\\':
      case '{':
      case '}':
        out_ += code;
        i_ += 2;
        return true;
      case '~':
        // A non-breaking space: a blank in the display text.
        out_ += ' ';
        i_ += 2;
        return true;
      case 'L': case 'l': case 'O': case 'o': case 'K': case 'k':
        i_ += 2;
        return true;
      case 'S':
        Stacked();
        return true;
      case 'f': case 'F': case 'c': case 'C': case 'q': case 'Q':
      case 'H': case 'W': case 'A': case 'T': case 'p':
        SkipToSemicolon();
        return true;
      default:
        return false;
    }
  }

  // A code that runs to its ";" (to the end of the text without one).
  void SkipToSemicolon() {
    const std::size_t end = s_.find(';', i_ + 2);
    i_ = end == std::string_view::npos ? s_.size() : end + 1;
  }

  // "\S1^2;": a stacked fraction, shown as 1/2.
  void Stacked() {
    const std::size_t end = s_.find(';', i_ + 2);
    const std::size_t stop = end == std::string_view::npos ? s_.size() : end;
    for (std::size_t k = i_ + 2; k < stop; ++k) out_ += (s_[k] == '^' || s_[k] == '#') ? '/' : s_[k];
    i_ = end == std::string_view::npos ? s_.size() : end + 1;
  }

  char At(std::size_t k) const { return k < s_.size() ? s_[k] : '\0'; }

  std::string_view s_;
  bool formatting_;
  std::size_t i_ = 0;
  std::string out_;
};

}  // namespace

std::string TDXFObject::DecodeTextLine(const std::string& txt) {
  return TTextDecoder(txt, false).Run();
}

std::string TDXFObject::DecodeText(const std::string& txt) {
  return TTextDecoder(txt, true).Run();
}
