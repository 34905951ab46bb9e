#pragma once
// Vector arithmetic on TXYZ: sums and products, planes through points, distances, points along
// lines and the nearest points of segments and lines. These are the most called routines of the
// program (every noise path and every triangulation step goes through them), so they are inline
// and work on values without allocating. Routines named ...2D work in plan on x and y.

#include <cmath>

#include "core/GeometryTypes.h"

// Squared segment lengths below this count as a point in NearestPointOnSegment3D and
// ProjectPointToLine3D.
inline constexpr double kDegenerateSquaredLength = 1e-4;

// ---- Sums, differences and scaling -------------------------------------------------------------

inline TXYZ AddXYZ(const TXYZ& A, const TXYZ& B) {
  return TXYZ{A.x + B.x, A.y + B.y, A.z + B.z};
}

inline TXYZ SubtractXYZ(const TXYZ& A, const TXYZ& B) {
  return TXYZ{A.x - B.x, A.y - B.y, A.z - B.z};
}

// A + C - B: the fourth corner of the parallelogram whose corner B lies between A and C.
inline TXYZ ParallelogramCorner(const TXYZ& A, const TXYZ& B, const TXYZ& C) {
  return TXYZ{A.x + C.x - B.x, A.y + C.y - B.y, A.z + C.z - B.z};
}

// result := V / k; a k of 0 leaves result as it was. False when nothing was written.
inline bool DivideXYZ(const TXYZ& V, double k, TXYZ& result) {
  if (k == 0) return false;
  result = TXYZ{V.x / k, V.y / k, V.z / k};
  return true;
}

// Changes the sign of every non-zero component; zero components stay +0.
inline void NegateVector(TXYZ& V) {
  V.x = V.x != 0 ? -V.x : 0.0;
  V.y = V.y != 0 ? -V.y : 0.0;
  V.z = V.z != 0 ? -V.z : 0.0;
}

inline void ZeroXYZ(TXYZ& P) {
  P = TXYZ{};
}

inline void ScaleXYZ(TXYZ& V, double k) {
  V.x *= k;
  V.y *= k;
  V.z *= k;
}

// Per axis: a P beyond Max becomes Max, a P below Min becomes Min.
inline void GrowBox(TXYZ& Min, TXYZ& Max, const TXYZ& P) {
  if (P.x > Max.x) Max.x = P.x;
  if (P.x < Min.x) Min.x = P.x;
  if (P.y > Max.y) Max.y = P.y;
  if (P.y < Min.y) Min.y = P.y;
  if (P.z > Max.z) Max.z = P.z;
  if (P.z < Min.z) Min.z = P.z;
}

// ---- Products ----------------------------------------------------------------------------------

// Twice the signed plan area of ABC: positive when C lies left of A->B.
inline double CrossProduct2D(const TXYZ& A, const TXYZ& B, const TXYZ& C) {
  return (B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x);
}

// (B-A) x (C-A), not normalised.
inline TXYZ TriangleNormal(const TXYZ& A, const TXYZ& B, const TXYZ& C) {
  const double ux = B.x - A.x, uy = B.y - A.y, uz = B.z - A.z;
  const double vx = C.x - A.x, vy = C.y - A.y, vz = C.z - A.z;
  return TXYZ{uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
}

// The sum of the three components of (B-A) x (C-A).
inline double CrossSum3D(const TXYZ& A, const TXYZ& B, const TXYZ& C) {
  const TXYZ n = TriangleNormal(A, B, C);
  return n.x + n.y + n.z;
}

inline double DotVectors3D(const TXYZ& U, const TXYZ& V) {
  return U.x * V.x + U.y * V.y + U.z * V.z;
}

inline double DotVectors2D(const TXYZ& U, const TXYZ& V) {
  return U.x * V.x + U.y * V.y;
}

// (B-A) . (D-C)
inline double DotProduct3D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D) {
  return (B.x - A.x) * (D.x - C.x) + (B.y - A.y) * (D.y - C.y) + (B.z - A.z) * (D.z - C.z);
}

inline double DotProduct2D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D) {
  return (B.x - A.x) * (D.x - C.x) + (B.y - A.y) * (D.y - C.y);
}

inline double VectorLength(const TXYZ& V) {
  return std::sqrt(V.x * V.x + V.y * V.y + V.z * V.z);
}

// Makes V unit length; a vector of length exactly 0 stays as it is.
inline void NormalizeVector(TXYZ& V) {
  const double length = VectorLength(V);
  if (length == 0) return;
  V.x /= length;
  V.y /= length;
  V.z /= length;
}

// The unit plan normal to the left of A->B, (A.y-B.y, B.x-A.x, 0); zero when A and B coincide
// in plan.
inline TXYZ LeftNormal2D(const TXYZ& A, const TXYZ& B) {
  TXYZ n{A.y - B.y, B.x - A.x, 0};
  NormalizeVector(n);
  return n;
}

// The unit plan normal to the right of A->B: LeftNormal2D with its non-zero components negated.
inline TXYZ RightNormal2D(const TXYZ& A, const TXYZ& B) {
  TXYZ n = LeftNormal2D(A, B);
  NegateVector(n);
  return n;
}

// ---- Planes (a*x + b*y + c*z + d = 0) ----------------------------------------------------------

// The plane through three points; its normal (a, b, c) is (B-A) x (C-A), not normalised.
inline void PlaneByPoints(const TXYZ& A, const TXYZ& B, const TXYZ& C, double& a, double& b, double& c,
                          double& d) {
  a = A.y * (B.z - C.z) + B.y * (C.z - A.z) + C.y * (A.z - B.z);
  b = A.z * (B.x - C.x) + B.z * (C.x - A.x) + C.z * (A.x - B.x);
  c = A.x * (B.y - C.y) + B.x * (C.y - A.y) + C.x * (A.y - B.y);
  d = -(a * A.x + b * A.y + c * A.z);
}

