/*
 * Converts bytes to UTF-8 through iconv, with a handle that closes itself on every return path.
 * Text files reach that conversion only when their bytes fail the UTF-8 check.
 */
#include "platform/TextEncoding.h"

#include <iconv.h>

#include <cerrno>

#include "platform/XmlDocument.h"

namespace platform {

namespace {

class IconvHandle {
 public:
  explicit IconvHandle(const std::string& from) : cd_(iconv_open("UTF-8", from.c_str())) {}
  ~IconvHandle() {
    if (Valid()) iconv_close(cd_);
  }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;
  bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t Get() const { return cd_; }

 private:
  iconv_t cd_;
};

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

bool ConvertToUtf8(std::string_view bytes, const std::string& fromEncoding, std::string& utf8, std::string& error) {
  const IconvHandle cd(fromEncoding);
  if (!cd.Valid()) {
    error = "unknown encoding \"" + fromEncoding + "\"";
    return false;
  }
  // Three output bytes per input byte suit single-byte code pages: 10 bytes get 46. The buffer is
  // overwritten before the input is read, so bytes must not view utf8.
  utf8.assign(bytes.size() * 3 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  std::size_t written = 0;
  for (;;) {
    char* out = utf8.data() + written;
    std::size_t outLeft = utf8.size() - written;
    const std::size_t result = inLeft > 0 ? iconv(cd.Get(), &in, &inLeft, &out, &outLeft)
                                          : iconv(cd.Get(), nullptr, nullptr, &out, &outLeft);
    // Kept as an offset because the resize below may move the buffer; in and inLeft already stand
    // past the converted input, so a retry resumes there.
    written = static_cast<std::size_t>(out - utf8.data());
    if (result != static_cast<std::size_t>(-1)) {
      if (inLeft == 0) break;
      continue;
    }
    if (errno == E2BIG) {
      utf8.resize(utf8.size() * 2);
      continue;
    }
    error = "the text is not valid " + fromEncoding;
    return false;
  }
  utf8.resize(written);
  return true;
}

bool TextFileToUtf8(std::string_view bytes, std::string& utf8, std::string& error) {
  if (bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) bytes.remove_prefix(kUtf8ByteOrderMark.size());
  if (IsValidUtf8(bytes)) {
    utf8.assign(bytes);
    return true;
  }
  // Tried last, since Windows-1251 defines nearly every byte and would turn UTF-8 Cyrillic into
  // wrong letters without failing.
  return ConvertToUtf8(bytes, "WINDOWS-1251", utf8, error);
}

}  // namespace platform
