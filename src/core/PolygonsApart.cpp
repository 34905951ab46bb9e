#include "core/PolygonsApart.h"

#include <algorithm>
#include <cmath>

#include "core/MergePiece.h"
#include "core/Offsets.h"
#include "core/Triangulation.h"

namespace {

// The merges take points within a millimetre as one and points within a millimetre of an edge
// as on it; boxes this far apart leave a wide margin over both.
constexpr double kApartMargin = 0.01;

bool BoxesApart(const TPlanBox& a, const TPlanBox& b) {
  return b.minX - a.maxX > kApartMargin || a.minX - b.maxX > kApartMargin || b.minY - a.maxY > kApartMargin ||
         a.minY - b.maxY > kApartMargin;
}

}  // namespace

bool PlanBoxOf(const TAXYZ& points, TPlanBox& box) {
  for (const TXYZ& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    box.minX = std::min(box.minX, p.x);
    box.minY = std::min(box.minY, p.y);
    box.maxX = std::max(box.maxX, p.x);
    box.maxY = std::max(box.maxY, p.y);
  }
  return !points.empty();
}

bool PolygonsApartInPlan(const TAXYZ& A, const TAXYZ& B) {
  TPlanBox a;
  TPlanBox b;
  if (!PlanBoxOf(A, a) || !PlanBoxOf(B, b)) return false;
  return BoxesApart(a, b);
}

bool PolygonsApartInPlan(const TAXYZ& A, const TMergePiece& B) {
  TPlanBox a;
  const TPlanBox* b = B.PlanBox();
  if (b == nullptr || !PlanBoxOf(A, a)) return false;
  return BoxesApart(a, *b);
}

// The steps of DoManyPolygons that lists apart reach: the early returns on short lists, both
// lists turned counter-clockwise in place and tidied, then "no contact", which gives A tidied.
TAXYZ DoManyPolygonsApart(TAXYZ& A, TAXYZ& B) {
  bool tidyA = false;
  bool tidyResult = false;
  return DoManyPolygonsApart(A, tidyA, B, tidyResult);
}

namespace {

// A turned counter-clockwise in place and tidied, as the merge makes it; the tidying is left out
// when it would change nothing.
TAXYZ TurnedTidy(TAXYZ& A, bool& tidyA, bool& keptAll) {
  if (!IsPolygonCCW2D(A)) {
    ReversePoints(A);
    tidyA = false;
  }
  TAXYZ tidy = A;
  keptAll = tidyA || CleanPolygon(tidy);
  return tidy;
}

}  // namespace

TAXYZ DoManyPolygonsApart(TAXYZ& A, bool& tidyA, TAXYZ& B, bool& tidyResult) {
  tidyResult = false;
  if (A.size() < 4 || B.size() < 4) return {};
  bool keptAll = false;
  TAXYZ tidyOfA = TurnedTidy(A, tidyA, keptAll);
  if (!IsPolygonCCW2D(B)) ReversePoints(B);
  if (tidyOfA.size() < 4) return {};
  TAXYZ tidyB = B;
  CleanPolygon(tidyB);
  if (tidyB.size() < 4) return {};
  tidyResult = keptAll;
  return tidyOfA;
}

TAXYZ DoManyPolygonsApart(TAXYZ& A, bool& tidyA, const TMergePiece& B, bool& reversed, bool& tidyResult) {
  tidyResult = false;
  if (A.size() < 4 || B.Form(reversed).size() < 4) return {};
  bool keptAll = false;
  TAXYZ tidyOfA = TurnedTidy(A, tidyA, keptAll);
  if (!B.IsCCW(reversed)) reversed = !reversed;
  if (tidyOfA.size() < 4) return {};
  if (B.Tidy(reversed).size() < 4) return {};
  tidyResult = keptAll;
  return tidyOfA;
}

bool ApartLeavesOutline(const TAXYZ& A, bool tidyA, const TMergePiece& B, bool& reversed) {
  if (!tidyA || !IsPolygonCCW2D(A)) return false;
  // The steps of the merge above: it turns the piece once both lists have four points or more.
  if (A.size() >= 4 && B.Form(reversed).size() >= 4 && !B.IsCCW(reversed)) reversed = !reversed;
  return true;
}
