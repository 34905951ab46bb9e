// The questions the calculations ask of a body's mesh: the nearest crossing of a segment, the
// mirror reflections and the size of the reflecting surface, the ground factor along a segment,
// the length of a road or screen, the side of a screen, and the picks of the scene.
//
// Everything here only reads the body: the parallel point calculations call it from their tasks.

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/CommonFunctions.h"
#include "platform/FailurePoints.h"
#include "world/bodies/Body.h"
#include "world/bodies/FaceMirror.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/SurfaceWalk.h"
#include "world/bodies/Wall.h"

namespace {

// Nearly level relief faces (unit normal z above this) are ground, not reflectors.
constexpr double kLevelReliefNormalZ = 0.95;
// The helper points that span the cutting planes of the reflector size lie this far away.
constexpr double kGabaritPlaneSpan = 30;
// Picks reach this far from the pick line.
constexpr double kPickRadius = 1;

// The nearest crossing over every face of the body: a strictly smaller distance replaces the
// best, so equal distances keep the earlier face.
template <typename Test>
bool NearestFaceCrossing(const TBody& body, const TXYZ& p1, const TXYZ& p2, TXYZ& point, TFace*& face,
                         Test test) {
  double best = Distance3D(p1, p2);
  bool found = false;
  face = nullptr;
  body.ForEachFaceNearSegment(p1, p2, [&](TFace* f) {
    TXYZ crossing;
    if (!test(*f, crossing)) return;
    const double d = Distance3D(p1, crossing);
    if (d < best) {
      best = d;
      point = crossing;
      face = f;
      found = true;
    }
  });
  return found;
}

bool SameNormal(const TXYZ& a, const TXYZ& b) {
  return SamePoint3D(a, b, kSameNormalTolerance);
}

// Calls visit on each face a body without walls reflects on, in list order, until it returns
// true: relief, roads and screens reflect on their active faces, other bodies on all faces.
template <typename Visit>
void ForEachReflectingFace(const TBody& body, Visit visit) {
  if (body.BodyTip == kBodyRelief || body.BodyTip == kBodyRoad || body.BodyTip == kBodyScreen) {
    for (TFace* f : body.ActiveFaces) {
      if (visit(f)) return;
    }
    return;
  }
  for (const auto& f : body.Faces) {
    if (visit(f.get())) return;
  }
}

bool SkippedForReflection(const TBody& body, const TFace& f) {
  return body.BodyTip == kBodyRoad && f.tip == kFaceTop;
}

// The faces around the reflecting face that lie in its plane (grown over shared edges, taking at
// each edge the last face of the edge not yet taken), and the edges of all of them.
std::vector<const TEdge*> ReflectingRegionEdges(const TFace& refFace) {
  struct Frame {
    const TFace* face;
    std::vector<const TEdge*> edges;
    std::size_t next = 0;
  };
  std::vector<const TFace*> region{&refFace};
  std::vector<const TEdge*> edges;
  std::vector<Frame> stack;
  stack.push_back({&refFace, {refFace.Ribs[0].e, refFace.Ribs[1].e, refFace.Ribs[2].e}});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next >= frame.edges.size()) {
      stack.pop_back();
      continue;
    }
    const TEdge* e = frame.edges[frame.next++];
    if (std::find(edges.begin(), edges.end(), e) == edges.end()) edges.push_back(e);
    const TFace* candidate = nullptr;
    for (auto it = e->Faces.rbegin(); it != e->Faces.rend(); ++it) {
      if (std::find(region.begin(), region.end(), *it) == region.end()) {
        candidate = *it;
        break;
      }
    }
    if (candidate == nullptr || !SameNormal(candidate->Normal, refFace.Normal)) continue;
    region.push_back(candidate);
    Frame grown{candidate, {}};
    for (const TFaceRib& rib : candidate->Ribs) {
      if (rib.e != e) grown.edges.push_back(rib.e);
    }
    stack.push_back(std::move(grown));
  }
  return edges;
}

