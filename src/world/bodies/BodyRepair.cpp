// Checks and repairs of a body's mesh, the edge flip, and the rebuild of a building as a prism.

#include <algorithm>

#include "core/CommonFunctions.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshIndex.h"
#include "world/bodies/Wall.h"

namespace {

// The points of the ring at one height, tidied, counter-clockwise and closed.
TAXYZ PrismRing(const TAXYZ& outline, double z) {
  TAXYZ ring = outline;
  SetPointsZ(ring, z);
  CleanPolygon(ring);
  if (ring.empty()) return ring;
  if (!IsPolygonCCW2D(ring)) ReversePoints(ring);
  if (!SamePoint3D(ring.back(), ring.front(), kMeshPointTolerance)) ring.push_back(ring.front());
  return ring;
}

}  // namespace

// ---- Rebuild as a prism ------------------------------------------------------------------------

void TBody::ReAddBodyFaces() {
  if (BodyTip != kBodyBuilding) return;
  try {
    GetDownBoundArray();
    std::vector<const TWorldBasis*> freed;
    for (const auto& wall : Walls) freed.push_back(wall.get());
    for (const auto& f : Faces) freed.push_back(f.get());
    for (const auto& e : Edges) freed.push_back(e.get());
    for (const auto& v : Verts) freed.push_back(v.get());
    const TAXYZ outline = DownBound;
    ForgetMeshElements(freed);
    Walls.clear();
    Faces.clear();
    Edges.clear();
    if (vertexIndex_ != nullptr) vertexIndex_ = std::make_unique<TMeshVertexIndex>(std::vector<TMyVertex*>{});
    Verts.clear();
    DownVertsBound.clear();

    TAXYZ bottom = PrismRing(outline, Body0Height);
    TAXYZ top = bottom;
    SetPointsZ(top, Body0Height + BodyHeight);
    DownBound = bottom;
    if (bottom.size() < 2) return;

    TMyVertex* prevBottom = AddVertex(bottom[0], kVertexOutline, true);
    TMyVertex* prevTop = AddVertex(top[0], kVertexOutline, true);
    DownVertsBound.push_back(prevBottom);
    AddEdge(prevBottom, prevTop, kEdgeFeature);
    for (std::size_t i = 1; i < bottom.size(); ++i) {
      TMyVertex* b = AddVertex(bottom[i], kVertexOutline, true);
      TMyVertex* t = AddVertex(top[i], kVertexOutline, true);
      DownVertsBound.push_back(b);
      AddEdge(b, t, kEdgeFeature);
      AddEdge(prevBottom, b, kEdgeFeature);
      AddEdge(prevTop, t, kEdgeFeature);
      TFace* lower = AddFace(prevBottom, b, prevTop, kFaceSide);
      TFace* upper = AddFace(prevTop, b, t, kFaceSide);
      auto wall = std::make_unique<TWall>(this);
      wall->tip = kWallFacade;
      if (lower != nullptr) wall->WallFaces.push_back(lower);
      if (upper != nullptr) wall->WallFaces.push_back(upper);
      if (!wall->WallFaces.empty()) wall->Normal = wall->WallFaces.front()->Normal;
      wall->Points = {prevBottom->pnt, b->pnt, t->pnt, prevTop->pnt};
      wall->BuildBound();
      Walls.push_back(std::move(wall));
      prevBottom = b;
      prevTop = t;
    }

    // Base and roof: the triangles of the rings, the base turned to face down.
    const auto addCap = [this](TAXYZ& ring, std::uint8_t wallKind, std::uint8_t faceKind, bool facingDown) {
      TASimpleTr triangles;
      TriangulatePolygon(ring, triangles);
      if (triangles.empty()) return;
      auto wall = std::make_unique<TWall>(this);
      wall->tip = wallKind;
      for (const TSimpleTr& tr : triangles) {
        TFace* f =
            facingDown ? AddFace(tr[2], tr[1], tr[0], faceKind) : AddFace(tr[0], tr[1], tr[2], faceKind);
        if (f != nullptr) wall->WallFaces.push_back(f);
      }
      if (!wall->WallFaces.empty()) wall->Normal = wall->WallFaces.front()->Normal;
      wall->BuildBound();
      Walls.push_back(std::move(wall));
    };
    addCap(bottom, kWallBase, kFaceBottom, true);
    addCap(top, kWallRoof, kFaceTop, false);

    SetBoundBox(true);
    for (const auto& wall : Walls) wall->Props.Assign(GlobalWallProps);
    UpdateGeometry(true);
    if (ParentWorld != nullptr) ParentWorld->Saved = false;
  } catch (...) {
    // dropped: the body keeps what was rebuilt so far
  }
}
