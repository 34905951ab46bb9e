// Snapshots of polyline and polygon objects: taking their geometry into an index-based copy and
// rebuilding it, for copies between worlds and the project file.

#include <algorithm>
#include <exception>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/ObjectLists.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/MeshBuilding.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/MeshIndex.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {

// Meshes of at most this many vertices are built by walks over their lists.
constexpr std::size_t kWalkedMeshVertices = 64;

}  // namespace

TPolyLineBodyGeometry TPolyLineBody::MakeBodyGeometry() const {
  TPolyLineBodyGeometry pbg;
  pbg.Verts.reserve(Verts.size());
  const auto edgeAt =
      ParentBody != nullptr ? PositionsOf(ParentBody->Edges) : std::unordered_map<const TEdge*, int>{};
  for (const TMyVertex* v : Verts) {
    TPolyLineGeometryVert entry;
    entry.p = v->pnt;
    entry.tip = v->tip;
    entry.ParentEdgeIDX = ParentBody != nullptr && v->PLEdge != nullptr ? PositionIn(edgeAt, v->PLEdge) : -1;
    pbg.Verts.push_back(entry);
  }
  return pbg;
}

bool TPolyLineBody::RestoreBodyGeometry(const TPolyLineBodyGeometry& pbg) {
  Verts.clear();
  ownedVerts_.clear();
  // A vertex repeating an earlier point is that point: the look-ups go through an index of the
  // points taken so far.
  TMeshVertexIndex index(std::vector<TMyVertex*>{});
  for (const TPolyLineGeometryVert& entry : pbg.Verts) {
    const std::size_t before = Verts.size();
    TMyVertex* v = AddVertex(entry.p, entry.tip, &index);
    if (Verts.size() == before) continue;  // an earlier vertex took the point
    const int edge = entry.ParentEdgeIDX;
    if (ParentBody != nullptr && edge >= 0 && edge < static_cast<int>(ParentBody->Edges.size())) {
      v->PLEdge = ParentBody->Edges[static_cast<std::size_t>(edge)].get();
      v->PLEdge->PLVerts.push_back(v);
    }
  }
  if (ParentNormals.empty()) ParentNormals.assign(Verts.size(), MakeXYZ(0, 0, 1));
  UpdateGeometry();
  return true;
}

TPolygonBodyGeometry TPolygonBody::MakeBodyGeometry() const {
  TPolygonBodyGeometry pbg;
  const auto vertexAt = PositionsOf(Verts);
  for (const auto& v : Verts) pbg.Verts.push_back({v->pnt, v->tip});
  for (const auto& e : Edges) {
    TGeometryEdge entry;
    entry.nodes = {PositionIn<TMyVertex>(vertexAt, e->v1), PositionIn<TMyVertex>(vertexAt, e->v2)};
    entry.tip = e->tip;
    pbg.Edges.push_back(entry);
  }
  for (const auto& f : Faces) {
    TGeometryFace entry;
    for (int i = 0; i < 3; ++i)
      entry.nodes[static_cast<std::size_t>(i)] =
          PositionIn<TMyVertex>(vertexAt, f->Nodes[static_cast<std::size_t>(i)].v);
    entry.tip = f->tip;
    pbg.Faces.push_back(entry);
  }
  return pbg;
}

TEditOutcome TPolygonBody::RestoreBodyGeometry(const TPolygonBodyGeometry& pbg) {
  // A snapshot that names a vertex it does not hold is refused before the object changes.
  const auto named = [&pbg](int i) { return i >= 0 && i < static_cast<int>(pbg.Verts.size()); };
  const bool edgesNamed = std::all_of(pbg.Edges.begin(), pbg.Edges.end(),
                                      [&](const TGeometryEdge& e) { return named(e.nodes[0]) && named(e.nodes[1]); });
  const bool facesNamed = std::all_of(pbg.Faces.begin(), pbg.Faces.end(), [&](const TGeometryFace& f) {
    return named(f.nodes[0]) && named(f.nodes[1]) && named(f.nodes[2]);
  });
  if (!edgesNamed || !facesNamed) return TEditOutcome::Refused("Не удалось собрать объект из файла!");
  FreeMesh();
  // The mesh is built from empty, every element through the find-or-create look-ups: for a large
  // mesh the vertices are found through an index of their points, the edges and faces through
  // the joins, instead of walks over the lists.
  TMeshLists mesh = MeshLists();
  std::unique_ptr<TMeshVertexIndex> index;
  std::unique_ptr<TMeshJoins> joins;
  if (pbg.Verts.size() > kWalkedMeshVertices) {
    index = std::make_unique<TMeshVertexIndex>(std::vector<TMyVertex*>{});
    joins = std::make_unique<TMeshJoins>(pbg.Edges.size() + 3 * pbg.Faces.size(), pbg.Faces.size());
    mesh.Index = index.get();
    mesh.Joins = joins.get();
  }
  std::vector<TMyVertex*> at;
  at.reserve(pbg.Verts.size());
  for (const TGeometryVert& v : pbg.Verts) at.push_back(AddMeshVertex(mesh, v.p, v.tip, true));
  const auto vertex = [&at](int i) { return at[static_cast<std::size_t>(i)]; };
  for (const TGeometryEdge& e : pbg.Edges) AddMeshEdge(mesh, vertex(e.nodes[0]), vertex(e.nodes[1]), e.tip);
  for (const TGeometryFace& f : pbg.Faces)
    AddMeshFace(mesh, vertex(f.nodes[0]), vertex(f.nodes[1]), vertex(f.nodes[2]), f.tip);
  UpdateGeometry();
  return {};
}
