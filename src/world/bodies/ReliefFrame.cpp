// The frame of a relief: the four upper corners of its surface, the four lower corners straight
// below them and the skirt of hidden faces that closes the surface into a solid; refitting the
// frame to the world's extent.

#include <array>

#include "core/CommonFunctions.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"

namespace {

// The skirt's bottom lies this far below the lowest surface point, m.
constexpr double kSkirtDepth = 5;

using TCorners = std::array<TMyVertex*, 4>;

// The plan corners of a box, numbered as the frame numbers them: (xmin, ymin), (xmax, ymin),
// (xmax, ymax), (xmin, ymax), at height z.
std::array<TXYZ, 4> PlanCorners(const TXYZ& min, const TXYZ& max, double z) {
  return {MakeXYZ(min.x, min.y, z), MakeXYZ(max.x, min.y, z), MakeXYZ(max.x, max.y, z), MakeXYZ(min.x, max.y, z)};
}

bool HasSkirt(const TBody& body) {
  for (const auto& v : body.Verts) {
    if (v->tip == kVertexFixed) return true;
  }
  return false;
}

// The surface vertices standing in plan on the corners of the body's box; of several on one
// corner the last listed. False when a corner has none.
bool FindUpperCorners(const TBody& body, TCorners& upper) {
  upper = {};
  const auto corners = PlanCorners(body.BoundBox[0], body.BoundBox[1], 0);
  for (const auto& v : body.Verts) {
    if (v->tip == kVertexFixed) continue;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      if (SamePoint2D(v->pnt, corners[i], kMeshPointTolerance)) upper[i] = v.get();
    }
  }
  for (const TMyVertex* v : upper) {
    if (v == nullptr) return false;
  }
  return true;
}

void Pair(TMyVertex* upper, TMyVertex* lower) {
  upper->PairVertex = lower;
  lower->PairVertex = upper;
}

// Every skirt bottom vertex is lowered so that it lies kSkirtDepth below a surface vertex that
// came down to it; it is never raised.
void LowerSkirtBottom(TBody& body) {
  double zmin = body.BoundBox[0].z;
  for (const auto& v : body.Verts) {
    if (v->tip != kVertexFixed && v->pnt.z <= zmin) zmin = v->pnt.z - kSkirtDepth;
  }
  body.BoundBox[0].z = zmin;
  for (const auto& v : body.Verts) {
    if (v->tip == kVertexFixed) v->pnt.z = zmin;
  }
}

// The bottom of the skirt: two hidden faces over the lower corners, facing down.
void AddSkirtBottom(TBody& body, const TCorners& L) {
  body.AddEdge(L[0], L[2], kEdgeReliefSkirt);
  body.AddFace(L[0], L[2], L[1], kFaceHidden);
  body.AddFace(L[0], L[3], L[2], kFaceHidden);
}

void BuildSkirt(TBody& body, const TCorners& U) {
  body.BoundBox[0].z -= kSkirtDepth;
  const auto lowerPoints = PlanCorners(body.BoundBox[0], body.BoundBox[1], body.BoundBox[0].z);
  TCorners L{};
  for (std::size_t i = 0; i < L.size(); ++i) {
    L[i] = body.AddVertex(lowerPoints[i], kVertexFixed, true);
    Pair(U[i], L[i]);
  }
  for (std::size_t i = 0; i < 4; ++i) body.AddEdge(U[i], L[i], kEdgeReliefSkirt);
  for (std::size_t i = 0; i < 4; ++i) body.AddEdge(L[i], L[(i + 1) % 4], kEdgeReliefSkirt);
  // The side walls, two faces per side, facing outwards.
  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t j = (i + 1) % 4;
    body.AddFace(U[i], L[i], L[j], kFaceHidden);
    body.AddFace(L[j], U[j], U[i], kFaceHidden);
  }
  AddSkirtBottom(body, L);
}

// The lower corners paired with the upper ones, pairing them by plan position first when the
// pairs were lost (a relief read from a project file). False when a pair is missing.
bool FindLowerCorners(TBody& body, const TCorners& U, TCorners& L) {
  if (U[0]->PairVertex == nullptr) {
    for (const auto& v : body.Verts) {
      if (v->tip != kVertexFixed) continue;
      for (TMyVertex* u : U) {
        if (SamePoint2D(v->pnt, u->pnt, kMeshPointTolerance)) Pair(u, v.get());
      }
    }
  }
  for (std::size_t i = 0; i < 4; ++i) {
    L[i] = U[i]->PairVertex;
    if (L[i] == nullptr) return false;
  }
  return true;
}

}  // namespace

void TBody::SetReliefBackSide() {
  if (BodyTip != kBodyRelief) return;
  if (HasSkirt(*this)) {
    LowerSkirtBottom(*this);
    return;
  }
  TCorners upper;
  if (!FindUpperCorners(*this, upper)) return;
  BuildSkirt(*this, upper);
}

void TBody::SetReliefBounds() {
  if (BodyTip != kBodyRelief || ParentWorld == nullptr) return;
  try {
    if (!HasSkirt(*this)) return;
    TCorners U;
    TCorners L;
    if (!FindUpperCorners(*this, U) || !FindLowerCorners(*this, U, L)) return;
    const auto& world = ParentWorld->BoundBox;
    const auto corners = PlanCorners(world[0], world[1], 0);
    for (std::size_t i = 0; i < 4; ++i) {
      U[i]->pnt = MakeXYZ(corners[i].x, corners[i].y, U[i]->pnt.z);
      L[i]->pnt = MakeXYZ(corners[i].x, corners[i].y, L[i]->pnt.z);
    }
    AddSkirtBottom(*this, L);
    SetBoundBox(true);
    UpdateGeometry(true);
    NeedRebuild = true;
    ParentWorld->ReDrawMirrors();
    NeedRebuild = false;
  } catch (...) {
    // dropped: the frame stays where the error left it
  }
}

void TBody::AddFlatSurface(const TXYZ& MinBound, const TXYZ& MaxBound) {
  const auto corners = PlanCorners(MinBound, MaxBound, 0);
  TCorners c{};
  for (std::size_t i = 0; i < 4; ++i) c[i] = AddVertex(corners[i], kVertexOutline, true);
  for (std::size_t i = 0; i < 4; ++i) AddEdge(c[i], c[(i + 1) % 4], kEdgeFeature);
  AddFace(c[0], c[1], c[2], kFaceRelief);
  AddFace(c[2], c[3], c[0], kFaceRelief);
}

void TBody::ClearMesh() {
  ForgetMeshAndWalls();
}
