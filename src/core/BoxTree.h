#pragma once
// A bounding-volume hierarchy over a list of axis-aligned boxes, for the questions "which boxes may
// a segment reach" and "which boxes may a plane pass through". The answers are list positions in
// ascending order, so that a question walking them instead of the whole list meets the items in
// the list's order and gives exactly the scan's answer.
//
// The tree is a snapshot of the boxes: whoever owns the list drops it when a box changes.

#include <cstddef>
#include <vector>

#include "core/GeometryTypes.h"

class TBoxTree {
 public:
  struct TItemBox {
    TXYZ Min;
    TXYZ Max;
  };
  // Leaves hold at most this many boxes.
  static constexpr std::size_t kLeafSize = 4;

  explicit TBoxTree(const std::vector<TItemBox>& boxes);

  std::size_t Size() const { return count_; }

  // Every position whose box the segment a-b is not wholly beyond on one side, by the same strict
  // comparisons as SegmentBoxOverlap: exactly the boxes that test passes (and those with a
  // coordinate that is not a number).
  void NearSegment(const TXYZ& a, const TXYZ& b, std::vector<int>& out) const;

  // Every position whose box holds a point where the plane value A*x + B*y + C*z + D lies within
  // `tolerance` of 0, or where it changes sign: a superset of the boxes the plane passes through
  // or comes within `tolerance` of (in plane value), safe against the rounding of the value.
  void NearPlane(double A, double B, double C, double D, double tolerance, std::vector<int>& out) const;

 private:
  struct TNode {
    TXYZ min;
    TXYZ max;
    // A leaf holds order_[first .. first + count); an inner node has its children at `left` and
    // `right`.
    int first = 0;
    int count = 0;
    int left = -1;
    int right = -1;
  };
  int Build(std::vector<int>& items, std::size_t first, std::size_t last, const std::vector<TItemBox>& boxes);
  template <typename Reaches>
  void Collect(Reaches reaches, std::vector<int>& out) const;

  std::size_t count_ = 0;
  std::vector<TNode> nodes_;
  std::vector<int> order_;
  // The boxes of order_, in its order: a leaf tests each of its items.
  std::vector<TItemBox> boxes_;
  // Boxes with a coordinate that is not a finite number: a candidate of every question.
  std::vector<int> always_;
};
