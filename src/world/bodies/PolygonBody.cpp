#include "world/bodies/PolygonBody.h"

#include <algorithm>

#include "core/CommonFunctions.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"

TPolygonBody::TPolygonBody() {
  Visible = false;
  IndexInGroup = -1;
}

TPolygonBody::~TPolygonBody() {
  Faces.clear();
  Edges.clear();
  Verts.clear();
  if (ParentBody != nullptr) RemoveAllRefs(ParentBody->LinkedPLGBodyes, this);
}

TMyVertex* TPolygonBody::AddVertex(const TXYZ& pnt, std::uint8_t tip) {
  for (const auto& v : Verts) {
    if (SamePoint3D(v->pnt, pnt, kMeshPointTolerance)) {
      v->tip = std::max(v->tip, tip);
      return v.get();
    }
  }
  Verts.push_back(std::make_unique<TMyVertex>(pnt, tip));
  Verts.back()->Bodyes.push_back(this);
  return Verts.back().get();
}

TEdge* TPolygonBody::AddEdge(TMyVertex* v1, TMyVertex* v2, std::uint8_t tip) {
  if (v1 == nullptr || v2 == nullptr) return nullptr;
  for (const auto& e : Edges) {
    if (e->Joins(v1, v2)) {
      e->tip = std::max(e->tip, tip);
      return e.get();
    }
  }
  Edges.push_back(std::make_unique<TEdge>(v1, v2, tip));
  TEdge* edge = Edges.back().get();
  v1->Edges.push_back(edge);
  v2->Edges.push_back(edge);
  edge->Bodyes.push_back(this);
  return edge;
}

TFace* TPolygonBody::AddFace(TMyVertex* v1, TMyVertex* v2, TMyVertex* v3, std::uint8_t tip) {
  if (v1 == nullptr || v2 == nullptr || v3 == nullptr) return nullptr;
  for (const auto& f : Faces) {
    if (f->HasCycle(v1, v2, v3)) return f.get();
  }
  auto face = std::make_unique<TFace>();
  face->tip = tip;
  // The edges are made in slot order (1, 2, 3): their list order depends on it.
  TEdge* e12 = AddEdge(v1, v2, kEdgeInterior);
  TEdge* e23 = AddEdge(v2, v3, kEdgeInterior);
  TEdge* e31 = AddEdge(v3, v1, kEdgeInterior);
  ConnectNewFace(*face, v1, v2, v3, e12, e23, e31);
  Faces.push_back(std::move(face));
  return Faces.back().get();
}

void TPolygonBody::GetPerimeter() {
  Perimeter.clear();
  const auto isBorder = [](const TEdge* e) { return e->Faces.size() == 1; };
  auto startIt = std::find_if(Edges.begin(), Edges.end(), [&](const auto& e) { return isBorder(e.get()); });
  if (startIt == Edges.end()) return;
  TEdge* start = startIt->get();
  TEdge* current = start;
  while (true) {
    if (Perimeter.size() >= Edges.size()) {  // the border does not close: no outline
      Perimeter.clear();
      return;
    }
    Perimeter.push_back(current->v1->pnt);
    TMyVertex* head = current->v2;
    auto next = std::find_if(head->Edges.begin(), head->Edges.end(),
                             [&](const TEdge* e) { return e->v1 == head && isBorder(e); });
    if (next == head->Edges.end()) return;  // an open border: the points so far
    if (*next == start) break;
    current = *next;
  }
  Perimeter.push_back(Perimeter.front());
}

void TPolygonBody::GetSurface() {
  Surface = 0;
  for (const auto& f : Faces) {
    Surface += TriangleArea(f->Nodes[0].v->pnt, f->Nodes[1].v->pnt, f->Nodes[2].v->pnt);
  }
}

void TPolygonBody::SetBoundBox() {
  if (Verts.size() < 2) return;
  TXYZ min = Verts.front()->pnt;
  TXYZ max = min;
  for (const auto& v : Verts) GrowBox(min, max, v->pnt);
  BoundBox = {min, max};
  BoundCentr = MakeXYZ((min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2);
  BoundRadius = MakeXYZ((max.x - min.x) / 2, (max.y - min.y) / 2, (max.z - min.z) / 2);
  if (ParentWorld != nullptr) {
    ParentWorld->AddPointToBoundBox(min);
    ParentWorld->AddPointToBoundBox(max);
  }
}

void TPolygonBody::UpdateGeometry() {
  SetBoundBox();
  for (const auto& f : Faces) f->SetNormal();
  GetPerimeter();
  GetSurface();
}

void TPolygonBody::ShiftBody(const TXYZ& shift) {
  for (const auto& v : Verts) v->Shift(shift);
  UpdateGeometry();
}

void TPolygonBody::RotateBody(double ang, const TXYZ& RotPoint) {
  for (const auto& v : Verts) v->pnt = RotatePointAround(v->pnt, RotPoint, 0, 0, ang);
  UpdateGeometry();
}
