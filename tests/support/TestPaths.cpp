/*
 * Gives tests the source and build folders fixed at compile time by two macros, and a temporary
 * folder that lives as long as its object.
 */
#include "support/TestPaths.h"

#include <unistd.h>
#include <atomic>
#include <random>
#include <string>
#include <system_error>

namespace testsupport {

std::filesystem::path SourceDir() {
  return HG_SOURCE_DIR;
}
std::filesystem::path BinaryDir() {
  return HG_BINARY_DIR;
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device seed;
  std::string name =
      "hgtest-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(seed());
  path_ = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace testsupport
