#pragma once
// The quick free-field estimate of a source at a calculation point (QuickEstimate.cpp).

#include "core/GeometryTypes.h"

class TCalcContext;
class TSoundObj;

// The shortest distance from the source to micPoint, m: to its point, to its line as it is cut (a
// road's lane moved towards the point), to the nearest equivalent point of its area; -1 when none
// can be found. The distance table of sources asks it (noise/calculation/SourceReports.h).
double GetMinimumDistanceToPoint(const TSoundObj& Snd, const TXYZ& micPoint);
// The distance to targetP and the free-field estimate of the source's maximum A-level there, day
// and night (never below 0), into the context's DistToTarget, LpDayToTarget and LpNightToTarget of
// the source: a point summation cuts and orders its sources by them. All three -1 when no distance
// is found; at distance 0 the estimate is the maximum level itself. The calculations ask it
// directly (noise/calculation/PointCalculation.h).
void GetLossToTarget(const TSoundObj& Snd, const TXYZ& targetP, TCalcContext& Context);
// The same estimate for one equivalent point of the line at its DistToMic (targetP unused);
// DayLoss and NightLoss are set to -1 and carry nothing else.
void RoadLossToTarget(const TSoundObj& Snd, const TXYZ& targetP, const TLinePoint& LinePoint, double& DayLoss,
                      double& NightLoss, TCalcContext& Context);
