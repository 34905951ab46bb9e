#pragma once
// The tests on which the rest of the program decides what is where: point equality, the side of
// a segment a point lies on, segment and line intersections in plan, point-in-triangle and
// point-in-polygon tests, and the crossings of segments with triangles and planes in space.
// Every routine's tolerance, tie rule and treatment of boundary points is part of its contract;
// they never throw and report failure through their results.

#include <cmath>
#include <cstdint>

#include "core/GeometryTypes.h"

// Point equality per axis, as the kernel's own routines use it: a millimetre.
inline constexpr double kSamePointTolerance = 0.001;

// ---- Equality ----------------------------------------------------------------------------------

// Strictly closer than tol on every axis.
inline bool SamePoint3D(const TXYZ& A, const TXYZ& B, double tol) {
  return std::fabs(A.x - B.x) < tol && std::fabs(A.y - B.y) < tol && std::fabs(A.z - B.z) < tol;
}

// Strictly closer than tol on x and y.
inline bool SamePoint2D(const TXYZ& A, const TXYZ& B, double tol) {
  return std::fabs(A.x - B.x) < tol && std::fabs(A.y - B.y) < tol;
}

// Both lists non-empty, of one length, and every pair of points the same within tol.
bool SamePolyline3D(const TAXYZ& A, const TAXYZ& B, double tol);

// ---- Position against a segment (plan) ---------------------------------------------------------

// Codes of PointToSegmentClass2D.
enum : std::uint8_t {
  kSegmentClassNone = 0,     // A and B coincide (or the arithmetic failed)
  kSegmentClassLeft = 1,     // left of A->B
  kSegmentClassRight = 2,    // right of A->B
  kSegmentClassOn = 3,       // on the segment, ends included
  kSegmentClassBeforeA = 4,  // on the line before A
  kSegmentClassBeyondB = 5,  // on the line past B
};

// Where P lies against the directed segment A->B in plan. The side and the position along the
// segment are measured relative to its length and snapped to 0 below 1e-4; only the position
// near A is snapped, not the one near B.
std::uint8_t PointToSegmentClass2D(const TXYZ& A, const TXYZ& B, const TXYZ& P);

// ---- Segment and line intersections (plan) -----------------------------------------------------
// The intersection point X always carries A's z; it is written only when the result is true.

// The infinite lines AB and CD; false when parallel.
bool LinesIntersection2D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D, TXYZ& X);
// The segments, ends included; false when parallel, also when they overlap.
bool SegmentsIntersection2D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D, TXYZ& X);
// As SegmentsIntersection2D, and collinear overlapping segments meet at the first of C, D that
// lies on AB, or at A when CD covers AB.
bool SegmentsIntersectionOverlap2D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D, TXYZ& X);
// Ends excluded; collinear segments as in SegmentsIntersectionOverlap2D.
bool SegmentsIntersectionStrict2D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D, TXYZ& X);
// A proper crossing inside both segments; false at once when an end of AB lies within a
// millimetre of an end of CD.
bool SegmentsCrossInner2D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D, TXYZ& X);

// ---- Segments against polylines (plan; edges Poly[i]-Poly[i+1], no closing edge) --------------

bool SegmentCrossesPolyline(const TXYZ& A, const TXYZ& B, const TAXYZ& Poly);
// The first edge that AB properly crosses (SegmentsCrossInner2D), with the crossing.
bool SegmentCrossesPolylineInner(const TXYZ& A, const TXYZ& B, const TAXYZ& Poly, TXYZ& X);
// True when PQ meets an edge. At the first crossing Points is emptied; it then receives every
// crossing in edge order without repeats (a millimetre in plan). Finally a Points of more than
// one point is ordered by distance from P.
bool SegmentPolylineCrossings(const TXYZ& P, const TXYZ& Q, const TAXYZ& Poly, TAXYZ& Points);

// The common part of two segments known to lie on one line: S..E on AB, SC..EC the same part on
// CD in CD's direction. False when they do not overlap.
bool SegmentsOverlap(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D, TXYZ& S, TXYZ& E, TXYZ& SC,
                     TXYZ& EC);

// ---- Triangles ---------------------------------------------------------------------------------

// P strictly inside triangle ABC in space, judged in the triangle's own plane: the three
// sub-triangles P-A-B, P-B-C, P-C-A turn the same way as the triangle's normal. A point on an
// edge is outside; a degenerate triangle contains nothing.
bool PointInTriangle3D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& P);
// Strictly inside in plan, whatever the triangle's orientation.
bool PointInTriangle2D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& P);
bool PointInTriangleStrict2D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& P);
// Edges and corners of a counter-clockwise triangle count as inside, of a clockwise one as
// outside; a degenerate triangle contains nothing.
bool PointInTriangleNonStrict2D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& P);

// ---- Polygons (plan) ---------------------------------------------------------------------------

// Crossing number in plan. A ring whose last point repeats its first (a millimetre) has no
// closing edge of its own; otherwise the edge from the last point to the first closes it. A
// point on a left or bottom edge is inside, on a right or top edge outside.
bool PointInPolygon2D(const TAXYZ& Poly, const TXYZ& P);
// As PointInPolygon2D, and outside within a millimetre of a vertex or an edge.
bool PointStrictlyInPolygon2D(const TAXYZ& Poly, const TXYZ& P);

// ---- Segments against triangles and planes (space) ---------------------------------------------

// Whether segment P0-P1 passes through triangle ABC, with the crossing X. An end within a
// centimetre of a corner is a crossing at that end.
bool SegmentTriangleIntersection(const TXYZ& P0, const TXYZ& P1, const TXYZ& A, const TXYZ& B, const TXYZ& C,
                                 TXYZ& X);

// Codes of the segment-plane routines.
enum : int {
  kPlaneNoCrossing = 0,
  kPlaneAtStart = 1,    // A lies in the plane, X = A
  kPlaneAtEnd = 2,      // B lies in the plane, X = B
  kPlaneSegmentIn = 3,  // both ends lie in the plane
  kPlaneCrossing = 4,   // the segment crosses the plane at X
};

// Segment AB against the plane through P1, P2, P3, with exact comparisons. Code 3 leaves X
// unset.
int SegmentPlaneIntersection(const TXYZ& A, const TXYZ& B, const TXYZ& P1, const TXYZ& P2, const TXYZ& P3,
                             TXYZ& X);
// Segment AB against the plane a*x+b*y+c*z+d = 0; plane values below a millimetre count as
// zero. Code 3 sets X = A.
int SegmentPlaneIntersectionABCD(const TXYZ& A, const TXYZ& B, double a, double b, double c, double d,
                                 TXYZ& X);
