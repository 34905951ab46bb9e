#pragma once
// How the model asks the outdoor propagation (noise/propagation) for what it computes: the
// levels one source gives at one calculation point and its quick estimate there (a composite
// source's companion point sums through them), the splitting of a line into equivalent points
// from the receiver's foot point that the world's sector splitting of line sources needs, and the
// splitting of an area into equivalent points, which the propagation itself asks through the
// commander so that tests can make it fail.
// The record lives on the commander (TSoundCommander::Propagation); it starts as the operations
// the propagation installed at the program's start, and tests of other subsystems put fakes in.
//
// Whatever else the model comes to ask of the propagation is added to this same record and
// installed by the propagation (noise/propagation/PropagationHooks.h), never bound by the model.

#include <functional>
#include <stdexcept>

#include "core/GeometryTypes.h"
#include "noise/model/SoundValues.h"

class TSoundObj;
class TMicrofObj;
class TCalcContext;

// The day and night levels (bands, La, MaxLa) the source gives at the calculation point outdoors
// by ISO 9613-2; an empty set when it gives nothing, or when it lies more than the parameters'
// LmaxDiff below SumSoFar, the levels summed at the point before it. It reads the world, the
// commander, the source and the point and writes only the calculation's context (its working
// values and its protocol), so the tasks of a parallel calculation may call it at once. It never
// raises.
using TAirReduceHook = std::function<TDayNightVals(const TSoundObj& Snd, const TMicrofObj& Mic,
                                                   const TDayNightVals& SumSoFar, TCalcContext& Context)>;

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

// The operations a commander starts with. Until the propagation installs its own at the
// program's start (InstallPropagationServices, noise/propagation/PropagationHooks.h) each of them
// raises EPropagationMissing, so that a calculation without them fails and says so instead of
// finding no sound.
struct TPropagationServices {
  TAirReduceHook AirReduce;
  TLossToTargetHook GetLossToTarget;
  TLineSplitHook SplitLineFromNearestPoint;
  TAreaSplitHook SplitAreaToPoints;

  TPropagationServices();
};

// Raised by an operation of the propagation that was never installed.
class EPropagationMissing : public std::logic_error {
 public:
  EPropagationMissing();
};

// The record every commander made from now on starts with (TSoundCommander::Propagation): the
// propagation's operations once installed, else the ones that raise. Set on the UI thread before
// any calculation, read when a commander is made.
const TPropagationServices& InstalledPropagationServices();
void SetInstalledPropagationServices(const TPropagationServices& services);
