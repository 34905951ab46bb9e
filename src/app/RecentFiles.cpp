/*
 * Maintains a newest-first path list and carries it to and from a text file. Add brings a path to
 * one form before comparing, so "a/../b" and "b" make one entry, while Load takes the lines as
 * they stand.
 */
#include "app/RecentFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/AtomicFile.h"

std::string AbsoluteCleanPath(const std::string& path) {
  if (path.empty()) return path;
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // When the absolute form cannot be worked out, the path is still tidied, but may stay relative.
  if (error) absolute = path;
  // Works on the text alone: links are not resolved and the file need not exist.
  return absolute.lexically_normal().string();
}

void TRecentFiles::Add(const std::string& fileName) {
  const std::string entry = AbsoluteCleanPath(fileName);
  entries_.erase(std::remove(entries_.begin(), entries_.end(), entry), entries_.end());
  entries_.insert(entries_.begin(), entry);
  if (entries_.size() > kMaxEntries) entries_.resize(kMaxEntries);
}

void TRecentFiles::Load(const std::string& listFile) {
  std::ifstream in(listFile, std::ios::binary);
  if (!in) throw std::runtime_error("Не удалось прочитать файл " + listFile);
  std::vector<std::string> read;
  std::string line;
  while (read.size() < kMaxEntries && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) read.push_back(line);
  }
  if (in.bad()) throw std::runtime_error("Не удалось прочитать файл " + listFile);
  // Replaced only now, so a failed read leaves the old list in place.
  entries_ = std::move(read);
}

void TRecentFiles::Save(const std::string& listFile) const {
  std::string text;
  for (const std::string& entry : entries_) text += entry + "\n";
  std::string error;
  if (!platform::WriteFileAtomically(listFile, text, &error)) {
    throw std::runtime_error("Не удалось записать файл " + listFile + ": " + error);
  }
}
