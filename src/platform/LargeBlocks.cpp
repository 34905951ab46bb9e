#include "platform/LargeBlocks.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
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

}  // namespace platform
