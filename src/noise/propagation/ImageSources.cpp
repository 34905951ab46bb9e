// The level of one image source at a calculation point, ISO 9613-2 clause 7.5, traced and computed
// on its own: the way of a point source traces and computes its images itself (WayLevels.cpp).

#include "noise/propagation/ImageSources.h"

#include <string>
#include <utility>

#include "noise/model/CalcContext.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/ProtocolTrace.h"
#include "noise/propagation/WayTracing.h"

TDayNightVals ISOMirrorAirReduce(const TSoundObj& Snd, TReflectionResultArray Refs, const TMicrofObj& Mic,
                                 const std::string& SubName, TCalcContext& Context) {
  TWorldWayTracer tracer(Snd, Mic, Context);
  const TWaySource source = WaySourceOf(Snd, Context.State(Snd));
  const TWayReceiver receiver = WayReceiverOf(Mic);
  const TWayRules rules = WayRulesOf(Snd.Commander->SoundParams, Context.Propagation());
  TImageWayRows rows{{&Snd, RowPeriodsOf(Mic), SubName}, TWorldWayTracer::ImageOf(std::move(Refs)), {},
                     Mic.ShortDifractions};
  const bool detail = RecordsDetail(Context);
  TDayNightVals levels;
  try {
    levels = RunImage(rows.Way, source, receiver, rules, tracer, rows.Terms);
  } catch (...) {
    // The rows of the stages computed before the failure are shown.
    if (detail) Record(Context, std::move(rows));
    throw;
  }
  if (detail) Record(Context, std::move(rows));
  return levels;
}
