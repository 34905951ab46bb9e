#include "core/PolygonRings.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/PlanCrossing.h"
#include "core/Predicates.h"
#include "core/VectorMath.h"

namespace {

// Two points closer than this on every axis are one vertex.
constexpr double kSamePointTol = 0.001;
// A point closer than this to an edge lies on it (finding an edge at a point).
constexpr double kOnEdgeTol = 0.001;
// A point closer than this to an edge may be inserted into it.
constexpr double kInsertOnEdgeTol = 0.01;
constexpr std::size_t kMinChunk = 32;

// The foot of P on AB lies in AB's box (to the last bit of its coordinates), so a point farther
// than twice the on-edge tolerance beyond that box on some axis is not within the tolerance of
// the edge: the edge is passed over without computing the distance. A comparison with a value
// that is not a number passes nothing over.
bool FarBeyondEdgeBox(const TXYZ& A, const TXYZ& B, const TXYZ& P) {
  constexpr double reach = 2 * kOnEdgeTol;
  return P.x - std::max(A.x, B.x) > reach || std::min(A.x, B.x) - P.x > reach ||
         P.y - std::max(A.y, B.y) > reach || std::min(A.y, B.y) - P.y > reach ||
         P.z - std::max(A.z, B.z) > reach || std::min(A.z, B.z) - P.z > reach;
}

void LinkAfter(PPoint N, PPoint New) {
  New->Prev = N;
  New->Next = N->Next;
  N->Next->Prev = New;
  N->Next = New;
}

// The node whose point equals P in plan, walking forward from Start.
PPoint FindRingNodeAtPoint2D(PPoint Start, const TXYZ& P) {
  PPoint node = Start;
  for (int step = 0; step < kRingWalkLimit; ++step) {
    if (SamePoint2D(node->pnt, P, kSamePointTol)) return node;
    node = node->Next;
    if (node == Start) break;
  }
  return nullptr;
}

// The start of the edge nearest to P in plan; on equal distance the later edge wins.
PPoint NearestRingEdge2D(PPoint Start, const TXYZ& P, double& distance) {
  PPoint best = nullptr;
  distance = std::numeric_limits<double>::infinity();
  PPoint node = Start;
  for (int step = 0; step < kRingWalkLimit; ++step) {
    const double d = DistanceToSegment2D(node->pnt, node->Next->pnt, P);
    if (d <= distance && d >= 0) {
      distance = d;
      best = node;
    }
    node = node->Next;
    if (node == Start) break;
  }
  return best;
}

}  // namespace

namespace {

// The chunks of a thread's ended pools. It holds at most kShelfChunks chunks of kShelfNodes nodes
// in all, dropping the smallest first, so a thread keeps under a megabyte.
constexpr std::size_t kShelfChunks = 8;
constexpr std::size_t kShelfNodes = std::size_t{1} << 14;

class TChunkShelf {
 public:
  // The smallest kept chunk of at least `size` nodes, else a new chunk of `size` nodes.
  TPolyRingPool::TChunk Take(std::size_t size) {
    auto best = kept_.end();
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
      if (it->size >= size && (best == kept_.end() || it->size < best->size)) best = it;
    if (best == kept_.end()) return {std::make_unique<TPolyPoint[]>(size), size};
    TPolyRingPool::TChunk chunk = std::move(*best);
    kept_.erase(best);
    nodes_ -= chunk.size;
    return chunk;
  }

  void Keep(TPolyRingPool::TChunk&& chunk) {
    if (chunk.nodes == nullptr || chunk.size > kShelfNodes) return;
    nodes_ += chunk.size;
    kept_.push_back(std::move(chunk));
    while (kept_.size() > kShelfChunks || nodes_ > kShelfNodes) {
      auto smallest = std::min_element(kept_.begin(), kept_.end(),
                                       [](const auto& a, const auto& b) { return a.size < b.size; });
      nodes_ -= smallest->size;
      kept_.erase(smallest);
    }
  }

 private:
  std::vector<TPolyRingPool::TChunk> kept_;
  std::size_t nodes_ = 0;
};

TChunkShelf& ThreadShelf() {
  thread_local TChunkShelf shelf;
  return shelf;
}

}  // namespace

