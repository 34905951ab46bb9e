/*
 * Shifts children edge by edge while gathering the ends, then moves those ends in a second pass.
 */
#include "world/bodies/EdgeShift.h"

#include <algorithm>

#include "world/bodies/MeshElements.h"

void ShiftEdgesOnce(const std::vector<TEdge*>& edges, const TXYZ& shift) {
  std::vector<TMyVertex*> ends;
  const auto addEnd = [&ends](TMyVertex* v) {
    if (v != nullptr && std::find(ends.begin(), ends.end(), v) == ends.end()) ends.push_back(v);
  };
  for (TEdge* edge : edges) {
    // The list must not repeat an edge, or its children move twice.
    edge->ShiftOnlyChilds(shift);
    addEnd(edge->v1);
    addEnd(edge->v2);
  }
  for (TMyVertex* v : ends) v->Shift(shift);
}
