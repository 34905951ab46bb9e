#pragma once
// Whether a segment can meet something that lies in a box: the segment passes through the box, or
// close enough that the rounding of a point computed along the segment could put it there. Used to
// leave out, exactly, the items no answer along the segment can come from.

#include <cstddef>
#include <vector>

#include "core/GeometryTypes.h"

// Where an item's answers to a segment can lie: within the box, or (on every axis) within
// PerLength * (M + L) * L of it for a segment of length L, M being the largest coordinate magnitude
// of the segment's ends and of the box (answers computed along a long segment drift with its
// length), grown further for the rounding of the test itself. A reach made of numbers that are
// not finite, or with a side reversed, is everywhere.
class TSegmentReach {
 public:
  TSegmentReach() = default;
  TSegmentReach(const TXYZ& min, const TXYZ& max, double perLength);
  static TSegmentReach Everywhere();

  bool IsEverywhere() const { return everywhere_; }
  const TXYZ& Min() const { return min_; }
  const TXYZ& Max() const { return max_; }
  double PerLength() const { return perLength_; }
  double Magnitude() const { return magnitude_; }
  // Grows to hold the other reach too (everywhere when either is).
  void Cover(const TSegmentReach& other);

 private:
  bool everywhere_ = true;
  TXYZ min_{};
  TXYZ max_{};
  double perLength_ = 0;
  double magnitude_ = 0;
};

// One segment asked against many reaches.
class TSegmentReachTest {
 public:
  TSegmentReachTest(const TXYZ& a, const TXYZ& b);
  // False only when no point of the segment lies within the reach (with its allowance).
  bool Meets(const TSegmentReach& reach) const;

 private:
  // Per axis: the segment's start, its run (0 along an axis it does not move on) and one over the run.
  double from_[3] = {0, 0, 0};
  double run_[3] = {0, 0, 0};
  double inverse_[3] = {0, 0, 0};
  double ends_ = 0;
  double length_ = 0;
};

// A hierarchy over items, each with a box and a reach, for the question "which items may a segment
// meet": the positions of the items whose box the segment is not wholly beyond on one side (the
// strict comparisons of SegmentBoxOverlap; an item whose box is not finite passes this always)
// and whose reach it meets (TSegmentReachTest), ascending. A node holds the boxes and the reaches
// of the items under it, so a segment that misses either passes all of them by.
class TSegmentReachTree {
 public:
  struct TItem {
    TXYZ BoxMin;
    TXYZ BoxMax;
    TSegmentReach Reach;
  };
  explicit TSegmentReachTree(const std::vector<TItem>& items);

  void Crossing(const TXYZ& a, const TXYZ& b, std::vector<int>& out) const;

 private:
  static constexpr std::size_t kLeafSize = 4;
  struct TNode {
    TXYZ boxMin;
    TXYZ boxMax;
    TSegmentReach reach;
    // A leaf holds order_[first .. first + count); an inner node has its children at `left` and
    // `right`.
    int first = 0;
    int count = 0;
    int left = -1;
    int right = -1;
  };
  int Build(std::vector<int>& order, std::size_t first, std::size_t last, const std::vector<TItem>& items);

  std::vector<TNode> nodes_;
  std::vector<int> order_;
  // The items of order_, in its order.
  std::vector<TItem> items_;
  // The items whose box is not finite, with their reaches.
  std::vector<int> always_;
  std::vector<TSegmentReach> alwaysReaches_;
};
