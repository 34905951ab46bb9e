#pragma once
// Cutting loops off an outline where it touches or crosses itself, the two splitting steps of
// LargestLoopOfPolygon. Each step repeats one rule until it no longer applies: find the first
// pair (i, j), in the order of i and then of j, that the rule names, cut off the loop between them
// and scan again from the start.
//
// The scan over all pairs costs the square of the outline's length for every loop cut off, which
// a storey of a hundred thousand vertices read from a file cannot wait for. The functions here
// find the same pairs through an index of where the points and edges lie: a scan from the start
// after a cut meets again only the pairs the cut made, so the search goes on from the cut, and an
// index names the few points or edges that can pair with the one at hand. They give exactly what
// the scans give, the same loops in the same order and the same rest; the scans stay as the
// reference (Plain...) and serve outlines with coordinates that are not finite numbers.

#include "core/GeometryTypes.h"

// Repeated vertices in plan (within 0.001 on both axes): for the first pair i < j, the loop
// Q[i] .. Q[j-1] is cut off and Q[i+1] .. Q[j] leave Q (Q becomes empty when 2 points or fewer
// remain). Returns the loops, in the order they were cut off.
TAAXYZ SplitAtRepeatedVertices(TAXYZ& Q);
TAAXYZ PlainSplitAtRepeatedVertices(TAXYZ& Q);

// Crossing edges in plan, Q closed by a copy of its first point (m its last index): for the first
// pair of edges i, j >= i + 2 that meet by SegmentsIntersection2D (ends included; edge 0 and edge
// m-1, which share the closing point, are not a pair), at X, the loop X, Q[i+1] .. Q[j], X is cut
// off and Q becomes Q[0] .. Q[i], X, Q[j+1] .. Q[m] (empty when 2 points or fewer remain). Stops
// when fewer than four points remain. Returns the loops in the order they were cut off.
TAAXYZ SplitAtCrossings(TAXYZ& Q);
TAAXYZ PlainSplitAtCrossings(TAXYZ& Q);
