#include "world/bodies/Wall.h"

#include <algorithm>
#include <cmath>

#include "core/CommonFunctions.h"
#include "platform/FailurePoints.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/MeshElements.h"

namespace {

// The coarse tolerance in square metres with which a segment's ends lie on a wall: room walls
// and storey outlines lie on the facade only to within their drawing accuracy.
constexpr double kSegmentOnWallAreaTolerance = 0.1;

}  // namespace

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

void TWall::BuildBound() {
  std::vector<TEdge*> edges;
  for (const TFace* f : WallFaces) {
    for (const TFaceRib& rib : f->Ribs) {
      if (rib.e != nullptr && rib.e->tip == kEdgeFeature) edges.push_back(rib.e);
    }
  }
  Bound.clear();
  if (edges.empty()) return;
  const std::size_t n = edges.size();
  const std::size_t maxPasses = n * n;
  Bound.reserve(n + 1);
  Bound.push_back(edges.front()->v1);
  Bound.push_back(edges.front()->v2);
  edges.erase(edges.begin());
  std::size_t passes = 0;
  while (!edges.empty()) {
    if (++passes > maxPasses) {  // the feature edges do not chain into one outline
      Bound.clear();
      return;
    }
    const TMyVertex* current = Bound.back();
    auto next = std::find_if(edges.begin(), edges.end(),
                             [current](const TEdge* e) { return e->v1 == current || e->v2 == current; });
    if (next == edges.end()) continue;
    Bound.push_back((*next)->v1 == current ? (*next)->v2 : (*next)->v1);
    edges.erase(next);
  }
  SetBoundBox();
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

bool TWall::SegmentOnWall(const TXYZ& p1, const TXYZ& p2) const {
  bool firstOn = false;
  bool secondOn = false;
  for (const TFace* f : WallFaces) {
    const TXYZ& a = f->Nodes[0].v->pnt;
    const TXYZ& b = f->Nodes[1].v->pnt;
    const TXYZ& c = f->Nodes[2].v->pnt;
    firstOn = firstOn || PointInTriangleByAreaTol(a, b, c, p1, kSegmentOnWallAreaTolerance);
    secondOn = secondOn || PointInTriangleByAreaTol(a, b, c, p2, kSegmentOnWallAreaTolerance);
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
