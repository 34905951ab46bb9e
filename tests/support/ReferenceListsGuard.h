#pragma once
// The process-wide reference lists (ReferenceLists.h) as they stood when the guard was made, put
// back when it goes: a test that fills them (InitNoiseTables, fixture spectra) leaves the next
// test of the same process what it found.

#include <memory>

namespace testsupport {

class ReferenceListsGuard {
 public:
  ReferenceListsGuard();
  ~ReferenceListsGuard();
  ReferenceListsGuard(const ReferenceListsGuard&) = delete;
  ReferenceListsGuard& operator=(const ReferenceListsGuard&) = delete;

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace testsupport
