/*
 * Works out lengths, angles, areas, overlaps and nearest distances from coordinates passed in, and
 * keeps no state between calls, so the functions may be called in any order. The space and plan
 * variants share one helper that takes the distance function or the number of axes. Larger
 * questions rest on smaller ones: the containment test with a given tolerance sums triangle areas,
 * the polygon test asks about one point at a time, and the distance to a plane measures to the
 * projected point. Degenerate input is mostly answered with 0 or false.
 */
#include "core/SpaceRoutines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Angles.h"
#include "core/Predicates.h"
#include "core/Transforms.h"
#include "core/TriangleByArea.h"
#include "core/VectorMath.h"

namespace {

// Heron's product s(s-a)(s-b)(s-c) below this counts as 0: triangles under a hundredth of a
// square metre have no area.
constexpr double kSquaredAreaZero = 1e-4;
// Boxes grow by this in PointInBox and must overlap by more than this in BoxesOverlap.
constexpr double kBoxTolerance = 0.001;
// Degenerate directions and near-parallel lines in the closest-point routines.
constexpr double kLineDegenerate = 1e-4;

double PolylineLengthBy(const TAXYZ& Points, double (*distance)(const TXYZ&, const TXYZ&)) {
  double length = 0;
  // Writing i + 1 < size() rather than i < size() - 1 matters for an empty list, where the
  // unsigned subtraction would wrap round to a huge count.
  for (size_t i = 0; i + 1 < Points.size(); ++i) length += distance(Points[i], Points[i + 1]);
  return length;
}

// Whether the boxes overlap by more than the tolerance on the given axes (x, y, z in order).
bool BoxesOverlapOnAxes(const TBox& Box1, const TBox& Box2, int axes) {
  const auto coord = [](const TXYZ& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; };
  for (int axis = 0; axis < axes; ++axis) {
    const double a0 = coord(Box1[0], axis), a1 = coord(Box1[1], axis);
    const double b0 = coord(Box2[0], axis), b1 = coord(Box2[1], axis);
    // Spans overlap when their centres are closer than the sum of their half widths. For [0, 2]
    // and [1.5, 4] the gap is 1.75 and the half widths add up to 2.25, so they overlap by 0.5. The
    // absolute widths let the corners come in either order.
    const double centreGap = std::fabs((a0 + a1) / 2 - (b0 + b1) / 2);
    const double halfSum = std::fabs(a1 - a0) / 2 + std::fabs(b1 - b0) / 2;
    // Negating the comparison makes a coordinate that is not a number count as no overlap.
    if (!(centreGap - halfSum < -kBoxTolerance)) return false;
  }
  return true;
}

bool AllBelow(const TXYZ& v, double limit) {
  return std::fabs(v.x) < limit && std::fabs(v.y) < limit && std::fabs(v.z) < limit;
}

}  // namespace

double PolylineLength(const TAXYZ& Points) {
  return PolylineLengthBy(Points, Distance3D);
}

double PolylineLength2D(const TAXYZ& Points) {
  return PolylineLengthBy(Points, Distance2D);
}

double TriangleArea(const TXYZ& A, const TXYZ& B, const TXYZ& C) {
  const double a = Distance3D(A, B);
  const double b = Distance3D(B, C);
  const double c = Distance3D(C, A);
  const double s = (a + b + c) / 2;
  double r = s * (s - a) * (s - b) * (s - c);
  // The product is the squared area, so the limit of 1e-4 means an area of 0.01: legs of 0.1 and
  // 0.1 give 0.005, squared 0.000025, and the result is 0.
  if (std::fabs(r) < kSquaredAreaZero) r = 0;
  // Rounding can leave a large, nearly flat triangle with a negative product: no area.
  return r > 0 ? std::sqrt(r) : 0;
}

double MinTriangleAngle(const TXYZ& A, const TXYZ& B, const TXYZ& C) {
  const double atB = AngleBetweenSegments(B, A, B, C);
  const double atC = AngleBetweenSegments(C, B, C, A);
  const double atA = 180 - (atB + atC);
  // If either measured angle is not a number, so is atA. Standing first in the list it stays the
  // minimum, since comparisons with it are false, and the finite check then returns 0.
  const double smallest = std::min({atA, atB, atC});
  return std::isfinite(smallest) ? smallest : 0;
}

