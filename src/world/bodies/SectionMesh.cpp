#include "world/bodies/SectionMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "core/PositionMarks.h"
#include "core/Predicates.h"
#include "world/bodies/MeshElements.h"

namespace {

// The faces the running section of this thread has passed.
thread_local TPositionMarks passedFaces;
// The points of the running walk of this thread.
thread_local TAXYZ walkPoints;

// The side of the plane of each vertex in this thread's running NearPlane: kAbove or kBelow
// beyond the tolerance, 0 within it.
thread_local std::vector<std::uint8_t> vertexSides;
constexpr unsigned kAbove = 1;
constexpr unsigned kBelow = 2;

// The rounding of a plane value is far below this share of the sum of its terms' magnitudes.
constexpr double kPlaneValueRounding = 1e-12;

// Numbers the objects in the order they are first met.
template <typename T>
class TNumbering {
 public:
  int Of(const T* item) {
    const auto [it, added] = numbers_.try_emplace(item, static_cast<int>(items.size()));
    if (added) items.push_back(item);
    return it->second;
  }
  std::vector<const T*> items;

 private:
  std::unordered_map<const T*, int> numbers_;
};

}  // namespace

std::unique_ptr<TSectionMesh> TSectionMesh::Make(const std::vector<const TFace*>& faces) {
  std::unique_ptr<TSectionMesh> mesh(new TSectionMesh());
  std::unordered_map<const TFace*, int> positions;
  for (std::size_t i = 0; i < faces.size(); ++i) positions.try_emplace(faces[i], static_cast<int>(i));
  // The position of a face met through an edge or a vertex; false when it is not in the list.
  const auto positionOf = [&positions](const TFace* face, int& position) {
    const auto it = positions.find(face);
    if (it == positions.end()) return false;
    position = it->second;
    return true;
  };
  TNumbering<TEdge> edges;
  TNumbering<TMyVertex> vertices;
  const auto edgeId = [&edges](const TEdge* e) { return e == nullptr ? -1 : edges.Of(e); };
  mesh->faces_.resize(faces.size());
  for (std::size_t i = 0; i < faces.size(); ++i) {
    TFaceRibs& ribs = mesh->faces_[i];
    for (int k = 0; k < 3; ++k) {
      ribs.edge[k] = edgeId(faces[i]->Ribs[k].e);
      ribs.next[k] = edgeId(faces[i]->Ribs[k].next);
      const TMyVertex* v = faces[i]->Nodes[k].v;
      ribs.vertex[k] = v == nullptr ? -1 : vertices.Of(v);
    }
  }
  for (const TEdge* e : edges.items) {
    if (e->v1 == nullptr || e->v2 == nullptr) return nullptr;
    TEdgeEnds ends;
    ends.first = e->v1->pnt;
    ends.second = e->v2->pnt;
    ends.secondVertex = vertices.Of(e->v2);
    ends.facesBegin = static_cast<int>(mesh->edgeFaces_.size());
    for (const TFace* g : e->Faces) {
      int position = 0;
      if (!positionOf(g, position)) return nullptr;
      mesh->edgeFaces_.push_back(position);
    }
    ends.facesEnd = static_cast<int>(mesh->edgeFaces_.size());
    mesh->edges_.push_back(ends);
  }
  if (faces.size() <= kMaxScannedFaces) mesh->LayOutPlanePoints(faces);
  mesh->vertexStart_.push_back(0);
  for (const TMyVertex* v : vertices.items) {
    for (const TFace* g : v->Faces) {
      int position = 0;
      if (!positionOf(g, position)) return nullptr;
      mesh->vertexFaces_.push_back(position);
    }
    mesh->vertexStart_.push_back(static_cast<int>(mesh->vertexFaces_.size()));
  }
  return mesh;
}

void TSectionMesh::LayOutPlanePoints(const std::vector<const TFace*>& faces) {
  TNumbering<TMyVertex> points;
  facePointsStart_.assign(1, 0);
  for (const TFace* face : faces) {
    const std::size_t first = facePoints_.size();
    const auto add = [&](const TMyVertex* v) {
      if (v == nullptr) return;
      const int id = points.Of(v);
      if (std::find(facePoints_.begin() + static_cast<std::ptrdiff_t>(first), facePoints_.end(), id) ==
          facePoints_.end()) {
        facePoints_.push_back(id);
      }
    };
    for (const TFaceNode& node : face->Nodes) add(node.v);
    for (const TFaceRib& rib : face->Ribs) {
      if (rib.e == nullptr) continue;
      add(rib.e->v1);
      add(rib.e->v2);
    }
    facePointsStart_.push_back(static_cast<int>(facePoints_.size()));
    threePointFaces_ = threePointFaces_ && facePoints_.size() - first == 3;
  }
  planePoints_.reserve(points.items.size());
  bool finite = true;
  for (const TMyVertex* v : points.items) {
    const TXYZ& p = v->pnt;
    planePoints_.push_back(p);
    finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    largest_ = {std::max(largest_.x, std::fabs(p.x)), std::max(largest_.y, std::fabs(p.y)),
                std::max(largest_.z, std::fabs(p.z))};
  }
  planeScan_ = finite;
}

