/*
 * Computes angles from points and directions, and points from angles. The routines in degrees
 * mostly repeat or wrap those in radians, and the angles at a vertex share one unsigned core, to
 * which each caller adds its own reading of the turn's sign. The local-plane angles first move the
 * points into a frame in which the plane of interest is level, then use the same vertex routine.
 * Nothing here keeps state, and degenerate input is caught before a division or turned into a
 * plain result after it.
 */
#include "core/Angles.h"

#include <cmath>
#include <numbers>

#include "core/Predicates.h"
#include "core/Transforms.h"
#include "core/VectorMath.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRadToDeg = 180.0 / kPi;
constexpr double kDegToRad = kPi / 180.0;

// Unit directions that agree within this on every axis are the same direction.
constexpr double kSameDirection = 1e-4;
// Gradients below this percentage count as level.
constexpr double kLevelPercent = 0.001;
// Smallest angle (radians) RotateTowards turns by.
constexpr double kSmallestTurn = 1e-4;

double ZeroIfNaN(double v) {
  return std::isnan(v) ? 0.0 : v;
}

// The angle in radians between two directions, each normalised first.
double AngleBetweenDirectionsRad(TXYZ U, TXYZ V) {
  NormalizeVector(U);
  NormalizeVector(V);
  // Near a quotient of 1 acos turns tiny rounding errors into visible angles, so nearly equal
  // directions are answered with an exact 0 first.
  if (SamePoint3D(U, V, kSameDirection)) return 0;
  const double l = VectorLength(U) * VectorLength(V);
  if (l == 0) return 0;
  return ZeroIfNaN(std::acos(DotVectors3D(U, V) / l));
}

// The unsigned angle at A between A->B and A->C, radians.
double VertexThetaRad(const TXYZ& A, const TXYZ& B, const TXYZ& C) {
  const TXYZ u = SubtractXYZ(B, A);
  const TXYZ v = SubtractXYZ(C, A);
  const double l = VectorLength(u) * VectorLength(v);
  if (l == 0) return 0;
  // The quotient is not clamped, so rounding can push it out of the range of acos and give NaN.
  // The callers pass their result through ZeroIfNaN for this reason.
  return std::acos(DotVectors3D(u, v) / l);
}

int Sign(double v) {
  return (v > 0) - (v < 0);
}

// Step 2 to 4 of the local-plane angles: the angle at A in the frame whose z axis is N.
double AngleInFrame(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& N) {
  TMatrix4x4 M;
  TMatrix4x4 Minv;
  BuildLocalFrame(M, Minv, A, N, 0);
  TXYZ b = TransformPoint(B, M);
  TXYZ c = TransformPoint(C, M);
  // Dropping z projects both points onto the plane through A across N. The cross product of the
  // flattened vectors has only a z component, so the sign test in AngleAtVertex becomes the sense
  // of the turn about N.
  b.z = 0;
  c.z = 0;
  return AngleAtVertex(TXYZ{}, b, c);
}

}  // namespace

double DirectionAngle2D(const TXYZ& P, const TXYZ& O) {
  const double dx = P.x - O.x;
  const double dy = P.y - O.y;
  if (dx == 0) {
    if (dy == 0) return 0;
    return dy < 0 ? 270 : 90;
  }
  double angle = std::atan2(dy, dx) * kRadToDeg;
  // atan2 gives -180 to 180, and the lower half is moved up: an offset of (1, -1) gives -45 and
  // becomes 315.
  if (angle < 0) angle += 360;
  // A direction a hair below the x axis rounds up to 360, which is the same direction as 0.
  if (angle >= 360) angle = 0;
  return ZeroIfNaN(angle);
}

double SlopeAngleRad(const TXYZ& P, const TXYZ& O) {
  const double l = Distance2D(P, O);
  if (l == 0) {
    if (P.z > O.z) return kPi / 2;
    if (P.z < O.z) return -kPi / 2;
    return 0;
  }
  return ZeroIfNaN(std::atan2(P.z - O.z, l));
}

double SlopeAngle(const TXYZ& P, const TXYZ& O) {
  const double l = Distance2D(P, O);
  if (l == 0) {
    if (P.z > O.z) return 90;
    if (P.z < O.z) return -90;
    return 0;
  }
  return ZeroIfNaN(std::atan2(P.z - O.z, l) * kRadToDeg);
}

double SlopePercent(const TXYZ& A, const TXYZ& B) {
  const double l = Distance2D(A, B);
  // Written as a negated comparison so that a NaN length also ends here; the test of percent below
  // works the same way. A rise of 2 over a plan length of 50 gives 4 percent.
  if (!(l > 0)) return 0;
  const double percent = std::fabs(A.z - B.z) * 100 / l;
  if (!(percent >= kLevelPercent) || !std::isfinite(percent)) return 0;
  return percent;
}

double AngleBetweenSegmentsRad(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D) {
  return AngleBetweenDirectionsRad(SubtractXYZ(B, A), SubtractXYZ(D, C));
}

double AngleBetweenSegments(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D) {
  return AngleBetweenSegmentsRad(A, B, C, D) * kRadToDeg;
}

double AngleBetweenVectors(const TXYZ& U, const TXYZ& V) {
  return AngleBetweenDirectionsRad(U, V) * kRadToDeg;
}

