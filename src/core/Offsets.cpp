#include "core/Offsets.h"

#include <cmath>
#include <numbers>

#include "core/PolygonRings.h"
#include "core/Predicates.h"
#include "core/UnitDirections.h"
#include "core/VectorMath.h"

namespace {

// Points closer than this on every axis are one vertex (closing points, repeated vertices).
constexpr double kSamePointTol = 0.001;
// Below this plan cross product a vertex counts as straight and gets no mitred corner.
constexpr double kStraightCorner = 0.001;
// Two unit directions closer than this per axis continue straight on.
constexpr double kSameDirectionTol = 0.001;
// Two unit directions whose sum is below this per axis turn back (a spike).
constexpr double kSpikeTol = 1e-5;
// An inner point of a polyline whose summed cross product with its neighbours is not above this
// lies on their line.
constexpr double kCollinearTol = 0.01;

TXYZ Plus(const TXYZ& p, const TXYZ& v, double k) {
  TXYZ r = p;
  r.x += k * v.x;
  r.y += k * v.y;
  r.z += k * v.z;
  return r;
}

// Unit plan direction from `from` to `to`; zero when they coincide in plan.
TXYZ PlanUnit(const TXYZ& from, const TXYZ& to) {
  TXYZ u{to.x - from.x, to.y - from.y, 0};
  const double length = std::hypot(u.x, u.y);
  if (length > 0) {
    u.x /= length;
    u.y /= length;
  }
  return u;
}

TXYZ SideNormal(const TXYZ& a, const TXYZ& b, bool left) {
  return left ? LeftNormal2D(a, b) : RightNormal2D(a, b);
}

// Unit plan direction of a strip segment; the x axis when its ends coincide in plan (the direction
// angle of a zero vector is 0).
TXYZ StripDirection(const TXYZ& from, const TXYZ& to) {
  const TXYZ u = PlanUnit(from, to);
  return (u.x == 0 && u.y == 0) ? TXYZ{1, 0, 0} : u;
}

TXYZ TurnLeft(const TXYZ& u) {
  return TXYZ{-u.y, u.x, 0};
}

// Side lines of two strip segments whose directions differ by less than this sine are parallel (a
// straight or a reversing axis vertex): they get no corner point.
constexpr double kParallelSine = 1e-9;

// The strip corner: where the side line coming in (from `from`, `lengthIn` along `dirIn`) meets the
// side line going out (from `to`, `lengthOut` back against `dirOut`); false when they are parallel
// or miss each other.
bool StripCorner(const TXYZ& from, double lengthIn, const TXYZ& dirIn, const TXYZ& to, double lengthOut,
                 const TXYZ& dirOut, TXYZ& corner) {
  if (std::abs(dirIn.x * dirOut.y - dirIn.y * dirOut.x) < kParallelSine) return false;
  return SegmentsIntersection2D(from, Plus(from, dirIn, lengthIn), to, Plus(to, dirOut, -lengthOut), corner);
}

enum class CornerRule { Mitre, Bisector };

// The shared walk of the two offsets; the corner rule is the only difference.
TAXYZ OffsetWithCorners(const TAXYZ& Points, double d, bool left, CornerRule rule) {
  const int n = static_cast<int>(Points.size());
  if (n < 2) return {};
  TAXYZ Q = Points;
  for (TXYZ& p : Q) p.z = Q[0].z;
  if (n == 2) {
    if (SamePoint3D(Q[0], Q[1], kSamePointTol)) return {};
    const TXYZ normal = SideNormal(Q[0], Q[1], left);
    return {Plus(Q[0], normal, d), Plus(Q[1], normal, d)};
  }
  const int H = n - 1;
  const bool closed = SamePoint3D(Q[0], Q[H], kSamePointTol);
  TAXYZ O(n);
  O[0] = Plus(Q[0], SideNormal(Q[0], Q[1], left), d);
  const int lastCorner = closed ? H : H - 1;
  for (int i = 1; i <= lastCorner; ++i) {
    const int next = i == H ? 1 : i + 1;  // the closing vertex turns on to the second point
    const TXYZ normalIn = SideNormal(Q[i - 1], Q[i], left);
    const TXYZ normalOut = SideNormal(Q[i], Q[next], left);
    O[i] = Plus(Q[i], normalIn, d);
    if (rule == CornerRule::Mitre) {
      if (std::abs(CrossProduct2D(Q[i - 1], Q[i], Q[next])) < kStraightCorner) continue;
      const double extension = (2 * Distance2D(Q[i - 1], Q[i])) * (2 * Distance2D(Q[i], Q[next]));
      const TXYZ outStart = Plus(Q[next], normalOut, d);
      TXYZ corner;
      if (SegmentsIntersection2D(O[i - 1], Plus(O[i - 1], PlanUnit(Q[i - 1], Q[i]), extension), outStart,
                                 Plus(outStart, PlanUnit(Q[next], Q[i]), extension), corner))
        O[i] = corner;
    } else if (!SamePoint3D(normalIn, normalOut, kSamePointTol)) {
      TXYZ direction{normalIn.x + normalOut.x, normalIn.y + normalOut.y, normalIn.z + normalOut.z};
      NormalizeVector(direction);
      const double side = CrossProduct2D(Q[i - 1], Q[i], Plus(Q[i], direction, d));
      if (left ? side < 0 : side > 0) ScaleXYZ(direction, -1);
      O[i] = Plus(Q[i], direction, d);
    }
  }
  if (closed) {
    O[0] = O[H];
  } else {
    O[H] = Plus(Q[H], SideNormal(Q[H - 1], Q[H], left), d);
  }
  return O;
}

// True when two edges of the closed list that are not neighbours in it cross strictly.
bool HasInnerCrossing(const TAXYZ& ring) {
  const int n = static_cast<int>(ring.size());
  for (int k = 0; k + 1 < n; ++k) {
    for (int j = k + 2; j + 1 < n; ++j) {
      TXYZ X;
      if (SegmentsCrossInner2D(ring[k], ring[k + 1], ring[j], ring[j + 1], X)) return true;
    }
  }
  return false;
}

// One pass of RemoveSelfIntersections over the ring seen from `start`: every tested edge that meets
// an earlier one loses its end vertex. False when the test budget runs out.
bool DropCrossingEnds(TPolyRingPool& pool, PPoint start, PPoint firstTested, long long budget) {
  long long tests = 0;
  PPoint A = firstTested;
  while (A->Next != start) {
    bool dropped = false;
    for (PPoint B = start; B->Next != A; B = B->Next) {
      if (++tests > budget) return false;
      TXYZ X;
      if (SegmentsIntersection2D(A->pnt, A->Next->pnt, B->pnt, B->Next->pnt, X)) {
        DeleteRingNode(pool, A, A->Next);
        dropped = true;
        break;
      }
    }
    if (!dropped) A = A->Next;
  }
  return true;
}

}  // namespace

