#pragma once
// Settings files in the INI form: sections in square brackets, one "key=value" line per setting.
//
// The file is read whole when the object is made and kept in memory as its lines; reads look up
// the lines, writes change or add lines, and UpdateFile writes them back through a temporary file.
// Lines the program does not write (other keys, other sections, comments, blank lines) stay as
// they were. Section and key names are matched without regard to letter case; values are the
// text after the first "=", blanks around it removed. Only the first of repeated sections or keys
// counts.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A settings file that exists but cannot be read, or cannot be written.
class EIniFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IniFile {
 public:
  // Reads the file; a missing file is an empty one. Throws EIniFileError when the file exists and
  // cannot be read.
  explicit IniFile(std::string fileName);

  const std::string& FileName() const { return fileName_; }

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  // The keys of the section in file order; none when it is missing.
  std::vector<std::string> ReadSection(std::string_view section) const;

  // The value of the key, or the default when the section or key is missing.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
  // The value read as a 32-bit integer; the default when missing or no integer.
  int ReadInteger(std::string_view section, std::string_view key, int def) const;
  // An integer value: 0 is false, any other true; the default when missing or no integer.
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;

  // Sets the key's value: its line is rewritten in place, or appended to the section, or the
  // section is appended to the file with it.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  // Written as "1" or "0".
  void WriteBool(std::string_view section, std::string_view key, bool value);

  // Writes the lines to the file (temporary file, then renamed over it). Throws EIniFileError
  // when that fails; the old file is then untouched.
  void UpdateFile() const;

 private:
  // Line index of the section's header, or -1.
  int FindSection(std::string_view section) const;
  // Line index of the key within the section that starts at header, or -1.
  int FindKey(int header, std::string_view key) const;
  // Index one past the section's last key line (before trailing blank lines).
  int SectionEnd(int header) const;

  std::string fileName_;
  std::vector<std::string> lines_;
};

}  // namespace platform
