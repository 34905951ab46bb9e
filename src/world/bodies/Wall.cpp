#include "world/bodies/Wall.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

#include "core/CommonFunctions.h"
#include "platform/FailurePoints.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/MeshElements.h"

TWall::TWall(TBody* fParentBody) : ParentBody(fParentBody) {
  Visible = true;
  IndexInGroup = -1;
  if (fParentBody != nullptr) {
    RibColor = fParentBody->RibColor;
    FaceColor = fParentBody->FaceColor;
    Props.Assign(fParentBody->GlobalWallProps);
  }
}

// ---- Outline -------------------------------------------------------------------------------------

namespace {

// The edges chained into an outline from the first one on, as a walk would chain them: each
// step takes, of the edges not taken yet, the earliest listed one that touches the last vertex
// and goes on to its other end. Empty when some step finds none before every edge is taken.
// Each edge's ends are sorted by vertex once, and each vertex keeps where its next untaken end
// may be, so a step costs a search instead of a walk over the list.
std::vector<TMyVertex*> ChainEdges(const std::vector<TEdge*>& edges) {
  struct TEnd {
    const TMyVertex* vertex;
    std::size_t edge;
  };
  std::vector<TEnd> ends;
  ends.reserve(2 * edges.size());
  for (std::size_t k = 1; k < edges.size(); ++k) {
    ends.push_back({edges[k]->v1, k});
    if (edges[k]->v2 != edges[k]->v1) ends.push_back({edges[k]->v2, k});
  }
  const auto before = [](const TEnd& a, const TEnd& b) {
    return std::less<const TMyVertex*>()(a.vertex, b.vertex) || (a.vertex == b.vertex && a.edge < b.edge);
  };
  std::sort(ends.begin(), ends.end(), before);
  std::vector<bool> taken(edges.size(), false);
  // For the first end of each vertex's run: how many of the run's ends were taken before.
  std::vector<std::size_t> skipped(ends.size(), 0);
  std::vector<TMyVertex*> chain = {edges.front()->v1, edges.front()->v2};
  chain.reserve(edges.size() + 1);
  for (std::size_t step = 1; step < edges.size(); ++step) {
    const TMyVertex* current = chain.back();
    const auto run = std::lower_bound(ends.begin(), ends.end(), TEnd{current, 0}, before);
    const std::size_t first = static_cast<std::size_t>(run - ends.begin());
    if (first == ends.size() || ends[first].vertex != current) return {};  // no edge left here
    std::size_t at = first + skipped[first];
    while (at < ends.size() && ends[at].vertex == current && taken[ends[at].edge]) ++at;
    skipped[first] = at - first;
    if (at == ends.size() || ends[at].vertex != current) return {};
    const TEdge* next = edges[ends[at].edge];
    taken[ends[at].edge] = true;
    chain.push_back(next->v1 == current ? next->v2 : next->v1);
  }
  return chain;
}

}  // namespace

void TWall::BuildBound() {
  std::vector<TEdge*> edges;
  for (const TFace* f : WallFaces) {
    for (const TFaceRib& rib : f->Ribs) {
      if (rib.e != nullptr && rib.e->tip == kEdgeFeature) edges.push_back(rib.e);
    }
  }
  Bound.clear();
  if (edges.empty()) return;
  // Feature edges that do not chain into one outline leave the wall without one.
  Bound = ChainEdges(edges);
  if (!Bound.empty()) SetBoundBox();
}

void TWall::SetBoundBox() {
  if (Bound.empty()) return;
  const std::size_t m = Bound.size() - 1;  // distinct corners of a closed ring
  TXYZ min = Bound.front()->pnt;
  TXYZ max = min;
  for (std::size_t i = 1; i <= m; ++i) GrowBox(min, max, Bound[i]->pnt);
  BoundBox = {min, max};
  constexpr std::size_t kCorners = 4;
  if (m != kCorners) return;
  // The corners start with the first outline segment lying exactly at the lowest height: for a
  // facade segment lower start, lower end, upper end, upper start.
  for (std::size_t start = 0; start < kCorners; ++start) {
    const TXYZ& p = Bound[start]->pnt;
    const TXYZ& next = Bound[(start + 1) % kCorners]->pnt;
    if (p.z == min.z && next.z == min.z) {
      for (std::size_t k = 0; k < kCorners; ++k) Points[k] = Bound[(start + k) % kCorners]->pnt;
      return;
    }
  }
}

// ---- Questions -----------------------------------------------------------------------------------

