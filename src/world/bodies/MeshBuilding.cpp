#include "world/bodies/MeshBuilding.h"

#include <algorithm>

#include "core/CommonFunctions.h"
#include "core/ObjectLists.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/MeshIndex.h"

namespace {

// An edge listed by a vertex belongs to this mesh: it carries the owner, or (for a mesh without
// owner) it is in the mesh's list.
bool EdgeOfMesh(const TMeshLists& mesh, const TEdge* e) {
  if (mesh.Owner != nullptr) return std::find(e->Bodyes.begin(), e->Bodyes.end(), mesh.Owner) != e->Bodyes.end();
  return PositionIn(*mesh.Edges, e) >= 0;
}

// Among the candidates (distinct edges of the mesh joining one pair) the one the rules choose.
TEdge* ChooseEdge(const TMeshLists& mesh, const std::vector<TEdge*>& candidates) {
  if (candidates.size() == 1) return candidates.front();
  TEdge* chosen = nullptr;
  std::ptrdiff_t chosenPosition = -1;
  for (TEdge* e : candidates) {
    const std::ptrdiff_t position = PositionIn(*mesh.Edges, static_cast<const TEdge*>(e));
    const bool better = chosen == nullptr || (mesh.NewestEdgeWins ? position > chosenPosition
                                                                   : position < chosenPosition);
    if (better) {
      chosen = e;
      chosenPosition = position;
    }
  }
  return chosen;
}

}  // namespace

TMyVertex* FindMeshVertex(const std::vector<std::unique_ptr<TMyVertex>>& verts, const TMeshVertexIndex* index,
                          const TXYZ& pnt) {
  if (index != nullptr) return index->Find(pnt, kMeshPointTolerance);
  for (const auto& v : verts) {
    if (SamePoint3D(v->pnt, pnt, kMeshPointTolerance)) return v.get();
  }
  return nullptr;
}

TMyVertex* AddMeshVertex(const TMeshLists& mesh, const TXYZ& pnt, std::uint8_t tip, bool noDuplets) {
  if (noDuplets) {
    if (TMyVertex* existing = FindMeshVertex(*mesh.Verts, mesh.Index, pnt)) {
      existing->tip = std::max(existing->tip, tip);
      return existing;
    }
  }
  mesh.Verts->push_back(std::make_unique<TMyVertex>(pnt, tip));
  TMyVertex* vertex = mesh.Verts->back().get();
  if (mesh.Owner != nullptr) vertex->Bodyes.push_back(mesh.Owner);
  if (mesh.Index != nullptr) mesh.Index->Add(vertex);
  return vertex;
}

// The edges of the pair are found among the first vertex's edges instead of the whole list.
TEdge* AddMeshEdge(const TMeshLists& mesh, TMyVertex* v1, TMyVertex* v2, std::uint8_t tip) {
  if (v1 == nullptr || v2 == nullptr) return nullptr;
  std::vector<TEdge*> candidates;
  for (TEdge* e : v1->Edges) {
    if (e->Joins(v1, v2) && EdgeOfMesh(mesh, e) &&
        std::find(candidates.begin(), candidates.end(), e) == candidates.end()) {
      candidates.push_back(e);
    }
  }
  if (!candidates.empty()) {
    TEdge* found = ChooseEdge(mesh, candidates);
    found->tip = std::max(found->tip, tip);
    return found;
  }
  mesh.Edges->push_back(std::make_unique<TEdge>(v1, v2, tip));
  TEdge* edge = mesh.Edges->back().get();
  v1->Edges.push_back(edge);
  v2->Edges.push_back(edge);
  if (mesh.Owner != nullptr) edge->Bodyes.push_back(mesh.Owner);
  return edge;
}

// A face of the same cyclic order uses v1, so it is among v1's faces; among several the one
// earliest in the mesh's list wins, as in a scan of the list.
TFace* AddMeshFace(const TMeshLists& mesh, TMyVertex* v1, TMyVertex* v2, TMyVertex* v3, std::uint8_t tip) {
  if (v1 == nullptr || v2 == nullptr || v3 == nullptr) return nullptr;
  if (mesh.RefuseRepeatedVertex && (v1 == v2 || v2 == v3 || v1 == v3)) return nullptr;
  TFace* found = nullptr;
  std::ptrdiff_t earliest = -1;
  for (TFace* f : v1->Faces) {
    if (f == found || !f->HasCycle(v1, v2, v3)) continue;
    const std::ptrdiff_t position = PositionIn(*mesh.Faces, static_cast<const TFace*>(f));
    if (position < 0) continue;  // a face of another mesh
    if (found == nullptr || position < earliest) {
      found = f;
      earliest = position;
    }
  }
  if (found != nullptr) return found;
  mesh.Faces->push_back(std::make_unique<TFace>());
  TFace* created = mesh.Faces->back().get();
  created->tip = tip;
  // The edges are made in slot order (1, 2, 3): their list order depends on it.
  TEdge* e12 = AddMeshEdge(mesh, v1, v2, kEdgeInterior);
  TEdge* e23 = AddMeshEdge(mesh, v2, v3, kEdgeInterior);
  TEdge* e31 = AddMeshEdge(mesh, v3, v1, kEdgeInterior);
  ConnectNewFace(*created, v1, v2, v3, e12, e23, e31);
  return created;
}
