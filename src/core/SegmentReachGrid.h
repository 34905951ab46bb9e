#pragma once
// A plan grid over items with a box and a reach, for the question "which items may a segment meet":
// the positions of the items whose box the segment is not wholly beyond on one side and whose
// reach it meets (TSegmentReachTest), ascending. Built for worlds of mostly upright bodies standing
// apart in plan (houses, screens), where a segment passes few of them: a question visits only the
// cells its plan trace (widened by the largest allowance) passes through and tests each item filed
// there once, instead of walking down a hierarchy whose nodes mostly overlap.

#include <cstddef>
#include <vector>

#include "core/GeometryTypes.h"
#include "core/SegmentReach.h"

class TSegmentReachGrid {
 public:
  using TItem = TSegmentReachItem;
  explicit TSegmentReachGrid(const std::vector<TItem>& items);

  void Crossing(const TXYZ& a, const TXYZ& b, std::vector<int>& out) const;
  // The same with the segment's test made already (TSegmentReachTest(a, b)).
  void Crossing(const TSegmentReachTest& segment, const TXYZ& a, const TXYZ& b, std::vector<int>& out) const;
  // The reach of the item at that position.
  const TSegmentReach& ReachAt(int position) const { return items_[static_cast<std::size_t>(position)].Reach; }

 private:
  // Items whose reach spans more than this share of all the reaches' extent along x or y (a relief,
  // a long road) are tested one by one: filed in the grid they would sit in most of its cells.
  static constexpr double kWideShare = 0.25;
  // About this many cells per filed item.
  static constexpr double kCellsPerItem = 2;
  static constexpr int kMaxCellsPerSide = 512;

  // Whether the item at that position passes both tests.
  bool Passes(const TSegmentReachTest& segment, const TXYZ& a, const TXYZ& b, int position) const;
  // Calls visit(position) for the items filed in the cells the segment's plan trace, widened by
  // `widen` on every side, passes through (with repeats).
  template <typename Visit>
  void VisitCells(const TXYZ& a, const TXYZ& b, double widen, Visit visit) const;
  template <typename Visit>
  void VisitColumn(int column, double vLow, double vHigh, bool alongX, Visit& visit) const;

  std::vector<TItem> items_;
  // 1 for an item whose box is finite (a segment beyond one of its sides passes it by).
  std::vector<unsigned char> finiteBox_;
  // Items tested one by one: not finite, reaching everywhere, or wide.
  std::vector<int> apart_;
  // The grid: the cell (i, j) spans [originX + i * cell, originX + (i + 1) * cell) and likewise in y;
  // its items are cellItems_[cellStart_[j * columns + i] .. cellStart_[j * columns + i + 1]).
  double originX_ = 0;
  double originY_ = 0;
  double cell_ = 1;
  double inverseCell_ = 1;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<int> cellStart_;
  std::vector<int> cellItems_;
  // The largest allowance per length and magnitude of the filed items' reaches.
  double perLength_ = 0;
  double magnitude_ = 0;
};
