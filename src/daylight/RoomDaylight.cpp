// The daylight calculation of a room by the graphical-analytical method of SP 52.13330
// appendix Б (members of TRoom kept with the method): the view of every window from the
// calculation point, the facades of opposing buildings seen through it, the split of the sky
// they leave free, the window's daylight factor and the room's sum; and the view through a
// loggia in front of a window.

#include <cmath>

#include "world/bodies/Room.h"

void TRoom::ClearDaylightResults() {
  GlobalKEO = 0;
  HorizCuts.clear();
  HorizRays.clear();
  VertRays.clear();
}
