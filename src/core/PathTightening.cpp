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

}  // namespace

// A round whose bend pass removes nothing after a crossing search that found nothing would search
// the same path again, so it ends the work. The path's node count is kept as nodes go, instead of
// counting the ring at every round.
void TightenPath(TPolyRingPool& pool, PPoint first, PPoint last, bool counterClockwise) {
  int nodes = RingNodeCount(first);
  const auto remove = [&pool, &nodes](PPoint node) {
    DeleteRingNode(pool, node, node);
    --nodes;
  };
  const int maxRounds = nodes + 1;
  bool removed = true;
  bool noCrossings = false;
  for (int round = 0; round < maxRounds && removed && nodes > 3; ++round) {
    removed = false;
    PPoint G = first;
    for (int step = 0; step < kRingWalkLimit; ++step) {
      PPoint H = G->Next;
      if (H == last) break;
      PPoint I = H->Next;
      const double turn = CrossProduct2D(G->pnt, H->pnt, I->pnt);
      if (counterClockwise ? turn <= 0 : turn > 0) {
        remove(H);
        removed = true;
      } else {
        G = H;
      }
      if (I == last) break;
    }
    if (nodes <= 3) break;
    if (!removed && noCrossings) break;
    noCrossings = true;
    for (PPoint g = first; g != last; g = g->Next) {
      for (PPoint J = FirstNonNeighbour(g, last); J != last && J->Next != g;) {
        TXYZ X;
        if (!SegmentsCrossInner2D(g->pnt, g->Next->pnt, J->pnt, J->Next->pnt, X)) {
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
        J = FirstNonNeighbour(g, last);
      }
    }
  }
}
