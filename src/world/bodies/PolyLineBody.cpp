/*
 * Keeps the vertices of a polyline object and derives its measurements from them. ownedVerts_
 * holds each vertex once, while Verts gives the order along the line and may name a vertex twice.
 * Moves go over ownedVerts_ and then call UpdateGeometry, which refreshes the length, the bounds
 * and a road's borders. The plan queries read Verts through NearestSegment, so they do not depend
 * on that refresh.
 */
#include "world/bodies/PolyLineBody.h"

#include <algorithm>

#include "core/CommonFunctions.h"
#include "core/ObjectLists.h"
#include "core/Offsets.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshBuilding.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/ObjectBounds.h"

TPolyLineBody::TPolyLineBody() {
  Visible = true;
  IndexInGroup = -1;
}

TPolyLineBody::~TPolyLineBody() {
  // ParentBody is followed here, so it must be null or point to a body that still exists.
  if (ParentBody != nullptr) ListRemoveAll(ParentBody->LinkedPLBodyes, this);
}

// A point met again is the vertex already listed: it is not appended to Verts a second time.
TMyVertex* TPolyLineBody::AddVertex(const TXYZ& pnt, std::uint8_t tip, TMeshVertexIndex* index) {
  if (TMyVertex* existing = FindMeshVertex(ownedVerts_, index, pnt)) {
    existing->tip = std::max(existing->tip, tip);
    return existing;
  }
  TMeshLists vertsOnly;
  vertsOnly.Verts = &ownedVerts_;
  vertsOnly.Owner = this;
  vertsOnly.Index = index;
  TMyVertex* vertex = AddMeshVertex(vertsOnly, pnt, tip, false);
  Verts.push_back(vertex);
  return vertex;
}

void TPolyLineBody::GetPerimeter() {
  Perimeter.clear();
  LineLength = 0;
  for (const TMyVertex* v : Verts) {
    // The first vertex adds no length: (0, 0, 0), (3, 4, 0), (3, 4, 2) give 5 + 2 = 7. A ring's
    // repeated first vertex brings in the closing segment.
    if (!Perimeter.empty()) LineLength += Distance3D(Perimeter.back(), v->pnt);
    Perimeter.push_back(v->pnt);
  }
}

void TPolyLineBody::SetBoundBox() {
  // BoxOfVertices reads the first vertex, so an empty list must not reach it; a shorter line keeps
  // its earlier bounds.
  if (Verts.size() < 2) return;
  SetObjectBounds(BoxOfVertices(Verts), BoundBox, BoundCentr, BoundRadius, ParentWorld);
}

void TPolyLineBody::UpdateGeometry() {
  GetPerimeter();
  SetBoundBox();
  // The borders are offset from Perimeter, so GetPerimeter has to run first.
  if (PLBodyTip == kPolyLineRoad) MakeRoadBorders();
}

void TPolyLineBody::MakeRoadBorders() {
  LeftBorder = OffsetPolyline(Perimeter, Gabarit / 2, true);
  RightBorder = OffsetPolyline(Perimeter, Gabarit / 2, false);
  TriagnsForDraw.clear();
  // Borders and axis are paired by position below; with differing counts the triangle list stays
  // empty.
  if (LeftBorder.size() != Perimeter.size() || RightBorder.size() != Perimeter.size()) return;
  for (std::size_t i = 0; i < Perimeter.size(); ++i) {
    LeftBorder[i].z = Perimeter[i].z;
    RightBorder[i].z = Perimeter[i].z;
  }
  for (std::size_t i = 0; i + 1 < Perimeter.size(); ++i) {
    // Both triangles share the diagonal from LeftBorder[i] to RightBorder[i + 1] and run the same
    // way round; four axis points give six triangles.
    TriagnsForDraw.push_back({LeftBorder[i], RightBorder[i], RightBorder[i + 1]});
    TriagnsForDraw.push_back({RightBorder[i + 1], LeftBorder[i + 1], LeftBorder[i]});
  }
}

void TPolyLineBody::ShiftBody(const TXYZ& shift) {
  // Walking Verts instead would shift the repeated vertex of a ring twice.
  for (const auto& v : ownedVerts_) v->Shift(shift);
  UpdateGeometry();
}

void TPolyLineBody::RotateBody(double ang, const TXYZ& RotPoint) {
  for (const auto& v : ownedVerts_) v->pnt = RotatePointAround(v->pnt, RotPoint, 0, 0, ang);
  UpdateGeometry();
}

std::size_t TPolyLineBody::NearestSegment(const TXYZ& p) const {
  std::size_t nearest = 0;
  // Reads two vertices unchecked: callers must first make sure that Verts holds them.
  double nearestDistance = DistanceToSegment2D(Verts[0]->pnt, Verts[1]->pnt, p);
  for (std::size_t i = 1; i + 1 < Verts.size(); ++i) {
    const double d = DistanceToSegment2D(Verts[i]->pnt, Verts[i + 1]->pnt, p);
    // At a corner two segments can be equally near; the strict comparison lets the earlier one
    // decide.
    if (d < nearestDistance) {
      nearest = i;
      nearestDistance = d;
    }
  }
  return nearest;
}

bool TPolyLineBody::PointOnRightSide(const TXYZ& p) const {
  if (Verts.size() < 2) return false;
  const std::size_t nearest = NearestSegment(p);
  return PointToSegmentClass2D(Verts[nearest]->pnt, Verts[nearest + 1]->pnt, p) == kSegmentClassRight;
}

void TPolyLineBody::WalkReferences(TReferenceWalk& walk) {
  walk.Field(ParentBody);
  walk.List(Verts);
}

void TPolyLineBody::ClosestPerpendicular(const TXYZ& p, TXYZ& p1, TXYZ& p2) const {
  p1 = p;
  p2 = p;
  if (Verts.size() < 2) return;
  const std::size_t nearest = NearestSegment(p);
  const TXYZ& a = Verts[nearest]->pnt;
  const TXYZ& b = Verts[nearest + 1]->pnt;
  const TXYZ foot = ClosestPointOnSegment3D(a, b, p);
  const TXYZ left = LeftNormal2D(a, b);
  p1 = AddXYZ(foot, left);
  p2 = SubtractXYZ(foot, left);
}
