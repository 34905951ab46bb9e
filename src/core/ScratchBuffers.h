#pragma once
// Working lists that a thread keeps and reuses: the many small questions of a calculation task
// (the candidates of a segment, say) take one instead of allocating a list each time. A question
// asked while another holds a list gets a list of its own, so they nest safely.

#include <memory>
#include <vector>

class TIntScratch {
 public:
  // Takes a list of the calling thread, empty.
  TIntScratch();
  // Gives the list back to the thread, keeping its memory.
  ~TIntScratch();
  TIntScratch(const TIntScratch&) = delete;
  TIntScratch& operator=(const TIntScratch&) = delete;

  std::vector<int>& Items() { return *items_; }

 private:
  std::unique_ptr<std::vector<int>> items_;
};
