// The facades of a body seen from a window inside a horizontal angle, for the daylight
// calculation: the parts of the body's horizontal section that face the viewpoint, cut to the
// angle and to what nearer facades leave visible.

#include <algorithm>
#include <cmath>

#include "core/CommonFunctions.h"
#include "platform/FailurePoints.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Wall.h"

namespace {

// Ring node flags of the search.
constexpr std::uint8_t kFlagNextToCut = 1;
constexpr std::uint8_t kFlagCut = 2;
constexpr std::uint8_t kFlagInside = 3;
// Angles of candidate bounds closer than this (degrees) are a tie, settled by distance.
constexpr double kBoundAngleTie = 0.01;
// A sector narrower than this (degrees) is left out; after a split, narrower than the second.
constexpr double kNarrowSector = 0.1;
constexpr double kNarrowPiece = 1;
// The rays of the occlusion reach this many world diagonals.
constexpr double kRayReach = 5;
// A viewpoint below a body is raised to this height over its foot.
constexpr double kAboveFoot = 0.2;

double AngleFrom(const TXYZ& p1, const TXYZ& p2, const TXYZ& p) {
  return AngleBetweenSegments(p1, p2, p1, p);
}

// Cuts the edge cur -> cur.Next with the first of the two bounds it meets; the cut point goes
// into the ring after cur. True when a cut was made.
bool CutEdge(TPolyRingPool& pool, PPoint cur, const TXYZ& p1, const TXYZ& first, const TXYZ& second) {
  TXYZ x;
  if (!SegmentsIntersection2D(cur->pnt, cur->Next->pnt, p1, first, x) &&
      !SegmentsIntersection2D(cur->pnt, cur->Next->pnt, p1, second, x))
    return false;
  PPoint cut = pool.NewNode(x);
  cut->flag = kFlagCut;
  InsertRingPointAfter(cur, cut);
  return true;
}

// Flags the ring against the triangle p1, p2, p3 (the angle): inner vertices, the cuts of the
// edges with the two bounds and the vertices next to them.
void MarkRing(TPolyRingPool& pool, PPoint start, const TXYZ& p1, const TXYZ& p2, const TXYZ& p3) {
  std::vector<PPoint> nodes;
  PPoint n = start;
  do {
    nodes.push_back(n);
    n = n->Next;
  } while (n != start && static_cast<int>(nodes.size()) < kRingWalkLimit);
  std::vector<bool> inside(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    inside[i] = PointInTriangleByArea(p1, p2, p3, nodes[i]->pnt);
    if (inside[i]) nodes[i]->flag = kFlagInside;
  }
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const std::size_t j = (i + 1) % nodes.size();
    PPoint cur = nodes[i];
    PPoint next = nodes[j];
    if (inside[j] && !inside[i]) {
      if (CutEdge(pool, cur, p1, p3, p2)) cur->flag = kFlagNextToCut;
    } else if (inside[i] && !inside[j]) {
      if (CutEdge(pool, cur, p1, p2, p3)) next->flag = kFlagNextToCut;
    } else if (!inside[i] && !inside[j]) {
      TXYZ x3;
      TXYZ x2;
      if (SegmentsIntersection2D(cur->pnt, next->pnt, p1, p3, x3) &&
          SegmentsIntersection2D(cur->pnt, next->pnt, p1, p2, x2) &&
          Distance2D(cur->pnt, x3) < Distance2D(cur->pnt, x2)) {
        cur->flag = kFlagNextToCut;
        next->flag = kFlagNextToCut;
        PPoint a = pool.NewNode(x3);
        PPoint b = pool.NewNode(x2);
        a->flag = kFlagCut;
        b->flag = kFlagCut;
        InsertRingPointAfter(cur, a);
        InsertRingPointAfter(a, b);
      }
    }
  }
}

