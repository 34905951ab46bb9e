#pragma once
// The outdoor propagation's side of what the model asks of it (noise/model/PropagationServices.h):
// its own operations, and their installation as the ones every commander starts with.

#include "noise/model/PropagationServices.h"

// TSoundObj::AirReduce (PropagationEntry.cpp), TSoundObj::GetLossToTarget (QuickEstimate.cpp),
// SplitLineFromNearestPoint (LineSplitting.cpp) and SplitAreaToPoints (AreaSplitting.cpp).
TDayNightVals PropagationAirReduce(const TSoundObj& Snd, const TMicrofObj& Mic, TCalcContext& Context);
void PropagationLossToTarget(const TSoundObj& Snd, const TXYZ& Target, TCalcContext& Context);
TLinePointsArray PropagationLineSplit(const TAXYZ& Points, const TXYZ& Receiver, double Offset);
TSurfacePointsArray PropagationAreaSplit(const TAXYZ& Polygon, const TXYZ& Receiver, double Surface);

// The propagation's operations as the record every commander made from now on starts with;
// called once at the program's start (and by the tests' environment) before any world is made.
void InstallPropagationServices();
