#include "core/PathTightening.h"

#include "core/PolygonRings.h"
#include "core/Predicates.h"
#include "core/VectorMath.h"

namespace {

// The first segment after g's that can cross it: g's neighbour shares an end with it, and
// segments that share an end never cross inside.
PPoint FirstNonNeighbour(PPoint g, PPoint last) {
  PPoint J = g->Next;
  return J == last || J->Next == g ? J : J->Next;
}

// The starts of the segments a bend pass made (their nodes' Next changed), up to a few: more
// and the next search asks about every pair.
class TFreshSegments {
 public:
  void Clear() {
    count_ = 0;
    overflowed_ = false;
  }
  void Add(PPoint start) {
    if (Holds(start)) return;
    if (count_ == kMax) {
      overflowed_ = true;
      return;
    }
    starts_[count_++] = start;
  }
  bool Holds(PPoint start) const {
    for (int k = 0; k < count_; ++k) {
      if (starts_[k] == start) return true;
    }
    return false;
  }
  bool Overflowed() const { return overflowed_; }

 private:
  static constexpr int kMax = 8;
  PPoint starts_[kMax] = {};
  int count_ = 0;
  bool overflowed_ = false;
};

}  // namespace

// A round whose bend pass removes nothing after a crossing search that found nothing would search
// the same path again, so it ends the work. After a search that found nothing, the next one asks
// only about pairs with a segment the bend pass between them made: every other pair is a pair of
// the same two segments, apart then too, which that search found not to cross. The path's node
// count is kept as nodes go, instead of counting the ring at every round.
void TightenPath(TPolyRingPool& pool, PPoint first, PPoint last, bool counterClockwise) {
  int nodes = RingNodeCount(first);
  const auto remove = [&pool, &nodes](PPoint node) {
    DeleteRingNode(pool, node, node);
    --nodes;
  };
  TFreshSegments fresh;
  const int maxRounds = nodes + 1;
  bool removed = true;
  bool noCrossings = false;
  for (int round = 0; round < maxRounds && removed && nodes > 3; ++round) {
    removed = false;
    fresh.Clear();
    PPoint G = first;
    for (int step = 0; step < kRingWalkLimit; ++step) {
      PPoint H = G->Next;
      if (H == last) break;
      PPoint I = H->Next;
      const double turn = CrossProduct2D(G->pnt, H->pnt, I->pnt);
      if (counterClockwise ? turn <= 0 : turn > 0) {
        remove(H);
        fresh.Add(G);
        removed = true;
      } else {
        G = H;
      }
      if (I == last) break;
    }
    if (nodes <= 3) break;
    if (!removed && noCrossings) break;
    bool everyPair = !noCrossings || fresh.Overflowed();
    noCrossings = true;
    for (PPoint g = first; g != last; g = g->Next) {
      const bool gFresh = everyPair || fresh.Holds(g);
      for (PPoint J = FirstNonNeighbour(g, last); J != last && J->Next != g;) {
        TXYZ X;
        if ((!gFresh && !everyPair && !fresh.Holds(J)) ||
            !SegmentsCrossInner2D(g->pnt, g->Next->pnt, J->pnt, J->Next->pnt, X)) {
          J = J->Next;
          continue;
        }
        PPoint after = J->Next;
        for (PPoint n = g->Next; n != after;) {
          PPoint next = n->Next;
          remove(n);
          n = next;
        }
        removed = true;
        noCrossings = false;
        // The path changed under this search: the rest of it asks about every pair.
        everyPair = true;
        J = FirstNonNeighbour(g, last);
      }
    }
  }
}
