// Body snapshots: making one, rebuilding a body's mesh and facade walls from one, and the undo
// history of the mesh.

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "core/CommonFunctions.h"
#include "core/ObjectLists.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/Floor.h"
#include "world/bodies/InteriorSupport.h"
#include "world/bodies/MeshBuilding.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"
#include "world/bodies/Wall.h"

namespace {

template <typename T>
T* At(const std::vector<T*>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)]
                                                             : nullptr;
}

template <typename T>
bool InRange(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size());
}

// Where the polyline links of a road or screen body sat in its edge list, so that an undo can
// lay them onto the restored edges at the same positions.
struct TPolyLineLinks {
  std::vector<int> UpEdges;
  std::vector<int> DownEdges;
  // Axis vertices of the body's polyline objects with the position of their edge.
  std::vector<std::pair<TMyVertex*, int>> AxisVertices;
  // Positions of the lower outline's vertices in the vertex list.
  std::vector<int> DownVertices;
};

// Every vertex's lists of edges and faces sized once for what the snapshot joins to it, instead
// of growing by doubling as the mesh is built.
void ReserveVertexLinks(const TBodyGeometry& bg, const std::vector<TMyVertex*>& vertices) {
  std::vector<std::uint32_t> edges(vertices.size(), 0);
  std::vector<std::uint32_t> faces(vertices.size(), 0);
  const auto count = [&](std::vector<std::uint32_t>& counts, int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < counts.size()) ++counts[static_cast<std::size_t>(index)];
  };
  for (const TGeometryEdge& e : bg.Edges) {
    for (int node : e.nodes) count(edges, node);
  }
  for (const TGeometryFace& f : bg.Faces) {
    for (int node : f.nodes) count(faces, node);
  }
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    vertices[i]->Edges.reserve(edges[i]);
    vertices[i]->Faces.reserve(faces[i]);
  }
}

}  // namespace

TBodyGeometry TBody::MakeBodyGeometry() const {
  TBodyGeometry bg;
  if (Verts.empty()) return bg;
  const auto vertexAt = PositionsOf(Verts);
  const auto faceAt = PositionsOf(Faces);
  for (const auto& v : Verts) bg.Verts.push_back({v->pnt, v->tip});
  for (const auto& e : Edges) {
    bg.Edges.push_back(
        {{PositionIn<TMyVertex>(vertexAt, e->v1), PositionIn<TMyVertex>(vertexAt, e->v2)}, e->tip});
  }
  for (const auto& f : Faces) {
    TGeometryFace face;
    for (int i = 0; i < 3; ++i) face.nodes[i] = PositionIn<TMyVertex>(vertexAt, f->Nodes[i].v);
    face.tip = f->tip;
    bg.Faces.push_back(face);
    if (BodyTip == kBodyRelief) bg.GVals.push_back(f->Gval);
  }
  bg.WallProps.push_back(GlobalWallProps);
  if (BodyTip == kBodyScreen) bg.WallProps.push_back(ShieldBackSideProps);
  for (const auto& wall : Walls) {
    TGeometryWall entry;
    for (const TFace* f : wall->WallFaces) entry.faces.push_back(PositionIn<TFace>(faceAt, f));
    entry.tip = wall->tip;
    if (wall->Props.NoDefault) {
      entry.propsidx = static_cast<int>(bg.WallProps.size());
      bg.WallProps.push_back(wall->Props);
    }
    bg.Walls.push_back(std::move(entry));
  }
  return bg;
}

bool TBody::RestoreBodyGeometry(const TBodyGeometry& source, bool UpdateWorldBounds) {
  if (source.Verts.empty()) return false;
  TBodyGeometry bg = source;  // the snapshot may belong to this body's own history
  return RestoreBodyGeometry(std::move(bg), UpdateWorldBounds);
}

