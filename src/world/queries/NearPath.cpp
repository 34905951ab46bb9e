// The near-path search: when the straight path from a source to a receiver is free, the body
// edges passing within a radius of it to the left, the right, above and below, each giving a
// way with one detour vertex at that edge (the screens and corners just beside a path still
// weaken the sound passing close by).
//
// Read only: the parallel point calculation runs it from its tasks.

#include <algorithm>
#include <array>

#include "core/Predicates.h"
#include "core/VectorMath.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/queries/WorldQueries.h"

namespace {

// A crossed face whose shortest edge is below this is a small detail of a body: no candidate.
constexpr double kShortestCandidateEdge = 0.5;

enum TNearDirection { kNearLeft, kNearRight, kNearUp, kNearDown, kNearDirections };

// One offset line of the search with the plane in which its edge points are looked for.
struct TOffsetLine {
  TXYZ start;
  TXYZ end;
  double a = 0, b = 0, c = 0, d = 0;
};

// The four lines parallel to the segment at the radius, left, right, up and down; the left and
// right lines use the plane through the segment and the end of the left line, the up and down
// lines the plane through the segment and the end of the up line.
std::array<TOffsetLine, kNearDirections> OffsetLines(const TXYZ& pBeg, const TXYZ& pEnd, double Radius) {
  const TXYZ side = LeftNormal2D(pBeg, pEnd);
  const TXYZ up = MakeXYZ(0, 0, 1);
  const auto offset = [&](const TXYZ& v, double k) {
    return TOffsetLine{PointAlongDirection(pBeg, v, k * Radius), PointAlongDirection(pEnd, v, k * Radius)};
  };
  std::array<TOffsetLine, kNearDirections> lines{offset(side, 1), offset(side, -1), offset(up, 1),
                                                 offset(up, -1)};
  for (int k : {kNearLeft, kNearRight}) {
    PlaneByPoints(pBeg, pEnd, lines[kNearLeft].end, lines[k].a, lines[k].b, lines[k].c, lines[k].d);
  }
  for (int k : {kNearUp, kNearDown}) {
    PlaneByPoints(pBeg, pEnd, lines[kNearUp].end, lines[k].a, lines[k].b, lines[k].c, lines[k].d);
  }
  return lines;
}

// The crossings of the line that may lead to a near edge: not the relief nor a road, a face not
// too small, and (onePerBody) only the first crossing of each body.
TOnLineResultArray Candidates(const TWorld& world, const TOffsetLine& line, bool onePerBody) {
  TOnLineResultArray candidates;
  for (const TOnLineResult& crossing : TWorldQueries(world).CheckBodiesOnLine(line.start, line.end)) {
    const std::uint8_t tip = crossing.Body->BodyTip;
    if (tip == kBodyRelief || tip == kBodyRoad) continue;
    if (crossing.Face->GetMinRibLength() < kShortestCandidateEdge) continue;
    if (onePerBody && std::any_of(candidates.begin(), candidates.end(),
                                  [&](const TOnLineResult& c) { return c.Body == crossing.Body; })) {
      continue;
    }
    candidates.push_back(crossing);
  }
  return candidates;
}

// The point where a segment touches the plane: an end on it, the whole segment in it, or a
// proper crossing. countEnds false: only a segment lying in the plane or crossing it properly.
bool PlaneContact(const TXYZ& a, const TXYZ& b, const TOffsetLine& line, bool countEnds, TXYZ& contact) {
  const int code = SegmentPlaneIntersectionABCD(a, b, line.a, line.b, line.c, line.d, contact);
  if (code == kPlaneNoCrossing) return false;
  return countEnds || code == kPlaneSegmentIn || code == kPlaneCrossing;
}

// TraceNearRay2: of every edge of each candidate's body touching the plane, the one nearest to
// the segment (within the radius, the later of equals); the nearest over the candidates wins.
bool NearestEdgePoint(const TOnLineResultArray& candidates, const TOffsetLine& line, const TXYZ& pBeg,
                      const TXYZ& pEnd, double Radius, TXYZ& chosen) {
  bool found = false;
  double best = Radius;
  chosen = candidates.front().sec;
  for (const TOnLineResult& candidate : candidates) {
    double own = Radius;
    TXYZ ownPoint = candidate.sec;
    for (const auto& edge : candidate.Body->Edges) {
      TXYZ contact;
      if (!PlaneContact(edge->v1->pnt, edge->v2->pnt, line, true, contact)) continue;
      const double d = DistanceToSegment3D(pBeg, pEnd, contact);
      if (d >= 0 && d <= own) {
        own = d;
        ownPoint = contact;
        found = true;
      }
    }
    if (own < best) {
      best = own;
      chosen = ownPoint;
    }
  }
  return found;
}

// TraceNearRay: the first candidate's crossing, or a strictly nearer point where a side of a
// crossed face lies in the plane or crosses it.
void NearestFaceSidePoint(const TOnLineResultArray& candidates, const TOffsetLine& line, const TXYZ& pBeg,
                          const TXYZ& pEnd, double Radius, TXYZ& chosen) {
  double best = Radius;
  chosen = candidates.front().sec;
  for (const TOnLineResult& candidate : candidates) {
    for (const TFaceRib& rib : candidate.Face->Ribs) {
      TXYZ contact;
      if (!PlaneContact(rib.e->v1->pnt, rib.e->v2->pnt, line, false, contact)) continue;
      const double d = DistanceToSegment3D(pBeg, pEnd, contact);
      if (d >= 0 && d < best) {
        best = d;
        chosen = contact;
      }
    }
  }
}

TTrace& TraceOf(TTraceResult& result, int direction) {
  switch (direction) {
    case kNearLeft:
      return result.LeftTrace;
    case kNearRight:
      return result.RightTrace;
    case kNearUp:
      return result.UpTrace;
    default:
      return result.DownTrace;
  }
}

TTraceResult NearSearch(const TWorld& world, const TXYZ& pBeg, const TXYZ& pEnd, double Radius,
                        bool earlierForm) {
  TTraceResult result;
  result.Exists = true;
  result.pBeg = pBeg;
  result.pEnd = pEnd;
  result.NoShieldsTraces = true;
  const auto lines = OffsetLines(pBeg, pEnd, Radius);
  for (int direction = 0; direction < kNearDirections; ++direction) {
    TTrace& trace = TraceOf(result, direction);
    const TOnLineResultArray candidates = Candidates(world, lines[direction], !earlierForm);
    TXYZ chosen;
    bool found = false;
    if (!candidates.empty()) {
      if (earlierForm) {
        NearestFaceSidePoint(candidates, lines[direction], pBeg, pEnd, Radius, chosen);
        found = true;
      } else {
        found = NearestEdgePoint(candidates, lines[direction], pBeg, pEnd, Radius, chosen);
      }
    }
    if (found) {
      result.HasTraces = true;
      trace.TracePoints = {pBeg, chosen, pEnd};
      trace.OffTrace = false;
    } else {
      trace.OffTrace = true;
    }
  }
  return result;
}

}  // namespace

TTraceResult TWorldQueries::TraceNearRay2(const TXYZ& pBeg, const TXYZ& pEnd, double Radius,
                                          bool /*DrawResult*/) const {
  return NearSearch(world_, pBeg, pEnd, Radius, false);
}

TTraceResult TWorldQueries::TraceNearRay(const TXYZ& pBeg, const TXYZ& pEnd, double Radius,
                                         bool /*DrawResult*/) const {
  return NearSearch(world_, pBeg, pEnd, Radius, true);
}
