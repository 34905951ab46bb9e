#pragma once
// The road noise source of a road body, made without asking anything: the command of the road's
// property sheet asks RoadSoundWidthQuestion and hands the typed width to TBody::MakeRoadSound,
// the GIS import takes the width of each road it makes.

#include <optional>

#include "platform/UserInteraction.h"

class TBody;
class TSoundObj;

// The road width the sheet's command asks, proposed as the length of the road's first upper
// cross edge; none for a body that is no road of a world.
std::optional<platform::TextQuestion> RoadSoundWidthQuestion(const TBody& road);

// A line source of a traffic flow along the polyline through the middles of the road's upper
// cross edges, of that road width, added to the world's commander and named "ИШ-" + the number
// of sources; none for a body that is no road of a world.
TSoundObj* AddRoadSound(TBody& road, double width);