// The unit normal of the plane through three points; zero for collinear points.
inline TXYZ PlaneUnitNormal(const TXYZ& A, const TXYZ& B, const TXYZ& C) {
  TXYZ n;
  double d = 0;
  PlaneByPoints(A, B, C, n.x, n.y, n.z, d);
  NormalizeVector(n);
  return n;
}

inline void PlaneByPointAndNormal(const TXYZ& P, const TXYZ& N, double& a, double& b, double& c, double& d) {
  a = N.x;
  b = N.y;
  c = N.z;
  d = -(N.x * P.x + N.y * P.y + N.z * P.z);
}

// ---- Distances and points along lines ----------------------------------------------------------

inline double Distance3D(const TXYZ& A, const TXYZ& B) {
  const double dx = B.x - A.x, dy = B.y - A.y, dz = B.z - A.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

inline double Distance2D(const TXYZ& A, const TXYZ& B) {
  const double dx = B.x - A.x, dy = B.y - A.y;
  return std::sqrt(dx * dx + dy * dy);
}

// A + V*dist with V normalised first (a zero V gives A).
inline TXYZ PointAlongDirection(const TXYZ& A, TXYZ V, double dist) {
  NormalizeVector(V);
  return TXYZ{A.x + V.x * dist, A.y + V.y * dist, A.z + V.z * dist};
}

// The point dist from A towards B; A itself when A and B coincide.
inline TXYZ PointAlongLine(const TXYZ& A, const TXYZ& B, double dist) {
  return PointAlongDirection(A, SubtractXYZ(B, A), dist);
}

// The same in plan: x and y move towards B, z stays A's.
inline TXYZ PointAlongLine2D(const TXYZ& A, const TXYZ& B, double dist) {
  TXYZ u{B.x - A.x, B.y - A.y, 0};
  NormalizeVector(u);
  return TXYZ{A.x + u.x * dist, A.y + u.y * dist, A.z};
}

// ---- Nearest points of segments and lines (segment AB, point P) --------------------------------

// The foot of P on AB clamped to the segment.
inline TXYZ ClosestPointOnSegment3D(const TXYZ& A, const TXYZ& B, const TXYZ& P) {
  const double w = DotProduct3D(A, P, A, B);
  if (w <= 0) return A;
  const double q = DotProduct3D(A, B, A, B);
  if (q <= w) return B;
  if (q == 0) return A;
  const double t = w / q;
  return TXYZ{A.x + t * (B.x - A.x), A.y + t * (B.y - A.y), A.z + t * (B.z - A.z)};
}

// The plan foot of P on AB clamped to the segment: a foot inside the segment has z = 0, a
// clamped result is the end A or B with its own z.
inline TXYZ ClosestPointOnSegment2D(const TXYZ& A, const TXYZ& B, const TXYZ& P) {
  const double w = DotProduct2D(A, P, A, B);
  if (w <= 0) return A;
  const double q = DotProduct2D(A, B, A, B);
  if (q <= w) return B;
  if (q == 0) return A;
  const double t = w / q;
  return TXYZ{A.x + t * (B.x - A.x), A.y + t * (B.y - A.y), 0};
}

// As ClosestPointOnSegment3D; a segment shorter than a centimetre counts as its start A.
inline TXYZ NearestPointOnSegment3D(const TXYZ& A, const TXYZ& B, const TXYZ& P) {
  const double w = DotProduct3D(A, P, A, B);
  if (w <= 0) return A;
  const double q = DotProduct3D(A, B, A, B);
  if (q <= w) return B;
  if (q < kDegenerateSquaredLength) return A;
  const double t = w / q;
  return TXYZ{A.x + t * (B.x - A.x), A.y + t * (B.y - A.y), A.z + t * (B.z - A.z)};
}

// The foot of P on the infinite line AB; A when AB is shorter than a centimetre.
inline TXYZ ProjectPointToLine3D(const TXYZ& A, const TXYZ& B, const TXYZ& P) {
  const double q = DotProduct3D(A, B, A, B);
  if (q < kDegenerateSquaredLength) return A;
  const double t = DotProduct3D(A, P, A, B) / q;
  return TXYZ{A.x + t * (B.x - A.x), A.y + t * (B.y - A.y), A.z + t * (B.z - A.z)};
}

// The plan foot of P on the infinite line AB with z = 0; A (with its z) when A and B coincide
// in plan.
inline TXYZ ProjectPointToLine2D(const TXYZ& A, const TXYZ& B, const TXYZ& P) {
  const double q = DotProduct2D(A, B, A, B);
  if (q == 0) return A;
  const double t = DotProduct2D(A, P, A, B) / q;
  return TXYZ{A.x + t * (B.x - A.x), A.y + t * (B.y - A.y), 0};
}

// The distance from P to its clamped foot on AB; -1 when the arithmetic fails.
inline double DistanceToSegment3D(const TXYZ& A, const TXYZ& B, const TXYZ& P) {
  const double d = Distance3D(P, ClosestPointOnSegment3D(A, B, P));
  return std::isfinite(d) ? d : -1;
}

// The plan distance from P to its clamped plan foot on AB; -1 when the arithmetic fails.
inline double DistanceToSegment2D(const TXYZ& A, const TXYZ& B, const TXYZ& P) {
  const double d = Distance2D(P, ClosestPointOnSegment2D(A, B, P));
  return std::isfinite(d) ? d : -1;
}
