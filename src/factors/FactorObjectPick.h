#pragma once
// Picking the objects of the air-dispersion and EMI calculations on a line of sight: the stacks
// (by their base and their mouth), the air-dispersion points, the antennas and the EMI points of
// a world, each within the world's search radius of the line, as sources and calculation points
// are picked.

#include "core/GeometryTypes.h"

class TWorld;
class TWorldBasis;

// The visible object nearest to p1 among those whose place lies within the world's SearchRadius
// of the segment p1-p2; none when no object does.
TWorldBasis* FactorObjectOnLine(const TWorld& world, const TXYZ& p1, const TXYZ& p2);
