#pragma once
// Merging sections that stand apart. A trace merges a body's section with every piece of the
// relief's section in its plane, and most pieces lie far from the body: for them the merge finds
// no contact and gives back the outline, tidied. Telling that from the plan boxes, and giving the
// merge's answer without walking the two rings against each other, takes time linear in the
// points instead of their product.

#include <limits>

#include "core/GeometryTypes.h"

class TMergePiece;

struct TPlanBox {
  double minX = std::numeric_limits<double>::infinity();
  double minY = std::numeric_limits<double>::infinity();
  double maxX = -std::numeric_limits<double>::infinity();
  double maxY = -std::numeric_limits<double>::infinity();
};

// The plan box of the points, widened from the box given; false when a coordinate is not finite
// (such a list is never taken as apart) or there are no points.
bool PlanBoxOf(const TAXYZ& points, TPlanBox& box);

// The plan boxes of A and B (every point finite) stand farther apart than the merges' tolerances
// reach: no point of one lies on the other's outline or inside it, and no edges cross.
bool PolygonsApartInPlan(const TAXYZ& A, const TAXYZ& B);

// DoManyPolygons(A, B, P, Q) for outlines apart in plan (PolygonsApartInPlan): the same result
// and the same changes to A and B (each turned counter-clockwise in place when the merge gets
// that far), in time linear in their points.
TAXYZ DoManyPolygonsApart(TAXYZ& A, TAXYZ& B);

// DoManyPolygonsApart for a caller that follows what tidying does to A (see DoManyPolygons).
TAXYZ DoManyPolygonsApart(TAXYZ& A, bool& tidyA, TAXYZ& B, bool& tidyResult);

// The same for a prepared piece B in the form `reversed` tells; a merge that turns B flips it.
bool PolygonsApartInPlan(const TAXYZ& A, const TMergePiece& B);
TAXYZ DoManyPolygonsApart(TAXYZ& A, bool& tidyA, const TMergePiece& B, bool& reversed, bool& tidyResult);

// DoManyPolygonsApart(A, tidyA, B, reversed, tidyResult) for an outline A known to be tidy and
// counter-clockwise: that merge gives nothing or A's own points, still tidy, so A stays as it is;
// only the piece's form turns where the merge turns it. True when A is such an outline (then
// `reversed` is as the merge leaves it); false, with nothing changed, otherwise.
bool ApartLeavesOutline(const TAXYZ& A, bool tidyA, const TMergePiece& B, bool& reversed);
