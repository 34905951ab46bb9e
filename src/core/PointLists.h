#pragma once
// Operations on whole point lists: polygon area, the largest simple loop of a self-touching or
// self-crossing outline, removal of repeated points, cutting a polyline at a distance along it,
// ordering points by distance, the bounding box and levelling a list to one height.

#include "core/GeometryTypes.h"

// Area of the polygon in space as the sum of the areas of its triangles; 0 for fewer than three
// points or when the polygon cannot be triangulated. The list is not changed.
double PolygonArea(const TAXYZ& Poly);
// Replaces Poly by its largest simple loop: repeated vertices and crossing edges split it into
// loops and the one of largest area is kept (closed by its first point). Fewer than three
// distinct vertices give an empty list.
void LargestLoopOfPolygon(TAXYZ& Poly);
// Keeps the first point and every later point not within 0.01 on every axis of a kept one.
void RemoveDuplicatePoints(TAXYZ& Points);
void SetPointsZ(TAXYZ& Points, double z);
// Cuts the polyline at the point `dist` along it: Head runs from the start to the cut, Tail from
// the cut to the end. Without a cut (the line is not longer than dist) Head is the whole line and
// Tail is empty.
void DividePolyline(const TAXYZ& Points, double dist, TAXYZ& Head, TAXYZ& Tail);
// The points ordered by increasing distance in space from P; equal distances keep their order.
TAXYZ SortPointsByDistance(const TXYZ& P, const TAXYZ& Points);
// The minimum and the maximum corner of the points; an empty list gives an empty result.
TAXYZ PointsBoundingBox(const TAXYZ& Points);