double AngleAtVertexRad(const TXYZ& A, const TXYZ& B, const TXYZ& C) {
  double theta = VertexThetaRad(A, B, C);
  // The unsigned angle cannot tell a left turn from a right one. With a negative cross sum a
  // quarter turn is reported as three quarters, 3 pi / 2.
  if (CrossSum3D(A, B, C) < 0) theta = 2 * kPi - theta;
  return ZeroIfNaN(theta);
}

double AngleAtVertex(const TXYZ& A, const TXYZ& B, const TXYZ& C) {
  double theta = VertexThetaRad(A, B, C) * kRadToDeg;
  if (CrossSum3D(A, B, C) < 0) theta = 360 - theta;
  return ZeroIfNaN(theta);
}

double SignedAngleAtVertex(const TXYZ& A, const TXYZ& B, const TXYZ& C) {
  double theta = VertexThetaRad(A, B, C) * kRadToDeg;
  if (CrossSum3D(A, B, C) < 0) theta = -theta;
  return ZeroIfNaN(theta);
}

double SignedAngleAtVertex2D(const TXYZ& A, const TXYZ& B, const TXYZ& C) {
  // With z at 0 the cross sum is the plan cross product alone. From A at the origin, B at (1, 0)
  // and C at (0, 1) give 90, and exchanging B and C gives -90.
  return SignedAngleAtVertex(TXYZ{A.x, A.y, 0}, TXYZ{B.x, B.y, 0}, TXYZ{C.x, C.y, 0});
}

double VerticalAngleDifference(const TXYZ& A, const TXYZ& B, const TXYZ& C) {
  double e = SlopeAngle(B, A);
  const bool oppositeInX = Sign(A.x - C.x) != Sign(A.x - B.x);
  const bool sameInY = Sign(A.y - C.y) == Sign(A.y - B.y);
  if (oppositeInX && sameInY) {
    if (e > 0 && e != 90)
      e += 90;
    else if (e < 0 && e != -90)
      e -= 90;
    else if (e == 0)
      e = 180;
  }
  return e - SlopeAngle(C, A);
}

double AngleInLocalPlane(const TXYZ& A, const TXYZ& B, const TXYZ& C) {
  return AngleInFrame(A, B, C, RightNormal2D(A, B));
}

double AngleInLocalPlane2(const TXYZ& A, const TXYZ& B, const TXYZ& C) {
  // T lies beside A, as far away as B is in plan. The order T, A, B fixes which way the normal
  // points, and with it which turn counts from 0 upwards.
  const TXYZ T = PointAlongDirection(A, LeftNormal2D(A, B), Distance2D(A, B));
  return AngleInFrame(A, B, C, PlaneUnitNormal(T, A, B));
}

TXYZ RaiseByAngle(const TXYZ& A, const TXYZ& B, double angle) {
  // B's own height is not used: at a plan distance of 100 and an angle of 45 the result lies 100
  // above A.
  return TXYZ{B.x, B.y, A.z + Distance2D(A, B) * std::tan(angle * kDegToRad)};
}

TXYZ RotateTowards(const TXYZ& A, const TXYZ& B, const TXYZ& C, double angle) {
  // The negated comparison also sends a NaN angle back as A.
  if (!(angle >= kSmallestTurn) || angle >= kPi || SamePoint3D(C, A, kSamePointTolerance)) return A;
  // Sine rule in the triangle A, C, X: the angle at A is b, at C `angle`, at X the rest.
  const double r = Distance3D(A, C);
  // With C at distance 10 from A, b a right angle and a turn of 45 degrees, the angle at X is 45
  // degrees too, and X lies 10 along A->B.
  const double b = AngleBetweenSegmentsRad(A, B, A, C);
  const double along = r * std::sin(angle) / std::sin(kPi - (b + angle));
  const TXYZ X = PointAlongLine(A, B, along);
  // When b + angle equals pi the two lines are parallel and the divisor is 0, so no finite X
  // exists.
  if (!std::isfinite(X.x) || !std::isfinite(X.y) || !std::isfinite(X.z)) return A;
  return X;
}

TXYZ RotateTowardsByAngle(const TXYZ& A, const TXYZ& B, const TXYZ& C, double angle) {
  return RotateTowards(A, B, C, angle * kDegToRad);
}

TXYZ PointByPolarAngles(const TXYZ& C, double r, double azimuth, double elevation) {
  // The plan distance, which turns negative for elevations between 90 and 270. The product with
  // the tangent still gives the right height: r = 10 at 120 degrees has h = -5 and rises 8.66.
  const double h = r * std::cos(std::fabs(elevation) * kDegToRad);
  TXYZ p{C.x + h * std::cos(azimuth * kDegToRad), C.y + h * std::sin(azimuth * kDegToRad), C.z};
  // The tangent has no usable value straight up or down, so these elevations set the height
  // directly.
  if (elevation == 90 || elevation == -270)
    p.z = C.z + r;
  else if (elevation == -90 || elevation == 270)
    p.z = C.z - r;
  else if (elevation >= 0)
    p.z = C.z + h * std::tan(elevation * kDegToRad);
  else
    p.z = C.z - h * std::tan(-elevation * kDegToRad);
  return p;
}
