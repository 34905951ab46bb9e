#pragma once
// The working values one calculation keeps for one noise source. A calculation holds its own
// record per source in its context (TCalcContext); the source keeps the copy the last
// calculation on the UI thread left for the views (TSoundObj::CalcState).

#include "core/GeometryTypes.h"
#include "world/queries/TraceResult.h"

struct TSoundCalcState {
  // 1-based position in the source list collected for one point or report.
  int FillIndex = 0;
  // Smallest distance to the current point and the quick free-field estimates there, dBA.
  double DistToTarget = 0;
  double LpDayToTarget = 0;
  double LpNightToTarget = 0;
  // The solid angle of radiation (sr) and the directivity factor the source is calculated with,
  // taken from its initial data at every calculation of the source at a point.
  double Teta = 0;
  double Fi = 0;
  // The equivalent points of the last calculation, kept for display.
  TAXYZ GoodRoadPoints;
  // Working records of the line and area splits.
  TLinePoint LinePoint;
  // The main direction the simplified mode radiates the point in: an equivalent point of a line
  // along its piece, any other point along the source's own Direction.
  TXYZ Direction;
  TSurfacePoint SurfacePoint;
  // The largest size of the equivalent piece a room method worked on (a line piece's length, the
  // root of an area piece's area), m; the near-field rules take it for lmax.
  double PieceGabarit = 0;
  // The speed a low-intensity driveway is calculated with: its own, or 1 km/h when that is 0 or
  // less (the source's data keep what was entered).
  double DrivewaySpeed = 0;
  // The last sound-path trace.
  TTraceResult Trace;
};
