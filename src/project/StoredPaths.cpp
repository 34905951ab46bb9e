/*
 * Turns file references between the form a project stores and the form the running program can
 * open. StoredPathFor shortens a path to one relative to the project's folder when saving;
 * PathFromStored joins it back by text alone, while LocateStoredFile tests candidates on the disk
 * and gives the first that is a regular file. The functions share no state, and a path that cannot
 * be converted comes back as it was given.
 */
#include "project/StoredPaths.h"

#include <filesystem>
#include <system_error>

namespace {

// Kept in upper case, because WithoutProjectExtension raises only the name's letters before
// comparing.
constexpr std::string_view kProjectExtension = ".HGW";

// With the error code, a path that cannot be examined counts as no file instead of throwing.
bool IsFileAt(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string BareFileName(std::string_view storedPath) {
  const std::size_t slash = storedPath.find_last_of("\\/");
  return std::string(slash == std::string_view::npos ? storedPath : storedPath.substr(slash + 1));
}

std::string FolderOfFile(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // Joining with an empty name adds the trailing separator: "/p/a.hgw" gives "/p/".
  return folder.empty() ? std::string() : (folder / "").string();
}

namespace {

// A Windows path ("C:\\dir\\a.jpg") reads as a relative file name here: only its bare name counts.
bool IsWindowsPath(const std::string& storedPath) {
  return storedPath.find('\\') != std::string::npos || (storedPath.size() > 1 && storedPath[1] == ':');
}

}  // namespace

std::string PathFromStored(const std::string& storedPath, const std::string& folder) {
  if (storedPath.empty() || folder.empty() || IsWindowsPath(storedPath) ||
      !std::filesystem::path(storedPath).is_relative())
    return storedPath;
  // Normalising works on the text, so the file need not exist: "/p/a" with "../b.jpg" gives
  // "/p/b.jpg".
  return (std::filesystem::path(folder) / storedPath).lexically_normal().string();
}

std::string LocateStoredFile(const std::string& storedPath, const std::string& projectDir) {
  if (storedPath.empty()) return {};
  const std::filesystem::path stored(storedPath);
  const bool windowsPath = IsWindowsPath(storedPath);
  const bool relative = !windowsPath && stored.is_relative();
  if (projectDir.empty()) return relative && IsFileAt(stored) ? storedPath : std::string();
  if (relative && IsFileAt(std::filesystem::path(projectDir) / stored))
    return (std::filesystem::path(projectDir) / stored).string();
  const std::string bare = BareFileName(storedPath);
  // A stored path ending in a separator has an empty bare name, which would otherwise join to the
  // folder itself.
  if (!bare.empty() && IsFileAt(std::filesystem::path(projectDir) / bare))
    return (std::filesystem::path(projectDir) / bare).string();
  return !windowsPath && stored.is_absolute() && IsFileAt(stored) ? storedPath : std::string();
}

std::string StoredPathFor(const std::string& path, const std::string& projectDir) {
  if (path.empty() || projectDir.empty()) return path;
  std::error_code ec;
  const std::filesystem::path file =
      std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
  if (ec) return path;
  const std::filesystem::path folder =
      std::filesystem::weakly_canonical(std::filesystem::absolute(projectDir, ec), ec);
  if (ec) return path;
  const std::filesystem::path inside = file.lexically_relative(folder);
  // A leading ".." means the file lies outside: "/q/x.jpg" against "/p" gives "../q/x.jpg" and is
  // stored unchanged.
  if (inside.empty() || *inside.begin() == ".." || inside.is_absolute()) return path;
  return inside.generic_string();
}

std::string WithoutProjectExtension(std::string_view name) {
  // The bound is a sum because subtracting from the unsigned size would wrap for names under four
  // characters.
  for (std::size_t at = 0; at + kProjectExtension.size() <= name.size(); ++at) {
    bool match = true;
    for (std::size_t k = 0; k < kProjectExtension.size() && match; ++k)
      match = AsciiUpper(name[at + k]) == kProjectExtension[k];
    if (match) return std::string(name.substr(0, at)) + std::string(name.substr(at + kProjectExtension.size()));
  }
  return std::string(name);
}