// Of the cut and inner nodes, the one at the largest (widest) or smallest angle from p1 -> p2;
// on a tie the one nearer to p1.
void AngleExtremes(PPoint start, const TXYZ& p1, const TXYZ& p2, PPoint& widest, PPoint& narrowest) {
  PPoint first = start;
  for (int guard = 0; first->flag < kFlagCut && guard < kRingWalkLimit; ++guard) {
    first = first->Next;
    if (first == start) break;
  }
  widest = nullptr;
  narrowest = nullptr;
  double maxAngle = 0;
  double minAngle = 0;
  PPoint n = first;
  int guard = 0;
  do {
    if (n->flag >= kFlagCut) {
      const double a = AngleFrom(p1, p2, n->pnt);
      const double d = Distance3D(p1, n->pnt);
      if (widest == nullptr || a > maxAngle + kBoundAngleTie ||
          (std::fabs(a - maxAngle) <= kBoundAngleTie && d < Distance3D(p1, widest->pnt))) {
        widest = n;
        maxAngle = a;
      }
      if (narrowest == nullptr || a < minAngle - kBoundAngleTie ||
          (std::fabs(a - minAngle) <= kBoundAngleTie && d < Distance3D(p1, narrowest->pnt))) {
        narrowest = n;
        minAngle = a;
      }
    }
    n = n->Next;
  } while (n != first && ++guard < kRingWalkLimit);
}

bool HasFlag(PPoint start) {
  PPoint n = start;
  int guard = 0;
  do {
    if (n->flag != 0) return true;
    n = n->Next;
  } while (n != start && ++guard < kRingWalkLimit);
  return false;
}

void SetAngles(TSector& s, const TXYZ& p1, const TXYZ& p2) {
  s.LeftAng = AngleFrom(p1, p2, s.LeftPnt);
  s.RightAng = AngleFrom(p1, p2, s.RightPnt);
  s.FullAng = s.LeftAng - s.RightAng;
}

// Where the ray from p1 through q, long enough to leave the world, crosses the sector's front.
bool RayOnFront(const TSector& s, const TXYZ& p1, const TXYZ& q, double reach, TXYZ& x) {
  return SegmentsIntersection2D(p1, PointAlongLine(p1, q, reach), s.LeftPnt, s.RightPnt, x);
}

}  // namespace

// The facade wall the front line lies on with its heights, else the body's heights.
void TBody::PlaceSectorOnWall(TSector& s, const TXYZ& p1) {
  s.Wall = nullptr;
  s.Zmin = BoundBox[0].z;
  s.Zmax = BoundBox[1].z;
  for (const auto& wall : Walls) {
    if (wall->Bound.empty()) wall->BuildBound();
    if (wall->SegmentOnWall(s.FrontLine[0], s.FrontLine[1])) {
      s.Wall = wall.get();
      s.Zmin = wall->BoundBox[0].z;
      s.Zmax = wall->BoundBox[1].z;
      break;
    }
  }
  s.Zmin = std::max(s.Zmin, p1.z);
}

// The sectors of one marked ring: its edges facing p1 from the widest to the narrowest bound.
void TBody::AddRingFronts(PPoint start, const TXYZ& p1, const TXYZ& p2, const TAXYZ& polygon,
                          std::vector<TSector>& sectors) {
  PPoint widest = nullptr;
  PPoint narrowest = nullptr;
  AngleExtremes(start, p1, p2, widest, narrowest);
  if (widest == nullptr || narrowest == nullptr) return;
  TSector* last = nullptr;
  int guard = 0;
  for (PPoint n = widest; n != narrowest && ++guard < kRingWalkLimit; n = n->Next) {
    PPoint next = n->Next;
    if (CrossProduct2D(n->pnt, p1, next->pnt) <= 0) continue;
    TSector s;
    s.Body = this;
    s.BegPnt = p1;
    s.LeftPnt = n->pnt;
    s.RightPnt = next->pnt;
    SetAngles(s, p1, p2);
    s.Blend = s.FullAng < kNarrowSector;
    s.FrontLine = {s.LeftPnt, s.RightPnt};
    if (n == widest && n->Prev->flag == kFlagNextToCut) s.FrontLine[0] = n->Prev->pnt;
    if (next == narrowest && narrowest->Next->flag == kFlagNextToCut) s.FrontLine[1] = narrowest->Next->pnt;
    PlaceSectorOnWall(s, p1);
    sectors.push_back(std::move(s));
    last = &sectors.back();
  }
  if (last != nullptr) last->Poly = polygon;
}