double MinRingTriangleAngle(const TPolyPoint& A, const TPolyPoint& B, const TPolyPoint& C) {
  const double bc = Distance3D(B.pnt, C.pnt);
  const double ab = Distance3D(A.pnt, B.pnt);
  const double ac = Distance3D(A.pnt, C.pnt);
  // Each side is a divisor in the cosines below, so coinciding points must leave here.
  if (bc == 0 || ab == 0 || ac == 0) return 0;
  // Rounding may push a cosine of a flat triangle just past 1.
  const auto angle = [](double cosine) { return std::acos(std::clamp(cosine, -1.0, 1.0)); };
  // With ab = 3, ac = 4 and bc = 5 the cosine at A is 0 (90 degrees) and at C 0.8 (about 36.9),
  // leaving about 53.1 at B; the result is 36.9.
  const double atA = angle((ab * ab + ac * ac - bc * bc) / (2 * ab * ac));
  const double atC = angle((bc * bc + ac * ac - ab * ab) / (2 * bc * ac));
  const double atB = std::numbers::pi - (atA + atC);
  const double smallest = std::min({atA, atB, atC}) * 180 / std::numbers::pi;
  return std::isfinite(smallest) ? smallest : 0;
}

double SignedDistanceToPolygon2D(const TXYZ& P, const TAXYZ& Polygon) {
  if (Polygon.size() < 3) return 0;
  double nearest = DistanceToSegment2D(Polygon[0], Polygon[1], P);
  for (size_t i = 1; i + 1 < Polygon.size(); ++i)
    nearest = std::min(nearest, DistanceToSegment2D(Polygon[i], Polygon[i + 1], P));
  if (!std::isfinite(nearest) || nearest < 0) return 0;
  return PointInPolygon2D(Polygon, P) ? -nearest : nearest;
}

bool PointInTriangleByArea(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& P) {
  return !FarOutsideTriangleByArea(A, B, C, P) && PointInTriangleByAreaFull(A, B, C, P);
}

bool PointInTriangleByAreaTol(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& P, double Tol) {
  const double area = TriangleArea(A, B, C);
  const double a1 = TriangleArea(P, C, B);
  const double a2 = TriangleArea(A, P, C);
  const double a3 = TriangleArea(B, A, P);
  if (std::isnan(area) || std::isnan(a1) || std::isnan(a2) || std::isnan(a3)) return false;
  // For corners (0,0), (4,0), (0,3) the area is 6. P = (1,1) gives 2.5 + 1.5 + 2 = 6 and is
  // inside; P = (4,3) gives 6 + 6 + 6 = 18 and is outside.
  return std::fabs(area) > Tol && std::fabs(a1 + a2 + a3 - area) < Tol;
}

bool PointInBox(const TXYZ& P, const TXYZ& Min, const TXYZ& Max) {
  const double t = kBoxTolerance;
  return Min.x - t <= P.x && P.x <= Max.x + t && Min.y - t <= P.y && P.y <= Max.y + t && Min.z - t <= P.z &&
         P.z <= Max.z + t;
}

bool PointInBox2D(const TXYZ& P, const TBox& Box) {
  return Box[0].x <= P.x && P.x <= Box[1].x && Box[0].y <= P.y && P.y <= Box[1].y;
}

bool PointInRect2D(const TXYZ& P, const TXYZ& A, const TXYZ& B) {
  return A.x <= P.x && P.x <= B.x && A.y <= P.y && P.y <= B.y;
}

bool PolygonInBox2D(const TAXYZ& Points, const TBox& Box, bool All) {
  for (const TXYZ& p : Points) {
    const bool in = PointInBox2D(p, Box);
    if (All && !in) return false;
    if (!All && in) return true;
  }
  return All;
}

bool SegmentBoxOverlap(const TXYZ& A, const TXYZ& B, const TXYZ& Min, const TXYZ& Max) {
  // In plan, with a box from 0 to 1, the segment (-1, 0.5) to (0.5, 3) passes the corner outside,
  // yet its ends share no outer side, so it is not rejected.
  const bool beyondOneFace = (A.x < Min.x && B.x < Min.x) || (A.y < Min.y && B.y < Min.y) ||
                             (A.z < Min.z && B.z < Min.z) || (A.x > Max.x && B.x > Max.x) ||
                             (A.y > Max.y && B.y > Max.y) || (A.z > Max.z && B.z > Max.z);
  return !beyondOneFace;
}

bool BoxesOverlap3D(const TBox& Box1, const TBox& Box2) {
  return BoxesOverlapOnAxes(Box1, Box2, 3);
}

bool BoxesOverlap2D(const TBox& Box1, const TBox& Box2) {
  return BoxesOverlapOnAxes(Box1, Box2, 2);
}

