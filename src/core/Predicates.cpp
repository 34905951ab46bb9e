#include "core/Predicates.h"

#include <algorithm>
#include <cmath>

#include "core/PlanCrossing.h"
#include "core/PointLists.h"
#include "core/SpaceRoutines.h"
#include "core/VectorMath.h"

namespace {

// Side and position measures of PointToSegmentClass2D below this (relative to the segment's
// length) count as zero.
constexpr double kSegmentClassSnap = 1e-4;

// Corner coincidence in SegmentTriangleIntersection: a centimetre.
constexpr double kTriangleCornerTolerance = 0.01;

// Plane values below this count as zero in SegmentPlaneIntersectionABCD.
constexpr double kPlaneTolerance = 0.001;

TXYZ PointAtT(const TXYZ& A, const TXYZ& B, double t) {
  return TXYZ{A.x + t * (B.x - A.x), A.y + t * (B.y - A.y), A.z};
}

bool InClosedUnit(double v) {
  return v >= 0 && v <= 1;
}

bool InOpenUnit(double v) {
  return v > 0 && v < 1;
}

// The collinear case of the overlap-aware intersections (den exactly 0).
bool CollinearMeeting(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D, double tNum, TXYZ& X) {
  if (tNum != 0) return false;  // parallel, distinct lines
  const std::uint8_t classC = PointToSegmentClass2D(A, B, C);
  const std::uint8_t classD = PointToSegmentClass2D(A, B, D);
  const auto offLine = [](std::uint8_t code) {
    return code == kSegmentClassNone || code == kSegmentClassLeft || code == kSegmentClassRight;
  };
  if (offLine(classC) || offLine(classD)) return false;
  if (classC == kSegmentClassOn) {
    X = C;
    return true;
  }
  if (classD == kSegmentClassOn) {
    X = D;
    return true;
  }
  if (classC == classD) return false;  // both before A or both past B
  X = A;                               // CD covers AB
  return true;
}

bool AnyEndsMeet2D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D) {
  return SamePoint2D(A, C, kSamePointTolerance) || SamePoint2D(A, D, kSamePointTolerance) ||
         SamePoint2D(B, C, kSamePointTolerance) || SamePoint2D(B, D, kSamePointTolerance);
}

// Calls visit(Xi, Xj) for each edge of a ring under the crossing rule: without a closing edge
// when the last point repeats the first, with one otherwise.
template <typename Visit>
void ForEachRingEdge(const TAXYZ& Poly, Visit&& visit) {
  const size_t n = Poly.size();
  if (n == 0) return;
  for (size_t i = 0; i + 1 < n; ++i) visit(Poly[i], Poly[i + 1]);
  if (!SamePoint2D(Poly[0], Poly[n - 1], kSamePointTolerance)) visit(Poly[n - 1], Poly[0]);
}

// Whether the horizontal ray from P to the right crosses edge I-J (the even-odd rule).
bool RayCrossesEdge(const TXYZ& I, const TXYZ& J, const TXYZ& P) {
  if ((P.y >= I.y && P.y < J.y) || (P.y >= J.y && P.y < I.y)) {
    const double xc = (J.x - I.x) * (P.y - I.y) / (J.y - I.y) + I.x;
    return P.x < xc;
  }
  return false;
}

// Plan coordinates no larger than this: the rounding of an edge's foot point stays far below the
// millimetre of the tests (a few units in the last place of 1e9 are about 1e-6).
constexpr double kModerateCoordinate = 1e9;

// Finite and moderate in plan (a value that is not a number is not).
bool ModerateInPlan(const TXYZ& p) {
  return std::fabs(p.x) <= kModerateCoordinate && std::fabs(p.y) <= kModerateCoordinate;
}

// The plan foot of P on IJ lies in IJ's box up to the rounding of moderate coordinates, so a P
// farther than twice the point tolerance beyond that box on x or y is farther than the tolerance
// from the edge in plan: its distance need not be computed. Only for moderate I, J and P.
bool FarBeyondEdgeBox2D(const TXYZ& I, const TXYZ& J, const TXYZ& P) {
  constexpr double reach = 2 * kSamePointTolerance;
  return P.x - std::max(I.x, J.x) > reach || std::min(I.x, J.x) - P.x > reach || P.y - std::max(I.y, J.y) > reach ||
         std::min(I.y, J.y) - P.y > reach;
}

