#pragma once
// The choice of the sound-path trace between a source and a receiver (PathTracing.cpp).

#include "core/GeometryTypes.h"

class TCalcContext;
class TRoom;
class TSoundObj;
namespace platform {
class IFeedback;
}

// The trace of a calculation from src (the source's point or one of its equivalent points) to
// target: among the bodies of the source's room when it stands in one; else outdoors, followed by
// the search near a free straight path when UseNoShields is set and the source does not lie inside
// a body. Side ways longer than ZeroRadius are not usable. The outcome is the calculation's record
// of the source, Context.State(Snd).Trace; the source is not written. src and target are copies:
// the caller may pass points of the record being overwritten.
void TraceTo(const TSoundObj& Snd, TXYZ src, TXYZ target, TCalcContext& Context);
// The show-trace command on the UI thread: traces with step drawing among the bodies of Room
// (none: outdoors), then near the path whenever no way round was found, and keeps the outcome in
// the source's CalcState.Trace for the views; the steps paint and pause through the command's
// feedback. A ZeroRadius of 0 first becomes the diagonal of the world's bounding box, and stays so.
void TraceToAndDraw(TSoundObj& Snd, TXYZ src, TXYZ target, TRoom* Room, platform::IFeedback& feedback);
