/*
 * Builds a binary tree of bounding boxes once and answers segment and plane questions from it. The
 * constructor sets aside boxes with non-finite coordinates, and Build() reorders the rest so that
 * each leaf owns a consecutive run of them. Both questions hand Collect() a test that must pass
 * for a node's box whenever it passes for a box inside it; otherwise whole branches with valid
 * answers would be lost. The answers are sorted back into list order at the end.
 */
#include "core/BoxTree.h"

#include "core/BoxHierarchy.h"

#include <algorithm>
#include <cmath>

namespace {

bool FiniteBox(const TBoxTree::TItemBox& box) {
  return std::isfinite(box.Min.x) && std::isfinite(box.Min.y) && std::isfinite(box.Min.z) &&
         std::isfinite(box.Max.x) && std::isfinite(box.Max.y) && std::isfinite(box.Max.z);
}

// Twice the centre, which serves as well because the values are only compared with each other: a
// box from 2 to 4 gives 6. Skipping the halving changes neither the order nor the widest axis.
double Centre(const TBoxTree::TItemBox& box, int axis) {
  switch (axis) {
    case 0:
      return box.Min.x + box.Max.x;
    case 1:
      return box.Min.y + box.Max.y;
    default:
      return box.Min.z + box.Max.z;
  }
}

void Grow(TXYZ& min, TXYZ& max, const TBoxTree::TItemBox& box) {
  min = {std::min(min.x, box.Min.x), std::min(min.y, box.Min.y), std::min(min.z, box.Min.z)};
  max = {std::max(max.x, box.Max.x), std::max(max.y, box.Max.y), std::max(max.z, box.Max.z)};
}

// Rounding of a plane value is far below this share of the sum of its terms' magnitudes.
constexpr double kPlaneValueRounding = 1e-12;

}  // namespace

TBoxTree::TBoxTree(const std::vector<TItemBox>& boxes) : count_(boxes.size()) {
  std::vector<int> items;
  items.reserve(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (FiniteBox(boxes[i])) {
      items.push_back(static_cast<int>(i));
    } else {
      // A NaN centre would break the strict ordering that the median split needs, so such a box
      // stays out of the tree and is added to every answer.
      always_.push_back(static_cast<int>(i));
    }
  }
  // With no nodes the walk ends at once, and the answers hold only always_.
  if (items.empty()) return;
  // Only a first estimate: 10 boxes reserve 6 nodes but split into 5 and 5, then 2 and 3 on each
  // side, which makes 7 nodes.
  nodes_.reserve(2 * (items.size() / kLeafSize + 1));
  Build(items, 0, items.size(), boxes);
  // Leaves refer to positions in the order Build() leaves behind, so order_ and boxes_ can be
  // filled only after it has finished.
  order_ = std::move(items);
  boxes_.reserve(order_.size());
  for (int position : order_) boxes_.push_back(boxes[static_cast<std::size_t>(position)]);
}

// Splits the items [first, last) at the median of their centres along the axis where the centres
// spread most.
int TBoxTree::Build(std::vector<int>& items, std::size_t first, std::size_t last,
                    const std::vector<TItemBox>& boxes) {
  // The node is reached by index throughout, since the recursive calls append to nodes_ and may
  // move its storage, which would invalidate a reference.
  const int index = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  // An inside-out box, so that the first Grow() takes over the item's box unchanged.
  TXYZ min{INFINITY, INFINITY, INFINITY};
  TXYZ max{-INFINITY, -INFINITY, -INFINITY};
  for (std::size_t i = first; i < last; ++i) Grow(min, max, boxes[static_cast<std::size_t>(items[i])]);
  nodes_[static_cast<std::size_t>(index)].min = min;
  nodes_[static_cast<std::size_t>(index)].max = max;
  // left keeps its -1 here, and that is what marks the node as a leaf for the walk.
  if (last - first <= kLeafSize) {
    nodes_[static_cast<std::size_t>(index)].first = static_cast<int>(first);
    nodes_[static_cast<std::size_t>(index)].count = static_cast<int>(last - first);
    return index;
  }
  // Halving by count, not by position in space, keeps the depth logarithmic even when all centres
  // coincide. The fixed stack of 64 entries in WalkPassedLeaves relies on this.
  const std::size_t middle = SplitAtMedianCentre(items, first, last, [&](int item, int axis) {
    return Centre(boxes[static_cast<std::size_t>(item)], axis);
  });
  const int left = Build(items, first, middle, boxes);
  const int right = Build(items, middle, last, boxes);
  nodes_[static_cast<std::size_t>(index)].left = left;
  nodes_[static_cast<std::size_t>(index)].right = right;
  return index;
}

template <typename Reaches>
void TBoxTree::Collect(Reaches reaches, std::vector<int>& out) const {
  out.clear();
  WalkPassedLeaves(
      nodes_, [&](const TNode& node) { return reaches(node.min, node.max); },
      [&](const TNode& leaf) {
        for (int k = leaf.first; k < leaf.first + leaf.count; ++k) {
          const TItemBox& box = boxes_[static_cast<std::size_t>(k)];
          // The leaf's box is the union of its items' boxes, so passing it does not yet mean that
          // this item passes.
          if (reaches(box.Min, box.Max)) out.push_back(order_[static_cast<std::size_t>(k)]);
        }
      });
  out.insert(out.end(), always_.begin(), always_.end());
  std::sort(out.begin(), out.end());
}

void TBoxTree::NearSegment(const TXYZ& a, const TXYZ& b, std::vector<int>& out) const {
  // A node's box holds its items' boxes: a segment beyond one side of it is beyond that side of
  // every item's box.
  Collect(
      [&](const TXYZ& min, const TXYZ& max) {
        // The comparisons are strict, so a segment that only touches a face is kept. So is one
        // that passes a corner diagonally: from (0, 0) to (4, 4) it misses a box with x from 3 to
        // 4 and y from 0 to 1, yet is not beyond any single face.
        const bool beyondOneFace = (a.x < min.x && b.x < min.x) || (a.y < min.y && b.y < min.y) ||
                                   (a.z < min.z && b.z < min.z) || (a.x > max.x && b.x > max.x) ||
                                   (a.y > max.y && b.y > max.y) || (a.z > max.z && b.z > max.z);
        return !beyondOneFace;
      },
      out);
}

void TBoxTree::NearPlane(double A, double B, double C, double D, double tolerance,
                         std::vector<int>& out) const {
  Collect(
      [&](const TXYZ& min, const TXYZ& max) {
        const TXYZ centre{(min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2};
        const TXYZ half{(max.x - min.x) / 2, (max.y - min.y) / 2, (max.z - min.z) / 2};
        const double value = A * centre.x + B * centre.y + C * centre.z + D;
        // Over the box the plane value runs from value - reach to value + reach. For the plane z =
        // 5 and a box with z from 2 to 4 that is -3 to -1: a tolerance of 0.5 drops the box, a
        // tolerance of 1 keeps it.
        const double reach = std::fabs(A) * half.x + std::fabs(B) * half.y + std::fabs(C) * half.z;
        const double magnitude = std::fabs(A) * (std::fabs(centre.x) + half.x) +
                                 std::fabs(B) * (std::fabs(centre.y) + half.y) +
                                 std::fabs(C) * (std::fabs(centre.z) + half.z) + std::fabs(D);
        const double slack = tolerance + kPlaneValueRounding * magnitude;
        // Written so that a value that is not a number keeps the box.
        return !(value - reach > slack) && !(value + reach < -slack);
      },
      out);
}
