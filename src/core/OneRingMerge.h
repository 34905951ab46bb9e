#pragma once
// A body's section joined with the body's own whole section. A trace cuts the body through the
// face it hit, then joins the whole section of the body in the same plane; for a box both are one
// ring, started at different points. The merge then marks every point of either ring as on the
// other's outline, finds no crossing and, with its reference point outside, answers with the
// second ring turned and tidied. That answer comes here from the lists alone, in time of the
// order of the points' count (the few pairs of edges that share no point are still tested as the
// merge tests them).

#include "core/GeometryTypes.h"

// DoManyPolygons(A, tidyA, B, P, Q, tidyResult) where its answer is known without the rings'
// marking: A and B, each turned counter-clockwise and tidied as the merge makes its copies, hold
// the same points to the last bit in the same order (one a rotation of the other), the points
// lie apart beyond the merge's tolerance, no two edges without a common point cross, and P lies
// outside. Then `result` and `tidyResult` are the merge's, A and B are turned in place as the
// merge turns them, and true is returned. Otherwise false, with A, B and tidyA as they came.
bool DoManyPolygonsOfOneRing(TAXYZ& A, bool& tidyA, TAXYZ& B, const TXYZ& P, TAXYZ& result, bool& tidyResult);
