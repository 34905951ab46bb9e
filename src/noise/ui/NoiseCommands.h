#pragma once
// The noise commands' editing modes on the active view: the placement of point, line and surface
// sources and of calculation points, the line of points on a facade, the noise map, 3D field and
// section modes with the point added to a field, and the choice of acoustic objects.

class TCommandCatalogue;

void RegisterNoiseCommands(TCommandCatalogue& catalogue);
