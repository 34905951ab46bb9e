/*
 * Turns the update server's raw text into a decision and builds the messages and addresses around
 * it. ReadUpdateAnswer trims the answer, splits it into lines, looks up this program's key and
 * compares the version found with the running one. Nothing here uses the network or shows
 * anything; the caller acts on the returned kind.
 */
#include "app/UpdateCheck.h"

#include <cctype>
#include <sstream>
#include <vector>

#include "app/ProductSite.h"
#include "core/NumberText.h"
#include "platform/TextCase.h"

namespace {

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Text of blanks only has no first character to keep; substr would throw on npos.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The value of the key in "key=value" lines, the key compared without regard to case.
std::string ValueOf(const std::vector<std::string>& lines, const std::string& key) {
  // The first matching line wins, and only its first '=' splits: "5=a=b" gives "a=b". A missing
  // key and an empty value both come back as an empty string.
  for (const std::string& line : lines) {
    const auto eq = line.find('=');
    if (eq != std::string::npos && SameTextIgnoreCase(line.substr(0, eq), key)) return line.substr(eq + 1);
  }
  return {};
}

// "3.3.10": numbers joined by dots.
bool IsDottedVersion(const std::string& text) {
  // Ruling out a dot at the start keeps text[i - 1] below within the text. "3..1" fails there, and
  // a single number such as "3" passes.
  if (text.empty() || text.front() == '.' || text.back() == '.') return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      if (text[i - 1] == '.') return false;
    } else if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
      return false;
    }
  }
  return true;
}

TUpdateAnswer Shown(std::string text) {
  return {TUpdateAnswer::Kind::Message, std::move(text), {}};
}

}  // namespace

std::string UpdateConnectionMessage() {
  return std::string(
             "Утилита автообновления не смогла соединиться с сервером.\nПопробуйте загрузить обновление из "
             "пользовательского раздела сайта ") +
         kProductWebAddress;
}

std::string UpdateServerErrorMessage() {
  return std::string("Ошибка соединения с сервером ") + kProductWebAddress +
         "!\n\rПопробуйте проверить обновления вручную \n\rв своём пользовательском разделе на " +
         kProductWebAddress;
}

std::string ProductNewsAddress() {
  return std::string(kProductWebAddress) + "/eco/news";
}

std::string UpdateDeclinedMessage() {
  return std::string("Вы можете загрузить обновление из пользовательского раздела сайта ") + kProductWebAddress +
         "\n или воспользоваться утилитой автообновления программы в любое удобное для Вас время.";
}

std::string UpdateDescriptionRequest() {
  std::string encoded;
  // Unsigned, so that c >> 4 stays within 0 to 15 for bytes above 127 and isalnum gets a valid
  // value.
  for (const unsigned char c : std::string(kUpdateProductKey)) {
    if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
      encoded += static_cast<char>(c);
    } else {
      static const char* hex = "0123456789ABCDEF";
      encoded += '%';
      // High four bits first, then the low four: a blank, 0x20, becomes %20.
      encoded += hex[c >> 4];
      encoded += hex[c & 15];
    }
  }
  return "/update/get_update_descr.php?product=" + encoded;
}

TUpdateAnswer ReadUpdateAnswer(const std::string& answer, const std::string& prgVersion, bool silent) {
  const std::string body = Trimmed(answer);
  if (body.empty()) return Shown(UpdateConnectionMessage());
  const std::string version = Trimmed(ValueOf(Lines(body), kUpdateProductKey));
  // A missing key arrives here as an empty version and is refused too, so only dotted numbers from
  // the server reach CompareVersions.
  if (!IsDottedVersion(version)) return silent ? TUpdateAnswer{} : Shown(kUpdateInfoNotFound);
  if (CompareVersions(version, prgVersion) == 1) {
    return {TUpdateAnswer::Kind::NewerVersion,
            "Имеется обновление для программы: версия " + version + " перейти к утилите автообновления?", version};
  }
  if (silent) return {};
  return Shown("Программа актуальна (версия " + prgVersion + "), обновлений не требуется!");
}
