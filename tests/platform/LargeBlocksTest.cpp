#include "platform/LargeBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

TEST(LargeBlocks, AlignedWritableThroughoutAndGivenBack) {
  const std::size_t sizes[] = {1, platform::kLargeBlockBytes, platform::kLargeBlockBytes + 1};
  std::vector<void*> blocks;
  for (std::size_t bytes : sizes) {
    void* b = platform::AllocateLargeBlocks(bytes);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % platform::kLargeBlockBytes, 0u);
    std::memset(b, 0x5A, bytes);
    EXPECT_EQ(static_cast<unsigned char*>(b)[bytes - 1], 0x5A);
    blocks.push_back(b);
  }
  EXPECT_NE(blocks[0], blocks[1]);
  for (void* b : blocks) platform::FreeLargeBlocks(b);
  platform::FreeLargeBlocks(nullptr);
}

TEST(LargeBlocks, AllocatorServesSmallAndLargeArrays) {
  std::vector<std::uint64_t, platform::TLargeBlockAllocator<std::uint64_t>> v;
  for (std::uint64_t k = 0; k < 600000; ++k) v.push_back(k * 3);  // grows past a large block
  EXPECT_EQ(v[599999], 599999u * 3);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(v.data()) % platform::kLargeBlockBytes, 0u);
  v.resize(10);
  v.shrink_to_fit();
  EXPECT_EQ(v[9], 27u);
}
