/*
 * Sums triangle areas and uses that measure to pick the main loop of a tangled outline.
 * LargestLoopOfPolygon splits twice, first at repeated vertices and then at crossing edges, and
 * the largest candidate goes on after each split. The other functions are independent passes over
 * a list, and no state survives a call.
 */
#include "core/PointLists.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/Predicates.h"
#include "core/RingLoops.h"
#include "core/SpaceRoutines.h"
#include "core/Triangulation.h"
#include "core/VectorMath.h"

namespace {

// Points closer than this on every axis are one vertex (closing points, repeated vertices).
constexpr double kSamePointTol = 0.001;
// Points closer than this on every axis are duplicates for RemoveDuplicatePoints.
constexpr double kDuplicateTol = 0.01;
// A polyline must be longer than the cut distance by this much to be cut.
constexpr double kCutMargin = 0.001;

// Index of the loop of largest area; the earliest among equal areas.
std::size_t LargestLoopIndex(const TAAXYZ& loops) {
  // At least one loop is required, since the first is read unchecked.
  std::size_t best = 0;
  double bestArea = PolygonArea(loops[0]);
  for (std::size_t k = 1; k < loops.size(); ++k) {
    const double area = PolygonArea(loops[k]);
    if (area > bestArea) {
      bestArea = area;
      best = k;
    }
  }
  return best;
}

}  // namespace

double PolygonArea(const TAXYZ& Poly) {
  if (Poly.size() < 3) return 0;
  TASimpleTr triangles;
  TriangulatePolygonCopy(Poly, triangles);
  double area = 0;
  for (const TSimpleTr& tr : triangles) area += TriangleArea(tr[0], tr[1], tr[2]);
  return area;
}

void LargestLoopOfPolygon(TAXYZ& Poly) {
  if (Poly.size() < 3) {
    Poly.clear();
    return;
  }
  // The closing point is dropped first: it repeats the first vertex and would itself count as a
  // repeat in the split below.
  TAXYZ Q = Poly;
  while (Q.size() > 1 && SamePoint3D(Q.back(), Q.front(), kSamePointTol)) Q.pop_back();
  if (Q.size() <= 2) {
    Poly.clear();
    return;
  }

  TAAXYZ loops = SplitAtRepeatedVertices(Q);
  if (!loops.empty()) {
    // The unsplit outline competes with its own loops. It stands last, so a loop of equal area
    // wins.
    loops.push_back(std::move(Q));
    Q = std::move(loops[LargestLoopIndex(loops)]);
  }
  if (Q.size() < 4) {
    Poly = std::move(Q);
    return;
  }

  // Closed again so that the edge from the last vertex to the first is in the list searched for
  // crossings.
  Q.push_back(Q.front());
  loops = SplitAtCrossings(Q);
  if (!loops.empty()) {
    loops.push_back(std::move(Q));
    Q = std::move(loops[LargestLoopIndex(loops)]);
  }
  if (!Q.empty() && !SamePoint3D(Q.back(), Q.front(), kSamePointTol)) Q.push_back(Q.front());
  Poly = std::move(Q);
}

void RemoveDuplicatePoints(TAXYZ& Points) {
  if (Points.size() < 2) return;
  // Survivors are packed into the first `kept` places; kept never passes k, so no unread point is
  // overwritten. Of x = 0, 0.008 and 0.016 the second goes but the third stays, as only survivors
  // are compared.
  std::size_t kept = 1;
  for (std::size_t k = 1; k < Points.size(); ++k) {
    bool duplicate = false;
    for (std::size_t s = 0; s < kept && !duplicate; ++s)
      duplicate = SamePoint3D(Points[s], Points[k], kDuplicateTol);
    if (!duplicate) Points[kept++] = Points[k];
  }
  Points.resize(kept);
}

void SetPointsZ(TAXYZ& Points, double z) {
  for (TXYZ& p : Points) p.z = z;
}

void DividePolyline(const TAXYZ& Points, double dist, TAXYZ& Head, TAXYZ& Tail) {
  Head.clear();
  Tail.clear();
  if (Points.empty()) return;
  Head.push_back(Points[0]);
  double rest = dist;
  for (std::size_t k = 0; k + 1 < Points.size(); ++k) {
    const double length = Distance3D(Points[k], Points[k + 1]);
    // Here rest is the way still to go from Points[k]. With segments of 3 and 4 and dist 5, the
    // first leaves rest = 2 and the cut falls 2 along the second. With dist 3 the cut waits for
    // the second segment's start.
    if (length - rest > kCutMargin) {
      const TXYZ cut = PointAlongLine(Points[k], Points[k + 1], rest);
      Head.push_back(cut);
      Tail.reserve(Points.size() - k);
      Tail.push_back(cut);
      Tail.insert(Tail.end(), Points.begin() + k + 1, Points.end());
      return;
    }
    Head.push_back(Points[k + 1]);
    rest -= length;
  }
}

TAXYZ SortPointsByDistance(const TXYZ& P, const TAXYZ& Points) {
  std::vector<std::pair<double, std::size_t>> order;
  order.reserve(Points.size());
  // Each distance is computed once and sorted with its index, not anew in every comparison.
  for (std::size_t k = 0; k < Points.size(); ++k) order.emplace_back(Distance3D(P, Points[k]), k);
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  TAXYZ sorted;
  sorted.reserve(Points.size());
  for (const auto& entry : order) sorted.push_back(Points[entry.second]);
  return sorted;
}

TAXYZ PointsBoundingBox(const TAXYZ& Points) {
  if (Points.empty()) return {};
  TXYZ lo = Points[0];
  TXYZ hi = Points[0];
  for (const TXYZ& p : Points) {
    lo.x = std::min(lo.x, p.x);
    lo.y = std::min(lo.y, p.y);
    lo.z = std::min(lo.z, p.z);
    hi.x = std::max(hi.x, p.x);
    hi.y = std::max(hi.y, p.y);
    hi.z = std::max(hi.z, p.z);
  }
  return {lo, hi};
}
