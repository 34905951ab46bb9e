#include "world/bodies/SurfaceWalk.h"

#include <cmath>

#include "core/CommonFunctions.h"
#include "world/bodies/MeshElements.h"

namespace {

// A crossing point this close (per axis) to the walk's current point is that point.
constexpr double kSamePointTolerance = 0.001;
// The projections of a crossing onto the walked line must divide its length this well.
constexpr double kOnSegmentTolerance = 0.001;

// The plane's crossing with an edge; codes 0 (none) and 3 (the edge lies in the plane) never lead
// on, nor does a crossing at the point the walk stands on.
bool CrossesOnward(TEdge* e, const TWalkPlane& plane, const TXYZ& current, TSurfaceExit& exit) {
  if (e == nullptr) return false;
  TXYZ x;
  const int code =
      SegmentPlaneIntersectionABCD(e->v1->pnt, e->v2->pnt, plane.a, plane.b, plane.c, plane.d, x);
  if (code == kPlaneNoCrossing || code == kPlaneSegmentIn) return false;
  if (SamePoint3D(x, current, kSamePointTolerance)) return false;
  exit = {e, code, x};
  return true;
}

bool FaceHasEdge(const TFace& f, const TEdge* e) {
  return f.IndexOfEdge(e) > 0;
}

// The face that continues the path beyond `exit` of `current`.
bool NextFace(const TFace& current, const TSurfaceExit& exit, const TWalkPlane& plane, TFace*& next,
              TSurfaceExit& nextExit) {
  const TEdge& e = *exit.Edge;
  if (exit.Code == kPlaneCrossing) {
    for (TFace* g : e.Faces) {
      if (g == &current) continue;
      for (const TFaceRib& rib : g->Ribs) {
        if (rib.e == &e) continue;
        if (CrossesOnward(rib.e, plane, exit.Point, nextExit)) {
          next = g;
          return true;
        }
      }
    }
    return false;
  }
  // At a vertex: the faces around it, the edge from the vertex tested before the opposite one.
  const TMyVertex* v = exit.Code == kPlaneAtStart ? e.v1 : e.v2;
  for (TFace* g : v->Faces) {
    if (g == &current || FaceHasEdge(*g, &e)) continue;
    const int slot = g->IndexOfVertex(v);
    if (slot < 0) continue;
    const TFaceRib& rib = g->Ribs[static_cast<std::size_t>(slot - 1)];
    for (TEdge* candidate : {rib.e, rib.next}) {
      if (CrossesOnward(candidate, plane, exit.Point, nextExit)) {
        next = g;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

TWalkPlane WalkPlaneByPoints(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3) {
  TWalkPlane plane;
  PlaneByPoints(p1, p2, p3, plane.a, plane.b, plane.c, plane.d);
  return plane;
}

bool FirstSurfaceExit(const TFace& face, const TWalkPlane& plane, const TXYZ& from, const TXYZ& to,
                      TSurfaceExit& exit) {
  const double length = Distance3D(from, to);
  for (const TFaceRib& rib : face.Ribs) {
    TXYZ x;
    const int code =
        SegmentPlaneIntersectionABCD(rib.e->v1->pnt, rib.e->v2->pnt, plane.a, plane.b, plane.c, plane.d, x);
    if (code == kPlaneNoCrossing || code == kPlaneSegmentIn) continue;
    const TXYZ onLine = ProjectPointToLine3D(from, to, x);
    if (std::fabs(Distance3D(from, onLine) + Distance3D(onLine, to) - length) < kOnSegmentTolerance) {
      exit = {rib.e, code, x};
      return true;
    }
  }
  return false;
}

std::vector<TSurfaceWalkStep> WalkSurface(const TFace& start, const TSurfaceExit& exit,
                                          const TWalkPlane& plane, const TFace* target, std::size_t maxSteps,
                                          bool& reached) {
  reached = false;
  std::vector<TSurfaceWalkStep> steps;
  const TFace* current = &start;
  TSurfaceExit leaving = exit;
  while (steps.size() < maxSteps) {
    TFace* next = nullptr;
    TSurfaceExit nextExit;
    if (!NextFace(*current, leaving, plane, next, nextExit)) break;
    steps.push_back({next, leaving.Point, nextExit});
    if (next == target) {
      reached = true;
      break;
    }
    current = next;
    leaving = nextExit;
  }
  return steps;
}

double LengthWeightedGroundFactor(const std::vector<TGroundPiece>& pieces) {
  if (pieces.empty()) return -1;
  double weighted = 0;
  double total = 0;
  for (const TGroundPiece& piece : pieces) {
    weighted += piece.G * piece.Length;
    total += piece.Length;
  }
  return total > 0 ? weighted / total : pieces.front().G;
}
