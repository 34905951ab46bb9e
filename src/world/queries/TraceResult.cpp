/*
 * Measures a way: its whole length is stored, the stretch between outer edges recomputed per call.
 */
#include "world/queries/TraceResult.h"

#include "core/SpaceRoutines.h"
#include "core/VectorMath.h"

void TTrace::CalcTraceDist() {
  TraceDist = PolylineLength(TracePoints);
}

double TTrace::TraceE() const {
  if (TracePoints.size() <= 3) return 0;
  double length = 0;
  // Five points give i = 1 and 2, leaving out both end segments.
  for (std::size_t i = 1; i + 2 < TracePoints.size(); ++i)
    length += Distance3D(TracePoints[i], TracePoints[i + 1]);
  return length;
}
