#pragma once
// The simplified propagation mode the world's parameters may ask for (DoSimpleCalc),
// SimplifiedPropagation.cpp.

#include <string>

#include "core/GeometryTypes.h"
#include "noise/model/SoundValues.h"

class TCalcContext;
class TMicrofObj;
class TSoundObj;

// The source's levels at the point by the reduced method: power, directivity, divergence and air
// absorption only, with the background cut and the obstacle test. A point source directly; a line
// source as the energy sum of its equivalent points (SimpleType 0) or of its road sectors by the
// sector model SimpleType (1..6); an area source as the energy sum of its equivalent points.
// Empty for a hidden source and a disabled composite source.
TDayNightVals SimpleAirReduce(const TSoundObj& Snd, const TMicrofObj& Mic, int SimpleType,
                              TCalcContext& Context);
// The levels of the point src of the source (its own point or the equivalent point whose piece the
// context holds) at the calculation point, named SubName in the protocol.
TDayNightVals SimpleISOAirReduce(const TSoundObj& Snd, const TXYZ& src, const TMicrofObj& Mic,
                                 const std::string& SubName, TCalcContext& Context);