TPolyRingPool::TPolyRingPool(std::size_t expectedNodes) : nextSize_(std::max(expectedNodes, kMinChunk)) {}

TPolyRingPool::~TPolyRingPool() {
  TChunkShelf& shelf = ThreadShelf();
  for (TChunk& chunk : more_) shelf.Keep(std::move(chunk));
  shelf.Keep(std::move(first_));
}

void TPolyRingPool::StartChunk() {
  TChunk& chunk = first_.nodes == nullptr ? first_ : more_.emplace_back();
  chunk = ThreadShelf().Take(nextSize_);
  current_ = chunk.nodes.get();
  currentSize_ = chunk.size;
  usedInChunk_ = 0;
  nextSize_ = 2 * chunk.size;
}

PPoint TPolyRingPool::NewNode(const TXYZ& P, int arrayIndex) {
  PPoint node;
  if (free_ != nullptr) {
    node = free_;
    free_ = free_->Next;
  } else {
    if (usedInChunk_ == currentSize_) StartChunk();
    node = &current_[usedInChunk_++];
  }
  node->pnt = P;
  node->flag = 0;
  node->ArrayIndex = arrayIndex;
  node->Next = node;
  node->Prev = node;
  node->Mirror = nullptr;
  return node;
}

void TPolyRingPool::Recycle(PPoint node) {
  if (node == nullptr) return;
  node->Prev = nullptr;
  node->Mirror = nullptr;
  node->Next = free_;
  free_ = node;
}

PPoint MakePolyRing(TPolyRingPool& pool, const TAXYZ& Points) {
  int count = static_cast<int>(Points.size());
  if (count < 2) return nullptr;
  if (SamePoint3D(Points[count - 1], Points[0], kSamePointTol)) --count;
  PPoint first = pool.NewNode(Points[0], 0);
  PPoint last = first;
  for (int i = 1; i < count; ++i) {
    PPoint node = pool.NewNode(Points[i], i);
    LinkAfter(last, node);
    last = node;
  }
  return first;
}

void PolyRingToArray(TAXYZ& Points, PPoint Start) {
  Points.clear();
  if (Start == nullptr) return;
  PPoint node = Start;
  for (int step = 0; step < kRingWalkLimit; ++step) {
    Points.push_back(node->pnt);
    node = node->Next;
    if (node == Start) {
      Points.push_back(Start->pnt);
      return;
    }
    if (node == nullptr) break;
  }
  Points.clear();
}

void FreePolyRing(TPolyRingPool& pool, PPoint Start) {
  if (Start == nullptr) return;
  PPoint node = Start->Next;
  for (int step = 0; step < kRingWalkLimit && node != nullptr && node != Start; ++step) {
    PPoint next = node->Next;
    pool.Recycle(node);
    node = next;
  }
  pool.Recycle(Start);
}

void ReversePolyRing(PPoint Start) {
  if (Start == nullptr) return;
  PPoint node = Start;
  for (int step = 0; step < kRingWalkLimit; ++step) {
    PPoint next = node->Next;
    std::swap(node->Next, node->Prev);
    node = next;
    if (node == Start || node == nullptr) break;
  }
}

int RingNodeCount(PPoint Start) {
  if (Start == nullptr) return 0;
  int count = 0;
  PPoint node = Start;
  do {
    ++count;
    node = node->Next;
  } while (node != Start && node != nullptr && count < kRingWalkLimit);
  return count;
}

PPoint FindRingNodeAtPoint(PPoint Start, const TXYZ& P) {
  if (Start == nullptr) return nullptr;
  PPoint node = Start;
  for (int step = 0; step < kRingWalkLimit; ++step) {
    if (SamePoint3D(node->pnt, P, kSamePointTol)) return node;
    node = node->Next;
    if (node == Start) break;
  }
  return nullptr;
}

PPoint FindRingEdgeAtPoint(PPoint Start, const TXYZ& P) {
  if (Start == nullptr) return nullptr;
  PPoint node = Start;
  for (int step = 0; step < kRingWalkLimit; ++step) {
    if (FarBeyondEdgeBox(node->pnt, node->Next->pnt, P)) {
      node = node->Next;
      if (node == Start) break;
      continue;
    }
    const double d = DistanceToSegment3D(node->pnt, node->Next->pnt, P);
    if (d >= 0 && d < kOnEdgeTol) return node;
    node = node->Next;
    if (node == Start) break;
  }
  return nullptr;
}

