#pragma once
// The recently opened project files, newest first, at most fifteen: what the submenu
// "Последние открытые" of the menu "Файл" lists, kept between runs in "recentfiles.txt" of the
// settings folder (UTF-8, one path a line).
//
// Entries are absolute paths compared exactly: file names on this system tell letter case apart,
// so two names differing only in case are two files.
//
// Plain C++: the main window owns one list and builds its reopen actions from it.

#include <string>
#include <vector>

class TRecentFiles {
 public:
  static constexpr std::size_t kMaxEntries = 15;

  const std::vector<std::string>& Entries() const { return entries_; }
  bool Empty() const { return entries_.empty(); }

  // Puts the file on top as the newest entry: an equal entry moves there, and the oldest entry
  // beyond the fifteenth drops out. A relative path is made absolute and clean first.
  void Add(const std::string& fileName);

  // Reads the list from the file (LF or CR LF line ends, blank lines skipped); lines after the
  // fifteenth are dropped. Throws std::runtime_error when the file cannot be read.
  void Load(const std::string& listFile);
  // Writes the list to the file through a temporary file; throws std::runtime_error on failure.
  void Save(const std::string& listFile) const;

 private:
  std::vector<std::string> entries_;
};

// The absolute, clean form of a path ("a/../b" gives "<cwd>/b").
std::string AbsoluteCleanPath(const std::string& path);
