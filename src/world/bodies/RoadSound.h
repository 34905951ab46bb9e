#pragma once
// The road noise source of a road body, made without asking anything: the command of the road's
// property sheet (TBody::MakeRoadSound) asks for the width first, the GIS import takes the width
// of each road it makes.

class TBody;
class TSoundObj;

// A line source of a traffic flow along the polyline through the middles of the road's upper
// cross edges, of that road width, added to the world's commander and named "ИШ-" + the number
// of sources; none for a body that is no road of a world.
TSoundObj* AddRoadSound(TBody& road, double width);
