// The mesh of a body: find-or-create of vertices, edges and faces, the look-ups and the deletes.

#include <algorithm>
#include <unordered_set>

#include "core/CommonFunctions.h"
#include "core/ObjectLists.h"
#include "core/Triangulation.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshBuilding.h"
#include "world/bodies/MeshIndex.h"
#include "world/bodies/Wall.h"

// ---- Look-ups ------------------------------------------------------------------------------------

TMeshLists TBody::MeshLists() {
  // Whoever asks for the lists is about to change the mesh.
  DropFaceIndex();
  if (ParentWorld != nullptr) ParentWorld->DropBodyIndex();
  // The index passed on is null when no VertexIndexScope has built one, so callers of the lists
  // must cope with both cases.
  return {&Verts, &Edges, &Faces, this, vertexIndex_.get(), true, true};
}

TMyVertex* TBody::FindVertex(const TXYZ& pnt) const {
  return FindMeshVertex(Verts, vertexIndex_.get(), pnt);
}

// Scans the faces in list order and returns the first whose GetOrientedEdge answers for v1 and v2
// in that order; null means no face does.
TFace* TBody::FindFace(const TMyVertex* v1, const TMyVertex* v2) const {
  for (const auto& f : Faces) {
    if (f->GetOrientedEdge(v1, v2) != nullptr) return f.get();
  }
  return nullptr;
}

// Only looks up: both points must already be vertices of the mesh, otherwise the answer is null.
// AddFace by points creates what is missing instead.
TFace* TBody::FindFace(const TXYZ& p1, const TXYZ& p2) const {
  const TMyVertex* v1 = FindVertex(p1);
  const TMyVertex* v2 = FindVertex(p2);
  if (v1 == nullptr || v2 == nullptr) return nullptr;
  return FindFace(v1, v2);
}

TEdge* TBody::GetEdge(const TMyVertex* v1, const TMyVertex* v2) const {
  for (const auto& e : Edges) {
    if (e->Joins(v1, v2)) return e.get();
  }
  return nullptr;
}

// Walks the face list of each wall in turn, so the cost grows with the faces of the whole body.
// Null for a body without walls or a face that no wall lists.
TWall* TBody::FindWall(const TFace* f) const {
  for (const auto& wall : Walls) {
    if (std::find(wall->WallFaces.begin(), wall->WallFaces.end(), f) != wall->WallFaces.end())
      return wall.get();
  }
  return nullptr;
}

// ---- Find or create ------------------------------------------------------------------------------

TMyVertex* TBody::AddVertex(const TXYZ& pnt, std::uint8_t tip, bool noDuplets) {
  TMyVertex* vertex = AddMeshVertex(MeshLists(), pnt, tip, noDuplets);
  // The first vertex of an empty mesh becomes Reper. One that is already set is kept, even when
  // the list has shrunk back to a single vertex.
  if (Reper == nullptr && Verts.size() == 1) Reper = vertex;
  return vertex;
}

TEdge* TBody::AddEdge(TMyVertex* v1, TMyVertex* v2, std::uint8_t tip) {
  return AddMeshEdge(MeshLists(), v1, v2, tip);
}

// With noDuplets true each end reuses a vertex already found at that point, so edges added one
// after another share their ends instead of lying on top of each other.
TEdge* TBody::AddEdge(const TXYZ& p1, const TXYZ& p2, std::uint8_t tip) {
  TMyVertex* v1 = AddVertex(p1, kVertexFree, true);
  TMyVertex* v2 = AddVertex(p2, kVertexFree, true);
  return AddEdge(v1, v2, tip);
}

TFace* TBody::AddFace(TMyVertex* v1, TMyVertex* v2, TMyVertex* v3, std::uint8_t tip) {
  return AddMeshFace(MeshLists(), v1, v2, v3, tip);
}