// Side points are moved along unit direction vectors rather than through direction angles, so that
// an axis-parallel strip has exact coordinates and a straight vertex meets no rounding.
TAXYZ PolylineStripOutline(const TAXYZ& Axis, double Width) {
  const int n = static_cast<int>(Axis.size());
  if (n < 2) return {};
  const double h = Width / 2;
  TAXYZ L(n);
  TAXYZ R(n);
  TXYZ direction = StripDirection(Axis[0], Axis[1]);
  L[0] = Plus(Axis[0], TurnLeft(direction), h);
  R[0] = Plus(Axis[0], TurnLeft(direction), -h);
  if (n == 2) {
    L[1] = Plus(Axis[1], TurnLeft(direction), h);
    R[1] = Plus(Axis[1], TurnLeft(direction), -h);
  }
  for (int i = 1; i + 1 < n; ++i) {
    const TXYZ& P = Axis[i];
    const double d1 = 2 * Distance2D(Axis[i - 1], P);
    const double d2 = 2 * Distance2D(P, Axis[i + 1]);
    const TXYZ incoming = direction;
    const TXYZ outgoing = StripDirection(P, Axis[i + 1]);
    const TXYZ leftNext = Plus(Axis[i + 1], TurnLeft(outgoing), h);
    const TXYZ rightNext = Plus(Axis[i + 1], TurnLeft(outgoing), -h);
    if (!StripCorner(L[i - 1], d1, incoming, leftNext, d2, outgoing, L[i]))
      L[i] = Plus(P, TurnLeft(incoming), h);
    if (!StripCorner(R[i - 1], d1, incoming, rightNext, d2, outgoing, R[i]))
      R[i] = Plus(P, TurnLeft(incoming), -h);
    L[i].z = P.z;
    R[i].z = P.z;
    L[i + 1] = leftNext;
    R[i + 1] = rightNext;
    direction = outgoing;
  }
  TAXYZ outline;
  outline.reserve(2 * n + 1);
  outline.insert(outline.end(), R.begin(), R.end());
  outline.insert(outline.end(), L.rbegin(), L.rend());
  outline.push_back(R[0]);
  return outline;
}

TAXYZ OffsetPolyline(const TAXYZ& Points, double Distance, bool Left) {
  return OffsetWithCorners(Points, Distance, Left, CornerRule::Mitre);
}

TAXYZ OffsetPolylineSimple(const TAXYZ& Points, double Distance, bool Left) {
  return OffsetWithCorners(Points, Distance, Left, CornerRule::Bisector);
}

TAXYZ SlopedOffsetPolygon(const TAXYZ& Points, double Angle, double Height) {
  if (Points.empty()) return {};
  TAXYZ raised = Points;
  for (TXYZ& p : raised) p.z += Height;
  if (Angle == 90) return raised;
  if (Angle >= 180) return {};
  const bool inwards = Angle <= 90;
  const double slope = inwards ? Angle : 180 - Angle;
  const double distance = std::abs(Height) / std::tan(slope * std::numbers::pi / 180.0);
  TAXYZ result = OffsetPolyline(raised, distance, inwards);
  if (HasInnerCrossing(result)) return {};
  for (const TXYZ& p : result) {
    if (PointInPolygon2D(Points, p) != inwards) return {};
  }
  return result;
}

