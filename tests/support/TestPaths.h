#pragma once
// Where tests find the source tree (fixtures, data/) and the build tree (the built database),
// and a temporary folder that cleans up after itself.

#include <filesystem>

namespace testsupport {

std::filesystem::path SourceDir();
std::filesystem::path BinaryDir();

// A fresh empty folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