int Sign(double v) {
  return (v > 0) - (v < 0);
}

}  // namespace

bool SamePolyline3D(const TAXYZ& A, const TAXYZ& B, double tol) {
  if (A.empty() || A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (!SamePoint3D(A[i], B[i], tol)) return false;
  return true;
}

std::uint8_t PointToSegmentClass2D(const TXYZ& A, const TXYZ& B, const TXYZ& P) {
  const double dx = B.x - A.x;
  const double dy = B.y - A.y;
  const double squaredLength = dx * dx + dy * dy;
  if (squaredLength == 0) return kSegmentClassNone;
  double t = ((P.x - A.x) * dx + (P.y - A.y) * dy) / squaredLength;
  if (std::fabs(t) < kSegmentClassSnap) t = 0;
  double s = ((A.y - P.y) * dx - (A.x - P.x) * dy) / squaredLength;
  if (std::fabs(s) < kSegmentClassSnap) s = 0;
  if (std::isnan(t) || std::isnan(s)) return kSegmentClassNone;
  if (s < 0) return kSegmentClassLeft;
  if (s > 0) return kSegmentClassRight;
  if (t < 0) return kSegmentClassBeforeA;
  if (t > 1) return kSegmentClassBeyondB;
  return kSegmentClassOn;
}

bool LinesIntersection2D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D, TXYZ& X) {
  const TPlanCrossing k = MakePlanCrossing(A, B, C, D);
  if (k.den == 0) return false;
  X = PointAtT(A, B, k.tNum / k.den);
  return true;
}

bool SegmentsIntersection2D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D, TXYZ& X) {
  const TPlanCrossing k = MakePlanCrossing(A, B, C, D);
  if (k.den == 0) return false;
  const double t = k.tNum / k.den;
  if (!InClosedUnit(t) || !InClosedUnit(k.uNum / k.den)) return false;
  X = PointAtT(A, B, t);
  return true;
}

bool SegmentsIntersectionOverlap2D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D, TXYZ& X) {
  const TPlanCrossing k = MakePlanCrossing(A, B, C, D);
  if (k.den == 0) return CollinearMeeting(A, B, C, D, k.tNum, X);
  const double t = k.tNum / k.den;
  if (!InClosedUnit(t) || !InClosedUnit(k.uNum / k.den)) return false;
  X = PointAtT(A, B, t);
  return true;
}

bool SegmentsIntersectionStrict2D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D, TXYZ& X) {
  const TPlanCrossing k = MakePlanCrossing(A, B, C, D);
  if (k.den == 0) return CollinearMeeting(A, B, C, D, k.tNum, X);
  const double t = k.tNum / k.den;
  if (!InOpenUnit(t) || !InOpenUnit(k.uNum / k.den)) return false;
  X = PointAtT(A, B, t);
  return true;
}

bool SegmentsCrossInner2D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D, TXYZ& X) {
  const TPlanCrossing k = MakePlanCrossing(A, B, C, D);
  if (k.den == 0) return false;
  const double t = k.tNum / k.den;
  // Most pairs cross nowhere inside: their positions are tested before the ends.
  if (!InOpenUnit(t) || !InOpenUnit(k.uNum / k.den)) return false;
  if (AnyEndsMeet2D(A, B, C, D)) return false;
  X = PointAtT(A, B, t);
  return true;
}

bool SegmentCrossesPolyline(const TXYZ& A, const TXYZ& B, const TAXYZ& Poly) {
  TXYZ X;
  for (size_t i = 0; i + 1 < Poly.size(); ++i)
    if (SegmentsIntersection2D(A, B, Poly[i], Poly[i + 1], X)) return true;
  return false;
}

bool SegmentCrossesPolylineInner(const TXYZ& A, const TXYZ& B, const TAXYZ& Poly, TXYZ& X) {
  for (size_t i = 0; i + 1 < Poly.size(); ++i)
    if (SegmentsCrossInner2D(A, B, Poly[i], Poly[i + 1], X)) return true;
  return false;
}

