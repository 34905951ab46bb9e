// Local edits of a relief's surface: inserting a clicked point, forcing a straight line between
// two vertices into the mesh, and laying an isoline at a height.

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "core/CommonFunctions.h"
#include "core/ObjectLists.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"

namespace {

// A click this close to a vertex on every axis picks the vertex; this close to an edge of the
// face it falls on, it lies on that edge.
constexpr double kPickTolerance = 0.1;

bool IsVertexOf(const TBody& body, const TMyVertex* v) {
  return std::any_of(body.Verts.begin(), body.Verts.end(), [v](const auto& own) { return own.get() == v; });
}

// The edge of the face nearest to p in space among those nearer than limit (the lower slot on a
// tie), with its distance; null when none is.
TEdge* NearestEdgeOfFace(const TFace& f, const TXYZ& p, double limit, double& distance) {
  TEdge* nearest = nullptr;
  distance = limit;
  for (const TFaceRib& rib : f.Ribs) {
    const double d = DistanceToSegment3D(rib.e->v1->pnt, rib.e->v2->pnt, p);
    if (d < distance) {
      distance = d;
      nearest = rib.e;
    }
  }
  return nearest;
}

TXYZ Flat(const TXYZ& p) {
  return MakeXYZ(p.x, p.y, 0);
}

// The first visible face holding the clicked point on its surface; for a click off the surface,
// the first one holding it in plan (the face below or above it).
TFace* FaceOfClick(const TBody& body, const TXYZ& p) {
  for (const auto& f : body.Faces) {
    if (f->tip != kFaceHidden && f->PointOnFace(p)) return f.get();
  }
  for (const auto& f : body.Faces) {
    if (f->tip == kFaceHidden) continue;
    if (PointInTriangleByArea(Flat(f->Nodes[0].v->pnt), Flat(f->Nodes[1].v->pnt), Flat(f->Nodes[2].v->pnt), Flat(p)))
      return f.get();
  }
  return nullptr;
}

// An edge of the surface's border: with one face, or shared with the skirt (whose hidden faces
// the edits never split).
bool OnSurfaceBorder(const TEdge& e) {
  if (e.Faces.size() != 2) return true;
  return std::any_of(e.Faces.begin(), e.Faces.end(), [](const TFace* f) { return f->tip == kFaceHidden; });
}

TFace* OtherFaceOf(const TEdge& e, const TFace* f) {
  for (TFace* g : e.Faces) {
    if (g != f) return g;
  }
  return nullptr;
}

// The vertex of the face where the edge starts (in the face's own direction) and the one
// opposite the edge.
void EdgeEndsInFace(const TFace& f, const TEdge* e, TMyVertex*& start, TMyVertex*& opposite) {
  const int slot = f.IndexOfEdge(e) - 1;
  start = f.Nodes[static_cast<std::size_t>(slot)].v;
  opposite = f.Nodes[static_cast<std::size_t>(slot)].prev;
}

}  // namespace

// The two faces of the edge are replaced by four around v, which lies on the edge; they keep the
// winding of the faces they replace. The number of faces made.
int TBody::SplitEdgeAt(TEdge* edge, TMyVertex* v, std::uint8_t faceKind) {
  TFace* f1 = edge->Faces[0];
  TFace* f2 = edge->Faces[1];
  TMyVertex *a = nullptr, *c1 = nullptr, *b = nullptr, *c2 = nullptr;
  EdgeEndsInFace(*f1, edge, a, c1);
  EdgeEndsInFace(*f2, edge, b, c2);
  DeleteMeshElements({f1, f2}, {edge}, {});
  int made = 0;
  for (const auto& [p, q] : {std::pair{c1, a}, std::pair{a, c2}, std::pair{c2, b}, std::pair{b, c1}}) {
    if (AddFace(p, q, v, faceKind) != nullptr) ++made;
  }
  return made;
}

