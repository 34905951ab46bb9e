#pragma once
// The entry of the outdoor propagation (TSoundObj::AirReduce, PropagationEntry.cpp) and the sum
// of an area source's equivalent points that it forms.

#include "noise/model/SoundValues.h"

// Adds the levels of one equivalent point into the sum of its area, period by period: bands by
// energy; the maximum the loudest point's when maxFromNearestPoint, else the energy sum of the
// points' maxima. The caller finishes the sum with CalcLa and LaToMax.
void AddEquivalentPoint(TDayNightVals& sum, const TDayNightVals& point, bool maxFromNearestPoint);
