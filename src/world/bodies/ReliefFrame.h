#pragma once
// The relief's frame seen from outside the relief: whether it already stands where refitting it
// to the world's extent would move it.

#include <array>

#include "core/GeometryTypes.h"

class TBody;

// The relief has its skirt, its upper and lower corners stand in plan exactly on the corners of
// the plan box (min, max), and the skirt's bottom is there: refitting the frame to that box
// would only round its border points again.
bool ReliefFrameStandsAt(const TBody& relief, const std::array<TXYZ, 2>& box);