TMyVertex* TBody::AddNewFacePoint(const TXYZ& pnt, std::uint8_t tip, bool doFlip, TEditOutcome& outcome) {
  if (BodyTip != kBodyRelief) return nullptr;
  for (const auto& v : Verts) {
    if (SamePoint3D(v->pnt, pnt, kPickTolerance)) {
      v->tip = std::max(v->tip, tip);
      return v.get();
    }
  }
  TFace* face = FaceOfClick(*this, pnt);
  if (face == nullptr) return nullptr;
  const std::size_t vertexCount = Verts.size();
  TMyVertex* v = AddVertex(pnt, tip, true);
  const bool created = Verts.size() > vertexCount;

  const double limit = ParentWorld != nullptr ? ParentWorld->BoundDelta : std::numeric_limits<double>::max();
  double distance = 0;
  TEdge* edge = NearestEdgeOfFace(*face, pnt, limit, distance);
  if (edge != nullptr && distance < kPickTolerance) {
    if (OnSurfaceBorder(*edge)) {
      // A border edge: nothing can be split; the vertex made for the point goes again.
      if (created) DeleteMeshElements({}, {}, {v});
      return nullptr;
    }
    const int made = SplitEdgeAt(edge, v, kFaceRelief);
    if (made < 4) outcome.Note("AddNewFacePoint(PointOnEdge): " + std::to_string(made) + " of 4");
  } else {
    TMyVertex* n1 = face->Nodes[0].v;
    TMyVertex* n2 = face->Nodes[1].v;
    TMyVertex* n3 = face->Nodes[2].v;
    if (v == n1 || v == n2 || v == n3) return v;
    DeleteMeshElements({face}, {}, {});
    AddFace(n1, n2, v, kFaceRelief);
    AddFace(n2, n3, v, kFaceRelief);
    AddFace(n3, n1, v, kFaceRelief);
  }
  if (doFlip) {
    FlipRibs();
    FlipRibs();
  }
  return v;
}

// ---- Forcing a line into the mesh --------------------------------------------------------------

namespace {

// The vertical plane through the segment: through v1, v2 and v2 raised by the segment's length.
struct TSegmentPlane {
  double a = 0, b = 0, c = 0, d = 0;
  double length = 0;
};

TSegmentPlane SegmentPlane(const TXYZ& p1, const TXYZ& p2) {
  TSegmentPlane plane;
  plane.length = Distance3D(p1, p2);
  PlaneByPoints(p1, p2, AddXYZ(p2, MakeXYZ(0, 0, plane.length)), plane.a, plane.b, plane.c, plane.d);
  return plane;
}

bool HasEdgeIn(const TFace& f, const std::vector<TEdge*>& list) {
  return std::any_of(f.Ribs.begin(), f.Ribs.end(), [&list](const TFaceRib& rib) {
    return std::find(list.begin(), list.end(), rib.e) != list.end();
  });
}

}  // namespace

// One step of the walk from `from` towards `to`: the next vertex of the line (found or made on
// the crossed edge), its edge appended to the list; null when the walk cannot go on.
TMyVertex* TBody::ForceLineStep(TMyVertex* from, TMyVertex* to, std::uint8_t tip, std::vector<TEdge*>& EdgesList) {
  for (TEdge* e : from->Edges) {
    if (e->Joins(from, to)) {
      e->tip = std::max(e->tip, tip);
      EdgesList.push_back(e);
      return to;
    }
  }
  const TSegmentPlane plane = SegmentPlane(from->pnt, to->pnt);
  TFace* face = nullptr;
  TEdge* opposite = nullptr;
  TXYZ x{};
  int code = kPlaneNoCrossing;
  for (TFace* f : from->Faces) {
    if (f->tip == kFaceHidden) continue;
    TEdge* e = f->Ribs[static_cast<std::size_t>(f->IndexOfVertex(from) - 1)].next;
    TXYZ crossing{};
    const int c = SegmentPlaneIntersectionABCD(e->v1->pnt, e->v2->pnt, plane.a, plane.b, plane.c, plane.d, crossing);
    if (c == kPlaneNoCrossing) continue;
    bool towards = false;
    if (EdgesList.empty()) {
      const TXYZ foot = ProjectPointToLine3D(from->pnt, to->pnt, crossing);
      towards = Distance3D(from->pnt, foot) + Distance3D(foot, to->pnt) - plane.length < kMeshPointTolerance;
    } else {
      towards = !HasEdgeIn(*f, EdgesList);
    }
    if (towards) {
      face = f;
      opposite = e;
      x = crossing;
      code = c;
      break;
    }
  }
  if (face == nullptr) return nullptr;

  if (code != kPlaneCrossing) {
    TMyVertex* next = opposite->v1;
    if (code == kPlaneAtEnd) next = opposite->v2;
    if (code == kPlaneSegmentIn && opposite->v2->pnt.z > opposite->v1->pnt.z) next = opposite->v2;
    TEdge* along = face->GetEdge(from, next);
    if (along == nullptr) return nullptr;
    along->tip = tip;
    EdgesList.push_back(along);
    return next;
  }
  if (OnSurfaceBorder(*opposite)) return nullptr;
  TMyVertex* next = AddVertex(x, tip, true);
  TFace* other = OtherFaceOf(*opposite, face);
  TMyVertex *a2 = nullptr, *a1 = nullptr, *b2 = nullptr, *b1 = nullptr;
  EdgeEndsInFace(*face, opposite, a2, a1);
  EdgeEndsInFace(*other, opposite, b2, b1);
  DeleteMeshElements({face, other}, {opposite}, {});
  AddFace(a1, a2, next, kFaceRelief);
  AddFace(a2, b1, next, kFaceRelief);
  AddFace(b1, b2, next, kFaceRelief);
  AddFace(b2, a1, next, kFaceRelief);
  TEdge* along = GetEdge(a1, next);
  if (along == nullptr) return nullptr;
  along->tip = tip;
  EdgesList.push_back(along);
  return next;
}