// Nearer fronts hide farther ones wholly or in part; a front standing before the middle of
// another splits it in two.
void TBody::HideOccludedFronts(const TXYZ& p1, const TXYZ& p2, std::vector<TSector>& sectors) const {
  double reach = kRayReach * Distance3D(BoundBox[0], BoundBox[1]);
  if (ParentWorld != nullptr) reach = kRayReach * Distance3D(ParentWorld->BoundBox[0], ParentWorld->BoundBox[1]);
  for (std::size_t j = 0; j < sectors.size(); ++j) {
    for (std::size_t k = 0; k < sectors.size() && !sectors[j].Blend; ++k) {
      if (k == j || sectors[k].Blend) continue;
      TSector& sj = sectors[j];
      const TSector sk = sectors[k];
      TXYZ x;
      const bool leftHidden = SegmentsCrossInner2D(p1, sj.LeftPnt, sk.LeftPnt, sk.RightPnt, x);
      const bool rightHidden = SegmentsCrossInner2D(p1, sj.RightPnt, sk.LeftPnt, sk.RightPnt, x);
      if (leftHidden && rightHidden) {
        sj.Blend = true;
        break;
      }
      if (leftHidden) {
        if (RayOnFront(sj, p1, sk.RightPnt, reach, x)) sj.LeftPnt = x;
        SetAngles(sj, p1, p2);
        sj.Blend = sj.FullAng < kNarrowPiece;
      } else if (rightHidden) {
        if (RayOnFront(sj, p1, sk.LeftPnt, reach, x)) sj.RightPnt = x;
        SetAngles(sj, p1, p2);
        sj.Blend = sj.FullAng < kNarrowPiece;
      }
      if (PointInTriangleByArea(sj.LeftPnt, p1, sj.RightPnt, sk.LeftPnt) &&
          PointInTriangleByArea(sj.LeftPnt, p1, sj.RightPnt, sk.RightPnt)) {
        TSector copy = sj;
        if (RayOnFront(sj, p1, sk.LeftPnt, reach, x)) sj.RightPnt = x;
        SetAngles(sj, p1, p2);
        sj.Blend = sj.FullAng < kNarrowPiece;
        if (RayOnFront(copy, p1, sk.RightPnt, reach, x)) copy.LeftPnt = x;
        SetAngles(copy, p1, p2);
        copy.Blend = false;
        if (copy.FullAng >= kNarrowPiece) sectors.push_back(std::move(copy));
      }
    }
  }
}

std::vector<TSector> TBody::FindBodyFront(TXYZ p1, TXYZ p2, TXYZ p3, const TAAXYZ& PlaneCut) {
  p2.z = p1.z;
  p3.z = p1.z;
  std::vector<TSector> sectors;
  platform::FailurePoint(platform::TFailurePoint::BodyFronts);
  for (const TAXYZ& source : PlaneCut) {
    TAXYZ polygon = source;
    CleanPolygon(polygon);
    if (polygon.size() < 3) continue;
    if (!IsPolygonCCW3D(polygon)) ReversePoints(polygon);
    TPolyRingPool pool(polygon.size() * 2);
    PPoint ring = MakePolyRing(pool, polygon);
    if (ring == nullptr) continue;
    MarkRing(pool, ring, p1, p2, p3);
    if (HasFlag(ring)) AddRingFronts(ring, p1, p2, polygon, sectors);
  }
  HideOccludedFronts(p1, p2, sectors);
  std::erase_if(sectors, [](const TSector& s) { return s.Blend; });
  return sectors;
}

std::vector<TSector> TBody::FindBodyFrontXY(TXYZ p1, TXYZ p2, TXYZ p3, const TAAXYZ& PlaneCut) {
  if (BoundBox[0].z <= p1.z) return FindBodyFront(p1, p2, p3, PlaneCut);
  const double height = p1.z;
  p1.z = p2.z = p3.z = BoundBox[0].z + kAboveFoot;
  std::vector<TSector> sectors = FindBodyFront(p1, p2, p3, PlaneCut);
  for (TSector& s : sectors) {
    s.Zmin = height;
    s.FrontLine[0].z = height;
    s.FrontLine[1].z = height;
  }
  return sectors;
}
