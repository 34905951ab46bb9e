#pragma once
// Tightening a detour path laid along an obstacle in a section plane's frame.

#include "core/GeometryTypes.h"

class TPolyRingPool;

// Removes the bends of the path first..last (linked forward) that turn away from the obstacle
// side, counter-clockwise or clockwise, and cuts off loops where two of its segments cross inside,
// round after round until nothing changes. The first and last nodes stay.
void TightenPath(TPolyRingPool& pool, PPoint first, PPoint last, bool counterClockwise);
