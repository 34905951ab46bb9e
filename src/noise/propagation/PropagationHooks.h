#pragma once
// The outdoor propagation's side of what the model asks of it (noise/model/PropagationServices.h):
// its own operations, and their installation as the ones every commander starts with.

#include "noise/model/PropagationServices.h"

// SplitLineFromNearestPoint (LineSplitting.cpp) and SplitAreaToPoints (AreaSplitting.cpp) as the
// record's operations take them.
TLinePointsArray PropagationLineSplit(const TAXYZ& Points, const TXYZ& Receiver, double Offset);
TSurfacePointsArray PropagationAreaSplit(const TAXYZ& Polygon, const TXYZ& Receiver, double Surface);

// The propagation's operations as the record every commander made from now on starts with;
// called once at the program's start (and by the tests' environment) before any world is made.
void InstallPropagationServices();
