#pragma once
// Storage of a field's nodes, ribs or triangles. Objects are made in blocks and released ones
// are handed out again, so that the items that insertions and flips replace all the time cost
// no allocation and stay close together in memory. The first blocks are small, so that a small
// field takes little; the later ones are the platform's large blocks, which the system backs
// with large pages (a large field's memory then costs few page faults when first used). The
// store owns every object it ever handed out; the caller initialises what Get returns.

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "platform/LargeBlocks.h"

template <class T>
class TDeloneStore {
  static constexpr std::size_t kFirstBlockBytes = std::size_t{16} << 10;

 public:
  TDeloneStore() = default;
  TDeloneStore(const TDeloneStore&) = delete;
  TDeloneStore& operator=(const TDeloneStore&) = delete;
  ~TDeloneStore() { Clear(); }

  T* Get() {
    if (!free_.empty()) {
      T* t = free_.back();
      free_.pop_back();
      return t;
    }
    if (blocks_.empty() || blocks_.back().made == blocks_.back().capacity) NewBlock();
    Block& b = blocks_.back();
    return new (b.memory + b.made++ * sizeof(T)) T();
  }
  void Put(T* t) { free_.push_back(t); }
  void Clear() {
    for (Block& b : blocks_) {
      for (std::size_t k = 0; k < b.made; ++k) reinterpret_cast<T*>(b.memory + k * sizeof(T))->~T();
      if (b.large)
        platform::FreeLargeBlocks(b.memory);
      else
        ::operator delete(b.memory, std::align_val_t(alignof(T)));
    }
    blocks_.clear();
    free_.clear();
  }

 private:
  struct Block {
    std::byte* memory = nullptr;
    std::size_t capacity = 0;  // objects
    std::size_t made = 0;      // objects constructed, from the start
    bool large = false;
  };

  // Each block twice the last until they reach the size of a large block.
  void NewBlock() {
    const std::size_t bytes = blocks_.empty() ? kFirstBlockBytes : 2 * blocks_.back().capacity * sizeof(T);
    Block b;
    b.large = bytes >= platform::kLargeBlockBytes;
    b.capacity = (b.large ? platform::kLargeBlockBytes : bytes) / sizeof(T);
    b.memory = static_cast<std::byte*>(b.large ? platform::AllocateLargeBlocks(platform::kLargeBlockBytes)
                                               : ::operator new(bytes, std::align_val_t(alignof(T))));
    blocks_.push_back(b);
  }

  std::vector<Block> blocks_;
  std::vector<T*> free_;
};