bool SegmentPolylineCrossings(const TXYZ& P, const TXYZ& Q, const TAXYZ& Poly, TAXYZ& Points) {
  bool found = false;
  for (size_t i = 0; i + 1 < Poly.size(); ++i) {
    TXYZ X;
    if (!SegmentsIntersection2D(P, Q, Poly[i], Poly[i + 1], X)) continue;
    if (!found) Points.clear();
    found = true;
    bool repeated = false;
    for (const TXYZ& known : Points) repeated = repeated || SamePoint2D(known, X, kSamePointTolerance);
    if (!repeated) Points.push_back(X);
  }
  if (Points.size() > 1) Points = SortPointsByDistance(P, Points);
  return found;
}

bool SegmentsOverlap(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D, TXYZ& S, TXYZ& E, TXYZ& SC,
                     TXYZ& EC) {
  // Distances from a point X0 that lies beyond A on the far side from B, farther than either
  // segment reaches: they order the four ends along the line.
  const double reach = Distance3D(A, B) + Distance3D(C, D);
  const TXYZ X0 = PointAlongLine(A, B, -reach);
  const double dA = Distance3D(X0, A);
  const double dB = Distance3D(X0, B);
  double dC = Distance3D(X0, C);
  double dD = Distance3D(X0, D);
  if (!std::isfinite(dA + dB + dC + dD)) return false;
  if ((dA - dC > kSamePointTolerance && dA - dD > kSamePointTolerance) ||
      (dC - dB > kSamePointTolerance && dD - dB > kSamePointTolerance))
    return false;
  const bool reversed = dD < dC;
  const TXYZ& first = reversed ? D : C;
  const TXYZ& last = reversed ? C : D;
  if (reversed) std::swap(dC, dD);
  const TXYZ start = dA > dC ? A : first;
  const TXYZ end = dD > dB ? B : last;
  S = start;
  E = end;
  SC = NearestPointOnSegment3D(C, D, reversed ? end : start);
  EC = NearestPointOnSegment3D(C, D, reversed ? start : end);
  return true;
}

bool PointInTriangle3D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& P) {
  // Each sub-triangle's normal is compared with the triangle's own normal, so the test works in
  // any plane (a sum of components would vanish for every plane whose normal is perpendicular
  // to (1, 1, 1), such as a wall at 45 degrees in plan).
  // A point is inside when all three share one strict sign; most points asked lie outside, and
  // the first sub-triangle of another sign (or of none) tells it without computing the rest.
  const TXYZ N = TriangleNormal(A, B, C);
  const double s1 = DotVectors3D(TriangleNormal(P, A, B), N);
  if (!(s1 > 0) && !(s1 < 0)) return false;
  const double s2 = DotVectors3D(TriangleNormal(P, B, C), N);
  if (s1 > 0 ? !(s2 > 0) : !(s2 < 0)) return false;
  const double s3 = DotVectors3D(TriangleNormal(P, C, A), N);
  return s1 > 0 ? s3 > 0 : s3 < 0;
}

bool PointInTriangleStrict2D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& P) {
  const double c1 = CrossProduct2D(P, A, B);
  const double c2 = CrossProduct2D(P, B, C);
  const double c3 = CrossProduct2D(P, C, A);
  return (c1 > 0 && c2 > 0 && c3 > 0) || (c1 < 0 && c2 < 0 && c3 < 0);
}

bool PointInTriangle2D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& P) {
  // The space test on the points laid flat is exactly the strict plan test.
  return PointInTriangleStrict2D(A, B, C, P);
}

bool PointInTriangleNonStrict2D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& P) {
  // Twice the area below which a triangle counts as degenerate.
  constexpr double kDegenerateArea = 0.001;
  const double c1 = CrossProduct2D(P, A, B);
  const double c2 = CrossProduct2D(P, B, C);
  const double c3 = CrossProduct2D(P, C, A);
  const bool sameSide = (c1 >= 0 && c2 >= 0 && c3 >= 0) || (c1 < 0 && c2 < 0 && c3 < 0);
  return sameSide && std::fabs(c1) + std::fabs(c2) + std::fabs(c3) > kDegenerateArea;
}

bool PointInPolygon2D(const TAXYZ& Poly, const TXYZ& P) {
  bool inside = false;
  ForEachRingEdge(Poly, [&](const TXYZ& I, const TXYZ& J) {
    if (RayCrossesEdge(I, J, P)) inside = !inside;
  });
  return inside;
}