// Every point where an edge of the list meets the plane through the three points, its ends
// included.
TAXYZ PlaneCrossings(const std::vector<const TEdge*>& edges, const TXYZ& a, const TXYZ& b, const TXYZ& c) {
  double pa = 0, pb = 0, pc = 0, pd = 0;
  PlaneByPoints(a, b, c, pa, pb, pc, pd);
  TAXYZ points;
  for (const TEdge* e : edges) {
    TXYZ x;
    if (SegmentPlaneIntersectionABCD(e->v1->pnt, e->v2->pnt, pa, pb, pc, pd, x) != kPlaneNoCrossing) {
      points.push_back(x);
    }
  }
  return points;
}

double ReflectingRegionSize(const TBody& body, const TReflectionResult& ref) {
  const std::vector<const TEdge*> edges = ReflectingRegionEdges(*ref.RefFace);

  double zMin = ref.RefPnt.z, zMax = ref.RefPnt.z;
  const TXYZ above = AddXYZ(ref.RefPnt, MakeXYZ(0, 0, kGabaritPlaneSpan));
  for (const TXYZ& x : PlaneCrossings(edges, ref.Src, ref.RefPnt, above)) {
    zMin = std::min(zMin, x.z);
    zMax = std::max(zMax, x.z);
  }
  const double vertical = zMax - zMin;

  const TXYZ aside = PointAlongDirection(ref.RefPnt, LeftNormal2D(ref.Src, ref.RefPnt), kGabaritPlaneSpan);
  double oneSide = 0, otherSide = 0;
  for (const TXYZ& x : PlaneCrossings(edges, ref.Src, ref.RefPnt, aside)) {
    const double d = Distance3D(x, ref.RefPnt);
    double& side = CrossSum3D(ref.Src, x, ref.RefPnt) > 0 ? oneSide : otherSide;
    side = std::max(side, d);
  }
  double size = std::min(vertical, oneSide + otherSide);

  // An edge that rises from the foot of the building bounds the reflector too.
  const auto onFoot = [&body](const TMyVertex* v) {
    return std::find(body.DownVertsBound.begin(), body.DownVertsBound.end(), v) != body.DownVertsBound.end();
  };
  for (const TEdge* e : edges) {
    if (onFoot(e->v1) != onFoot(e->v2)) size = std::min(size, Distance3D(e->v1->pnt, e->v2->pnt));
  }
  return size;
}

}  // namespace

// ---- Nearest crossings ---------------------------------------------------------------------------

bool TBody::HasFrontIntersect(const TXYZ& p1, const TXYZ& p2, TXYZ& FirstIntersect, TFace*& SecFace,
                              TWall*& SecWall) const {
  SecWall = nullptr;
  const bool found =
      NearestFaceCrossing(*this, p1, p2, FirstIntersect, SecFace,
                          [&](const TFace& f, TXYZ& x) { return f.HasFrontIntersect(p1, p2, x); });
  if (found) SecWall = FindWall(SecFace);
  return found;
}

bool TBody::HasBackIntersect(const TXYZ& p1, const TXYZ& p2, TXYZ& FirstIntersect, TFace*& SecFace,
                             TWall*& SecWall) const {
  SecWall = nullptr;
  const bool found =
      NearestFaceCrossing(*this, p1, p2, FirstIntersect, SecFace,
                          [&](const TFace& f, TXYZ& x) { return f.HasBackIntersect(p1, p2, x); });
  if (found) SecWall = FindWall(SecFace);
  return found;
}

bool TBody::HasObjectFrontIntersect(const TXYZ& p1, const TXYZ& p2, TXYZ& FirstIntersect,
                                    TWorldBasis*& SecObj) const {
  SecObj = nullptr;
  double best = Distance3D(p1, p2);
  bool found = false;
  ForEachFaceNearSegment(p1, p2, [&](TFace* f) {
    TXYZ crossing;
    TWorldBasis* hit = nullptr;
    if (!f->HasObjectFrontIntersect(p1, p2, crossing, hit)) return;
    const double d = Distance3D(p1, crossing);
    if (d < best) {
      best = d;
      FirstIntersect = crossing;
      SecObj = hit;
      found = true;
    }
  });
  return found;
}

