#pragma once
// Marks on list positions for one walk at a time: a position is marked when its mark equals the
// walk's number, so a new walk starts without clearing the marks of the one before. Each thread
// keeps its own (thread_local) and reuses it: a walk neither allocates nor sorts once the marks
// have grown to the list's size.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

struct TPositionMarks {
  std::vector<std::uint32_t> marks;
  std::uint32_t walk = 0;

  // Starts a walk over positions below count.
  void Start(std::size_t count) {
    if (marks.size() < count) marks.resize(count, 0);
    if (++walk == 0) {
      // The walk numbers went round: no old mark may pass for the new walk's.
      std::fill(marks.begin(), marks.end(), 0);
      walk = 1;
    }
  }
  // True the first time the walk meets the position (and marks it).
  bool Take(int position) {
    std::uint32_t& mark = marks[static_cast<std::size_t>(position)];
    if (mark == walk) return false;
    mark = walk;
    return true;
  }
  bool Taken(int position) const { return marks[static_cast<std::size_t>(position)] == walk; }
};
