#include "platform/LargeBlocks.h"

#include <cstdlib>
#include <string_view>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace platform {

void* AllocateLargeBlocks(std::size_t bytes) {
  const std::size_t whole = (bytes + kLargeBlockBytes - 1) / kLargeBlockBytes * kLargeBlockBytes;
  void* blocks = std::aligned_alloc(kLargeBlockBytes, whole == 0 ? kLargeBlockBytes : whole);
  if (blocks == nullptr) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
  // Only a hint: where large pages are not to be had the memory keeps small ones.
  madvise(blocks, whole, MADV_HUGEPAGE);
#endif
  return blocks;
}

void FreeLargeBlocks(void* blocks) noexcept {
  std::free(blocks);
}

namespace {

constexpr std::string_view kLargePageHeapTunable = "glibc.malloc.hugetlb";

// Whether the colon-separated list of name=value pairs holds the tunable.
bool NamesTunable(std::string_view tunables, std::string_view name) {
  while (!tunables.empty()) {
    const std::size_t end = tunables.find(':');
    const std::string_view pair = tunables.substr(0, end);
    if (pair.substr(0, pair.find('=')) == name) return true;
    if (end == std::string_view::npos) break;
    tunables.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace

std::optional<std::string> TunablesWithLargePageHeap(const char* current) {
  const std::string setting = std::string(kLargePageHeapTunable) + "=1";
  if (current == nullptr || *current == '\0') return setting;
  if (NamesTunable(current, kLargePageHeapTunable)) return std::nullopt;
  return std::string(current) + ":" + setting;
}

void RestartWithLargePageHeap(char** argv) {
#if defined(__linux__)
  const char* current = std::getenv("GLIBC_TUNABLES");
  const std::optional<std::string> tunables = TunablesWithLargePageHeap(current);
  if (!tunables || argv == nullptr || argv[0] == nullptr) return;
  const std::optional<std::string> before =
      current != nullptr ? std::optional<std::string>(current) : std::nullopt;
  if (::setenv("GLIBC_TUNABLES", tunables->c_str(), 1) != 0) return;
  ::execv("/proc/self/exe", argv);
  // The restart failed: the programs this one starts get the environment it was given.
  if (before)
    ::setenv("GLIBC_TUNABLES", before->c_str(), 1);
  else
    ::unsetenv("GLIBC_TUNABLES");
#else
  (void)argv;
#endif
}

}  // namespace platform
