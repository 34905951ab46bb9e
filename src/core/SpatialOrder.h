#pragma once
// A spatial order of plan points for inserting them into a triangulation one after another.
// The points are drawn at random into rounds, each about twice as large as the one before, and
// each round runs along a Hilbert curve over the points' bounding box. Consecutive points of a
// round stand close together, so that each is found by a short walk from the one before it; the
// random rounds keep the triangulation from growing as a long front that follows the curve. The
// draws are seeded: the order depends on the points alone.

#include <cstdint>
#include <vector>

#include "core/GeometryTypes.h"

// The positions of the points (indexes into points) in the order to insert them. Points whose
// coordinates are not finite come in the first round, at the start of the curve.
std::vector<int> BiasedRandomHilbertOrder(const TAXYZ& points);

// The place of the cell (x, y) along the Hilbert curve through a square of 2^order cells a side
// (order 1 .. 31), starting at cell (0, 0) and ending at cell (2^order - 1, 0).
std::uint64_t HilbertIndex(std::uint32_t x, std::uint32_t y, int order);
