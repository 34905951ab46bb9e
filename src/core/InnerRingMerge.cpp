#include "core/InnerRingMerge.h"

#include <algorithm>
#include <cmath>

#include "core/MergePiece.h"
#include "core/Offsets.h"
#include "core/PointBits.h"
#include "core/PolygonsApart.h"
#include "core/Predicates.h"
#include "core/Triangulation.h"

// Why the merge gives A here (A' and B' are the turned, tidied copies):
// - Marking A' against B': a point of A' beyond B's plan box by more than twice the tolerance is
//   no node of B' within the tolerance, lies farther than the tolerance from every edge of B', and
//   the crossing rule counts no edge for it (an even number of edges spans its height, or none):
//   it is marked outside, and inserting crossings later marks only new nodes. So A' is not within B'.
// - Marking B' against A': a node already marked on the outline stays so; any other is asked for an
//   edge of A' within the tolerance, and failing that marked inside exactly when it lies strictly
//   inside the list A' (PointStrictlyInPolygon2D). A point of B' that is a point of A' to the last
//   bit lies at distance 0 from the edge of A' it starts (the clamped foot of P on AB is A when P is
//   A), so an edge is found; a point strictly inside A' is inside or on the outline. No node of B' is
//   outside: B' is within A'. Nodes the marking inserts into B' lie on its edges, on the outline.
// - The crossings inserted split edges at points that are nodes of both rings, so that a split
//   edge meets its other piece only at their common end, which the search leaves out: a straight
//   edge of A' crosses each edge of B' at most once, far below the count that stops the search.
// - The merge answers A' whenever the rings have no contact or touch once; otherwise, with P
//   outside both, A' not within B' and B' within A', it answers A' too. P is asked of the two lists
//   as the merge asks it.
// Every coordinate is finite, so that no distance or crossing count is lost to a value that is not
// a number.

namespace {

// The merges' tolerance: points closer on every axis are one point.
constexpr double kTol = kSamePointTolerance;
// A point of A this far beyond B's plan box is no point of B's outline and not inside it.
constexpr double kBeyondBox = 2 * kTol;

bool AllFinite(const TAXYZ& list) {
  return std::all_of(list.begin(), list.end(), [](const TXYZ& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  });
}

bool BeyondBox(const TXYZ& p, const TPlanBox& box) {
  return p.x < box.minX - kBeyondBox || p.x > box.maxX + kBeyondBox || p.y < box.minY - kBeyondBox ||
         p.y > box.maxY + kBeyondBox;
}

bool HasPointOf(const TAXYZ& list, const TXYZ& p) {
  return std::any_of(list.begin(), list.end(), [&p](const TXYZ& q) { return SameBits(q, p); });
}

// The tidied lists' part of the proof: B' within A', a point of A' outside B', P outside both.
bool InnerRing(const TAXYZ& tidiedA, const TAXYZ& tidiedB, const TXYZ& P) {
  if (tidiedA.size() < 4 || tidiedB.size() < 4) return false;
  if (!AllFinite(tidiedA) || !AllFinite(tidiedB)) return false;
  TPlanBox box;
  if (!PlanBoxOf(tidiedB, box)) return false;
  if (std::none_of(tidiedA.begin(), tidiedA.end(), [&box](const TXYZ& p) { return BeyondBox(p, box); }))
    return false;
  for (const TXYZ& p : tidiedB)
    if (!HasPointOf(tidiedA, p) && !PointStrictlyInPolygon2D(tidiedA, p)) return false;
  return !PointInPolygon2D(tidiedA, P) && !PointInPolygon2D(tidiedB, P);
}

// A turned and tidied as the merge makes its copy, unless it is its own copy: tidy and already
// counter-clockwise. `keptAll` tells whether the tidying kept every point.
const TAXYZ& TidiedA(const TAXYZ& A, bool turn, bool tidy, TAXYZ& copy, bool& keptAll) {
  if (!turn && tidy) {
    keptAll = true;
    return A;
  }
  copy = A;
  if (turn) ReversePoints(copy);
  keptAll = CleanPolygon(copy);
  return copy;
}

// The answer once the proof holds: A turned in place as the merge turns it, the tidied copy given.
void TakeA(TAXYZ& A, bool& tidyA, bool turnA, const TAXYZ& tidiedA, TAXYZ& copyOfA, bool keptA, TAXYZ& result,
           bool& tidyResult) {
  result = &tidiedA == &copyOfA ? std::move(copyOfA) : tidiedA;
  tidyResult = keptA;
  if (turnA) {
    ReversePoints(A);
    tidyA = false;
  }
}

}  // namespace

bool DoManyPolygonsOfInnerRing(TAXYZ& A, bool& tidyA, TAXYZ& B, const TXYZ& P, TAXYZ& result, bool& tidyResult) {
  if (A.size() < 4 || B.size() < 4) return false;
  const bool turnA = !IsPolygonCCW2D(A);
  const bool turnB = !IsPolygonCCW2D(B);
  TAXYZ copyOfA;
  bool keptA = false;
  const TAXYZ& tidiedA = TidiedA(A, turnA, tidyA, copyOfA, keptA);
  TAXYZ tidiedB = B;
  if (turnB) ReversePoints(tidiedB);
  CleanPolygon(tidiedB);
  if (!InnerRing(tidiedA, tidiedB, P)) return false;
  if (turnB) ReversePoints(B);
  TakeA(A, tidyA, turnA, tidiedA, copyOfA, keptA, result, tidyResult);
  return true;
}

bool DoManyPolygonsOfInnerRing(TAXYZ& A, bool& tidyA, const TMergePiece& B, bool& reversed, const TXYZ& P,
                               TAXYZ& result, bool& tidyResult) {
  if (A.size() < 4 || B.Form(reversed).size() < 4) return false;
  const bool turnA = !IsPolygonCCW2D(A);
  const bool formB = B.IsCCW(reversed) ? reversed : !reversed;
  TAXYZ copyOfA;
  bool keptA = false;
  const TAXYZ& tidiedA = TidiedA(A, turnA, tidyA, copyOfA, keptA);
  if (!InnerRing(tidiedA, B.Tidy(formB), P)) return false;
  reversed = formB;
  TakeA(A, tidyA, turnA, tidiedA, copyOfA, keptA, result, tidyResult);
  return true;
}
