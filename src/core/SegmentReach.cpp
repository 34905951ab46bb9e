#include "core/SegmentReach.h"

#include "core/BoxHierarchy.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The rounding of a point along a segment, or of a reach's own coordinates, is far below this
// share of the coordinates' magnitude.
constexpr double kSegmentRounding = 1e-9;

double MagnitudeOf(const TXYZ& p) {
  return std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
}

// One over a run, 0 for none (an axis the segment does not move on is tested apart).
double Inverse(double run) {
  return run != 0 ? 1 / run : 0;
}

bool Finite(const TXYZ& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

TSegmentReach::TSegmentReach(const TXYZ& min, const TXYZ& max, double perLength) {
  const bool box = Finite(min) && Finite(max) && min.x <= max.x && min.y <= max.y && min.z <= max.z;
  if (!box || !std::isfinite(perLength)) return;
  magnitude_ = std::max(MagnitudeOf(min), MagnitudeOf(max));
  const double grow = kSegmentRounding * (1 + magnitude_);
  min_ = {min.x - grow, min.y - grow, min.z - grow};
  max_ = {max.x + grow, max.y + grow, max.z + grow};
  perLength_ = std::fabs(perLength);
  everywhere_ = false;
}

TSegmentReach TSegmentReach::Everywhere() {
  return {};
}

TSegmentReachTest::TSegmentReachTest(const TXYZ& a, const TXYZ& b)
    : from_{a.x, a.y, a.z},
      run_{b.x - a.x, b.y - a.y, b.z - a.z},
      inverse_{Inverse(run_[0]), Inverse(run_[1]), Inverse(run_[2])},
      ends_(std::max(MagnitudeOf(a), MagnitudeOf(b))),
      length_(std::sqrt(run_[0] * run_[0] + run_[1] * run_[1] + run_[2] * run_[2])) {}

bool TSegmentReachTest::Meets(const TSegmentReach& reach) const {
  if (reach.IsEverywhere()) return true;
  const double slack = kSegmentRounding * 2 * ends_ +
                       reach.PerLength() * (std::max(ends_, reach.Magnitude()) + length_) * length_;
  const double lo[3] = {reach.Min().x - slack, reach.Min().y - slack, reach.Min().z - slack};
  const double hi[3] = {reach.Max().x + slack, reach.Max().y + slack, reach.Max().z + slack};
  // The segment's parameter range inside every slab of the box (the rounding of a product by one
  // over the run instead of a quotient is far inside the slack); a value that is not a number
  // keeps the reach.
  double enter = 0;
  double leave = 1;
  for (int k = 0; k < 3; ++k) {
    if (run_[k] == 0) {
      if (from_[k] < lo[k] || from_[k] > hi[k]) return false;
      continue;
    }
    double t1 = (lo[k] - from_[k]) * inverse_[k];
    double t2 = (hi[k] - from_[k]) * inverse_[k];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) enter = t1;
    if (t2 < leave) leave = t2;
    if (enter > leave) return false;
  }
  return true;
}

namespace {

bool FiniteBox(const TXYZ& min, const TXYZ& max) {
  return Finite(min) && Finite(max);
}

double CentreOn(const TSegmentReachTree::TItem& item, int axis) {
  switch (axis) {
    case 0:
      return item.BoxMin.x + item.BoxMax.x;
    case 1:
      return item.BoxMin.y + item.BoxMax.y;
    default:
      return item.BoxMin.z + item.BoxMax.z;
  }
}

void Grow(TXYZ& min, TXYZ& max, const TXYZ& lo, const TXYZ& hi) {
  min = {std::min(min.x, lo.x), std::min(min.y, lo.y), std::min(min.z, lo.z)};
  max = {std::max(max.x, hi.x), std::max(max.y, hi.y), std::max(max.z, hi.z)};
}

bool BeyondOneFace(const TXYZ& a, const TXYZ& b, const TXYZ& min, const TXYZ& max) {
  return (a.x < min.x && b.x < min.x) || (a.y < min.y && b.y < min.y) || (a.z < min.z && b.z < min.z) ||
         (a.x > max.x && b.x > max.x) || (a.y > max.y && b.y > max.y) || (a.z > max.z && b.z > max.z);
}

}  // namespace

