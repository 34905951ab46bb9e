#pragma once
// The two steps every bounding-volume hierarchy over boxes here shares: splitting a run of items at
// the median of their boxes' centres, and walking the nodes a question passes.

#include <algorithm>
#include <cstddef>
#include <vector>

// Orders items[first, last) about their median along the axis where the centres spread most
// (centreOn(item, axis) gives an item's centre, or any fixed multiple of it, on axis 0, 1 or 2;
// equal centres keep the lower item first, so the order depends only on the boxes) and returns
// the middle position: the items before it are the lower half.
template <typename CentreOn>
std::size_t SplitAtMedianCentre(std::vector<int>& items, std::size_t first, std::size_t last,
                                CentreOn centreOn) {
  double low[3] = {0, 0, 0};
  double high[3] = {0, 0, 0};
  for (int axis = 0; axis < 3; ++axis) {
    low[axis] = centreOn(items[first], axis);
    high[axis] = low[axis];
  }
  for (std::size_t i = first; i < last; ++i) {
    for (int axis = 0; axis < 3; ++axis) {
      const double c = centreOn(items[i], axis);
      low[axis] = std::min(low[axis], c);
      high[axis] = std::max(high[axis], c);
    }
  }
  const double spread[3] = {high[0] - low[0], high[1] - low[1], high[2] - low[2]};
  const int axis = static_cast<int>(std::max_element(spread, spread + 3) - spread);
  const std::size_t middle = first + (last - first) / 2;
  std::nth_element(items.begin() + static_cast<std::ptrdiff_t>(first),
                   items.begin() + static_cast<std::ptrdiff_t>(middle),
                   items.begin() + static_cast<std::ptrdiff_t>(last), [&](int a, int b) {
                     const double ca = centreOn(a, axis);
                     const double cb = centreOn(b, axis);
                     return ca < cb || (ca == cb && a < b);
                   });
  return middle;
}

// Visits, depth first from the root (node 0), every leaf whose node and every node above it pass
// passes(node). A node is a leaf when its `left` is negative; an inner node has children `left`
// and `right`.
template <typename Node, typename Passes, typename VisitLeaf>
void WalkPassedLeaves(const std::vector<Node>& nodes, Passes passes, VisitLeaf visitLeaf) {
  if (nodes.empty()) return;
  int stack[64];
  int depth = 0;
  stack[depth++] = 0;
  while (depth > 0) {
    const Node& node = nodes[static_cast<std::size_t>(stack[--depth])];
    if (!passes(node)) continue;
    if (node.left < 0) {
      visitLeaf(node);
      continue;
    }
    stack[depth++] = node.right;
    stack[depth++] = node.left;
  }
}
