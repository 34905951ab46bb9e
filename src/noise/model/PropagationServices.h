#pragma once
// How the model asks the outdoor propagation (noise/propagation) for what it computes: the
// levels one source gives at one calculation point, the splitting of a line into equivalent
// points from the receiver's foot point that the world's sector splitting of line sources needs,
// and the splitting of an area into equivalent points that a point's diagnostic display shows.
// The record lives on the commander (TSoundCommander::Propagation); its defaults are the
// propagation's own operations, defined with them, and tests of other subsystems install fakes.
//
// The units that build the rest of what the model asks of the propagation (the quick estimate
// and the distance of a source at a point, the summation of a point, the line sources) add those
// operations to this same record, each defaulting to the propagation's own.

#include <functional>

#include "core/GeometryTypes.h"
#include "noise/model/SoundValues.h"

class TSoundObj;
class TMicrofObj;
class TCalcContext;

// The day and night levels (bands, La, MaxLa) the source gives at the calculation point outdoors
// by ISO 9613-2; an empty set when it gives nothing. It reads the world, the commander, the
// source and the point and writes only the calculation's context (its working values and its
// protocol), so the tasks of a parallel calculation may call it at once. It never raises.
using TAirReduceHook =
    std::function<TDayNightVals(const TSoundObj& Snd, const TMicrofObj& Mic, TCalcContext& Context)>;

// The distance of the source from the target and the quick estimates of its maximum A-levels
// there, day and night, into the context's record of the source (DistToTarget, LpDayToTarget,
// LpNightToTarget). Read only, like the levels.
using TLossToTargetHook = std::function<void(const TSoundObj& Snd, const TXYZ& Target, TCalcContext& Context)>;

// The equivalent points of the polyline for the receiver, each segment moved sideways by Offset
// towards the receiver first.
using TLineSplitHook =
    std::function<TLinePointsArray(const TAXYZ& Points, const TXYZ& Receiver, double Offset)>;

// The equivalent surface points of the polygon (an area's outline) sharing Surface m² for the
// receiver; none for a polygon of fewer than three distinct vertices. A splitting that fails
// raises (the propagation records the source's lost contribution, the display shows what it has).
using TAreaSplitHook =
    std::function<TSurfacePointsArray(const TAXYZ& Polygon, const TXYZ& Receiver, double Surface)>;

// The defaults: TSoundObj::AirReduce (noise/propagation/PropagationEntry.cpp),
// TSoundObj::GetLossToTarget (noise/propagation/QuickEstimate.cpp),
// SplitLineFromNearestPoint (noise/propagation/LineSplitting.cpp) and SplitAreaToPoints
// (noise/propagation/AreaSplitting.cpp).
TDayNightVals PropagationAirReduce(const TSoundObj& Snd, const TMicrofObj& Mic, TCalcContext& Context);
void PropagationLossToTarget(const TSoundObj& Snd, const TXYZ& Target, TCalcContext& Context);
TLinePointsArray PropagationLineSplit(const TAXYZ& Points, const TXYZ& Receiver, double Offset);
TSurfacePointsArray PropagationAreaSplit(const TAXYZ& Polygon, const TXYZ& Receiver, double Surface);

struct TPropagationServices {
  TAirReduceHook AirReduce = PropagationAirReduce;
  TLossToTargetHook GetLossToTarget = PropagationLossToTarget;
  TLineSplitHook SplitLineFromNearestPoint = PropagationLineSplit;
  TAreaSplitHook SplitAreaToPoints = PropagationAreaSplit;
};
