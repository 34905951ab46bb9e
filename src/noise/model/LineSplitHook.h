#pragma once
// How the model asks the outdoor propagation to split a line into equivalent point sources by the
// cutting rule from the receiver's foot point: the world's sector splitting of a line source
// needs it. The hook is replaceable and lives on the commander; its default is the propagation's
// SplitLineFromNearestPoint, tests may install a fake.

#include <functional>

#include "core/GeometryTypes.h"

// The equivalent points of the polyline for the receiver, each segment moved sideways by Offset
// towards the receiver first.
using TLineSplitHook =
    std::function<TLinePointsArray(const TAXYZ& Points, const TXYZ& Receiver, double Offset)>;

// The default hook: SplitLineFromNearestPoint (noise/propagation/LineSplitting.cpp).
TLinePointsArray PropagationLineSplit(const TAXYZ& Points, const TXYZ& Receiver, double Offset);
