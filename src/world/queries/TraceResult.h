#pragma once
// The result of a sound-path trace between a source and a receiver: the ways sound takes over,
// under and around the bodies standing between them. The world's tracing fills it; a noise
// source keeps the last one it was given. The operations of TTrace are in TraceResult.cpp.

#include "core/GeometryTypes.h"

// One way from the source to the receiver: its first point is the source, its last the
// receiver, the points between are the diffraction edges in order.
struct TTrace {
  // The way is not usable (none found, rejected by a limit, running through the ground or
  // leaving the room). A way without points is not usable either, whatever this says.
  bool OffTrace = false;
  TAXYZ TracePoints;
  // Length of the way, m, as last set by CalcTraceDist.
  double TraceDist = 0;

  // TraceDist := the sum of the distances between consecutive points; 0 for fewer than two.
  void CalcTraceDist();
  // The length between the first and the last diffraction edge (points 1 to n-2); 0 for a way
  // of three points or fewer.
  double TraceE() const;
  // Not OffTrace and with points.
  bool Usable() const { return !OffTrace && !TracePoints.empty(); }
};

struct TTraceResult {
  // The tracing could be done (false when the source lies inside a body).
  bool Exists = false;
  TXYZ pBeg;
  TXYZ pEnd;
  // An obstacle was found and ways were computed.
  bool HasTraces = false;
  // The ways come from the search of edges near a free straight path.
  bool NoShieldsTraces = false;
  TTrace LeftTrace;
  TTrace RightTrace;
  TTrace UpTrace;
  TTrace DownTrace;
};
