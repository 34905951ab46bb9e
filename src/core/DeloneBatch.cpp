// Many free points inserted at once. Each point goes in as AddPoint puts a free point in (onto a
// node, a side or into its triangle, or given up where no split can hold it), but the points come
// in a spatial order, each is found by a walk from the triangle the one before it made, and the
// sides around each new node are legalised in full rather than one round deep; a point given up
// is tried again once the others are in. A field that is
// Delaunay before the batch is Delaunay after it, so that the walks stay short and the flip passes
// that finish a field find nothing left to do. The nodes are numbered in the order of the points
// all the same: the saved field and its values file list them as the points were given.

#include <utility>
#include <vector>

#include "core/Delone.h"
#include "core/SpatialOrder.h"

namespace {

// Sets a flag for as long as it lives.
class TFlagScope {
 public:
  explicit TFlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~TFlagScope() { flag_ = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

std::vector<TNode*> TDelone::AddFreePointsKeepingDelaunay(const TAXYZ& points) {
  std::vector<TNode*> nodeOfPoint(points.size(), nullptr);
  if (points.empty()) return nodeOfPoint;
  NodesList.Compact();
  const int firstNewSlot = NodesList.SlotCount();
  MakeRoomFor(points);
  {
    TFlagScope batch(keepDelaunay_);
    auto insert = [&](int i) {
      return (nodeOfPoint[static_cast<size_t>(i)] =
                  AddPoint(points[static_cast<size_t>(i)], 0, nullptr, nullptr).Node) != nullptr;
    };
    // The points are taken in their new order straight from where they stand, each asked for a
    // few insertions ahead of its turn, so that no copy of them is made.
    const std::vector<int> order = BiasedRandomHilbertOrder(points);
    constexpr size_t kAhead = 8;
    std::vector<int> givenUp;
    for (size_t k = 0; k < order.size(); ++k) {
      if (k + kAhead < order.size()) __builtin_prefetch(&points[static_cast<size_t>(order[k + kAhead])]);
      if (!insert(order[k])) givenUp.push_back(order[k]);
    }
    // A point given up where the triangles stood when it came (no split of them could hold it
    // above the orientation bound) may find room among the triangles its neighbours left: the
    // points given up are tried again for as long as a round holds one of them.
    for (bool held = true; held && !givenUp.empty();) {
      held = false;
      std::vector<int> still;
      for (const int i : givenUp)
        if (insert(i))
          held = true;
        else
          still.push_back(i);
      givenUp = std::move(still);
    }
  }
  PutNewNodesInInputOrder(firstNewSlot, nodeOfPoint);
  return nodeOfPoint;
}

// A point makes a node, two triangles more and six ribs, and the flips that legalise it replace a
// few ribs more, which leave holes in the rib list until it is next compacted. The lists and the
// node index are made ready for all of them at once: storage reserved but not yet used costs
// nothing, while growing it step by step copies it again and again, and the index would go over
// every node each time the nodes double.
void TDelone::MakeRoomFor(const TAXYZ& points) {
  const int n = static_cast<int>(points.size());
  NodesList.Reserve(NodesList.SlotCount() + n);
  TrianglesList.Reserve(TrianglesList.SlotCount() + 4 * n);
  RibsList.Reserve(RibsList.SlotCount() + 16 * n);
  nodeGrid_.LayOutFor(points);
}

// The nodes made by the batch stand from firstNewSlot on (a given-up point leaves only a hole
// there). Each goes to the place of the first point that got it, as if the points had gone in one
// after another.
void TDelone::PutNewNodesInInputOrder(int firstNewSlot, const std::vector<TNode*>& nodeOfPoint) {
  NodesList.Compact();
  const int made = NodesList.SlotCount() - firstNewSlot;
  std::vector<char> placed(static_cast<size_t>(made), 0);
  std::vector<TNode*> order;
  order.reserve(static_cast<size_t>(made));
  auto take = [&](TNode* n) {
    const int k = NodesList.IndexOf(n) - firstNewSlot;
    if (k < 0 || placed[static_cast<size_t>(k)]) return;
    placed[static_cast<size_t>(k)] = 1;
    order.push_back(n);
  };
  // The nodes stand in memory in the order they were made, not in the points' order: each is
  // asked for its place a few points ahead of its turn.
  constexpr size_t kAhead = 16;
  for (size_t k = 0; k < nodeOfPoint.size(); ++k) {
    if (k + kAhead < nodeOfPoint.size() && nodeOfPoint[k + kAhead] != nullptr)
      __builtin_prefetch(&nodeOfPoint[k + kAhead]->slot_);
    if (nodeOfPoint[k] != nullptr) take(nodeOfPoint[k]);
  }
  // Every new node came back to its point; should one not have, it keeps its place after them.
  for (int s = firstNewSlot; s < NodesList.SlotCount(); ++s) take(NodesList.AtSlot(s));
  NodesList.Rearrange(firstNewSlot, order);
}
