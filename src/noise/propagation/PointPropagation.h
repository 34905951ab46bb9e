#pragma once
// The propagation of one point of a source to one calculation point outdoors (ISOAirReduce,
// PointPropagation.cpp): its way traced in the world into a record (WayTracing.h) stage by stage
// as the terms computed from the record (WayLevels.h) reach each stage, and the protocol rows of
// the way written from the same record. Also the holding of the detail rows off while a
// calculation point asks for a short protocol, which the simplified mode uses.

#include <string>

#include "core/GeometryTypes.h"
#include "noise/model/SoundValues.h"
#include "noise/propagation/SoundPath.h"
#include "noise/propagation/WayLevels.h"
#include "noise/propagation/WayTracing.h"

class TCalcContext;
class TMicrofObj;
class TSoundObj;

// Turns the calculation's detail rows off for its lifetime when `active`, then puts them back as
// they were (also when the calculation ends early or fails).
class TDetailRowsOff {
 public:
  TDetailRowsOff(TCalcContext& context, bool active);
  ~TDetailRowsOff();
  TDetailRowsOff(const TDetailRowsOff&) = delete;
  TDetailRowsOff& operator=(const TDetailRowsOff&) = delete;

 private:
  TCalcContext& context_;
  bool active_;
  bool was_;
};

// A way as the calculation traced it, with its terms and its levels at the receiver (Terms.Result).
struct TTracedWay {
  TSoundWay Way;
  TWayRules Rules;
  TWayTerms Terms;
};

// The way of the point P of the source (its own point or one of its equivalent points, whose
// piece the context holds) to the calculation point, traced and computed, with SumSoFar the
// levels summed at the point before it; no rows are written. A failure goes on to the caller.
TTracedWay TraceWay(const TSoundObj& Snd, const TXYZ& P, const TMicrofObj& Mic, const TDayNightVals& SumSoFar,
                    TCalcContext& Context);

// The levels at the calculation point of the point P of the source (its own point or one of its
// equivalent points, whose piece the context holds), named Name in the protocol: directivity,
// divergence, air absorption, the two early cuts (RejectReason 2 below the background, 4 more
// than the parameters' LmaxDiff below SumSoFar, the levels summed at the point before it),
// ground, screening, foliage and image sources, in the order of ISO 9613-2; the rows of the way
// while the calculation writes detail rows.
void ISOAirReduce(const TSoundObj& Snd, TDayNightVals& Result, const TXYZ& P, const TMicrofObj& Mic,
                  const TDayNightVals& SumSoFar, const std::string& Name, TCalcContext& Context);
