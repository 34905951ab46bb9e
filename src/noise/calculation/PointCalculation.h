#pragma once
// The summation at a calculation point, run by the calculation: the quick estimate of every
// collected source asked of the propagation, then each source's levels asked of the propagation
// outdoors (or of the room acoustics in the point's room) and handed to the summation's rules
// (noise/model/PointSummation.h), the sums put on the point. The propagation and the room
// acoustics are called directly; a test hands a record of answers of its own instead.

#include "noise/model/PropagationServices.h"
#include "noise/model/RoomServicesHook.h"

class TMicrofObj;
class TCalcContext;

// What the summation asks for each source at the point: the distance and quick estimates
// (GetLossToTarget of the propagation), the levels outdoors (AirReduce) and the levels in the
// point's room (RoomReduce of the room acoustics). Never installed anywhere: the calculation
// takes it as an argument.
struct TPointAnswers {
  TLossToTargetHook Estimate;
  TAirReduceHook OutdoorLevels;
  TRoomLevelHook RoomLevels;
};

// The propagation's and the room acoustics' own answers.
const TPointAnswers& DirectAnswers();

// The outdoor summation of the point's SoundsForCalc into its Lp: every source's estimate in the
// order of the collection, then the levels nearest first by the rules (distance limit,
// level-difference cut, background); with saveResults the contribution lists are filled. The
// point holds the sum so far while a source's levels are asked. What was summed stays on the
// point when an answer fails; the failure reaches the caller.
void SumPointOutdoors(TMicrofObj& mic, TCalcContext& ctx, bool saveResults,
                      const TPointAnswers& answers = DirectAnswers());
// The summation of the point's room (its own sources, the entering composite sources, those the
// context leaves out skipped) into Lp with the room background FlatFon. A failure clears Lp and
// reaches the caller.
void SumPointInRoom(TMicrofObj& mic, TCalcContext& ctx, bool saveResults,
                    const TPointAnswers& answers = DirectAnswers());