bool TSectionMesh::NearPlane(double a, double b, double c, double d, double tolerance,
                             std::vector<int>& out) const {
  if (!planeScan_) return false;
  const double magnitude =
      std::fabs(a) * largest_.x + std::fabs(b) * largest_.y + std::fabs(c) * largest_.z + std::fabs(d);
  const double limit = tolerance + kPlaneValueRounding * magnitude;
  std::vector<std::uint8_t>& sides = vertexSides;
  sides.resize(planePoints_.size());
  for (std::size_t v = 0; v < planePoints_.size(); ++v) {
    const TXYZ& p = planePoints_[v];
    const double value = a * p.x + b * p.y + c * p.z + d;
    // A value that is not a number counts as within the tolerance.
    sides[v] = static_cast<std::uint8_t>(static_cast<unsigned>(value > limit) * kAbove |
                                         static_cast<unsigned>(value < -limit) * kBelow);
  }
  // A face lies beyond when the side marks of all its vertices share a bit; written without
  // branches, as most faces of a mesh are left out.
  const std::size_t faceCount = facePointsStart_.size() - 1;
  out.resize(faceCount);
  std::size_t kept = 0;
  if (threePointFaces_) {
    for (std::size_t f = 0; f < faceCount; ++f) {
      const int* points = &facePoints_[3 * f];
      const unsigned shared = sides[static_cast<std::size_t>(points[0])] &
                              sides[static_cast<std::size_t>(points[1])] &
                              sides[static_cast<std::size_t>(points[2])];
      out[kept] = static_cast<int>(f);
      kept += shared == 0 ? 1 : 0;
    }
  } else {
    for (std::size_t f = 0; f < faceCount; ++f) {
      const int first = facePointsStart_[f];
      const int end = facePointsStart_[f + 1];
      // A face without vertices is kept.
      unsigned shared = first < end ? kAbove | kBelow : 0;
      for (int k = first; k < end; ++k) shared &= sides[static_cast<std::size_t>(facePoints_[static_cast<std::size_t>(k)])];
      out[kept] = static_cast<int>(f);
      kept += shared == 0 ? 1 : 0;
    }
  }
  out.resize(kept);
  return true;
}

// As the walk over the objects: inside the edge (code 4) or along it (code 3, taken at its
// second vertex).
bool TSectionMesh::Crosses(int edge, const TWalkPlane& plane, TCrossing& crossing) const {
  if (edge < 0) return false;
  const TEdgeEnds& ends = edges_[static_cast<std::size_t>(edge)];
  TXYZ x;
  const int code = SegmentPlaneIntersectionABCD(ends.first, ends.second, plane.a, plane.b, plane.c, plane.d, x);
  if (code == kPlaneSegmentIn) {
    crossing = {edge, code, ends.second};
    return true;
  }
  if (code == kPlaneCrossing) {
    crossing = {edge, code, x};
    return true;
  }
  return false;
}

bool TSectionMesh::FirstCrossing(int face, const TWalkPlane& plane, TCrossing& crossing) const {
  for (int edge : faces_[static_cast<std::size_t>(face)].edge) {
    if (Crosses(edge, plane, crossing)) return true;
  }
  return false;
}

bool TSectionMesh::NextFace(int current, const TCrossing& crossing, const TWalkPlane& plane, int& next,
                            TCrossing& nextCrossing) const {
  const TEdgeEnds& ends = edges_[static_cast<std::size_t>(crossing.edge)];
  if (crossing.code == kPlaneCrossing) {
    for (int k = ends.facesBegin; k < ends.facesEnd; ++k) {
      const int g = edgeFaces_[static_cast<std::size_t>(k)];
      if (g == current) continue;
      for (int edge : faces_[static_cast<std::size_t>(g)].edge) {
        if (edge != crossing.edge && Crosses(edge, plane, nextCrossing)) {
          next = g;
          return true;
        }
      }
    }
    return false;
  }
  // Along an edge: on around its second vertex, in a face that does not hold the edge.
  const int v = ends.secondVertex;
  for (int k = vertexStart_[static_cast<std::size_t>(v)]; k < vertexStart_[static_cast<std::size_t>(v) + 1]; ++k) {
    const int g = vertexFaces_[static_cast<std::size_t>(k)];
    const TFaceRibs& ribs = faces_[static_cast<std::size_t>(g)];
    if (g == current || std::find(ribs.edge.begin(), ribs.edge.end(), crossing.edge) != ribs.edge.end()) continue;
    const auto slot = std::find(ribs.vertex.begin(), ribs.vertex.end(), v);
    if (slot == ribs.vertex.end()) continue;
    const std::size_t s = static_cast<std::size_t>(slot - ribs.vertex.begin());
    if (Crosses(ribs.edge[s], plane, nextCrossing) || Crosses(ribs.next[s], plane, nextCrossing)) {
      next = g;
      return true;
    }
  }
  return false;
}

// Closed (its first point repeated) when it comes to a face passed before, open where it leaves
// the mesh; each step passes a new face. The points gather in the thread's scratch list and are
// copied out once, instead of growing a new list step by step.
TAXYZ TSectionMesh::Walk(int start, const TCrossing& first, const TWalkPlane& plane) const {
  TAXYZ& points = walkPoints;
  points.clear();
  const auto copyOut = [&points] { return TAXYZ(points.begin(), points.end()); };
  int face = start;
  TCrossing crossing = first;
  while (true) {
    passedFaces.Take(face);
    int next = -1;
    TCrossing nextCrossing;
    if (!NextFace(face, crossing, plane, next, nextCrossing)) return copyOut();
    points.push_back(crossing.point);
    if (passedFaces.Taken(next)) {
      if (points.size() >= 2) points.push_back(first.point);
      return copyOut();
    }
    face = next;
    crossing = nextCrossing;
  }
}

TAAXYZ TSectionMesh::Cut(const TWalkPlane& plane, const std::vector<int>& starts) const {
  TAAXYZ result;
  passedFaces.Start(faces_.size());
  for (int face : starts) {
    if (passedFaces.Taken(face)) continue;
    TCrossing crossing;
    if (!FirstCrossing(face, plane, crossing)) continue;
    result.push_back(Walk(face, crossing, plane));
  }
  return result;
}
