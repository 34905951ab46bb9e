#include "project/StoredPaths.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr std::string_view kProjectExtension = ".HGW";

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
  return folder.empty() ? std::string() : (folder / "").string();
}

std::string LocateStoredFile(const std::string& storedPath, const std::string& projectDir) {
  if (!storedPath.empty() && IsFileAt(storedPath)) return storedPath;
  const std::string bare = BareFileName(storedPath);
  if (bare.empty()) return {};
  const std::filesystem::path beside = std::filesystem::path(projectDir) / bare;
  return IsFileAt(beside) ? beside.string() : std::string();
}

std::string WithoutProjectExtension(std::string_view name) {
  for (std::size_t at = 0; at + kProjectExtension.size() <= name.size(); ++at) {
    bool match = true;
    for (std::size_t k = 0; k < kProjectExtension.size() && match; ++k)
      match = AsciiUpper(name[at + k]) == kProjectExtension[k];
    if (match) return std::string(name.substr(0, at)) + std::string(name.substr(at + kProjectExtension.size()));
  }
  return std::string(name);
}
