/*
 * Keeps the object's own triangle mesh and derives its bounds, normals, outline and area from it.
 * The add and free methods pass the three lists to shared mesh functions through MeshLists.
 * ReplaceMesh, ShiftBody and RotateBody end in UpdateGeometry, so the derived values follow the
 * vertices; after adding elements directly, the caller has to run it.
 */
#include "world/bodies/PolygonBody.h"

#include <algorithm>

#include "core/CommonFunctions.h"
#include "core/ObjectLists.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshBuilding.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/ObjectBounds.h"

TPolygonBody::TPolygonBody() {
  Visible = false;
  IndexInGroup = -1;
}

TPolygonBody::~TPolygonBody() {
  FreeMesh();
  // A linked body must still be alive here, as its list is edited through ParentBody.
  if (ParentBody != nullptr) ListRemoveAll(ParentBody->LinkedPLGBodyes, this);
}

void TPolygonBody::FreeMesh() {
  // Runs while all three lists are still full, since vertices, edges and faces point at one
  // another.
  UnlinkMeshForFreeing(MeshLists());
  Faces.clear();
  Edges.clear();
  Verts.clear();
}

TMeshLists TPolygonBody::MeshLists() {
  return {&Verts, &Edges, &Faces, this, nullptr, false, false};
}

TMyVertex* TPolygonBody::AddVertex(const TXYZ& pnt, std::uint8_t tip) {
  return AddMeshVertex(MeshLists(), pnt, tip, true);
}

TEdge* TPolygonBody::AddEdge(TMyVertex* v1, TMyVertex* v2, std::uint8_t tip) {
  return AddMeshEdge(MeshLists(), v1, v2, tip);
}

TFace* TPolygonBody::AddFace(TMyVertex* v1, TMyVertex* v2, TMyVertex* v3, std::uint8_t tip) {
  return AddMeshFace(MeshLists(), v1, v2, v3, tip);
}

void TPolygonBody::ReplaceMesh(const TASimpleTr& triangles, const TXYZ* facing) {
  FreeMesh();
  for (const TSimpleTr& t : triangles) {
    TMyVertex* a = AddVertex(t[0], kVertexFree);
    TMyVertex* b = AddVertex(t[1], kVertexFree);
    TMyVertex* c = AddVertex(t[2], kVertexFree);
    bool reversed = false;
    if (facing != nullptr) {
      TXYZ n = TriangleNormal(t[0], t[1], t[2]);
      NormalizeVector(n);
      // Tests equality, not sign: a normal of (0, 0, -1) against a facing of (0, 0, 1) reverses
      // the corners to c, b, a, and so does a tilt beyond the tolerance.
      reversed = !SamePoint3D(n, *facing, kSameNormalTolerance);
    }
    if (reversed) {
      AddFace(c, b, a, kFaceSide);
    } else {
      AddFace(a, b, c, kFaceSide);
    }
  }
  UpdateGeometry();
}

// Follows border edges, those with a single face, from v1 to v2 until the first comes round again.
// One triangle with edges ab, bc and ca gives a, b, c and the closing a. Only one loop is traced,
// starting at the first border edge in the list.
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
  // With fewer than two vertices the previous bounds stay in place.
  if (Verts.size() < 2) return;
  SetObjectBounds(BoxOfVertices(Verts), BoundBox, BoundCentr, BoundRadius, ParentWorld);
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

void TPolygonBody::WalkReferences(TReferenceWalk& walk) {
  walk.Field(ParentBody);
}
