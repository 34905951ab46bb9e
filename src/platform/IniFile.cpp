/*
 * Keeps a settings file as a list of lines and parses them anew on each lookup, so there is no
 * second copy of the settings to hold in step. Reads and writes first find the section's header
 * line, then the key between it and the next header; the helpers above the class decide what
 * counts as a header, comment or key line. Line indexes hold only until a write inserts a line, so
 * they are never stored. Changes stay in memory until UpdateFile is called.
 */
#include "platform/IniFile.h"

#include <filesystem>
#include <fstream>

#include "platform/AtomicFile.h"
#include "platform/NumberFormat.h"
#include "platform/TextCase.h"

namespace platform {

namespace {

// Removes blanks and control characters at both ends. The casts matter where char is signed: bytes
// of UTF-8 letters would be negative there and be cut off as blanks. The result points into the
// caller's text.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// The name of a section header line ("[name]"), or false.
bool SectionName(std::string_view line, std::string_view& name) {
  line = Trimmed(line);
  if (line.size() < 2 || line.front() != '[') return false;
  // Text after the first closing bracket is ignored: "[ Main ] x" names the section "Main".
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return false;
  name = Trimmed(line.substr(1, close - 1));
  return true;
}

bool IsComment(std::string_view line) {
  line = Trimmed(line);
  return !line.empty() && (line.front() == ';' || line.front() == '#');
}

// The key and value of a "key=value" line, or false.
bool KeyValue(std::string_view line, std::string_view& key, std::string_view& value) {
  // Tested first, so that a setting that is commented out, such as ";size=5", is not taken for a
  // key.
  if (IsComment(line)) return false;
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = Trimmed(line.substr(0, eq));
  value = Trimmed(line.substr(eq + 1));
  // Only the first "=" divides: "a = b=c" gives the key "a" and the value "b=c", while "=x" has no
  // key and is refused.
  return !key.empty();
}

std::string KeyLine(std::string_view key, std::string_view value) {
  std::string line(key);
  line += '=';
  line += value;
  return line;
}

}  // namespace

IniFile::IniFile(std::string fileName) : fileName_(std::move(fileName)) {
  std::error_code ec;
  if (!std::filesystem::exists(fileName_, ec)) return;
  std::ifstream in(fileName_, std::ios::binary);
  // On Linux a directory can be opened as a stream, so the kind of file is checked too.
  if (!in || !std::filesystem::is_regular_file(fileName_, ec)) throw EIniFileError("Не удалось прочитать файл \"" + fileName_ + "\"");
  std::string line;
  while (std::getline(in, line)) {
    // Lines are kept without their carriage return, which would otherwise stay in section or key
    // matching only by luck of trimming; UpdateFile therefore writes plain line feeds even for a
    // file that came with CRLF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(line);
  }
  // Tells a read error from the normal end of the file. Without it a file read in part would pass
  // for a whole one, and UpdateFile would then drop the rest.
  if (in.bad()) throw EIniFileError("Не удалось прочитать файл \"" + fileName_ + "\"");
}

int IniFile::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::string_view name;
    if (SectionName(lines_[i], name) && SameTextIgnoreCase(name, section)) return static_cast<int>(i);
  }
  return -1;
}

// The header must be an index that FindSection found, not -1. The search stops at the next header,
// so a key of the same name in another section is not seen.
int IniFile::FindKey(int header, std::string_view key) const {
  for (std::size_t i = static_cast<std::size_t>(header) + 1; i < lines_.size(); ++i) {
    std::string_view name;
    if (SectionName(lines_[i], name)) break;
    std::string_view k;
    std::string_view v;
    if (KeyValue(lines_[i], k, v) && SameTextIgnoreCase(k, key)) return static_cast<int>(i);
  }
  return -1;
}

// With the header at 3, keys at 4 and 5, a blank line at 6 and the next header at 7, the result is
// 6: a new key goes above the blank line, which still parts the sections. Comments count as
// content, and an empty section gives header + 1.
int IniFile::SectionEnd(int header) const {
  int end = header + 1;
  for (std::size_t i = static_cast<std::size_t>(header) + 1; i < lines_.size(); ++i) {
    std::string_view name;
    if (SectionName(lines_[i], name)) break;
    if (!Trimmed(lines_[i]).empty()) end = static_cast<int>(i) + 1;
  }
  return end;
}

bool IniFile::SectionExists(std::string_view section) const {
  return FindSection(section) >= 0;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  const int header = FindSection(section);
  return header >= 0 && FindKey(header, key) >= 0;
}

// A repeated key is listed each time it occurs, though reads use its first line.
std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  const int header = FindSection(section);
  if (header < 0) return keys;
  for (std::size_t i = static_cast<std::size_t>(header) + 1; i < lines_.size(); ++i) {
    std::string_view name;
    if (SectionName(lines_[i], name)) break;
    std::string_view k;
    std::string_view v;
    if (KeyValue(lines_[i], k, v)) keys.emplace_back(k);
  }
  return keys;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  const int header = FindSection(section);
  const int line = header < 0 ? -1 : FindKey(header, key);
  if (line < 0) return std::string(def);
  std::string_view k;
  std::string_view v;
  // FindKey has already parsed this line, so the result needs no check. A key with nothing after
  // "=" gives empty text, not the default.
  KeyValue(lines_[static_cast<std::size_t>(line)], k, v);
  return std::string(v);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
  int value = 0;
  return TryStrToInt(ReadString(section, key, ""), value) ? value : def;
}

// The default travels as 1 or 0, so it also survives a value that is no integer.
bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  int header = FindSection(section);
  if (header < 0) {
    // A blank line is put before a new section unless the file is empty or already ends with one.
    if (!lines_.empty() && !Trimmed(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(KeyLine(key, value));
    return;
  }
  const int line = FindKey(header, key);
  if (line >= 0) {
    // The whole line is replaced, so blanks around "=" are lost: "a = 1" becomes "a=2".
    lines_[static_cast<std::size_t>(line)] = KeyLine(key, value);
    return;
  }
  lines_.insert(lines_.begin() + SectionEnd(header), KeyLine(key, value));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::UpdateFile() const {
  std::string text;
  for (const std::string& line : lines_) {
    text += line;
    text += '\n';
  }
  std::string error;
  if (!WriteFileAtomically(fileName_, text, &error))
    throw EIniFileError("Не удалось записать файл \"" + fileName_ + "\": " + error);
}

}  // namespace platform
