#pragma once
// The entry of the outdoor propagation (TSoundObj::AirReduce, PropagationEntry.cpp) and the sum
// of an area source's equivalent points that it forms.

#include <cstddef>
#include <string>

#include "core/GeometryTypes.h"
#include "noise/model/SoundCalcParams.h"
#include "noise/model/SoundValues.h"

class TCalcContext;
class TExcelReport;
class TMicrofObj;
class TSoundObj;

// The equivalent points of the line source's polyline `points` (moved sideways by offset) for
// the receiver by the parameters' cut type; a type outside 0..3 cuts as otherCutType (outdoors by
// the sectors seen from the receiver, in rooms from the receiver's foot point). The display, the
// simplified mode and the rooms take the same cutting, so that the pieces shown are those summed.
TLinePointsArray CutLineSource(const TSoundObj& snd, const TAXYZ& points, const TXYZ& receiver,
                               double offset, int otherCutType = kCutBySectors);

// The area source as the energy sum of its equivalent points (GOST 31295.2), each propagated by
// the full method, or by the simplified one when `simple`, with the area's header and sum rows.
TDayNightVals AreaAirReduce(const TSoundObj& snd, const TMicrofObj& Mic, TCalcContext& Context, bool simple);

// Adds the levels of one equivalent point into the sum of its area, period by period: bands by
// energy; the maximum the loudest point's when maxFromNearestPoint, else the energy sum of the
// points' maxima. The caller finishes the sum with CalcLa and LaToMax.
void AddEquivalentPoint(TDayNightVals& sum, const TDayNightVals& point, bool maxFromNearestPoint);

// The header rows of a line or area source split into count equivalent points: its name as a
// title, the description (what it is and its size) with the count, and its power per period,
// captioned powerCaption + "днем"/"ночью" + powerUnit.
void WriteEquivalentSourcesHeader(TExcelReport& report, const TSoundObj& snd, const TMicrofObj& Mic,
                                  const std::string& description, std::size_t count,
                                  const std::string& powerCaption, const std::string& powerUnit);
// The rows of the sum V of the equivalent points of a source of the kind ("линейного",
// "площадного") at the calculation point, per period.
void WriteEquivalentSourcesSum(TExcelReport& report, const TSoundObj& snd, const TMicrofObj& Mic,
                               const std::string& kind, const TDayNightVals& V);