PPoint FindRingEdgeCrossing(PPoint Start, const TXYZ& A, const TXYZ& B, TXYZ& X) {
  if (Start == nullptr) return nullptr;
  PPoint node = Start;
  for (int step = 0; step < kRingWalkLimit; ++step) {
    TXYZ meet;
    const TXYZ& edgeStart = node->pnt;
    const TXYZ& edgeEnd = node->Next->pnt;
    // Nearly every edge asked meets AB nowhere, which the division-free test tells for certain.
    if (SegmentsMayMeet2D(edgeStart, edgeEnd, A, B) && SegmentsIntersection2D(edgeStart, edgeEnd, A, B, meet) &&
        !SamePoint3D(meet, edgeStart, kSamePointTol) && !SamePoint3D(meet, edgeEnd, kSamePointTol)) {
      X = meet;
      return node;
    }
    node = node->Next;
    if (node == Start) break;
  }
  return nullptr;
}

bool InsertRingPointAfter(PPoint N, PPoint New) {
  LinkAfter(N, New);
  return true;
}

void InsertRingPointBefore(PPoint N, PPoint New) {
  LinkAfter(N->Prev, New);
}

PPoint InsertRingPointAfterUnique(TPolyRingPool& pool, PPoint N, const TXYZ& P) {
  if (N == nullptr) return nullptr;
  if (SamePoint3D(N->pnt, P, kSamePointTol)) return N;
  if (SamePoint3D(N->Next->pnt, P, kSamePointTol)) return N->Next;
  PPoint node = pool.NewNode(P);
  LinkAfter(N, node);
  return node;
}

PPoint InsertRingPointOnEdge(TPolyRingPool& pool, PPoint Start, const TXYZ& P) {
  if (Start == nullptr) return nullptr;
  if (PPoint atPoint = FindRingNodeAtPoint(Start, P)) return atPoint;
  PPoint node = Start;
  for (int step = 0; step < kRingWalkLimit; ++step) {
    const double d = DistanceToSegment3D(node->pnt, node->Next->pnt, P);
    if (d >= 0 && d < kInsertOnEdgeTol) {
      PPoint inserted = pool.NewNode(P);
      LinkAfter(node, inserted);
      return inserted;
    }
    node = node->Next;
    if (node == Start) break;
  }
  return nullptr;
}

PPoint InsertRingPointNear2D(TPolyRingPool& pool, PPoint Start, const TXYZ& P) {
  if (Start == nullptr) return nullptr;
  if (PPoint atPoint = FindRingNodeAtPoint2D(Start, P)) return atPoint;
  double distance = 0;
  PPoint edge = NearestRingEdge2D(Start, P, distance);
  if (edge == nullptr || distance >= kInsertOnEdgeTol) return nullptr;
  PPoint inserted = pool.NewNode(P);
  LinkAfter(edge, inserted);
  return inserted;
}

PPoint InsertRingPointOnNearestEdge2D(TPolyRingPool& pool, PPoint Start, const TXYZ& P) {
  if (Start == nullptr) return nullptr;
  if (PPoint atPoint = FindRingNodeAtPoint2D(Start, P)) return atPoint;
  double distance = 0;
  PPoint edge = NearestRingEdge2D(Start, P, distance);
  if (edge == nullptr) return nullptr;
  PPoint inserted = pool.NewNode(P);
  LinkAfter(edge, inserted);
  return inserted;
}

void DeleteRingNode(TPolyRingPool& pool, PPoint Start, PPoint N) {
  if (Start == nullptr || N == nullptr) return;
  PPoint node = Start;
  for (int step = 0; step < kRingWalkLimit; ++step) {
    if (node == N) {
      N->Prev->Next = N->Next;
      N->Next->Prev = N->Prev;
      pool.Recycle(N);
      return;
    }
    node = node->Next;
    if (node == Start) return;
  }
}
