/*
 * Files point indices into a tree of boxes, each node counting its points not yet removed. Build
 * reorders only order_, so that a node covers one run of it; the points are held by reference and
 * must outlive the tree unchanged. Remove lowers the counts by which Any skips emptied branches.
 */
#include "core/PointTree.h"

#include <algorithm>

TPointTree::TPointTree(const std::vector<TXYZ>& points)
    : points_(points), order_(points.size()), leafOf_(points.size(), -1), removed_(points.size(), false) {
  for (std::size_t k = 0; k < points.size(); ++k) order_[k] = k;
  if (points.empty()) return;
  nodes_.reserve(2 * (points.size() / kLeafSize + 1));
  Build(0, points.size(), -1);
}

// The range must not be empty, as its first point starts the box; halves of a run above kLeafSize
// never are.
int TPointTree::Build(std::size_t first, std::size_t last, int parent) {
  const int index = static_cast<int>(nodes_.size());
  nodes_.push_back({});
  TNode node;
  node.parent = parent;
  node.inside = last - first;
  const TXYZ& p0 = points_[order_[first]];
  node.minX = node.maxX = p0.x;
  node.minY = node.maxY = p0.y;
  for (std::size_t i = first; i < last; ++i) {
    const TXYZ& p = points_[order_[i]];
    node.minX = std::min(node.minX, p.x);
    node.maxX = std::max(node.maxX, p.x);
    node.minY = std::min(node.minY, p.y);
    node.maxY = std::max(node.maxY, p.y);
  }
  if (last - first <= kLeafSize) {
    node.first = first;
    node.count = last - first;
    for (std::size_t i = first; i < last; ++i) leafOf_[order_[i]] = index;
    nodes_[static_cast<std::size_t>(index)] = node;
    return index;
  }
  // Split at the median of the wider side.
  const bool alongX = node.maxX - node.minX >= node.maxY - node.minY;
  // The halves differ by at most one point (9 give 4 and 5), so the depth stays logarithmic and
  // within the fixed stack of Any.
  const std::size_t middle = first + (last - first) / 2;
  std::nth_element(order_.begin() + static_cast<std::ptrdiff_t>(first),
                   order_.begin() + static_cast<std::ptrdiff_t>(middle),
                   order_.begin() + static_cast<std::ptrdiff_t>(last), [&](std::size_t a, std::size_t b) {
                     const double ca = alongX ? points_[a].x : points_[a].y;
                     const double cb = alongX ? points_[b].x : points_[b].y;
                     return ca < cb || (ca == cb && a < b);
                   });
  nodes_[static_cast<std::size_t>(index)] = node;
  const int left = Build(first, middle, index);
  const int right = Build(middle, last, index);
  // Indexed anew, because the calls above may have grown nodes_ and moved it.
  nodes_[static_cast<std::size_t>(index)].left = left;
  nodes_[static_cast<std::size_t>(index)].right = right;
  return index;
}

void TPointTree::Remove(std::size_t k) {
  // Removing a point twice would lower the counts twice, and Any could then skip branches that
  // still hold points.
  if (k >= removed_.size() || removed_[k]) return;
  removed_[k] = true;
  for (int node = leafOf_[k]; node >= 0; node = nodes_[static_cast<std::size_t>(node)].parent)
    --nodes_[static_cast<std::size_t>(node)].inside;
}