bool TBody::RestoreBodyGeometry(TBodyGeometry&& source, bool UpdateWorldBounds) {
  if (source.Verts.empty()) return false;
  const TBodyGeometry bg = std::move(source);
  ForgetMeshAndWalls();

  // The mesh is empty now and every element comes from the snapshot: the edges and faces are
  // found by their vertices through the joins.
  TMeshLists mesh = MeshLists();
  TMeshJoins joins(bg.Edges.size(), bg.Faces.size());
  mesh.Joins = &joins;
  Verts.reserve(bg.Verts.size());
  Edges.reserve(bg.Edges.size());
  Faces.reserve(bg.Faces.size());
  std::vector<TMyVertex*> vertices;
  vertices.reserve(bg.Verts.size());
  for (const TGeometryVert& v : bg.Verts) vertices.push_back(AddMeshVertex(mesh, v.p, v.tip, false));
  Reper = vertices.front();  // the first vertex of an empty body, as AddVertex names it
  ReserveVertexLinks(bg, vertices);
  // Entries that name a vertex outside the list are skipped.
  for (const TGeometryEdge& e : bg.Edges) {
    TMyVertex* a = At(vertices, e.nodes[0]);
    TMyVertex* b = At(vertices, e.nodes[1]);
    if (a != nullptr && b != nullptr) AddMeshEdge(mesh, a, b, e.tip);
  }
  std::vector<TFace*> faces;
  faces.reserve(bg.Faces.size());
  for (const TGeometryFace& f : bg.Faces) {
    TMyVertex* a = At(vertices, f.nodes[0]);
    TMyVertex* b = At(vertices, f.nodes[1]);
    TMyVertex* c = At(vertices, f.nodes[2]);
    faces.push_back(a != nullptr && b != nullptr && c != nullptr ? AddMeshFace(mesh, a, b, c, f.tip) : nullptr);
  }
  for (std::size_t i = 0; i < bg.GVals.size() && i < faces.size(); ++i) {
    if (faces[i] != nullptr) faces[i]->Gval = bg.GVals[i];
  }
  if (!bg.WallProps.empty()) {
    GlobalWallProps = bg.WallProps[0];
    if (BodyTip == kBodyScreen)
      ShieldBackSideProps = bg.WallProps.size() >= 2 ? bg.WallProps[1] : GlobalWallProps;
  }
  for (const TGeometryWall& w : bg.Walls) RestoreWall(w, faces, bg.WallProps);
  if (BodyTip == kBodyForest) {
    std::vector<TMyVertex*> fixed;
    for (const auto& v : Verts) {
      if (v->tip == kVertexFixed) fixed.push_back(v.get());
    }
    if (!fixed.empty()) {
      DownVertsBound = fixed;
      DownBound.clear();
      for (const TMyVertex* v : fixed) DownBound.push_back(v->pnt);
    }
  }
  UpdateGeometry(UpdateWorldBounds);
  return true;
}

void TBody::RestoreWall(const TGeometryWall& w, const std::vector<TFace*>& faces,
                        const std::vector<TWallProps>& props) {
  // A wall that names a face or a record outside the snapshot is dropped.
  if (!InRange(props, w.propsidx)) return;
  std::vector<TFace*> wallFaces;
  for (int index : w.faces) {
    TFace* face = At(faces, index);
    if (face == nullptr) return;
    wallFaces.push_back(face);
  }
  auto wall = std::make_unique<TWall>(this);
  wall->WallFaces = std::move(wallFaces);
  wall->tip = w.tip;
  wall->Props = props[static_cast<std::size_t>(w.propsidx)];
  if (!wall->WallFaces.empty()) wall->Normal = wall->WallFaces.front()->Normal;
  wall->BuildBound();
  if (wall->tip == kWallBase) {
    DownVertsBound = wall->Bound;
    DownBound.clear();
    for (const TMyVertex* v : DownVertsBound) DownBound.push_back(v->pnt);
  }
  Walls.push_back(std::move(wall));
}

void TBody::ForgetMeshAndWalls() {
  std::vector<const TWorldBasis*> freed;
  for (const auto& wall : Walls) freed.push_back(wall.get());
  for (const auto& f : Faces) freed.push_back(f.get());
  for (const auto& e : Edges) freed.push_back(e.get());
  for (const auto& v : Verts) freed.push_back(v.get());
  // Room walls that lay on a facade wall forget it; the next recalculation finds it again.
  for (const auto& floor : Floors) {
    for (const auto& room : floor->Rooms) {
      for (const auto& roomWall : room->RoomWalls) roomWall->BodyWall = nullptr;
    }
  }
  PurgeFromWorld(ParentWorld, freed);
  ActiveFaces.clear();
  DownVertsBound.clear();
  DownPLEdges.clear();
  UpPLEdges.clear();
  Reper = nullptr;
  Walls.clear();
  UnlinkMeshForFreeing(MeshLists());
  Faces.clear();
  Edges.clear();
  Verts.clear();
}