bool CleanPolygon(TAXYZ& Points) {
  if (Points.size() < 3) {
    Points.clear();
    return false;
  }
  std::size_t n = Points.size();
  while (n > 1 && SamePoint3D(Points[n - 1], Points[0], kSamePointTol)) --n;
  if (n < 3) {
    Points.clear();
    return false;
  }
  // Kept vertices are written over the front of the list; the reads below only reach points not yet
  // overwritten, except the first one, which is saved.
  const TXYZ first = Points[0];
  std::size_t kept = 0;
  // The direction out of a point is the direction into the next one whenever that one is judged
  // against this point (it was kept, or nothing is kept yet): the same difference of the same two
  // points, so it is normalised once.
  TXYZ carried{};
  bool hasCarried = false;
  for (std::size_t k = 0; k < n; ++k) {
    const TXYZ current = Points[k];
    const TXYZ reference = kept > 0 ? Points[kept - 1] : Points[k == 0 ? n - 1 : k - 1];
    const TXYZ& successor = k + 1 < n ? Points[k + 1] : first;
    TXYZ s = carried;
    if (!hasCarried) {
      s = TXYZ{current.x - reference.x, current.y - reference.y, current.z - reference.z};
      NormalizeVector(s);
    }
    TXYZ t{successor.x - current.x, successor.y - current.y, successor.z - current.z};
    NormalizeVector(t);
    // A vertex goes when it repeats its reference, continues straight on or turns back; the
    // cheaper tests are asked first (none of them changes anything).
    const bool keep = !SamePoint3D(current, reference, kSamePointTol) && !SamePoint3D(s, t, kSameDirectionTol) &&
                      !OppositeUnitDirections(s, t, kSpikeTol);
    if (keep) Points[kept++] = current;
    carried = t;
    hasCarried = keep || kept == 0;
  }
  if (kept == 0) {
    Points.clear();
    return false;
  }
  Points.resize(kept);
  Points.push_back(Points[0]);
  // Every vertex kept: a second pass meets the same vertices with the same neighbours.
  return kept == n;
}

bool OppositeDirections(const TXYZ& U, const TXYZ& V, double Tolerance) {
  TXYZ u = U;
  TXYZ v = V;
  NormalizeVector(u);
  NormalizeVector(v);
  return std::abs(u.x + v.x) < Tolerance && std::abs(u.y + v.y) < Tolerance &&
         std::abs(u.z + v.z) < Tolerance;
}

void RemoveCollinearPoints(TAXYZ& Points) {
  const std::size_t n = Points.size();
  if (n < 3) return;
  TXYZ previous = Points[0];  // the given neighbour, not the last kept point
  std::size_t kept = 1;
  for (std::size_t k = 1; k + 1 < n; ++k) {
    const TXYZ current = Points[k];
    if (std::abs(CrossSum3D(previous, current, Points[k + 1])) > kCollinearTol) Points[kept++] = current;
    previous = current;
  }
  Points[kept++] = Points[n - 1];
  Points.resize(kept);
}

void RemoveShortSegments(TAXYZ& Points, double MinLength) {
  const std::size_t n = Points.size();
  if (n < 2) return;
  const bool closed = SamePoint3D(Points[n - 1], Points[0], kSamePointTol);
  const std::size_t vertices = closed ? n - 1 : n;
  std::size_t kept = 1;
  for (std::size_t k = 1; k < vertices; ++k) {
    if (Distance3D(Points[kept - 1], Points[k]) < MinLength) continue;
    Points[kept++] = Points[k];
  }
  if (kept > 1 && Distance3D(Points[kept - 1], Points[0]) < MinLength) --kept;
  Points.resize(kept);
  if (closed) Points.push_back(Points[0]);
}

TAXYZ RemoveSelfIntersections(const TAXYZ& Points) {
  TAXYZ cleaned = Points;
  CleanPolygon(cleaned);
  if (cleaned.size() < 4) return {};  // fewer than three distinct vertices
  if (cleaned.size() == 4) return cleaned;

  TPolyRingPool pool(cleaned.size());
  PPoint first = MakePolyRing(pool, cleaned);
  const long long n = static_cast<long long>(Points.size());
  const long long budget = n * n + 10;

  if (!DropCrossingEnds(pool, first, first->Next->Next, budget)) return {};
  const int afterFirstPass = RingNodeCount(first);
  TAXYZ result;
  if (afterFirstPass < 3) return {};
  if (afterFirstPass == 3) {
    PolyRingToArray(result, first);
    return result;
  }
  // The second pass starts at the last node, so the closing edge is tested as an earlier edge.
  if (!DropCrossingEnds(pool, first->Prev, first->Next, budget)) return {};
  if (RingNodeCount(first) <= 2) return {};
  PolyRingToArray(result, first);
  CleanPolygon(result);
  if (result.size() < 4) return {};
  return result;
}
