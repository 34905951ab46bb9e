#pragma once
// The working values one calculation keeps for one noise source. A calculation holds its own
// record per source in its context (TCalcContext); the source keeps the copy the last
// calculation on the UI thread left for the views (TSoundObj::CalcState).

#include "core/GeometryTypes.h"
#include "world/TraceResult.h"

struct TSoundCalcState {
  // 1-based position in the source list collected for one point or report.
  int FillIndex = 0;
  // Smallest distance to the current point and the quick free-field estimates there, dBA.
  double DistToTarget = 0;
  double LpDayToTarget = 0;
  double LpNightToTarget = 0;
  // The equivalent points of the last calculation, kept for display.
  TAXYZ GoodRoadPoints;
  // Working records of the line and area splits.
  TLinePoint LinePoint;
  TSurfacePoint SurfacePoint;
  // The last sound-path trace.
  TTraceResult Trace;
};