void TBody::SaveLastBodyGeometry() {
  if (static_cast<int>(BodyGeometryHistory.size()) >= kGeometryHistoryDepth) {
    BodyGeometryHistory.erase(BodyGeometryHistory.begin());
  }
  BodyGeometryHistory.push_back(MakeBodyGeometry());
}

void TBody::UndoLastBodyGeometry() {
  if (BodyGeometryHistory.empty()) return;
  const TBodyGeometry snapshot = std::move(BodyGeometryHistory.back());
  BodyGeometryHistory.pop_back();
  // The snapshot of a body without mesh restores nothing.
  if (!snapshot.Verts.empty()) TakeBackGeometry(snapshot);
}

void TBody::EditWholeOrUndone(const std::function<void()>& edit) {
  const TBodyGeometry before = MakeBodyGeometry();
  const std::size_t history = BodyGeometryHistory.size();
  try {
    edit();
  } catch (...) {
    // A snapshot the failed edit saved would only lead the undo back to where the body stands.
    if (BodyGeometryHistory.size() > history) BodyGeometryHistory.resize(history);
    TakeBackGeometry(before);
    throw;
  }
}

void TBody::TakeBackGeometry(const TBodyGeometry& snapshot) {
  // The links into the mesh are noted by position before the mesh goes.
  TPolyLineLinks links;
  const auto edgeAt = PositionsOf(Edges);
  const auto vertexAt = PositionsOf(Verts);
  for (const TEdge* e : UpPLEdges) links.UpEdges.push_back(PositionIn<TEdge>(edgeAt, e));
  for (const TEdge* e : DownPLEdges) links.DownEdges.push_back(PositionIn<TEdge>(edgeAt, e));
  for (const TPolyLineBody* line : LinkedPLBodyes) {
    for (TMyVertex* v : line->Verts) {
      if (v->PLEdge != nullptr) links.AxisVertices.emplace_back(v, PositionIn<TEdge>(edgeAt, v->PLEdge));
    }
  }
  for (const TMyVertex* v : DownVertsBound) links.DownVertices.push_back(PositionIn<TMyVertex>(vertexAt, v));

  if (!RestoreBodyGeometry(snapshot, true)) {
    // An empty snapshot: the body had no mesh.
    ForgetMeshAndWalls();
    UpdateGeometry(true);
    return;
  }

  std::vector<TEdge*> edges;
  for (const auto& e : Edges) edges.push_back(e.get());
  std::vector<TMyVertex*> vertices;
  for (const auto& v : Verts) vertices.push_back(v.get());
  for (int position : links.UpEdges) {
    if (TEdge* e = At(edges, position)) {
      e->PLBtip = 2;
      UpPLEdges.push_back(e);
    }
  }
  for (int position : links.DownEdges) {
    if (TEdge* e = At(edges, position)) {
      e->PLBtip = 1;
      DownPLEdges.push_back(e);
    }
  }
  for (const auto& [vertex, position] : links.AxisVertices) {
    if (TEdge* e = At(edges, position)) {
      vertex->PLEdge = e;
      ListAddUnique(e->PLVerts, vertex);
    }
  }
  if (!DownPLEdges.empty()) {
    RebuildDownVertsFromCrossEdges();
  } else if (DownVertsBound.empty()) {
    for (int position : links.DownVertices) {
      if (TMyVertex* v = At(vertices, position)) DownVertsBound.push_back(v);
    }
    if (!DownVertsBound.empty()) GetDownBoundArray();
  }
  UpdateGeometry(true);
  RemakeFloors();
  UpdateFloors();
  if (ParentWorld != nullptr) ParentWorld->ReBuildMirrors();
}

std::vector<std::string> TBody::GeometryListing() const {
  const TBodyGeometry bg = MakeBodyGeometry();
  return {"Вершины",       bg.GenVertsString(),    "Ребра", bg.GenEdgesString(),
          "Грани",         bg.GenFacesString(),    "Стены", bg.GenWallsString(),
          "Свойства стен", bg.GenWallPropsString()};
}
