#include "platform/LargeBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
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

TEST(LargeBlocks, TunablesAskForLargePageHeapUnlessNamed) {
  struct TCase {
    const char* current;
    std::optional<std::string> expected;
  };
  const TCase cases[] = {
      {nullptr, "glibc.malloc.hugetlb=1"},
      {"", "glibc.malloc.hugetlb=1"},
      {"glibc.malloc.tcache_count=0", "glibc.malloc.tcache_count=0:glibc.malloc.hugetlb=1"},
      // A person's own setting stands, wherever it is in the list and whatever it says.
      {"glibc.malloc.hugetlb=0", std::nullopt},
      {"glibc.malloc.hugetlb=2", std::nullopt},
      {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=0", std::nullopt},
      // Only the whole name counts.
      {"glibc.malloc.hugetlbx=0", "glibc.malloc.hugetlbx=0:glibc.malloc.hugetlb=1"},
      {"x.glibc.malloc.hugetlb=0", "x.glibc.malloc.hugetlb=0:glibc.malloc.hugetlb=1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.current != nullptr ? c.current : "(unset)");
    EXPECT_EQ(platform::TunablesWithLargePageHeap(c.current), c.expected);
  }
}

namespace {

constexpr const char* kRestartProbe = "HG_LARGE_PAGE_HEAP_PROBE";

// Restarts this test program on the probe alone.
void RestartOnProbe() {
  char name[] = "/proc/self/exe";
  char filter[] = "--gtest_filter=LargeBlocks.RestartProbe";
  char* argv[] = {name, filter, nullptr};
  platform::RestartWithLargePageHeap(argv);
}

}  // namespace

// Run only by the restart below, in the restarted process: a second restart must return at once,
// and the tunable must have arrived beside the one the environment had.
TEST(LargeBlocks, RestartProbe) {
  if (std::getenv(kRestartProbe) == nullptr) GTEST_SKIP() << "run by LargeBlocks.RestartSetsTheTunableOnce";
  RestartOnProbe();
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  const bool arrived =
      tunables != nullptr && std::string(tunables) == "glibc.malloc.arena_max=4:glibc.malloc.hugetlb=1";
  std::_Exit(arrived ? 42 : 43);
}

TEST(LargeBlocks, RestartSetsTheTunableOnce) {
  EXPECT_EXIT(
      {
        ::setenv(kRestartProbe, "1", 1);
        ::setenv("GLIBC_TUNABLES", "glibc.malloc.arena_max=4", 1);
        // The probe runs whole, whichever shard this test ran in.
        ::unsetenv("GTEST_TOTAL_SHARDS");
        ::unsetenv("GTEST_SHARD_INDEX");
        RestartOnProbe();
        std::_Exit(44);  // the restart did not happen
      },
      ::testing::ExitedWithCode(42), "");
}
