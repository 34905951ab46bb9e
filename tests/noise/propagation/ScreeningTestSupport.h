#pragma once
// Traces for the screening tests, made by hand: a source, a receiver and the diffraction points
// of each path.

#include <vector>

#include "core/GeometryTypes.h"
#include "core/VectorMath.h"
#include "noise/model/PropagationState.h"
#include "noise/model/SoundCalcParams.h"
#include "world/queries/TraceResult.h"

namespace proptest {

// A trace from s to r with no path yet (all four off).
inline TTraceResult MakeTrace(const TXYZ& s, const TXYZ& r, bool nearMiss = false) {
  TTraceResult trace;
  trace.Exists = true;
  trace.HasTraces = true;
  trace.NoShieldsTraces = nearMiss;
  trace.pBeg = s;
  trace.pEnd = r;
  for (TTrace* path : {&trace.UpTrace, &trace.LeftTrace, &trace.RightTrace, &trace.DownTrace}) path->OffTrace = true;
  return trace;
}

// The path from the trace's source over the edges to its receiver.
inline void SetPath(TTrace& path, const TTraceResult& trace, const std::vector<TXYZ>& edges) {
  path.OffTrace = false;
  path.TracePoints = {trace.pBeg};
  path.TracePoints.insert(path.TracePoints.end(), edges.begin(), edges.end());
  path.TracePoints.push_back(trace.pEnd);
  path.TraceDist = 0;
  for (std::size_t i = 0; i + 1 < path.TracePoints.size(); ++i)
    path.TraceDist += Distance3D(path.TracePoints[i], path.TracePoints[i + 1]);
}

// 340 m/s, C2 20, 20 °C, 70 %.
inline TPropagationState DefaultAtmosphere() {
  TPropagationState state;
  state.InitCalcParams(TSoundCalcParams{});
  return state;
}

}  // namespace proptest
