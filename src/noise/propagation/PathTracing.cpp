// The choice of the sound-path trace between a source and a receiver: which of the world's
// tracings runs, with which radii, and where the outcome is kept (TSoundObj::TraceTo for the
// calculations, TSoundObj::TraceToAndDraw for the show-trace command).

#include "core/IeeeArithmetic.h"
#include "core/VectorMath.h"
#include "noise/model/CalcContext.h"
#include "noise/model/SoundCalcParams.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/TraceDisplay.h"
#include "world/queries/WorldQueries.h"

void TSoundObj::TraceTo(TXYZ src, TXYZ target, TCalcContext& Context) const {
  TTraceResult& trace = Context.State(*this).Trace;
  if (ParentWorld == nullptr) {
    // Nothing to trace in: the source counts as enclosed (not Exists).
    trace = TTraceResult{};
    trace.pBeg = src;
    trace.pEnd = target;
    return;
  }
  const TWorld& world = *ParentWorld;
  // A source in a room is heard round the room's own bodies only.
  if (ParentRoom != nullptr) {
    trace = TWorldQueries(world).TraceRoomSoundRay(ParentRoom, src, target, ZeroRadius, false);
    return;
  }
  trace = TWorldQueries(world).TraceSoundRay4(src, target, ZeroRadius, false);
  // A free straight path may still pass close by an obstacle; a source inside a body (not
  // Exists) is left as it is.
  const TSoundCalcParams& params = world.SoundCommander->SoundParams;
  if (params.UseNoShields && trace.Exists && !trace.HasTraces)
    trace = TWorldQueries(world).TraceNearRay2(src, target, params.NoShieldsRadius, false);
}

void TSoundObj::TraceToAndDraw(TXYZ src, TXYZ target, TRoom* Room) {
  if (ParentWorld == nullptr) return;
  TWorld& world = *ParentWorld;
  // A source not prepared for a calculation has no zero radius yet: the whole world counts.
  if (ZeroRadius == 0) ZeroRadius = Distance3D(world.BoundBox[0], world.BoundBox[1]);
  TTraceDisplay display(world);
  TTraceResult& trace = CalcState.Trace;
  trace = Room != nullptr
              ? TWorldQueries(world).TraceRoomSoundRay(Room, src, target, ZeroRadius, true, &display)
              : TWorldQueries(world).TraceSoundRay4(src, target, ZeroRadius, true, &display);
  // Shown whenever no way round was found, whatever the switch and even from inside a body.
  if (!trace.HasTraces)
    trace = TWorldQueries(world).TraceNearRay2(src, target, world.SoundCommander->SoundParams.NoShieldsRadius,
                                               true);
}
