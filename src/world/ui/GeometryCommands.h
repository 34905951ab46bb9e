#pragma once
// The geometry editing modes on the active view: polylines and polygons drawn, vertices, edges
// and relief faces edited, an edge inserted, distances measured and the selection moved.

class TCommandCatalogue;

void RegisterGeometryCommands(TCommandCatalogue& catalogue);
