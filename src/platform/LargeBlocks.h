#pragma once
// Memory for the large pools and arrays of the calculations (the nodes, ribs and triangles of a
// field and their lists): blocks aligned so that the system may back them with large pages,
// whose first use costs one page fault where small pages cost hundreds.

#include <cstddef>
#include <new>
#include <optional>
#include <string>

namespace platform {

inline constexpr std::size_t kLargeBlockBytes = std::size_t{2} << 20;

// At least the given number of bytes, in whole large blocks aligned to kLargeBlockBytes; throws
// std::bad_alloc when memory runs out.
void* AllocateLargeBlocks(std::size_t bytes);
// Gives back memory of AllocateLargeBlocks (nothing for nullptr).
void FreeLargeBlocks(void* blocks) noexcept;

// The heap as a whole: the C library backs it with large pages when its tunable
// glibc.malloc.hugetlb is 1, which it reads only when a program starts. A large project is read
// into hundreds of thousands of small objects, and first-use page faults were most of its opening.

// The value of GLIBC_TUNABLES (given its present value, or nullptr when unset) that asks for a
// heap of large pages; nothing when the present value already names the tunable, whatever it
// says (a person's own setting stands).
std::optional<std::string> TunablesWithLargePageHeap(const char* current);
// Starts this program again with the heap of large pages, with the same arguments, unless its
// environment already names the tunable; returns only when it does or the restart failed (the
// program then runs as it is, with small pages).
void RestartWithLargePageHeap(char** argv);

// A standard allocator that takes arrays of a large block or more from AllocateLargeBlocks and
// smaller ones from the ordinary heap.
template <class T>
class TLargeBlockAllocator {
 public:
  using value_type = T;
  TLargeBlockAllocator() = default;
  template <class U>
  TLargeBlockAllocator(const TLargeBlockAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes >= kLargeBlockBytes) return static_cast<T*>(AllocateLargeBlocks(bytes));
    return static_cast<T*>(::operator new(bytes, std::align_val_t(alignof(T))));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n * sizeof(T) >= kLargeBlockBytes)
      FreeLargeBlocks(p);
    else
      ::operator delete(p, std::align_val_t(alignof(T)));
  }
  template <class U>
  bool operator==(const TLargeBlockAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace platform
