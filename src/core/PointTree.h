#pragma once
// A tree of plan points that can be taken out one by one, for questions of the kind "does some
// point still in lie in this region": the ear clipping of a large outline asks it of every ear
// instead of walking the whole ring. Each node of the tree keeps the box of its points as they
// were and how many of them are still in, so a question passes over the parts of the plan whose
// points have all gone and over those its region cannot reach.

#include <cstddef>
#include <vector>

#include "core/GeometryTypes.h"

class TPointTree {
 public:
  // Points at most this many to a leaf.
  static constexpr std::size_t kLeafSize = 8;

  explicit TPointTree(const std::vector<TXYZ>& points);

  // Takes point k out; it is not named again.
  void Remove(std::size_t k);

  // Calls visit(k) for points k still in, in no particular order, until visit returns true;
  // returns whether it did. Only the parts of the tree whose box `reaches` (minX, minY, maxX,
  // maxY) are entered, so visit meets every point still in of those boxes and some others.
  template <typename Reaches, typename Visit>
  bool Any(Reaches reaches, Visit visit) const;

 private:
  struct TNode {
    double minX, minY, maxX, maxY;
    std::size_t inside = 0;
    int parent = -1;
    int left = -1;
    int right = -1;
    std::size_t first = 0;
    std::size_t count = 0;
  };
  int Build(std::size_t first, std::size_t last, int parent);

  const std::vector<TXYZ>& points_;
  std::vector<TNode> nodes_;
  // The points in leaf order, each leaf a run; and the leaf of each point.
  std::vector<std::size_t> order_;
  std::vector<int> leafOf_;
  std::vector<bool> removed_;
};

template <typename Reaches, typename Visit>
bool TPointTree::Any(Reaches reaches, Visit visit) const {
  if (nodes_.empty()) return false;
  int stack[128];
  int depth = 0;
  stack[depth++] = 0;
  while (depth > 0) {
    const TNode& node = nodes_[static_cast<std::size_t>(stack[--depth])];
    if (node.inside == 0 || !reaches(node.minX, node.minY, node.maxX, node.maxY)) continue;
    if (node.left < 0) {
      for (std::size_t i = node.first; i < node.first + node.count; ++i) {
        const std::size_t k = order_[i];
        if (!removed_[k] && visit(k)) return true;
      }
      continue;
    }
    stack[depth++] = node.right;
    stack[depth++] = node.left;
  }
  return false;
}
