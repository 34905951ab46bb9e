#pragma once
// What the daylight calculation leaves behind beside a world rather than in its objects: the
// window records of each room from its last calculation (HorizCuts) and the window-ray sectors
// selected for the 3D scene (RaysSelection). A world's records are made on first use and listen
// to the world's purge path: a room whose records refer to an object about to be freed is left
// not calculated, and the selected sectors of such a record leave the selection. They go with
// the world.
//
// UI thread only, like the daylight calculation itself.

#include <vector>

#include "daylight/GapRays.h"

class TRoom;
class TWorld;

// The record of every window of the room from its last daylight calculation, in wall order;
// empty before one. The room stands in a world (std::logic_error otherwise).
std::vector<TGapRays>& HorizCuts(TRoom& room);
// The same for reading: an empty list for a room that has none, in a world or not.
const std::vector<TGapRays>& HorizCuts(const TRoom& room);

// Leaves the room not calculated: its window records go with the room's own results
// (TRoom::ClearDaylightResults). They are dropped from whichever world holds them, so a room
// that has lost its storey (and with it the way to its world) keeps none either.
void ClearRoomDaylight(TRoom& room);

// The world's selection of window-ray sectors the 3D scene draws.
TGapRaysSelection& RaysSelection(TWorld& world);