bool PointStrictlyInPolygon2D(const TAXYZ& Poly, const TXYZ& P) {
  bool moderate = ModerateInPlan(P);
  for (const TXYZ& vertex : Poly) {
    if (SamePoint2D(vertex, P, kSamePointTolerance)) return false;
    moderate = moderate && ModerateInPlan(vertex);
  }
  bool inside = false;
  bool onOutline = false;
  ForEachRingEdge(Poly, [&](const TXYZ& I, const TXYZ& J) {
    if (onOutline) return;  // the answer is "outside" already
    if (!(moderate && FarBeyondEdgeBox2D(I, J, P)) && DistanceToSegment2D(I, J, P) < kSamePointTolerance)
      onOutline = true;
    if (RayCrossesEdge(I, J, P)) inside = !inside;
  });
  return inside && !onOutline;
}

bool SegmentTriangleIntersection(const TXYZ& P0, const TXYZ& P1, const TXYZ& A, const TXYZ& B, const TXYZ& C,
                                 TXYZ& X) {
  const auto nearCorner = [&](const TXYZ& p) {
    return SamePoint3D(p, A, kTriangleCornerTolerance) || SamePoint3D(p, B, kTriangleCornerTolerance) ||
           SamePoint3D(p, C, kTriangleCornerTolerance);
  };
  if (nearCorner(P0)) {
    X = P0;
    return true;
  }
  if (nearCorner(P1)) {
    X = P1;
    return true;
  }
  double a, b, c, d;
  PlaneByPoints(A, B, C, a, b, c, d);
  const double w0 = a * P0.x + b * P0.y + c * P0.z + d;
  const double w1 = a * P1.x + b * P1.y + c * P1.z + d;
  if (Sign(w0) == Sign(w1)) return false;
  const double H = a * (P0.x - P1.x) + b * (P0.y - P1.y) + c * (P0.z - P1.z);
  if (H == 0) return false;
  const double k = w0 / H;
  X = TXYZ{P0.x + k * (P1.x - P0.x), P0.y + k * (P1.y - P0.y), P0.z + k * (P1.z - P0.z)};
  if (nearCorner(X)) return true;
  return PointInTriangleByArea(A, B, C, X);
}

namespace {

// The shared steps of the two segment-plane routines; `zero` tells a plane value that counts as
// zero.
template <typename IsZero>
int SegmentAgainstPlane(const TXYZ& A, const TXYZ& B, double a, double b, double c, double d, IsZero zero,
                        bool setXWhenInPlane, TXYZ& X) {
  const double wA = a * A.x + b * A.y + c * A.z + d;
  const double wB = a * B.x + b * B.y + c * B.z + d;
  if (zero(wA) && zero(wB)) {
    if (setXWhenInPlane) X = A;
    return kPlaneSegmentIn;
  }
  if (zero(wA)) {
    X = A;
    return kPlaneAtStart;
  }
  if (zero(wB)) {
    X = B;
    return kPlaneAtEnd;
  }
  if (Sign(wA) == Sign(wB)) return kPlaneNoCrossing;
  const double D = a * (A.x - B.x) + b * (A.y - B.y) + c * (A.z - B.z);
  if (zero(D)) return kPlaneNoCrossing;
  const double k = wA / D;
  X = TXYZ{A.x + k * (B.x - A.x), A.y + k * (B.y - A.y), A.z + k * (B.z - A.z)};
  return kPlaneCrossing;
}

}  // namespace

int SegmentPlaneIntersection(const TXYZ& A, const TXYZ& B, const TXYZ& P1, const TXYZ& P2, const TXYZ& P3,
                             TXYZ& X) {
  double a, b, c, d;
  PlaneByPoints(P1, P2, P3, a, b, c, d);
  return SegmentAgainstPlane(
      A, B, a, b, c, d, [](double v) { return v == 0; }, false, X);
}

int SegmentPlaneIntersectionABCD(const TXYZ& A, const TXYZ& B, double a, double b, double c, double d,
                                 TXYZ& X) {
  return SegmentAgainstPlane(
      A, B, a, b, c, d, [](double v) { return std::fabs(v) < kPlaneTolerance; }, true, X);
}
