// The choice of the sound-path trace between a source and a receiver: which of the world's
// tracings runs, with which radii, and where the outcome is kept (TraceTo for the calculations,
// TraceToAndDraw for the show-trace command).

#include "noise/propagation/PathTracing.h"

#include "core/IeeeArithmetic.h"
#include "core/VectorMath.h"
#include "noise/model/CalcContext.h"
#include "noise/model/SoundCalcParams.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "world/TraceDisplay.h"
#include "world/queries/WorldQueries.h"

void TraceTo(const TSoundObj& Snd, TXYZ src, TXYZ target, TCalcContext& Context) {
  TTraceResult& trace = Context.State(Snd).Trace;
  if (Snd.ParentWorld == nullptr) {
    // Nothing to trace in: the source counts as enclosed (not Exists).
    trace = TTraceResult{};
    trace.pBeg = src;
    trace.pEnd = target;
    return;
  }
  const TWorldQueries queries(*Snd.ParentWorld);
  // A source in a room is heard round the room's own bodies only.
  if (Snd.ParentRoom != nullptr) {
    trace = queries.TraceRoomSoundRay(Snd.ParentRoom, src, target, Snd.ZeroRadius, false);
    return;
  }
  trace = queries.TraceSoundRay4(src, target, Snd.ZeroRadius, false);
  // A free straight path may still pass close by an obstacle; a source inside a body (not
  // Exists) is left as it is.
  const TSoundCalcParams& params = queries.SoundParams();
  if (params.UseNoShields && trace.Exists && !trace.HasTraces)
    trace = queries.TraceNearRay2(src, target, params.NoShieldsRadius, false);
}

void TraceToAndDraw(TSoundObj& Snd, TXYZ src, TXYZ target, TRoom* Room, platform::IFeedback& feedback) {
  if (Snd.ParentWorld == nullptr) return;
  const TWorldQueries queries(*Snd.ParentWorld);
  // A source not prepared for a calculation has no zero radius yet: the whole world counts.
  if (Snd.ZeroRadius == 0) Snd.ZeroRadius = queries.ExtentDiagonal();
  TTraceDisplay display(*Snd.ParentWorld, feedback);
  TTraceResult& trace = Snd.CalcState.Trace;
  trace = Room != nullptr ? queries.TraceRoomSoundRay(Room, src, target, Snd.ZeroRadius, true, &display)
                          : queries.TraceSoundRay4(src, target, Snd.ZeroRadius, true, &display);
  // Shown whenever no way round was found, whatever the switch and even from inside a body.
  if (!trace.HasTraces)
    trace = queries.TraceNearRay2(src, target, queries.SoundParams().NoShieldsRadius, true);
}
