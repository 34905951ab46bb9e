#pragma once
// The further small routines of the geometry kernel: polyline lengths, triangle areas and
// angles, box and rectangle tests, tolerant number comparisons, closest points of lines and
// segments in space, projections onto a plane and the signed distance of a point to a polygon.

#include <array>
#include <cmath>

#include "core/GeometryTypes.h"

// An axis-aligned box as its minimum and maximum corner (in that order unless a routine says
// the corners may come in any order).
using TBox = std::array<TXYZ, 2>;

// ---- Lengths and measures ----------------------------------------------------------------------

// Sum of the space distances between consecutive points; 0 for fewer than two.
double PolylineLength(const TAXYZ& Points);
double PolylineLength2D(const TAXYZ& Points);

// Area in space by Heron's formula; triangles under about 0.01 square metres count as 0.
double TriangleArea(const TXYZ& A, const TXYZ& B, const TXYZ& C);
// The smallest interior angle in degrees; 0 when it cannot be computed.
double MinTriangleAngle(const TXYZ& A, const TXYZ& B, const TXYZ& C);
// The same for the points of three ring nodes, by the law of cosines; 0 for a side of length 0.
double MinRingTriangleAngle(const TPolyPoint& A, const TPolyPoint& B, const TPolyPoint& C);

// Plan distance from P to the polygon's edges, negative when P lies inside. The closing edge
// counts only when the list repeats its first point at the end. 0 for fewer than three points.
double SignedDistanceToPolygon2D(const TXYZ& P, const TAXYZ& Polygon);

// ---- Containment -------------------------------------------------------------------------------

// The triangle's area exceeds 1e-4 and the areas of the three triangles P makes with its sides
// add up to it within 1e-4.
bool PointInTriangleByArea(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& P);
// The same with the tolerance given; false when an area is not a number.
bool PointInTriangleByAreaTol(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& P, double Tol);

// Inside the box grown by a millimetre on every side.
bool PointInBox(const TXYZ& P, const TXYZ& Min, const TXYZ& Max);
// Inside the plan rectangle of the box, bounds included, no tolerance.
bool PointInBox2D(const TXYZ& P, const TBox& Box);
// A.x <= P.x <= B.x and A.y <= P.y <= B.y.
bool PointInRect2D(const TXYZ& P, const TXYZ& A, const TXYZ& B);
// All false: some point lies in the box; All true: every point does. An empty list gives All.
bool PolygonInBox2D(const TAXYZ& Points, const TBox& Box, bool All);
// A quick rejection: false when both ends lie beyond one face of the box. True does not prove
// that the segment meets the box.
bool SegmentBoxOverlap(const TXYZ& A, const TXYZ& B, const TXYZ& Min, const TXYZ& Max);
// The boxes (corners in any order) overlap by more than a millimetre on every axis; touching
// boxes do not overlap.
bool BoxesOverlap3D(const TBox& Box1, const TBox& Box2);
bool BoxesOverlap2D(const TBox& Box1, const TBox& Box2);

// ---- Tolerant comparisons ----------------------------------------------------------------------

inline bool SameValueEps(double a, double b, double Tol) {
  return std::fabs(a - b) < Tol;
}
inline bool LessOrSame(double a, double b, double Tol) {
  return a - b < 0 || SameValueEps(a, b, Tol);
}
inline bool GreaterOrSame(double a, double b, double Tol) {
  return a - b > 0 || SameValueEps(a, b, Tol);
}

// ---- Lines, segments and planes in space -------------------------------------------------------

// The closest points PA on line AB and PB on line CD and their distance. False (nothing
// written) for a degenerate line or nearly parallel lines.
bool LinesClosestPoints3D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D, double& Dist, TXYZ& PA,
                          TXYZ& PB);
// The shortest distance between segments AB and CD.
double SegmentsDistance3D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D);
// The orthogonal projection of P onto the plane through O with unit normal N.
TXYZ ProjectPointToPlane(const TXYZ& P, const TXYZ& O, const TXYZ& N);
// The distance from P to the plane through A with unit normal N.
double DistanceToLine3D(const TXYZ& P, const TXYZ& A, const TXYZ& N);
