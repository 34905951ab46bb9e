#include "core/PolygonSplit.h"

#include <algorithm>

#include "core/Offsets.h"
#include "core/PolygonRings.h"
#include "core/Predicates.h"
#include "core/VectorMath.h"

namespace {

// A cut end within this of a vertex (every axis) is that vertex.
constexpr double kSamePointTol = 0.001;
// A cut end within this of an edge lies on it and is inserted there.
constexpr double kOnEdgeTol = 0.01;
// Distance along a segment at which the side of a point on the outline is probed.
constexpr double kProbeStep = 0.1;
// A crossing this close to a line point in plan is the point itself (rounding).
constexpr double kSameCrossing = 1e-9;

// Index of the cut end P on the polygon: a vertex, else a point inserted into the first edge
// passing within 0.01; -1 when neither. `inserted` tells whether P was inserted.
int LocateOnOutline(TAXYZ& P, const TXYZ& point, bool& inserted) {
  inserted = false;
  for (std::size_t i = 0; i < P.size(); ++i) {
    if (SamePoint3D(P[i], point, kSamePointTol)) return static_cast<int>(i);
  }
  for (std::size_t i = 0; i + 1 < P.size(); ++i) {
    const double d = DistanceToSegment3D(P[i], P[i + 1], point);
    if (d >= 0 && d < kOnEdgeTol) {
      P.insert(P.begin() + i + 1, point);
      inserted = true;
      return static_cast<int>(i + 1);
    }
  }
  return -1;
}

void SetZ(TAXYZ& points, double z) {
  for (TXYZ& p : points) p.z = z;
}

// Appends the ring's points from `from` forward to `to`, both included.
void AppendRingRun(PPoint from, PPoint to, TAXYZ& out) {
  PPoint node = from;
  for (int step = 0; step < kRingWalkLimit; ++step) {
    out.push_back(node->pnt);
    if (node == to) return;
    node = node->Next;
    if (node == from) return;
  }
}

// The point halfway from a to b.
TXYZ MidPoint(const TXYZ& a, const TXYZ& b) {
  return MakeXYZ((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}

}  // namespace

void SplitPolygonByPolyline(const TAXYZ& Polygon, TAXYZ& CutLine, TAXYZ& Piece1, TAXYZ& Piece2) {
  Piece1.clear();
  Piece2.clear();
  if (Polygon.empty() || CutLine.size() < 2) return;
  SetZ(CutLine, Polygon[0].z);
  TAXYZ P = Polygon;
  bool startInserted = false;
  bool endInserted = false;
  int i1 = LocateOnOutline(P, CutLine.front(), startInserted);
  if (i1 < 0) return;
  int i2 = LocateOnOutline(P, CutLine.back(), endInserted);
  if (i2 < 0) return;
  if (i1 >= i2) {
    if (endInserted && i2 <= i1) ++i1;  // inserting the end moved the start up
    std::reverse(CutLine.begin(), CutLine.end());
    std::swap(i1, i2);
  }
  if (i1 == i2) return;
  const int cutCount = static_cast<int>(CutLine.size());
  const int run = i2 - i1 + 1;

  Piece2.reserve(run + cutCount - 1);
  Piece2.insert(Piece2.end(), P.begin() + i1, P.begin() + i2 + 1);
  for (int k = cutCount - 2; k >= 1; --k) Piece2.push_back(CutLine[k]);
  Piece2.push_back(P[i1]);

  Piece1.reserve(P.size() + cutCount - run);
  Piece1.insert(Piece1.end(), P.begin(), P.begin() + i1 + 1);
  for (int k = 1; k <= cutCount - 2; ++k) Piece1.push_back(CutLine[k]);
  Piece1.insert(Piece1.end(), P.begin() + i2, P.end());
}

void CutPolygonByPolyline(double Thickness, const TAXYZ& Polygon, TAXYZ& CutLine, TAXYZ& Piece1,
                          TAXYZ& Piece2) {
  Piece1.clear();
  Piece2.clear();
  if (Polygon.empty() || CutLine.size() < 2) return;
  SetZ(CutLine, Polygon[0].z);
  TPolyRingPool pool(Polygon.size() + 4);
  PPoint ring = MakePolyRing(pool, Polygon);
  PPoint N1 = InsertRingPointOnEdge(pool, ring, CutLine.front());
  PPoint N2 = InsertRingPointOnEdge(pool, ring, CutLine.back());
  if (N1 == nullptr || N2 == nullptr || N1 == N2) return;

  TAXYZ O = OffsetPolyline(CutLine, Thickness, false);
  if (O.size() != CutLine.size()) return;
  std::reverse(O.begin(), O.end());
  O.back() = PointAlongLine(N1->pnt, N1->Next->pnt, Thickness);
  O.front() = PointAlongLine(N2->pnt, N2->Prev->pnt, Thickness);
  PPoint N3 = InsertRingPointOnEdge(pool, ring, O.front());
  PPoint N4 = InsertRingPointOnEdge(pool, ring, O.back());
  if (N3 == nullptr || N4 == nullptr || N3 == N4) return;

  const std::size_t inner = CutLine.size() - 2;
  AppendRingRun(N2, N1, Piece1);
  Piece1.insert(Piece1.end(), CutLine.begin() + 1, CutLine.begin() + 1 + inner);
  AppendRingRun(N4, N3, Piece2);
  Piece2.insert(Piece2.end(), O.begin() + 1, O.begin() + 1 + inner);
}

void ClipPolylineByPolygon(const TAXYZ& Line, const TAXYZ& Polygon, TAAXYZ& Pieces) {
  Pieces.clear();
  if (Line.empty()) return;
  if (Line.size() == 1) {
    if (PointInPolygon2D(Polygon, Line[0])) Pieces.push_back(Line);
    return;
  }
  // Whether the last piece runs on into the next stretch.
  bool open = false;
  TAXYZ stops;
  TAXYZ crossings;
  for (std::size_t i = 0; i + 1 < Line.size(); ++i) {
    const TXYZ& A = Line[i];
    const TXYZ& B = Line[i + 1];
    // The segment's stops: its ends and every point where it meets the outline, a touch at a
    // vertex or a line point lying on an edge included. A stretch between two stops lies on one
    // side of the outline, which its middle tells.
    stops.assign(1, A);
    if (SegmentPolylineCrossings(A, B, Polygon, crossings)) {
      for (const TXYZ& X : crossings)
        if (Distance2D(X, A) >= kSameCrossing && Distance2D(X, B) >= kSameCrossing) stops.push_back(X);
    }
    stops.push_back(B);
    for (std::size_t k = 0; k + 1 < stops.size(); ++k) {
      if (!PointInPolygon2D(Polygon, MidPoint(stops[k], stops[k + 1]))) {
        open = false;
        continue;
      }
      if (!open) Pieces.push_back(TAXYZ{stops[k]});
      open = true;
      Pieces.back().push_back(stops[k + 1]);
    }
  }
}

void ClipSegmentByPolygon(const TXYZ& A, const TXYZ& B, const TAXYZ& Polygon, TAAXYZ& Pieces) {
  Pieces.clear();
  if (Polygon.empty()) return;
  TAXYZ crossings;
  if (!SegmentPolylineCrossings(A, B, Polygon, crossings) || crossings.empty()) {
    if (PointInPolygon2D(Polygon, A) && PointInPolygon2D(Polygon, B)) Pieces.push_back(TAXYZ{A, B});
    return;
  }
  bool open = false;
  if (PointInPolygon2D(Polygon, A)) {
    if (!SamePoint2D(A, crossings[0], kSamePointTol)) {
      open = true;
    } else {
      open = !PointInPolygon2D(Polygon, PointAlongLine(A, B, kProbeStep));
    }
  }
  if (open) Pieces.push_back(TAXYZ{A});
  for (const TXYZ& X : crossings) {
    if (open) {
      Pieces.back().push_back(X);
      open = false;
    } else {
      Pieces.push_back(TAXYZ{X});
      open = true;
    }
  }
  if (open) {
    if (PointInPolygon2D(Polygon, B)) {
      Pieces.back().push_back(B);
    } else {
      Pieces.pop_back();
    }
  }
}