void TBody::AddUserEdge2(TMyVertex* v1, TMyVertex* v2, std::uint8_t tip, std::vector<TEdge*>& EdgesList) {
  if (v1 == nullptr || v2 == nullptr || v1 == v2) return;
  if (SamePoint3D(v1->pnt, v2->pnt, kMeshPointTolerance)) return;
  if (!IsVertexOf(*this, v1) || !IsVertexOf(*this, v2)) return;
  // Every step crosses a face or follows an edge, and splits add two faces each, so a walk
  // longer than this is circling.
  const std::size_t bound = 4 * Faces.size() + 4;
  TMyVertex* current = v1;
  for (std::size_t step = 0; step < bound && current != nullptr && current != v2; ++step)
    current = ForceLineStep(current, v2, tip, EdgesList);
}

// ---- Isolines ----------------------------------------------------------------------------------

namespace {

// The ends of the edges, each once, as edge pointers may not outlive later splits.
void AppendEdgeEnds(const std::vector<TEdge*>& edges, std::vector<std::pair<TMyVertex*, TMyVertex*>>& ends) {
  for (const TEdge* e : edges) ends.emplace_back(e->v1, e->v2);
}

}  // namespace

std::vector<std::pair<TMyVertex*, TMyVertex*>> TBody::ForceLines(const std::vector<TMyVertex*>& points,
                                                                 std::uint8_t tip) {
  std::vector<std::pair<TMyVertex*, TMyVertex*>> ends;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    std::vector<TEdge*> list;
    AddUserEdge2(points[i], points[i + 1], tip, list);
    AppendEdgeEnds(list, ends);
  }
  return ends;
}

TEditOutcome TBody::AddIsoline(const TAXYZ& Poly, double PolyZ) {
  constexpr const char* kFailed = "Не удалось создать изолинию!\nОперация отменена!";
  TEditOutcome outcome;
  SaveLastBodyGeometry();
  try {
    for (const auto& e : Edges) e->tag = 0;
    std::vector<TMyVertex*> points;
    for (const TXYZ& p : Poly) points.push_back(AddNewFacePoint(p, kVertexOutline, true, outcome));
    std::vector<TMyVertex*> onLine;
    for (const auto& [a, b] : ForceLines(points, kEdgeFeature)) {
      ListAddUnique(onLine, a);
      ListAddUnique(onLine, b);
    }
    for (TMyVertex* v : onLine) v->pnt.z = PolyZ;
    for (const auto& f : Faces) f->SetNormal();
    UpdateGeometry(true);
    if (CheckGeometry()) return outcome;
  } catch (...) {
    // The relief takes back the geometry it had before the edit; the command tells the failure.
    UndoLastBodyGeometry();
    throw;
  }
  UndoLastBodyGeometry();
  outcome.Refuse(kFailed);
  return outcome;
}