bool TWall::CanReflect(const TXYZ& FromPnt, const TXYZ& ToPnt, TXYZ& RefPnt, TFace*& PointFace,
                       double ZeroRadius) const {
  PointFace = nullptr;
  if (WallFaces.empty()) return false;
  platform::FailurePoint(platform::TFailurePoint::WallReflection);
  TFace* first = WallFaces.front();
  bool onFirst = false;
  if (!first->CanReflect(FromPnt, ToPnt, RefPnt, onFirst, ZeroRadius)) return false;
  if (onFirst) {
    PointFace = first;
    return true;
  }
  // The first face does not hold the point: the others in their order, as PointOnWall would
  // go on after asking the first again.
  for (std::size_t k = 1; k < WallFaces.size(); ++k) {
    if (WallFaces[k]->PointOnFace(RefPnt)) {
      PointFace = WallFaces[k];
      return true;
    }
  }
  return false;
}

bool TWall::HasFrontIntersect(const TXYZ& p1, const TXYZ& p2, TXYZ& Intersect2, TFace*& SecFace) const {
  SecFace = nullptr;
  for (TFace* f : WallFaces) {
    if (f->HasFrontIntersect(p1, p2, Intersect2)) {
      SecFace = f;
      return true;
    }
  }
  return false;
}

bool TWall::HasBackIntersect(const TXYZ& p1, const TXYZ& p2, TXYZ& Intersect2, TFace*& SecFace) const {
  SecFace = nullptr;
  for (TFace* f : WallFaces) {
    if (f->HasBackIntersect(p1, p2, Intersect2)) {
      SecFace = f;
      return true;
    }
  }
  return false;
}

bool TWall::PointOnWall(const TXYZ& p, TFace*& PointFace) const {
  PointFace = nullptr;
  for (TFace* f : WallFaces) {
    if (f->PointOnFace(p)) {
      PointFace = f;
      return true;
    }
  }
  return false;
}

bool TWall::PointOnWall(const TXYZ& p) const {
  TFace* face = nullptr;
  return PointOnWall(p, face);
}

bool PointOnWallFace(const TFace& f, const TXYZ& p) {
  return PointInTriangleByAreaTol(f.Nodes[0].v->pnt, f.Nodes[1].v->pnt, f.Nodes[2].v->pnt, p,
                                  kSegmentOnWallAreaTolerance);
}

bool TWall::SegmentOnWall(const TXYZ& p1, const TXYZ& p2) const {
  bool firstOn = false;
  bool secondOn = false;
  for (const TFace* f : WallFaces) {
    firstOn = firstOn || PointOnWallFace(*f, p1);
    secondOn = secondOn || PointOnWallFace(*f, p2);
  }
  return firstOn && secondOn;
}

double TWall::GetWallHeight() const {
  return std::fabs(BoundBox[1].z - BoundBox[0].z);
}

double TWall::GetWallWidth() const {
  if (Bound.size() < 2) return 0;
  return Distance3D(Bound[0]->pnt, Bound[1]->pnt);
}

TAXYZ TWall::GetWallLine(const TXYZ& p1, const TXYZ& p2) const {
  if (Bound.size() < 3) return {};
  TXYZ crossing;
  if (!SegmentsIntersection2D(p1, p2, Bound[0]->pnt, Bound[1]->pnt, crossing)) return {};
  return {MakeXYZ(crossing.x, crossing.y, Bound[0]->pnt.z), MakeXYZ(crossing.x, crossing.y, Bound[2]->pnt.z)};
}

double TWall::WallSurface() const {
  double sum = 0;
  for (const TFace* f : WallFaces) sum += f->FaceSurface();
  return sum;
}

// ---- Properties ----------------------------------------------------------------------------------

void TWall::SetDefault() {
  if (ParentBody != nullptr) Props.Assign(ParentBody->GlobalWallProps);
}

void TWall::SetNoDefault() {
  Props.NoDefault = true;
}

void TWall::ChangeProps() {
  Props.OnFasadMaterialNameChange();
}

void TWall::OnChangeWidth() {
  if (ParentBody != nullptr) {
    for (const auto& floor : ParentBody->Floors) floor->UpdateGeometry();
  }
  Props.NoDefault = true;
  if (ParentBody != nullptr && ParentBody->ParentWorld != nullptr) ParentBody->ParentWorld->ReDrawMirrors();
}

void TWall::WalkReferences(TReferenceWalk& walk) {
  walk.Field(ParentBody);
  walk.List(WallFaces);
  // An outline through a freed vertex is no outline any more.
  bool outlineBroken = false;
  for (const TMyVertex* v : Bound) outlineBroken = (v != nullptr && walk.Drops(v)) || outlineBroken;
  if (outlineBroken) Bound.clear();
}
