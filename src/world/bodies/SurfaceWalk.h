#pragma once
// The walk over a body's surface along a vertical plane, from the face of a start point to the
// face of an end point: the ground factor along a segment is weighed over the faces it passes and
// a segment is draped over a relief along it.
//
// A step leaves the current face where the plane crosses one of its edges: inside the edge the
// walk goes on in the face across it; at an end of the edge, in the face around that vertex whose
// edges the plane crosses elsewhere. A crossing at the point the walk already stands on never
// counts as the way out, so a path through a vertex goes on beyond it instead of circling it.
// Every walk is bounded by the number of faces of the body.

#include <cstddef>
#include <vector>

#include "core/GeometryTypes.h"

class TFace;
class TEdge;

// The plane a*x + b*y + c*z + d = 0, not normalised.
struct TWalkPlane {
  double a = 0;
  double b = 0;
  double c = 0;
  double d = 0;
};

// The plane through three points.
TWalkPlane WalkPlaneByPoints(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3);

// Where the walk leaves a face: the edge, the crossing code of the plane with it (1 or 2: at the
// edge's first or second end, 4: inside) and the crossing point.
struct TSurfaceExit {
  TEdge* Edge = nullptr;
  int Code = 0;
  TXYZ Point;
};

// One face the walk entered: where it entered and where it leaves.
struct TSurfaceWalkStep {
  TFace* Face = nullptr;
  TXYZ Entry;
  TSurfaceExit Exit;
};

// The first edge of the face (edge order) crossed by the plane (code other than 0 and 3) at a
// point between `from` and `to`: its projection onto the line from-to divides the length of
// from-to within 0.001 m.
bool FirstSurfaceExit(const TFace& face, const TWalkPlane& plane, const TXYZ& from, const TXYZ& to,
                      TSurfaceExit& exit);

// One piece of a path over the ground: the ground factor of its face and its length.
struct TGroundPiece {
  double G = 0;
  double Length = 0;
};

// The length-weighted mean of the pieces' factors; the first piece's factor when the pieces have
// no length at all, -1 without pieces.
double LengthWeightedGroundFactor(const std::vector<TGroundPiece>& pieces);

// The faces entered after `start`, left at `exit`, until the face `target` is entered (reached
// true), no face continues the path, or maxSteps faces have been entered.
std::vector<TSurfaceWalkStep> WalkSurface(const TFace& start, const TSurfaceExit& exit,
                                          const TWalkPlane& plane, const TFace* target, std::size_t maxSteps,
                                          bool& reached);