// ---- Reflections ---------------------------------------------------------------------------------

namespace {

TFace* FaceOf(TFace* f) {
  return f;
}

TFace* FaceOf(const TFaceMirror& mirror) {
  return mirror.Face;
}

// Whether the face reflects at a point on it, ref: a face as it stands, a kept one by its kept
// values.
bool ReflectsOn(TFace* f, const TXYZ& FromPnt, const TXYZ& ToPnt, double ZeroRadius, TXYZ& ref) {
  bool onFace = false;
  return f->CanReflect(FromPnt, ToPnt, ref, onFace, ZeroRadius) && onFace;
}

bool ReflectsOn(const TFaceMirror& mirror, const TXYZ& FromPnt, const TXYZ& ToPnt, double ZeroRadius, TXYZ& ref) {
  return ReflectsOnFace(mirror, FromPnt, ToPnt, ZeroRadius, ref);
}

// Every reflection within ZeroRadius on the body's walls (those of the range, when the body has
// walls) or on the faces visitFaces offers, in their order.
template <typename Walls, typename VisitFaces>
TReflectionResultArray ReflectionsWithin(const TBody& body, const TXYZ& FromPnt, const TXYZ& ToPnt,
                                         double ZeroRadius, const Walls& walls, VisitFaces visitFaces) {
  TReflectionResultArray result;
  if (!body.Visible || body.BodyTip == kBodyForest) return result;
  if (body.BodyTip != kBodyRelief) {
    const double reach = (Distance3D(body.BoundCentr, FromPnt) - body.MaxBoundRadius) +
                         (Distance3D(body.BoundCentr, ToPnt) - body.MaxBoundRadius);
    if (reach > ZeroRadius) return result;
  }
  platform::FailurePoint(platform::TFailurePoint::BodyReflection);
  if (!body.Walls.empty()) {
    for (const auto& item : walls) {
      TWall* wall = &*item;
      TXYZ ref;
      TFace* face = nullptr;
      if (wall->CanReflect(FromPnt, ToPnt, ref, face, ZeroRadius)) {
        result.push_back({FromPnt, ToPnt, ref, const_cast<TBody*>(&body), wall, face});
      }
    }
    return result;
  }
  visitFaces([&](const auto& item) {
    TFace* f = FaceOf(item);
    TXYZ ref;
    if (SkippedForReflection(body, *f) || !ReflectsOn(item, FromPnt, ToPnt, ZeroRadius, ref)) return false;
    if (body.BodyTip == kBodyRelief && f->Normal.z > kLevelReliefNormalZ) return false;
    result.push_back({FromPnt, ToPnt, ref, const_cast<TBody*>(&body), nullptr, f});
    return false;
  });
  return result;
}

}  // namespace

TReflectionResultArray TBody::CanReflect(const TXYZ& FromPnt, const TXYZ& ToPnt, double ZeroRadius) const {
  return ReflectionsWithin(*this, FromPnt, ToPnt, ZeroRadius, Walls,
                           [this](auto visit) { ForEachReflectingFace(*this, visit); });
}

TReflectionResultArray ReflectionsOnKept(const TBody& body, const TXYZ& FromPnt, const TXYZ& ToPnt,
                                         double ZeroRadius, std::span<TWall* const> walls,
                                         std::span<const TFaceMirror> faces) {
  return ReflectionsWithin(body, FromPnt, ToPnt, ZeroRadius, walls, [faces](auto visit) {
    for (const TFaceMirror& mirror : faces) visit(mirror);
  });
}

