#pragma once
// Splitting an area source into equivalent point sources (GOST 31295.2, ISO 9613-2 clause 4):
// the polygon is cut into rows across the direction from the receiver and every row into pieces,
// so that no piece is much larger than its distance to the receiver divided by pi. Far from the
// receiver the pieces are large, near it small; every point carries the area it stands for, and
// the areas add up to the source's area.

#include "core/GeometryTypes.h"

class TSoundObj;
class TPolygonBody;

// The equivalent points of the polygon (a closed ring or an open list of vertices) for the
// receiver, row by row from the row nearest the receiver and piece by piece along each row; every
// point's direction is the unit normal of the polygon's plane as its winding gives it. Surface is
// the area the points share, m²; 0 takes the polygon's own. A polygon small or far enough is one
// point at its vertex mean. Empty for a polygon of fewer than three distinct vertices. A polygon
// that cannot be split (a receiver on its outline, a vertex that is no number, an absurd size)
// raises: the propagation records the source's lost contribution.
TSurfacePointsArray SplitAreaToPoints(const TAXYZ& Polygon, const TXYZ& Receiver, double Surface);

// A crossing this close (per axis, in plan) to an outline vertex is a crossing at that vertex.
inline constexpr double kCutVertexTolerance = 0.001;

// The crossings in plan of the segment A-B with the closed outline Ring (its first vertex repeated
// at the end), in edge order, each with A's z. Where A-B passes through a vertex the crossing
// counts once when the outline goes on to the other side there, and not at all when it only
// touches the outline. The splitting cuts its rows with it, in the polygon's own plane.
TAXYZ CutLineCrossings2D(const TAXYZ& Ring, const TXYZ& A, const TXYZ& B);

// The polygon an area source is split along: the source's outline moved off its carrier surface
// along the normal of its first face by the source's ParentDeltaShift; the source's own outline
// stays as it is. Raises for a polygon without faces.
TAXYZ AreaSourceOutline(const TSoundObj& Snd, const TPolygonBody& Area);
