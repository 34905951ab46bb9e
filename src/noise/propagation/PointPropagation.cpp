// The propagation of one point source, or one equivalent point of a line or area source, to one
// calculation point outdoors by ISO 9613-2: formula (3) of the standard, the level at the
// receiver as the power with the directivity correction less divergence, air absorption, ground,
// screening and foliage, then the image sources of clause 7.5 added by energy.
//
// The way is traced into its record while its terms are computed from the record, stage by
// stage (RunWay): the early cuts come before the obstacles are traced. The rows are written from
// the record and its terms once the way is computed, or as far as it was computed when a step
// failed.

#include "noise/propagation/PointPropagation.h"

#include <utility>

#include "noise/model/CalcContext.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/PointProtocol.h"
#include "noise/propagation/ProtocolTrace.h"

namespace {

// Traces and computes the way into `traced`; the record and the terms stay as far as they went
// when a step fails.
void RunTracedWay(const TSoundObj& Snd, const TXYZ& P, const TMicrofObj& Mic, const TDayNightVals& SumSoFar,
                  TCalcContext& Context, TTracedWay& traced) {
  TWorldWayTracer tracer(Snd, Mic, Context);
  traced.Rules = WayRulesOf(Snd.Commander->SoundParams, Context.Propagation());
  tracer.StartWay(P, traced.Way);
  RunWay(traced.Way, traced.Rules, SumSoFar, tracer, traced.Terms);
}

}  // namespace

TDetailRowsOff::TDetailRowsOff(TCalcContext& context, bool active)
    : context_(context), active_(active), was_(context.ProtocolDetail()) {
  if (active_) context_.SetProtocolDetail(false);
}

TDetailRowsOff::~TDetailRowsOff() {
  if (active_) context_.SetProtocolDetail(was_);
}

TTracedWay TraceWay(const TSoundObj& Snd, const TXYZ& P, const TMicrofObj& Mic, const TDayNightVals& SumSoFar,
                    TCalcContext& Context) {
  TTracedWay traced;
  RunTracedWay(Snd, P, Mic, SumSoFar, Context, traced);
  return traced;
}

void ISOAirReduce(const TSoundObj& Snd, TDayNightVals& Result, const TXYZ& P, const TMicrofObj& Mic,
                  const TDayNightVals& SumSoFar, const std::string& Name, TCalcContext& Context) {
  Result.Clear();
  const bool rows = RecordsDetail(Context);
  TTracedWay traced;
  const auto record = [&] {
    Record(Context, TWayRows{{&Snd, RowPeriodsOf(Mic), Name}, std::move(traced.Way), std::move(traced.Terms)});
  };
  try {
    RunTracedWay(Snd, P, Mic, SumSoFar, Context, traced);
  } catch (...) {
    // The rows of the stages computed before the failure are shown.
    if (rows) record();
    throw;
  }
  if (!rows) {
    Result = std::move(traced.Terms.Result);
    return;
  }
  Result = traced.Terms.Result;
  record();
}