void TBody::ReflectingSurfaces(std::vector<TWall*>& walls, std::vector<TFace*>& faces) const {
  walls.clear();
  faces.clear();
  if (BodyTip == kBodyForest) return;
  if (!Walls.empty()) {
    // A wall reflects only where its first face does (TWall::CanReflect).
    for (const auto& wall : Walls) {
      if (!wall->WallFaces.empty() && wall->WallFaces.front()->tip != kFaceHidden)
        walls.push_back(wall.get());
    }
    return;
  }
  ForEachReflectingFace(*this, [&](TFace* f) {
    if (SkippedForReflection(*this, *f) || f->tip == kFaceHidden) return false;
    if (BodyTip == kBodyRelief && f->Normal.z > kLevelReliefNormalZ) return false;
    faces.push_back(f);
    return false;
  });
}

bool TBody::CanReflect(const TXYZ& FromPnt, const TXYZ& ToPnt, TXYZ& RefPnt, TWall*& RefWall,
                       TFace*& RefFace) const {
  if (!Visible || BodyTip == kBodyForest) return false;
  platform::FailurePoint(platform::TFailurePoint::BodyReflection);
  if (!Walls.empty()) {
    for (const auto& wall : Walls) {
      TFace* face = nullptr;
      if (wall->CanReflect(FromPnt, ToPnt, RefPnt, face, 0)) {
        RefWall = wall.get();
        RefFace = face;
        return true;
      }
    }
    return false;
  }
  RefWall = nullptr;
  bool reflects = false;
  ForEachReflectingFace(*this, [&](TFace* f) {
    bool onFace = false;
    if (SkippedForReflection(*this, *f) || !f->CanReflect(FromPnt, ToPnt, RefPnt, onFace, 0) || !onFace) {
      return false;
    }
    // Exactly level ground ends the search: it is no reflector.
    if (BodyTip == kBodyRelief && f->Normal.z == 1) return true;
    RefFace = f;
    reflects = true;
    return true;
  });
  return reflects;
}

double TBody::ReflectionMinGabarit(const TReflectionResult& ref) const {
  if (ref.RefFace == nullptr) return -1;
  if (ref.RefWall != nullptr) return std::min(ref.RefWall->GetWallWidth(), ref.RefWall->GetWallHeight());
  const double size = ReflectingRegionSize(*this, ref);
  if (std::isfinite(size)) return size;
  return ref.RefFace->GetMinRibLength();
}

// ---- Ground factor -------------------------------------------------------------------------------

double TBody::GetGBySegment(const TXYZ& p1, const TXYZ& p2) const {
  // The first face met from above at each end: the vertical line starts above everything.
  const auto groundBelow = [this](const TXYZ& p, TXYZ& foot, TFace*& face) {
    const TXYZ top = MakeXYZ(p.x, p.y, std::max(p.z, BoundBox[1].z) + 1);
    const TXYZ bottom = MakeXYZ(p.x, p.y, std::min(p.z, BoundBox[0].z) - 1);
    TWall* wall = nullptr;
    return HasFrontIntersect(top, bottom, foot, face, wall);
  };
  TXYZ f1Point, f2Point;
  TFace* f1 = nullptr;
  TFace* f2 = nullptr;
  if (!groundBelow(p1, f1Point, f1) || !groundBelow(p2, f2Point, f2)) return -1;
  if (f1 == f2) return f1->Gval;

  const double length = Distance3D(f1Point, f2Point);
  const TWalkPlane plane = WalkPlaneByPoints(p1, p2, AddXYZ(p2, MakeXYZ(0, 0, length)));
  TSurfaceExit exit;
  if (!FirstSurfaceExit(*f1, plane, f1Point, f2Point, exit)) return -1;

  std::vector<TGroundPiece> pieces{{f1->Gval, Distance3D(f1Point, exit.Point)}};
  bool reached = false;
  for (const TSurfaceWalkStep& step : WalkSurface(*f1, exit, plane, f2, Faces.size(), reached)) {
    const TXYZ& leave = step.Face == f2 ? f2Point : step.Exit.Point;
    pieces.push_back({step.Face->Gval, Distance3D(step.Entry, leave)});
  }
  return LengthWeightedGroundFactor(pieces);
}