TFace* TBody::AddFace(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3, std::uint8_t tip) {
  // The vertices are found or made in this order: their list order depends on it.
  TMyVertex* v1 = AddVertex(p1, kVertexFree, true);
  TMyVertex* v2 = AddVertex(p2, kVertexFree, true);
  TMyVertex* v3 = AddVertex(p3, kVertexFree, true);
  return AddFace(v1, v2, v3, tip);
}

// ---- Deletes -------------------------------------------------------------------------------------

// Has every reference to mesh elements about to be freed dropped: through the world's purge, or,
// for a body outside a world, in the body and everything it owns.
void TBody::ForgetMeshElements(const std::vector<const TWorldBasis*>& freed) {
  DropFaceIndex();
  if (ParentWorld != nullptr) ParentWorld->DropBodyIndex();
  // Inside a world other objects may hold references too, so the world's purge takes over and the
  // walk below is skipped.
  if (ParentWorld != nullptr) {
    ParentWorld->ForgetObjects(freed);
    return;
  }
  TFreedObjects walk(freed);
  WalkReferences(walk);
  std::vector<const TWorldBasis*> owned;
  CollectOwnedObjects(owned, false);
  // The body owns every one of them; it lists them read-only.
  for (const TWorldBasis* obj : owned) const_cast<TWorldBasis*>(obj)->WalkReferences(walk);
}

// Returns false and changes nothing for null, for a face this body does not own and for a hidden
// face of a relief. The face's edges and vertices stay in the lists, even if no other face uses
// them.
bool TBody::DeleteFace(TFace* f) {
  if (f == nullptr || PositionIn(Faces, static_cast<const TFace*>(f)) < 0) return false;
  if (BodyTip == kBodyRelief && f->tip == kFaceHidden) return false;
  // References go while the face still exists; after the next line they would dangle.
  ForgetMeshElements({f});
  TakeOutOf(Faces, static_cast<const TFace*>(f)).reset();
  return true;
}

// Drops no references itself: ForgetMeshElements must already have run for this edge, as
// DeleteVertex does.
void TBody::FreeEdge(TEdge* e) {
  TakeOutOf(Edges, static_cast<const TEdge*>(e)).reset();
}

// Like FreeEdge, expects the references to be gone already. The index entry and the pair link are
// undone first, because both need the living vertex.
void TBody::FreeVertex(TMyVertex* v) {
  if (vertexIndex_ != nullptr) vertexIndex_->Remove(v);
  // The partner is unlinked only if it points back at v; a partner since paired with another
  // vertex keeps that pair.
  if (v->PairVertex != nullptr && v->PairVertex->PairVertex == v) v->PairVertex->PairVertex = nullptr;
  TakeOutOf(Verts, static_cast<const TMyVertex*>(v)).reset();
}

// Removes exactly the elements given: the faces and edges around a listed vertex are not gathered,
// as DeleteVertex does, so the caller must list them. One purge serves the whole batch.
void TBody::DeleteMeshElements(const std::vector<TFace*>& faces, const std::vector<TEdge*>& edges,
                               const std::vector<TMyVertex*>& vertices) {
  std::unordered_set<const void*> going;
  std::vector<const TWorldBasis*> freed;
  const auto note = [&](const TWorldBasis* element) {
    // Null entries are skipped and an element passed twice is noted once; the same set later
    // answers isGoing.
    if (element != nullptr && going.insert(element).second) freed.push_back(element);
  };
  for (const TFace* f : faces) note(f);
  for (const TEdge* e : edges) note(e);
  for (const TMyVertex* v : vertices) note(v);
  if (freed.empty()) return;
  ForgetMeshElements(freed);
  const auto isGoing = [&going](const auto& owned) { return going.contains(owned.get()); };
  // A face unlinks itself from its edges and vertices, an edge from its vertices.
  std::erase_if(Faces, isGoing);
  // Faces went first and vertices go last, because each destructor still reaches the elements it
  // was built on.
  std::erase_if(Edges, isGoing);
  for (const auto& v : Verts) {
    if (!going.contains(v.get())) continue;
    if (vertexIndex_ != nullptr) vertexIndex_->Remove(v.get());
    if (v->PairVertex != nullptr && v->PairVertex->PairVertex == v.get()) v->PairVertex->PairVertex = nullptr;
  }
  std::erase_if(Verts, isGoing);
}