void TSegmentReach::Cover(const TSegmentReach& other) {
  if (everywhere_) return;
  if (other.everywhere_) {
    *this = Everywhere();
    return;
  }
  min_ = {std::min(min_.x, other.min_.x), std::min(min_.y, other.min_.y), std::min(min_.z, other.min_.z)};
  max_ = {std::max(max_.x, other.max_.x), std::max(max_.y, other.max_.y), std::max(max_.z, other.max_.z)};
  perLength_ = std::max(perLength_, other.perLength_);
  magnitude_ = std::max(magnitude_, other.magnitude_);
}

TSegmentReachTree::TSegmentReachTree(const std::vector<TItem>& items) {
  std::vector<int> order;
  order.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (FiniteBox(items[i].BoxMin, items[i].BoxMax)) {
      order.push_back(static_cast<int>(i));
    } else {
      always_.push_back(static_cast<int>(i));
      alwaysReaches_.push_back(items[i].Reach);
    }
  }
  if (order.empty()) return;
  nodes_.reserve(2 * (order.size() / kLeafSize + 1));
  Build(order, 0, order.size(), items);
  order_ = std::move(order);
  items_.reserve(order_.size());
  for (int position : order_) items_.push_back(items[static_cast<std::size_t>(position)]);
}

// Splits the items [first, last) at the median of their boxes' centres along the axis where the
// centres spread most.
int TSegmentReachTree::Build(std::vector<int>& order, std::size_t first, std::size_t last,
                             const std::vector<TItem>& items) {
  const int index = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  TNode node;
  node.boxMin = {INFINITY, INFINITY, INFINITY};
  node.boxMax = {-INFINITY, -INFINITY, -INFINITY};
  node.reach = items[static_cast<std::size_t>(order[first])].Reach;
  for (std::size_t i = first; i < last; ++i) {
    const TItem& item = items[static_cast<std::size_t>(order[i])];
    Grow(node.boxMin, node.boxMax, item.BoxMin, item.BoxMax);
    node.reach.Cover(item.Reach);
  }
  if (last - first <= kLeafSize) {
    node.first = static_cast<int>(first);
    node.count = static_cast<int>(last - first);
    nodes_[static_cast<std::size_t>(index)] = node;
    return index;
  }
  const std::size_t middle = SplitAtMedianCentre(order, first, last, [&](int item, int axis) {
    return CentreOn(items[static_cast<std::size_t>(item)], axis);
  });
  node.left = Build(order, first, middle, items);
  node.right = Build(order, middle, last, items);
  nodes_[static_cast<std::size_t>(index)] = node;
  return index;
}

void TSegmentReachTree::Crossing(const TXYZ& a, const TXYZ& b, std::vector<int>& out) const {
  out.clear();
  const TSegmentReachTest segment(a, b);
  WalkPassedLeaves(
      nodes_,
      [&](const TNode& node) {
        return !BeyondOneFace(a, b, node.boxMin, node.boxMax) && segment.Meets(node.reach);
      },
      [&](const TNode& leaf) {
        for (int k = leaf.first; k < leaf.first + leaf.count; ++k) {
          const TItem& item = items_[static_cast<std::size_t>(k)];
          if (!BeyondOneFace(a, b, item.BoxMin, item.BoxMax) && segment.Meets(item.Reach)) {
            out.push_back(order_[static_cast<std::size_t>(k)]);
          }
        }
      });
  for (std::size_t k = 0; k < always_.size(); ++k) {
    if (segment.Meets(alwaysReaches_[k])) out.push_back(always_[k]);
  }
  std::sort(out.begin(), out.end());
}