// ---- Roads and screens ---------------------------------------------------------------------------

double TBody::GetLineBodyLength() const {
  if (!LinkedPLBodyes.empty()) {
    TAXYZ axis;
    for (const TMyVertex* v : LinkedPLBodyes.front()->Verts) axis.push_back(v->pnt);
    return PolylineLength(axis);
  }
  if (DownVertsBound.size() > 3) {
    return Distance3D(DownVertsBound.front()->pnt, DownVertsBound[DownVertsBound.size() / 2 - 1]->pnt);
  }
  return 0;
}

bool TBody::IsRightFace(const TFace* f) const {
  if (f == nullptr || BodyTip != kBodyScreen || LinkedPLBodyes.size() != 1) return false;
  // The face's centroid from its corners as they stand now (the face itself is not written).
  const TXYZ& a = f->Nodes[0].v->pnt;
  const TXYZ& b = f->Nodes[1].v->pnt;
  const TXYZ& c = f->Nodes[2].v->pnt;
  const TXYZ centroid = MakeXYZ((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3);
  return LinkedPLBodyes.front()->PointOnRightSide(centroid);
}

void TBody::ClosestPerpendicular(const TXYZ& p, TXYZ& p1, TXYZ& p2) const {
  p1 = p;
  p2 = p;
  if (!(BodyTip == kBodyRoad || BodyTip == kBodyScreen) || UpPLEdges.size() < 2) return;
  std::size_t nearest = 0;
  double nearestDistance = std::numeric_limits<double>::max();
  for (std::size_t i = 0; i + 1 < UpPLEdges.size(); ++i) {
    if (UpPLEdges[i] == nullptr || UpPLEdges[i + 1] == nullptr) return;
    const double d = DistanceToSegment2D(UpPLEdges[i]->v1->pnt, UpPLEdges[i + 1]->v1->pnt, p);
    if (d < nearestDistance) {
      nearest = i;
      nearestDistance = d;
    }
  }
  const TXYZ& a = UpPLEdges[nearest]->v1->pnt;
  const TXYZ& b = UpPLEdges[nearest + 1]->v1->pnt;
  const TXYZ foot = ClosestPointOnSegment3D(a, b, p);
  const double across = Distance2D(UpPLEdges[nearest]->v1->pnt, UpPLEdges[nearest]->v2->pnt);
  p1 = foot;
  p2 = PointAlongDirection(foot, RightNormal2D(a, b), across);
}

// ---- Picks ---------------------------------------------------------------------------------------

TEdge* TBody::CheckEdgeByLine(const TXYZ& l1, const TXYZ& l2) const {
  TEdge* best = nullptr;
  double bestDistance = kPickRadius;
  for (const auto& e : Edges) {
    if (BodyTip != kBodyRelief && e->tip == kEdgeInterior) continue;
    const double d = SegmentsDistance3D(e->v1->pnt, e->v2->pnt, l1, l2);
    if (d > 0 && d < bestDistance) {
      best = e.get();
      bestDistance = d;
    }
  }
  return best;
}

TMyVertex* TBody::CheckVertexByLine(const TXYZ& l1, const TXYZ& l2, bool FromUp) const {
  TMyVertex* best = nullptr;
  if (!FromUp) {
    double bestDistance = kPickRadius;
    for (const auto& v : Verts) {
      const double d = DistanceToSegment3D(l1, l2, v->pnt);
      if (d >= 0 && d < bestDistance) {
        best = v.get();
        bestDistance = d;
      }
    }
    return best;
  }
  // From above: the vertex nearest to the line's start by plan and space distance together.
  double bestSum = 2 * Distance3D(l1, l2);
  for (const auto& v : Verts) {
    const double sum = Distance2D(v->pnt, l1) + Distance3D(v->pnt, l1);
    if (sum < bestSum) {
      best = v.get();
      bestSum = sum;
    }
  }
  if (best != nullptr && Distance2D(best->pnt, l1) > kPickRadius) return nullptr;
  return best;
}
