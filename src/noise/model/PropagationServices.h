#pragma once
// How the model asks the outdoor propagation (noise/propagation) for what it computes: the
// splitting of a line into equivalent points from the receiver's foot point that the world's
// sector splitting of line sources needs, and the splitting of an area into equivalent points,
// which the propagation itself asks through the commander so that tests can make it fail. The
// levels of a source at a point and its quick estimate are asked by the calculations directly
// (noise/calculation/PointCalculation.h).
// The record lives on the commander (TSoundCommander::Propagation); it starts as the operations
// the propagation installed at the program's start, and tests of other subsystems put fakes in.
//
// Whatever else the model comes to ask of the propagation is added to this same record and
// installed by the propagation (noise/propagation/PropagationHooks.h), never bound by the model.

#include <functional>
#include <stdexcept>

#include "core/GeometryTypes.h"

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
