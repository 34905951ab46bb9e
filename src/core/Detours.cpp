#include "core/Detours.h"

#include <vector>

#include "core/PathTightening.h"
#include "core/PolygonRings.h"
#include "core/Predicates.h"
#include "core/Transforms.h"
#include "core/Triangulation.h"
#include "core/VectorMath.h"

namespace {

// Side marks of outline nodes against the ray A->B in the frame.
constexpr std::uint8_t kOnRay = 0;
constexpr std::uint8_t kRightOfRay = 1;  // below the ray
constexpr std::uint8_t kLeftOfRay = 2;   // above the ray

// A node whose plan cross product with the ray is within this lies on the ray's line.
constexpr double kOnRayTol = 0.001;
// A chain end whose distances to A and B add up to |AB| within this lies on the segment AB.
constexpr double kOnSegmentTol = 0.001;
// Points closer than this on every axis are one point.
constexpr double kSamePointTol = 0.001;

std::uint8_t SideOfRay(const TXYZ& A, const TXYZ& B, const TXYZ& p) {
  const double cross = CrossProduct2D(A, p, B);
  if (cross < -kOnRayTol) return kLeftOfRay;
  if (cross > kOnRayTol) return kRightOfRay;
  return kOnRay;
}

void Unlink(TPolyRingPool& pool, PPoint node) {
  DeleteRingNode(pool, node, node);
}

// Lists of the detours kept per thread: a trace asks for thousands of detours of a few points
// each.
struct TDetourScratch {
  TAXYZ local;     // the path in the plane's frame
  TAXYZ rerouted;  // the new path in world coordinates
  // The two-sided detours: the chains on each side, the chains kept for a side.
  std::vector<PPoint> right;
  std::vector<PPoint> left;
  std::vector<PPoint> kept;
  TAXYZ way;  // a way read off the ring, in the plane's frame
};

TDetourScratch& ThreadScratch() {
  thread_local TDetourScratch scratch;
  return scratch;
}

// The way taken back into world coordinates by Minv, into `world`.
void ToWorld(const TAXYZ& local, const TMatrix4x4& Minv, TAXYZ& world) {
  world.clear();
  for (const TXYZ& p : local) world.push_back(TransformPoint(p, Minv));
}

// A ring of every point of the list, a repeated end point included.
PPoint RingOfAllPoints(TPolyRingPool& pool, const TAXYZ& points) {
  PPoint first = nullptr;
  PPoint last = nullptr;
  for (std::size_t i = 0; i < points.size(); ++i) {
    PPoint node = pool.NewNode(points[i], static_cast<int>(i));
    if (first == nullptr) {
      first = node;
    } else {
      InsertRingPointAfter(last, node);
    }
    last = node;
  }
  return first;
}

// Removes the bends of the way that runs from `start` (forwards, or backwards when !forward)
// round to the node before `start`, until a pass removes nothing. `sign` turns the tests for the
// backward walk. The way's two end nodes are never removed.
void TightenWay(TPolyRingPool& pool, PPoint start, bool forward) {
  const double sign = forward ? 1.0 : -1.0;
  const auto Step = [forward](PPoint n) { return forward ? n->Next : n->Prev; };
  const auto Turn = [sign](PPoint a, PPoint b, PPoint c) {
    return sign * CrossProduct2D(a->pnt, b->pnt, c->pnt);
  };
  PPoint wayEnd = forward ? start->Prev : start->Next;
  const int maxPasses = RingNodeCount(start) + 1;
  for (int pass = 0; pass < maxPasses && RingNodeCount(start) > 3; ++pass) {
    bool removed = false;
    PPoint W = start;
    for (int step = 0; step < kRingWalkLimit; ++step) {
      PPoint I = Step(W);
      PPoint X = Step(I);
      if (X == start || I == wayEnd) break;
      const bool lastRun = X == wayEnd;
      if (Turn(W, I, X) <= 0) {
        Unlink(pool, I);
        removed = true;
        continue;
      }
      PPoint after = Step(X);
      if (!lastRun && Turn(I, X, after) > 0 && Turn(W, X, after) <= 0) {
        Unlink(pool, X);
        removed = true;
        continue;
      }
      if (lastRun) break;
      W = I;
    }
    if (!removed) break;
  }
}

void ReadWay(PPoint start, bool forward, TAXYZ& way) {
  way.clear();
  PPoint node = start;
  for (int step = 0; step < kRingWalkLimit; ++step) {
    way.push_back(node->pnt);
    node = forward ? node->Next : node->Prev;
    if (node == start) break;
  }
}

struct TRay {
  TXYZ A;
  TXYZ B;
  TXYZ C;
  double length = 0;
};

bool EndOnSegment(const TRay& ray, const TXYZ& p) {
  return std::abs(Distance3D(p, ray.A) + Distance3D(p, ray.B) - ray.length) < kOnSegmentTol;
}

// The way on one side from its chains; false when the side is blocked. `assigned` tells whether
// a blocked side's way was set (to empty) or left as it was.
bool SideWay(TPolyRingPool& pool, const std::vector<PPoint>& chains, std::uint8_t side, const TRay& ray,
             TAXYZ& way, bool& assigned) {
  assigned = true;
  if (chains.empty()) {
    way.clear();
    return false;
  }
  std::vector<PPoint>& kept = ThreadScratch().kept;
  kept.clear();
  for (auto it = chains.rbegin(); it != chains.rend(); ++it) {
    const bool firstOn = EndOnSegment(ray, (*it)->pnt);
    const bool lastOn = EndOnSegment(ray, (*it)->Prev->pnt);
    if (firstOn != lastOn) {
      way.clear();
      return false;
    }
    if (firstOn) kept.insert(kept.begin(), *it);
  }
  if (kept.empty()) {
    way = {ray.A, ray.C, ray.B};
    return true;
  }
  PPoint base = kept[0];
  for (std::size_t k = 1; k < kept.size(); ++k) {
    const double baseReach = Distance2D(base->Prev->pnt, ray.A);
    const double chainReach = Distance2D(kept[k]->Prev->pnt, ray.A);
    const bool append = side == kRightOfRay ? baseReach < chainReach : baseReach > chainReach;
    if (!append) continue;
    PPoint last = base->Prev;
    PPoint node = kept[k];
    for (int step = 0; step < kRingWalkLimit; ++step) {
      last = InsertRingPointAfterUnique(pool, last, node->pnt);
      node = node->Next;
      if (node == kept[k]) break;
    }
  }
  PPoint H = FindRingNodeAtPoint(base, ray.C);
  if (H == nullptr) {
    assigned = false;
    return false;
  }
  PPoint nodeA = pool.NewNode(ray.A);
  PPoint nodeB = pool.NewNode(ray.B);
  const bool forward = side == kRightOfRay;
  if (forward) {
    InsertRingPointBefore(H, nodeB);
    InsertRingPointBefore(H, nodeA);
  } else {
    InsertRingPointBefore(H, nodeA);
    InsertRingPointBefore(H, nodeB);
  }
  TightenWay(pool, nodeA, forward);
  ReadWay(nodeA, forward, way);
  return true;
}

// Copies the outline into chains of consecutive nodes on one side of the ray, each closed on the
// ray's line by the on-line nodes around it.
void CollectChains(TPolyRingPool& pool, PPoint S, std::vector<PPoint>& right, std::vector<PPoint>& left) {
  PPoint lastRight = nullptr;
  PPoint lastLeft = nullptr;
  const auto Append = [&pool](PPoint& chainLast, std::vector<PPoint>& chains, const TXYZ& p) {
    PPoint node = pool.NewNode(p);
    if (chainLast == nullptr) {
      chains.push_back(node);
    } else {
      InsertRingPointAfter(chainLast, node);
    }
    chainLast = node;
  };
  PPoint node = S;
  for (int step = 0; step < kRingWalkLimit; ++step) {
    PPoint next = node->Next;
    if (node->flag == kOnRay) {
      if (next->flag == kRightOfRay) {
        lastRight = nullptr;
        Append(lastRight, right, node->pnt);
      } else if (next->flag == kLeftOfRay) {
        lastLeft = nullptr;
        Append(lastLeft, left, node->pnt);
      }
    } else {
      const bool isRight = node->flag == kRightOfRay;
      PPoint& chainLast = isRight ? lastRight : lastLeft;
      std::vector<PPoint>& chains = isRight ? right : left;
      Append(chainLast, chains, node->pnt);
      if (next->flag == kOnRay) Append(chainLast, chains, next->pnt);
    }
    node = next;
    if (node == S) break;
  }
}

// The path node with that ArrayIndex, walking from the first node to the last; the first node when
// none has it.
PPoint FindNode(PPoint first, PPoint last, int index) {
  PPoint node = first;
  for (int step = 0; step < kRingWalkLimit; ++step) {
    if (node->ArrayIndex == index) return node;
    if (node == last) break;
    node = node->Next;
  }
  return first;
}

// The first meeting of a path segment from T on with the edge G -> G.Next: the segment's start
// node, or null.
PPoint FirstMeeting(PPoint T, PPoint pathLast, PPoint G, TXYZ& X) {
  PPoint Q = T;
  for (int step = 0; step < kRingWalkLimit && Q != pathLast; ++step) {
    if (SegmentsIntersectionOverlap2D(Q->pnt, Q->Next->pnt, G->pnt, G->Next->pnt, X)) return Q;
    Q = Q->Next;
  }
  return nullptr;
}

// Walks the obstacle's edges round from the entry node S and lays the path along them: the
// obstacle corners met between an entry and the next exit replace the path nodes between them.
void LayAlongOutline(TPolyRingPool& pool, PPoint S, PPoint pathLast, PPoint T) {
  TAXYZ corners;
  bool collecting = true;
  const int edges = RingNodeCount(S);
  PPoint G = S->Next;
  for (int e = 0; e < edges && G != S->Prev && G != S; ++e, G = G->Next) {
    TXYZ X;
    PPoint Q = FirstMeeting(T, pathLast, G, X);
    if (!collecting) {
      if (Q != nullptr) {
        collecting = true;
        T = InsertRingPointAfterUnique(pool, Q, X);
      }
      continue;
    }
    if (Q == nullptr || SamePoint3D(X, G->Next->pnt, kSamePointTol)) {
      corners.push_back(G->pnt);
      continue;
    }
    PPoint V = SamePoint3D(X, Q->pnt, kSamePointTol)         ? Q
               : SamePoint3D(X, Q->Next->pnt, kSamePointTol) ? Q->Next
                                                             : InsertRingPointAfterUnique(pool, Q, X);
    if (!SamePoint3D(X, G->pnt, kSamePointTol)) corners.push_back(G->pnt);
    if (T != V) {
      for (PPoint n = T->Next; n != V && n != T;) {
        PPoint next = n->Next;
        Unlink(pool, n);
        n = next;
      }
      PPoint last = T;
      for (const TXYZ& corner : corners) {
        PPoint node = pool.NewNode(corner);
        InsertRingPointAfter(last, node);
        last = node;
      }
    }
    corners.clear();
    T = V;
    collecting = false;
  }
}

// The shared operation of DetourPathAroundPolygon and its clockwise twin.
bool DetourOneSide(TAXYZ& Poly, const TXYZ& Pworld, int Index, const TMatrix4x4& M, const TMatrix4x4& Minv,
                   TAXYZ& Path, bool counterClockwise) {
  if (Path.size() < 2) return false;
  const TXYZ P = TransformPoint(Pworld, M);
  TransformPointsInPlace(Poly, M);
  TDetourScratch& scratch = ThreadScratch();
  TAXYZ& local = scratch.local;
  local.clear();
  for (const TXYZ& p : Path) local.push_back(TransformPoint(p, M));
  if (PointInPolygon2D(Poly, local.front()) || PointInPolygon2D(Poly, local.back())) {
    Path.clear();
    return false;
  }
  if (IsPolygonCCW3D(Poly) != counterClockwise) ReversePoints(Poly);
  TPolyRingPool pool(Poly.size() + 2 * local.size() + 8);
  PPoint obstacle = MakePolyRing(pool, Poly);
  PPoint S = InsertRingPointNear2D(pool, obstacle, P);
  if (S == nullptr) return false;

  PPoint pathFirst = RingOfAllPoints(pool, local);
  PPoint pathLast = pathFirst->Prev;
  PPoint K = FindNode(pathFirst, pathLast, Index);
  if (K == pathLast) return false;  // P cannot lie after the last point
  PPoint T = InsertRingPointAfterUnique(pool, K, P);

  LayAlongOutline(pool, S, pathLast, T);
  TightenPath(pool, pathFirst, pathLast, counterClockwise);

  TAXYZ& rerouted = scratch.rerouted;
  ReadWay(pathFirst, true, scratch.way);
  ToWorld(scratch.way, Minv, rerouted);
  if (SamePolyline3D(rerouted, Path, kSamePointTol)) return false;
  Path.assign(rerouted.begin(), rerouted.end());
  return Path.size() > 1;
}

}  // namespace

