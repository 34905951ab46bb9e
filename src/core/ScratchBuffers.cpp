#include "core/ScratchBuffers.h"

namespace {

// The lists not taken at the moment, of each thread.
thread_local std::vector<std::unique_ptr<std::vector<int>>> freeLists;

}  // namespace

TIntScratch::TIntScratch() {
  if (freeLists.empty()) {
    items_ = std::make_unique<std::vector<int>>();
  } else {
    items_ = std::move(freeLists.back());
    freeLists.pop_back();
    items_->clear();
  }
}

TIntScratch::~TIntScratch() {
  freeLists.push_back(std::move(items_));
}
