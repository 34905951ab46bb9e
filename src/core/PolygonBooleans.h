#pragma once
// Boolean operations on two polygons in plan: merging two outlines into one, their common part,
// cutting one polygon by another into the pieces inside and outside, and the part of a polygon
// inside a triangle. Joining rooms, merging body sections, clipping outlines to a sheet border and
// cutting objects by a field border rest on them.
//
// The inside and crossing tests ignore z; the tests for shared points and points on edges compare
// all three coordinates. DoPolygons, DoManyPolygons and CutPolygon reverse a clockwise input list
// in place; nothing else of the inputs changes. Failures give empty results.

#include <cstdint>

#include "core/GeometryTypes.h"

class TMergePiece;

// Modes of DoPolygons: 0 and 3 merge the outlines, 1 and 2 give their common part (traced from an
// entry point or from an inner vertex). Any other mode gives an empty result.
TAXYZ DoPolygons(TAXYZ& A, TAXYZ& B, std::uint8_t Mode);
// Merges the sections of linked bodies: P decides the direction of the trace, Q (a point on an edge
// of A) its starting edge.
TAXYZ DoManyPolygons(TAXYZ& A, TAXYZ& B, const TXYZ& P, const TXYZ& Q);
// The same for a caller that follows what tidying does to its outline A: `tidyA` says that
// CleanPolygon would leave A exactly as it is (the merge then does not tidy it again) and still
// says it of A as the merge leaves it; `tidyResult` says it of the result.
TAXYZ DoManyPolygons(TAXYZ& A, bool& tidyA, TAXYZ& B, const TXYZ& P, const TXYZ& Q, bool& tidyResult);
// The same with B a prepared piece in the form `reversed` tells, left as it is: where the merge
// would turn B in place, `reversed` flips.
TAXYZ DoManyPolygons(TAXYZ& A, bool& tidyA, const TMergePiece& B, bool& reversed, const TXYZ& P, const TXYZ& Q,
                     bool& tidyResult);
// The pieces of A inside and outside B, each a simple closed outline: the inside pieces cover the
// common part of A and B, the outside pieces the rest of A, however many pieces either falls
// into. A inside B gives [A] inside; B inside A (no simple piece can hold the rest) and outlines
// apart give two empty lists; A only touching B from outside gives [A] outside. A's outline keeps
// its shape: points of B within 0.001 of it are taken onto it.
TPolyCutResult CutPolygon(TAXYZ& A, TAXYZ& B);
// The vertices of Poly strictly inside the triangle and the crossings of the triangle's edges with
// Poly, in Poly's order, not closed; Poly itself when it lies inside without crossings.
TAXYZ ClipPolygonByTriangle(const TAXYZ& Poly, const TXYZ& P1, const TXYZ& P2, const TXYZ& P3);

double Determinant3x3(double a11, double a12, double a13, double a21, double a22, double a23, double a31,
                      double a32, double a33);