bool DetourPathsAroundPolygon(TAXYZ& Poly, const TXYZ& A, const TXYZ& B, const TXYZ& C, const TMatrix4x4& M,
                              const TMatrix4x4& Minv, TAXYZ& Path1, TAXYZ& Path2) {
  if (Poly.size() <= 3) return false;
  TRay ray;
  ray.length = Distance3D(A, B);
  ray.A = TransformPoint(A, M);
  ray.B = TransformPoint(B, M);
  ray.C = TransformPoint(C, M);
  TransformPointsInPlace(Poly, M);

  const bool endsInside = PointInPolygon2D(Poly, ray.A) && PointInPolygon2D(Poly, ray.B);
  if (IsPolygonCCW2D(Poly) == endsInside) ReversePoints(Poly);

  TPolyRingPool pool(4 * Poly.size() + 16);
  PPoint ring = MakePolyRing(pool, Poly);
  PPoint S = InsertRingPointOnNearestEdge2D(pool, ring, ray.C);
  if (S == nullptr) return false;

  S->flag = kOnRay;
  for (PPoint node = S->Next; node != S; node = node->Next) node->flag = SideOfRay(ray.A, ray.B, node->pnt);

  // Where the outline crosses the ray's line, a node on the line separates the two sides.
  PPoint node = S;
  const int limit = 2 * RingNodeCount(S) + 2;
  for (int step = 0; step < limit; ++step) {
    PPoint next = node->Next;
    const bool crossesLine = (node->flag == kRightOfRay && next->flag == kLeftOfRay) ||
                             (node->flag == kLeftOfRay && next->flag == kRightOfRay);
    TXYZ X;
    if (crossesLine && LinesIntersection2D(ray.A, ray.B, node->pnt, next->pnt, X)) {
      PPoint onLine = pool.NewNode(X);
      onLine->flag = kOnRay;
      InsertRingPointAfter(node, onLine);
      next = onLine;
    }
    node = next;
    if (node == S) break;
  }

  TDetourScratch& scratch = ThreadScratch();
  std::vector<PPoint>& right = scratch.right;
  std::vector<PPoint>& left = scratch.left;
  right.clear();
  left.clear();
  CollectChains(pool, S, right, left);
  if (right.empty() && left.empty()) return false;

  TAXYZ& way = scratch.way;
  way.clear();
  bool assigned = false;
  if (SideWay(pool, right, kRightOfRay, ray, way, assigned) || assigned) ToWorld(way, Minv, Path1);
  if (SideWay(pool, left, kLeftOfRay, ray, way, assigned) || assigned) ToWorld(way, Minv, Path2);
  return true;
}

bool DetourPathAroundPolygon(TAXYZ& Poly, const TXYZ& P, int Index, const TMatrix4x4& M,
                             const TMatrix4x4& Minv, TAXYZ& Path) {
  return DetourOneSide(Poly, P, Index, M, Minv, Path, true);
}

bool DetourPathAroundPolygonRev(TAXYZ& Poly, const TXYZ& P, int Index, const TMatrix4x4& M,
                                const TMatrix4x4& Minv, TAXYZ& Path) {
  return DetourOneSide(Poly, P, Index, M, Minv, Path, false);
}
