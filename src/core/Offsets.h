#pragma once
// Parallel curves and outlines in plan (road strips, field borders, sloped faces) and the tidying
// of outlines that come from users, drawings and GIS layers.
//
// The offsets and RemoveSelfIntersections return new lists and leave their input alone;
// CleanPolygon, RemoveCollinearPoints and RemoveShortSegments change the caller's list. The left
// side of a counter-clockwise ring is its inside.

#include "core/GeometryTypes.h"

// Closed counter-clockwise outline of a strip of the given width centred on the axis.
TAXYZ PolylineStripOutline(const TAXYZ& Axis, double Width);
// The parallel curve at Distance on the left (Left) or right side, corners mitred. A closed list
// gives a closed curve.
TAXYZ OffsetPolyline(const TAXYZ& Points, double Distance, bool Left);
// The same with each corner moved along the bisector of its two normals, at Distance from it.
TAXYZ OffsetPolylineSimple(const TAXYZ& Points, double Distance, bool Left);
// The outline at Height above the polygon of a face rising from its edges at Angle (degrees):
// inwards up to 90 degrees, outwards above. Empty when the outline folds over itself or leaves its
// side of the polygon, and for angles of 180 or more.
TAXYZ SlopedOffsetPolygon(const TAXYZ& Points, double Angle, double Height);
// Removes repeated, straight-through and spike vertices and closes the ring; fewer than three
// points give an empty list. True when it kept every vertex: then tidying the result again leaves
// it exactly as it is.
bool CleanPolygon(TAXYZ& Points);
// U and V, each made unit length, point opposite ways (their sum is below Tolerance per axis).
bool OppositeDirections(const TXYZ& U, const TXYZ& V, double Tolerance);
// Removes the inner vertices of a polyline that lie on the line of their neighbours.
void RemoveCollinearPoints(TAXYZ& Points);
// Removes vertices closer than MinLength to the previous kept vertex; the first point stays.
void RemoveShortSegments(TAXYZ& Points, double MinLength);
// A simple closed ring made from a possibly self-crossing one by dropping the vertices that cause
// the crossings; empty when none can be made.
TAXYZ RemoveSelfIntersections(const TAXYZ& Points);