bool LinesClosestPoints3D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D, double& Dist, TXYZ& PA,
                          TXYZ& PB) {
  const TXYZ U = SubtractXYZ(D, C);
  const TXYZ V = SubtractXYZ(B, A);
  if (AllBelow(U, kLineDegenerate) || AllBelow(V, kLineDegenerate)) return false;
  const double o = DotVectors3D(U, U);
  const double r = DotVectors3D(U, V);
  // This is the squared product of both lengths and the sine between them, so the parallel limit
  // depends on length: at half a degree, vectors of length 1 give about 0.00008 and are refused,
  // while vectors of length 10 give about 0.76 and pass.
  const double den = DotVectors3D(V, V) * o - r * r;
  if (!(std::fabs(den) >= kLineDegenerate)) return false;  // parallel (or not a number)
  const TXYZ W = SubtractXYZ(A, C);
  const double wu = DotVectors3D(W, U);
  // s runs along AB and q along CD, neither held to 0..1, as the lines are endless. q depends on
  // s, being the foot of PA on CD.
  const double s = (wu * r - DotVectors3D(W, V) * o) / den;
  const double q = (wu + r * s) / o;
  PA = TXYZ{A.x + s * V.x, A.y + s * V.y, A.z + s * V.z};
  PB = TXYZ{C.x + q * U.x, C.y + q * U.y, C.z + q * U.z};
  Dist = Distance3D(PA, PB);
  return true;
}

double SegmentsDistance3D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D) {
  constexpr double e = kLineDegenerate;
  const TXYZ U = SubtractXYZ(B, A);
  const TXYZ V = SubtractXYZ(D, C);
  const TXYZ W = SubtractXYZ(A, C);
  const double a = DotVectors3D(U, U), b = DotVectors3D(U, V), c = DotVectors3D(V, V);
  const double d = DotVectors3D(U, W), f = DotVectors3D(V, W);
  const double den = a * c - b * b;
  // Closest parameters sc = sN/sD on AB and tc = tN/tD on CD, clamped to the segments.
  double sN, sD = den, tN, tD = den;
  if (den < e) {  // nearly parallel: take A and its nearest point on CD
    sN = 0;
    sD = 1;
    tN = f;
    tD = c;
  } else {
    // The closest points of the endless lines, kept as fractions over den. If s leaves 0..1 it is
    // set to that end and t is solved again for it, as f / c or (f + b) / c.
    sN = b * f - c * d;
    tN = a * f - b * d;
    if (sN < 0) {
      sN = 0;
      tN = f;
      tD = c;
    } else if (sN > sD) {
      sN = sD;
      tN = f + b;
      tD = c;
    }
  }
  // t can be clamped only after s is settled; s is then solved again for that end of CD and
  // clamped to AB. For AB from (0,0,0) to (4,0,0) and CD from (5,1,0) to (5,3,0), s is cut from
  // 1.25 to 1, t from -0.5 to 0, and the distance is about 1.414.
  if (tN < 0) {
    tN = 0;
    if (-d < 0) {
      sN = 0;
    } else if (-d > a) {
      sN = sD;
    } else {
      sN = -d;
      sD = a;
    }
  } else if (tN > tD) {
    tN = tD;
    if (b - d < 0) {
      sN = 0;
    } else if (b - d > a) {
      sN = sD;
    } else {
      sN = b - d;
      sD = a;
    }
  }
  // When A equals B, clamping t can leave sN and sD both 0; testing the numerator first avoids
  // dividing 0 by 0.
  const double sc = std::fabs(sN) < e ? 0 : sN / sD;
  const double tc = std::fabs(tN) < e ? 0 : tN / tD;
  return VectorLength(TXYZ{W.x + sc * U.x - tc * V.x, W.y + sc * U.y - tc * V.y, W.z + sc * U.z - tc * V.z});
}

TXYZ ProjectPointToPlane(const TXYZ& P, const TXYZ& O, const TXYZ& N) {
  TMatrix4x4 M;
  TMatrix4x4 Minv;
  BuildLocalFrame(M, Minv, O, N, 0);
  TXYZ local = TransformPoint(P, M);
  // In the local frame z is the offset from the plane along N, so clearing it before going back
  // moves P straight onto the plane.
  local.z = 0;
  return TransformPoint(local, Minv);
}

double DistanceToLine3D(const TXYZ& P, const TXYZ& A, const TXYZ& N) {
  // The result has no sign: for the plane z = 0, points at z = 3 and z = -3 both give 3.
  return Distance3D(P, ProjectPointToPlane(P, A, N));
}
