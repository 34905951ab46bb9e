#pragma once
// The radiating surfaces of composite sources in plain geometry: the common part of two walls of
// neighbouring rooms, a whole room wall seen from outside, and the common part of the outlines of
// two rooms one above the other. The composite sources take their area and outline from here.

#include "core/GeometryTypes.h"

// The part of wall a1-a2 of a room (floor level aFloor, height aHeight) that faces wall b1-b2 of
// the neighbouring room (bFloor, bHeight): the rectangle on wall b over the plan overlap and the
// height overlap (corners in plan N2, N1, N1, N2; heights low, low, high, high; the first corner
// again), with its area. A wall without overlap in plan or height gives area 0 (the outline is
// filled as far as it was found).
double WallsOverlapSurface(const TXYZ& a1, const TXYZ& a2, double aFloor, double aHeight, const TXYZ& b1,
                           const TXYZ& b2, double bFloor, double bHeight, TAXYZ& Poly);

// A whole room wall v1-v2 as seen from outside: moved along the outward normal by the wall's
// width and raised by the room height; five corners, the first again.
TAXYZ WholeWallSurface(const TXYZ& v1, const TXYZ& v2, const TXYZ& normal, double width, double roomHeight);

// The common part in plan of the outlines of two rooms one above the other: the smaller room's
// outline (the first one's when they are equal) cut by the other's; the first piece inside,
// cleaned and laid at height z, with its area. False when no piece lies inside (Poly untouched).
bool SlabsOverlapSurface(const TAXYZ& firstOutline, double firstSurface, const TAXYZ& secondOutline,
                         double secondSurface, double z, TAXYZ& Poly, double& area);
