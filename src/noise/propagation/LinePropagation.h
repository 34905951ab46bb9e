#pragma once
// Line sources at a calculation point outdoors (LinePropagation.cpp), and the pieces and sectors
// of a source the scene shows for a receiver.

#include "core/GeometryTypes.h"
#include "noise/model/SoundValues.h"

class TCalcContext;
class TMicrofObj;
class TSoundObj;

// The line's levels at the point as the energy sum of its equivalent points in line order, each
// propagated as a point source standing for its piece and cut against SumSoFar, the levels summed
// at the point before the line; writes the line's own protocol rows.
TDayNightVals ISORoadReduce(const TSoundObj& Snd, const TMicrofObj& Mic, const TDayNightVals& SumSoFar,
                            TCalcContext& Context);
// The same walking the line's segments nearest first and each segment's pieces nearest first,
// with a running sum that starts from SumSoFar: a piece more than LmaxDiff below the levels
// already summed (the line's own nearer pieces included) is cut and neither summed nor shown.
// DistanceUpLimit > 0 skips segments and pieces beyond it.
TDayNightVals ISORoadReduceOptimized(const TSoundObj& Snd, const TMicrofObj& Mic, const TDayNightVals& SumSoFar,
                                     TCalcContext& Context);
// PointsArray := MicCoord followed by the positions of the source's equivalent points for that
// receiver (a point source's own point); other kinds leave it unchanged.
void MakePointsArrayForMicCoord(const TSoundObj& Snd, const TXYZ& MicCoord, TAXYZ& PointsArray);
// Appends the sectors of a line source's segments seen from MicCoord.
void MakeRoadSectorsForMicCoord(const TSoundObj& Snd, const TXYZ& MicCoord, TRoadSectors& Sectors);
