#pragma once
// The entry of the outdoor propagation (AirReduce, PropagationEntry.cpp) and the sum of an area
// source's equivalent points that it forms.

#include <cstddef>
#include <string>

#include "core/GeometryTypes.h"
#include "noise/model/SoundCalcParams.h"
#include "noise/model/SoundValues.h"
#include "noise/propagation/PointProtocol.h"

class TCalcContext;
class TExcelReport;
class TMicrofObj;
class TSoundObj;

// Every operation of the outdoor propagation reads the world, the commander, the source and the
// point and writes only the calculation's context: its working values of the source (the trace,
// the equivalent point, Teta and Fi, the equivalent points for display) and, while its switches
// let it, protocol rows into its report. AirReduce and SimpleAirReduce are the boundary of a
// source's calculation at a point: a failure anywhere below them leaves the source's contribution
// empty and is recorded in the context (ContributionFailed), which marks the point and tells the
// person after the run.
//
// The day and night levels (bands, La, MaxLa) the source gives at the calculation point by
// ISO 9613-2: a point source directly, an area source as the energy sum of its equivalent points;
// an empty set for a hidden source, a disabled composite source or a geometry kind without a
// calculation. SumSoFar: the levels summed at the point before this source, against which a
// contribution far below them is cut (the parameters' LmaxDiff). Empties the context's
// GoodRoadPoints of the source first. The calculations ask it directly
// (noise/calculation/PointCalculation.h).
TDayNightVals AirReduce(const TSoundObj& Snd, const TMicrofObj& Mic, const TDayNightVals& SumSoFar,
                        TCalcContext& Context);
// Appends P to the context's GoodRoadPoints of the source (the equivalent points a calculation
// used, which the scene shows).
void AddToGoodRoadPoints(const TSoundObj& Snd, const TXYZ& P, TCalcContext& Context);

// The equivalent points of the line source's polyline `points` (moved sideways by offset) for
// the receiver by the parameters' cut type; a type outside 0..3 cuts as otherCutType (outdoors by
// the sectors seen from the receiver, in rooms from the receiver's foot point). The display, the
// simplified mode and the rooms take the same cutting, so that the pieces shown are those summed.
TLinePointsArray CutLineSource(const TSoundObj& snd, const TAXYZ& points, const TXYZ& receiver,
                               double offset, int otherCutType = kCutBySectors);

// The area source as the energy sum of its equivalent points (GOST 31295.2), each propagated by
// the full method (cut against SumSoFar), or by the simplified one when `simple`, with the area's
// header and sum rows.
TDayNightVals AreaAirReduce(const TSoundObj& snd, const TMicrofObj& Mic, const TDayNightVals& SumSoFar,
                            TCalcContext& Context, bool simple);

// Adds the levels of one equivalent point into the sum of its area, period by period: bands by
// energy; the maximum the loudest point's when maxFromNearestPoint, else the energy sum of the
// points' maxima. The caller finishes the sum with CalcLa and LaToMax.
void AddEquivalentPoint(TDayNightVals& sum, const TDayNightVals& point, bool maxFromNearestPoint);

// The header rows of a line or area source split into count equivalent points: its name as a
// title, the description (what it is and its size) with the count, and its power per period,
// captioned powerCaption + "днем"/"ночью" + powerUnit.
void WriteEquivalentSourcesHeader(TExcelReport& report, const TSoundObj& snd, TRowPeriods periods,
                                  const std::string& description, std::size_t count,
                                  const std::string& powerCaption, const std::string& powerUnit);
// The rows of the sum V of the equivalent points of a source of the kind ("линейного",
// "площадного") at the calculation point, per period.
void WriteEquivalentSourcesSum(TExcelReport& report, const TSoundObj& snd, TRowPeriods periods,
                               const std::string& kind, const TDayNightVals& V);
