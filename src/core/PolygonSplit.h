#pragma once
// Cutting polygons and lines in plan: splitting an outline in two along a drawn line, cutting it in
// two while leaving a wall of given thickness between the parts, and clipping polylines and
// segments to a polygon. z is carried through from the input points.
//
// The outlines given to the splitting operations are closed and counter-clockwise; the cut line
// runs from a point on the outline to another. The clipping polygon is a closed list.

#include "core/GeometryTypes.h"

// Splits the polygon along the cut line into two closed polygons; both stay empty when an end of
// the line is not on the outline or both ends fall on one point. The cut line takes the z of the
// polygon's first point and may be reversed in place.
void SplitPolygonByPolyline(const TAXYZ& Polygon, TAXYZ& CutLine, TAXYZ& Piece1, TAXYZ& Piece2);
// Cuts the polygon along the line into the part on its left (bounded by the line) and the part on
// its right beyond a strip of the given thickness. The cut line takes the z of the polygon's first
// point.
void CutPolygonByPolyline(double Thickness, const TAXYZ& Polygon, TAXYZ& CutLine, TAXYZ& Piece1,
                          TAXYZ& Piece2);
// The parts of the polyline inside the polygon, in order along the line.
void ClipPolylineByPolygon(const TAXYZ& Line, const TAXYZ& Polygon, TAAXYZ& Pieces);
// The parts of segment AB inside the polygon, in order from A.
void ClipSegmentByPolygon(const TXYZ& A, const TXYZ& B, const TAXYZ& Polygon, TAAXYZ& Pieces);
