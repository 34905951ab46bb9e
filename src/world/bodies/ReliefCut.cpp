// Cutting a ring into the surface of a relief, and replacing an area of it by a regular grid.

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "core/CommonFunctions.h"
#include "core/Delone.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/MeshElements.h"
#include "world/selection/WorldSelection.h"

namespace {

// The part of the surface the ring replaces: the vertices inside it, the edges it crosses or
// that end inside it, the faces of those edges, and the outline of those faces.
struct TCutRegion {
  std::vector<TMyVertex*> inner;
  std::vector<TEdge*> edges;
  std::vector<TFace*> faces;
  TAXYZ outline;
};

template <typename T>
void AddOnce(std::vector<T*>& list, std::unordered_set<const T*>& seen, T* item) {
  if (seen.insert(item).second) list.push_back(item);
}

TCutRegion FindCutRegion(const TBody& body, const TAXYZ& ring) {
  TCutRegion region;
  std::unordered_set<const TEdge*> seenEdges;
  std::unordered_set<const TFace*> seenFaces;
  std::unordered_set<const TMyVertex*> seenVerts;
  for (const auto& v : body.Verts) {
    if (v->tip == kVertexFixed || !PointInPolygon2D(ring, v->pnt)) continue;
    AddOnce(region.inner, seenVerts, v.get());
    for (TEdge* e : v->Edges) AddOnce(region.edges, seenEdges, e);
    for (TFace* f : v->Faces) AddOnce(region.faces, seenFaces, f);
  }
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    for (const auto& e : body.Edges) {
      TXYZ x;
      if (e->tip != kEdgeReliefSkirt && SegmentsIntersectionOverlap2D(ring[i], ring[i + 1], e->v1->pnt, e->v2->pnt, x))
        AddOnce(region.edges, seenEdges, e.get());
    }
  }

  if (region.edges.empty()) {
    // The ring lies inside one face: the first visible face holding its first point.
    for (const auto& f : body.Faces) {
      if (f->tip == kFaceHidden) continue;
      const TXYZ &a = f->Nodes[0].v->pnt, &b = f->Nodes[1].v->pnt, &c = f->Nodes[2].v->pnt;
      if (!PointInTriangle2D(a, b, c, ring.front())) continue;
      AddOnce(region.faces, seenFaces, f.get());
      region.outline = {a, b, c, a};
      break;
    }
    return region;
  }
  for (const TEdge* e : std::vector<TEdge*>(region.edges)) {
    for (TFace* f : e->Faces) AddOnce(region.faces, seenFaces, f);
  }
  std::vector<TEdge*> border;
  std::unordered_set<const TEdge*> seenBorder;
  for (const TFace* f : region.faces) {
    for (const TFaceRib& rib : f->Ribs) {
      if (!seenEdges.contains(rib.e)) AddOnce(border, seenBorder, rib.e);
    }
  }
  region.outline = BuildBoundaryPoly(border);
  return region;
}

}  // namespace

bool TBody::AddPolygon(const TAXYZ& Poly, bool NeedHole) {
  SaveLastBodyGeometry();
  if (BodyTip != kBodyRelief || Poly.empty()) return false;
  try {
    TAXYZ ring = Poly;
    if (!SamePoint3D(ring.back(), ring.front(), kMeshPointTolerance)) ring.push_back(ring.front());
    const TCutRegion region = FindCutRegion(*this, ring);
    if (region.outline.size() < 3) return false;
    // A ring reaching over the surface's border would take the skirt's faces with it.
    if (std::any_of(region.faces.begin(), region.faces.end(), [](const TFace* f) { return f->tip == kFaceHidden; }))
      return false;
    TAXYZ outer = region.outline;
    TAXYZ hole = ring;
    TASimpleTr triangles;
    TriangulatePolygonWithHole(outer, hole, NeedHole ? 1 : 0, triangles);
    if (triangles.empty()) return false;

    DeleteMeshElements(region.faces, region.edges, region.inner);
    TMyVertex* previous = nullptr;
    for (const TXYZ& p : ring) {
      TMyVertex* v = AddVertex(p, kVertexOutline, true);
      if (previous != nullptr && previous != v) AddEdge(previous, v, kEdgeFeature);
      previous = v;
    }
    for (const TSimpleTr& t : triangles) AddFace(t[0], t[1], t[2], kFaceRelief);
    std::vector<TEdge*> edges;
    for (const auto& e : Edges) edges.push_back(e.get());
    // Each flip frees only the edge flipped and appends its replacement, so the rest stay valid.
    for (TEdge* e : edges) {
      e->tag = 0;
      FlipRib(e, true);
    }
    return true;
  } catch (...) {
    // The relief takes back the geometry it had before the edit; the command tells the failure.
    UndoLastBodyGeometry();
    throw;
  }
}

TEditOutcome TBody::AddRegularHeightField(const TAXYZ& Bound, double RegularStep) {
  if (BodyTip != kBodyRelief || Bound.empty()) return {false, {}};
  SaveLastBodyGeometry();
  try {
    for (const auto& v : Verts) v->DebugTag = 0;
    auto field = std::make_unique<TDelone>();
    field->SetLimits(Bound, RegularStep, Bound.front(), MakeXYZ(0, 0, 1), 0);
    field->PrepareNodesToWorld();
    AddPolygon(TransformedPoints(field->Border2D, field->Matrix3D), true);
    // The cut pushed a snapshot of the same geometry as this operation's own: one is enough.
    if (!BodyGeometryHistory.empty()) BodyGeometryHistory.pop_back();

    std::unordered_map<const TNode*, TMyVertex*> vertexOfNode;
    for (TNode* node : field->NodesList) vertexOfNode[node] = AddVertex(node->Coord3D, kVertexFree, true);
    for (TTriang* t : field->TrianglesList) {
      AddFace(vertexOfNode.at(t->NodeAt(0)), vertexOfNode.at(t->NodeAt(1)), vertexOfNode.at(t->NodeAt(2)), kFaceSide);
    }
    for (std::size_t i = Verts.size(); i-- > 0;) {
      if (i < Verts.size() && Verts[i]->Faces.empty()) DeleteVertex(Verts[i].get(), false);
    }
    if (!CheckGeometry()) {
      UndoLastBodyGeometry();
      return TEditOutcome::Refused("Не удалось создать точечную область!\nОперация отменена!");
    }
    UpdateGeometry(true);
    field.reset();
    if (ParentWorld != nullptr) AddToSelection(*ParentWorld, this, false, true);
  } catch (...) {
    // The relief takes back the geometry it had before the edit; the command tells the failure.
    UndoLastBodyGeometry();
    throw;
  }
  return {};
}