void TBody::DeleteVertex(TMyVertex* v, bool Retriangulate) {
  // A fixed vertex stays, and so does a relief vertex whose pair is fixed. These tests come before
  // any change, so a refusal leaves the mesh untouched.
  if (v == nullptr || v->tip == kVertexFixed) return;
  if (BodyTip == kBodyRelief && v->PairVertex != nullptr && v->PairVertex->tip == kVertexFixed) return;
  if (PositionIn(Verts, static_cast<const TMyVertex*>(v)) < 0) return;

  // The edges opposite v close the hole its faces leave.
  std::vector<TEdge*> border;
  // Copies, because faces and edges unlink themselves from v as they are freed, which would change
  // its own lists under the loops below.
  const std::vector<TFace*> faces(v->Faces.rbegin(), v->Faces.rend());
  const std::vector<TEdge*> edges(v->Edges.rbegin(), v->Edges.rend());
  for (TFace* f : faces) {
    const int slot = f->IndexOfVertex(v);
    // IndexOfVertex counts corners from 1: for v at corner 1 this reads Ribs[0], whose next is the
    // edge facing v.
    TEdge* opposite = f->Ribs[static_cast<std::size_t>(slot - 1)].next;
    if (opposite != nullptr && std::find(border.begin(), border.end(), opposite) == border.end()) {
      border.push_back(opposite);
    }
  }
  std::vector<const TWorldBasis*> freed(faces.begin(), faces.end());
  freed.insert(freed.end(), edges.begin(), edges.end());
  freed.push_back(v);
  // One purge covers the faces, the edges and v before the first of them is freed.
  ForgetMeshElements(freed);
  for (TFace* f : faces) TakeOutOf(Faces, static_cast<const TFace*>(f)).reset();
  for (TEdge* e : edges) FreeEdge(e);

  if (Retriangulate) {
    // The border edges do not touch v, so they outlive the deletes above and can still be joined
    // into the outline of the hole.
    TAXYZ hole = BuildBoundaryPoly(border);
    TASimpleTr triangles;
    TriangulatePolygon(hole, triangles);
    for (const TSimpleTr& tr : triangles) {
      // Corners of the new triangles that lie on the border find the vertices already there, which
      // ties the patch to the faces around it.
      TMyVertex* a = AddVertex(tr[0], kVertexFree, true);
      TMyVertex* b = AddVertex(tr[1], kVertexFree, true);
      TMyVertex* c = AddVertex(tr[2], kVertexFree, true);
      AddFace(a, b, c, kFaceRelief);
    }
  }
  // v goes last, since its faces and edges needed it for unlinking.
  FreeVertex(v);
}

// ---- Vertex index --------------------------------------------------------------------------------

TBody::VertexIndexScope::VertexIndexScope(TBody& body) : body_(body) {
  // Scopes may nest: an inner one returns here with owns_ unset, so its destructor leaves the
  // index to the outer scope.
  if (body_.vertexIndex_ != nullptr) return;  // an outer scope keeps the index
  std::vector<TMyVertex*> verts;
  verts.reserve(body_.Verts.size());
  for (const auto& v : body_.Verts) verts.push_back(v.get());
  // Filled once from the present vertices. From then on the index must follow the list: MeshLists
  // hands it to the adds, and the deletes remove from it before freeing a vertex.
  body_.vertexIndex_ = std::make_unique<TMeshVertexIndex>(verts);
  owns_ = true;
}

TBody::VertexIndexScope::~VertexIndexScope() {
  if (owns_) body_.vertexIndex_.reset();
}
