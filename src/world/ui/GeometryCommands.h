#pragma once
// The geometry editing modes on the active view: polylines and polygons drawn, vertices, edges
// and relief faces edited, an edge inserted, distances measured, the selection moved and a
// coordinate net placed.

class TCommandCatalogue;

void RegisterGeometryCommands(TCommandCatalogue& catalogue);
