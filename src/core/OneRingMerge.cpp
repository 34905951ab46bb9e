#include "core/OneRingMerge.h"

#include <algorithm>
#include <cmath>

#include "core/Offsets.h"
#include "core/PointBits.h"
#include "core/Predicates.h"
#include "core/Triangulation.h"

// Why the merge gives the second ring here (A' and B' are the turned, tidied copies; n points):
// - Every point of A' is a node of B' and no other node of B' lies within the merge's tolerance
//   of it, so marking A' finds exactly that node: every node of both rings is "on the outline"
//   and the marking of B' inserts nothing.
// - The crossing search tests each edge of B' against each edge of A'. An edge against itself
//   gives no crossing: its denominator is a product minus the same product, zero; so does an
//   edge whose end is the other's start: the crossing is worked out at exactly the start of B's
//   edge (t numerator zero), or at its end within a few units in the last place, and a crossing
//   within the tolerance of an end of B's edge is no crossing (hence the bound on the
//   coordinates and on the spread of heights: the crossing takes the height of the edge's
//   start). Products are rounded one by one; the build does not fuse them. The other pairs are
//   tested below exactly as the search tests them.
// - With no crossing and every node on the outline, A' lies in B' and B' in A'; the two rings
//   have the same edges, so P is inside both or outside both, and outside both the merge gives
//   B' (with whether tidying kept B whole).

namespace {

// The merges' tolerance: points closer on every axis are one point.
constexpr double kTol = kSamePointTolerance;
// Coordinates this large keep the rounding of a crossing at an edge's end far below kTol.
constexpr double kCoordinateBound = 1e6;
// Longer rings are left to the merge: the pairs of edges grow with the square.
constexpr std::size_t kMaxPoints = 64;

// The list turned (when `turn`) and tidied, as the merge makes its copy of a list not known to be
// tidy; `keptAll` tells whether the tidying kept every point.
TAXYZ TurnedTidied(const TAXYZ& list, bool turn, bool& keptAll) {
  TAXYZ copy = list;
  if (turn) ReversePoints(copy);
  keptAll = CleanPolygon(copy);
  return copy;
}

// The closed ring's n points are finite, within the bound, of heights spread less than kTol and
// pairwise apart on some axis by kTol or more.
bool PointsWellApart(const TAXYZ& ring, std::size_t n) {
  double zMin = ring[0].z;
  double zMax = ring[0].z;
  for (std::size_t i = 0; i < n; ++i) {
    const TXYZ& p = ring[i];
    if (!(std::fabs(p.x) <= kCoordinateBound && std::fabs(p.y) <= kCoordinateBound && std::isfinite(p.z)))
      return false;
    zMin = std::min(zMin, p.z);
    zMax = std::max(zMax, p.z);
    for (std::size_t j = 0; j < i; ++j)
      if (SamePoint3D(ring[j], p, kTol)) return false;
  }
  return zMax - zMin < kTol;
}

// Where ring B starts in ring A (closed lists of n points each), when B is A rotated to the last
// bit; n when it is not.
std::size_t RotationOf(const TAXYZ& A, const TAXYZ& B, std::size_t n) {
  std::size_t k = 0;
  while (k < n && !SameBits(A[k], B[0])) ++k;
  if (k == n) return n;
  for (std::size_t i = 1; i < n; ++i)
    if (!SameBits(A[(k + i) % n], B[i])) return n;
  return k;
}

// Whether the crossing search of the merge finds a crossing of two edges of the ring that share
// no point: edge e as the searched ring's edge, edge f as the other's.
bool FarEdgesCross(const TAXYZ& ring, std::size_t n) {
  for (std::size_t e = 0; e < n; ++e) {
    for (std::size_t f = 0; f < n; ++f) {
      if (f == e || (f + 1) % n == e || (e + 1) % n == f) continue;
      TXYZ meet;
      if (SegmentsIntersection2D(ring[e], ring[e + 1], ring[f], ring[f + 1], meet) &&
          !SamePoint3D(meet, ring[e], kTol) && !SamePoint3D(meet, ring[e + 1], kTol))
        return true;
    }
  }
  return false;
}

}  // namespace

bool DoManyPolygonsOfOneRing(TAXYZ& A, bool& tidyA, TAXYZ& B, const TXYZ& P, TAXYZ& result, bool& tidyResult) {
  if (A.size() < 4 || B.size() < 4) return false;
  const bool turnA = !IsPolygonCCW2D(A);
  const bool turnB = !IsPolygonCCW2D(B);
  // An outline known to be tidy and counter-clockwise is its own tidied copy (turning it makes it
  // unknown again).
  const bool ownCopy = turnA || !tidyA;
  bool keptA = false;
  bool keptB = false;
  TAXYZ copyOfA;
  if (ownCopy) copyOfA = TurnedTidied(A, turnA, keptA);
  const TAXYZ& tidiedA = ownCopy ? copyOfA : A;
  // Tidying takes points out and closes the list: B cannot come to more than one point over its size.
  if (B.size() + 1 < tidiedA.size()) return false;
  TAXYZ tidiedB = TurnedTidied(B, turnB, keptB);
  const std::size_t size = tidiedA.size();
  if (size < 4 || size > kMaxPoints + 1 || tidiedB.size() != size) return false;
  const std::size_t n = size - 1;
  if (!SameBits(tidiedA[n], tidiedA[0]) || !SameBits(tidiedB[n], tidiedB[0])) return false;
  if (!PointsWellApart(tidiedA, n) || RotationOf(tidiedA, tidiedB, n) == n) return false;
  if (FarEdgesCross(tidiedA, n) || PointInPolygon2D(tidiedB, P)) return false;
  if (turnA) {
    ReversePoints(A);
    tidyA = false;
  }
  if (turnB) ReversePoints(B);
  result = std::move(tidiedB);
  tidyResult = keptB;
  return true;
}
