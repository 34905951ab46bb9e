// A polyline object laid over a body: inserting profile points and draping the axis.

#include <algorithm>

#include "core/CommonFunctions.h"
#include "core/NumberText.h"
#include "core/ObjectLists.h"
#include "core/Offsets.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"

namespace {

// A line on a body stands this far off the body's surface.
constexpr double kLineOffBody = 0.5;

// The body's unit surface normal at p: the sum of the normals of the faces holding p.
TXYZ SurfaceNormalAt(const TBody& body, const TXYZ& p) {
  if (body.BodyTip == kBodyRelief) return MakeXYZ(0, 0, 1);
  TXYZ sum{};
  for (const auto& face : body.Faces) {
    // A point on an edge belongs to several faces: normals (0, 0, 1) and (1, 0, 0) add up to (1,
    // 0, 1), about (0.71, 0, 0.71) at unit length.
    if (face->PointOnFace(p)) sum = AddXYZ(sum, face->Normal);
  }
  NormalizeVector(sum);
  return sum;
}

}  // namespace

TMyVertex* TPolyLineBody::InsertVertex(const TXYZ& pnt, std::uint8_t tip, TMyVertex* PrevVertex) {
  if (Verts.empty() && PrevVertex == nullptr) return AddVertex(pnt, tip);
  // The first listing counts, so a ring's repeated vertex takes its successor from the front. A
  // null PrevVertex is not found in a filled list and is never followed below.
  const auto at = std::find(Verts.begin(), Verts.end(), PrevVertex);
  if (at == Verts.end()) return nullptr;
  const auto raise = [tip](TMyVertex* v) {
    v->tip = std::max(v->tip, tip);
    return v;
  };
  if (SamePoint3D(PrevVertex->pnt, pnt, kMeshPointTolerance)) return raise(PrevVertex);
  const auto next = at + 1;
  if (next != Verts.end() && SamePoint3D((*next)->pnt, pnt, kMeshPointTolerance)) return raise(*next);
  // Only PrevVertex and its successor were compared: unlike in AddVertex, a point met elsewhere on
  // the line gets a vertex of its own.
  auto vertex = std::make_unique<TMyVertex>(pnt, tip);
  vertex->Bodyes.push_back(this);
  TMyVertex* added = vertex.get();
  ownedVerts_.push_back(std::move(vertex));
  Verts.insert(next, added);
  return added;
}

void TPolyLineBody::LinkToBody(TBody* Body) {
  if (Body == nullptr || Verts.size() < 2) return;
  if (PLBodyTip == kPolyLineOnBody) {
    ParentBody = Body;
    ListAddUnique(Body->LinkedPLBodyes, this);
  }
  const bool onRelief = Body->BodyTip == kBodyRelief;
  // InsertVertex makes Verts grow, so the loop walks a copy: with A, B, C it cuts A-B and B-C,
  // whatever has been inserted between them.
  const std::vector<TMyVertex*> segments = Verts;
  for (std::size_t k = 0; k + 1 < segments.size(); ++k) {
    TAXYZ profile = Body->CutBySegment(segments[k]->pnt, segments[k + 1]->pnt, MakeXYZ(0, 0, 1), onRelief);
    if (profile.size() <= 2) continue;
    RemoveCollinearPoints(profile);
    TMyVertex* prev = segments[k];
    // The profile's two end points are left out, as the segment's own vertices stand there; five
    // points offer three to insert. Each goes in after the one before, which keeps the order along
    // the line.
    for (std::size_t i = 1; i + 1 < profile.size() && prev != nullptr; ++i)
      prev = InsertVertex(profile[i], 0, prev);
  }
  // The normals are looked up at these points, so they are taken while the vertices still lie on
  // the surface, before the offset below.
  GetPerimeter();
  if (PLBodyTip == kPolyLineOnBody && ParentBody != nullptr) {
    ParentNormals.clear();
    for (const TXYZ& p : Perimeter) ParentNormals.push_back(SurfaceNormalAt(*ParentBody, p));
    Gabarit = kLineOffBody;
    for (std::size_t i = 0; i < Verts.size() && i < ParentNormals.size(); ++i) {
      Verts[i]->pnt = PointAlongDirection(Verts[i]->pnt, ParentNormals[i], kLineOffBody);
    }
    // Perimeter holds copies of the points and has to be taken again after the move.
    GetPerimeter();
    return;
  }
  ParentNormals.assign(Verts.size(), MakeXYZ(0, 0, 1));
}
