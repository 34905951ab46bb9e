#pragma once
// Comparing directions that are unit vectors already. The outline tidying asks of every vertex
// whether its two edge directions turn back on each other; the general test normalises both
// again, two roots and six divisions per vertex, although nearly every answer is plain from the
// vectors as they are.

#include "core/GeometryTypes.h"

// OppositeDirections(U, V, Tolerance) (core/Offsets.h), the same answer for any U and V, in a few
// operations when both are of unit length within a thousandth and some component of U + V stands
// clearly beyond the tolerance: normalising again moves no component by more than that
// thousandth.
bool OppositeUnitDirections(const TXYZ& U, const TXYZ& V, double Tolerance);
