#pragma once
// Polygon triangulation by ear clipping in plan: floor and roof faces, relief, polygon areas and
// point-in-polygon tests of polygons lying in space. Also the orientation test and reversal of
// point lists that the polygon operations share.
//
// A polygon is counter-clockwise (positive) in plan. The routines that need that orientation
// reverse a clockwise caller's list in place, as stated per routine. Every walk has a step
// bound; a failure gives an empty triangle list.

#include "core/GeometryTypes.h"

// True when the polygon runs counter-clockwise in plan. Fewer than two distinct vertices give
// false, two give true. Decided at the lowest of the leftmost vertices, or by the signed area
// when the corner there is straight.
bool IsPolygonCCW2D(const TAXYZ& Points);
// The same test with the summed space cross product in place of the plan one.
bool IsPolygonCCW3D(const TAXYZ& Points);
void ReversePoints(TAXYZ& Points);

// Ear clipping in plan. A clockwise list of four or more points is reversed in place.
void TriangulatePolygon(TAXYZ& Points, TASimpleTr& Triangles);
// Ear clipping that cuts the better-shaped of two neighbouring ears first (polygons with slits).
void TriangulatePolygonBestAngle(TAXYZ& Points, TASimpleTr& Triangles);
// A planar polygon in any orientation; Normal is the unit normal of its plane. The triangles turn
// counter-clockwise seen from the side Normal points to.
void TriangulatePolygon3D(const TXYZ& Normal, const TAXYZ& Points, TASimpleTr& Triangles);
// The band between Outer and one Hole inside it, followed by the hole's own triangles when
// LeaveHoleOpen is 0. A closed list is oriented in place (outer counter-clockwise, hole
// clockwise); an open one is closed and oriented in a private copy.
void TriangulatePolygonWithHole(TAXYZ& Outer, TAXYZ& Hole, int LeaveHoleOpen, TASimpleTr& Triangles);
// Cuts the concave notches off a polygon as triangles and gives the remaining outline.
void FillPolygonNotches(TAXYZ& Points, TAXYZ& Outline, TASimpleTr& Triangles);
// The gap between two disjoint closed counter-clockwise rings, joined by their two outer tangent
// links, and the outline of the joined shape.
void TriangulateBetweenRings(const TAXYZ& A, const TAXYZ& B, TASimpleTr& Triangles, TAXYZ& Outline);

// Triangulates Points without touching the list: the triangles TriangulatePolygon would give.
void TriangulatePolygonCopy(const TAXYZ& Points, TASimpleTr& Triangles);

// Point in a polygon lying in space: tested against the triangles of the polygon.
bool PointInPolygon3D(const TAXYZ& Poly, const TXYZ& P);
// As PointInPolygon3D with plan tests that count the outline of a counter-clockwise
// triangulation as inside.
bool PointInPolygonByTriangles(const TAXYZ& Poly, const TXYZ& P);
