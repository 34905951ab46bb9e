#include "world/bodies/MeshBuilding.h"

#include <algorithm>
#include <functional>
#include <unordered_set>
#include <utility>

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

// The edge of the mesh joining v1 and v2 in either direction that the rules choose, or null. The
// edges of the pair are found among the first vertex's edges instead of the whole list.
TEdge* FindMeshEdge(const TMeshLists& mesh, const TMyVertex* v1, const TMyVertex* v2) {
  if (mesh.Joins != nullptr) return mesh.Joins->Edge(v1, v2);
  std::vector<TEdge*> candidates;
  for (TEdge* e : v1->Edges) {
    if (e->Joins(v1, v2) && EdgeOfMesh(mesh, e) &&
        std::find(candidates.begin(), candidates.end(), e) == candidates.end()) {
      candidates.push_back(e);
    }
  }
  return candidates.empty() ? nullptr : ChooseEdge(mesh, candidates);
}

// The earliest listed face of the mesh through v1, v2, v3 in this cyclic order, or null. Such a
// face uses v1, so it is among v1's faces; among several the one earliest in the mesh's list
// wins, as in a scan of the list.
TFace* FindMeshFace(const TMeshLists& mesh, const TMyVertex* v1, const TMyVertex* v2, const TMyVertex* v3) {
  // A face through three distinct vertices in this order is one of the cycle's three turns; the
  // joins know it by them. A repeated vertex leaves the cycle ambiguous: the faces are walked.
  if (mesh.Joins != nullptr && v1 != v2 && v2 != v3 && v1 != v3) return mesh.Joins->Face(v1, v2, v3);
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
  return found;
}

}  // namespace

namespace {

// Lists of links no longer than this are walked for each element freed, as they always were.
constexpr std::size_t kShortLinkList = 64;

// The long lists of links of a mesh, and the elements they name.
struct TLongLinkLists {
  std::vector<std::vector<TFace*>*> faceLists;
  std::vector<std::vector<TEdge*>*> edgeLists;
  std::unordered_set<const void*> named;

  template <typename T>
  void Take(std::vector<T*>& list, std::vector<std::vector<T*>*>& lists) {
    if (list.size() <= kShortLinkList) return;
    lists.push_back(&list);
    named.insert(list.begin(), list.end());
  }
};

}  // namespace

void UnlinkMeshForFreeing(const TMeshLists& mesh) {
  TLongLinkLists lists;
  for (const auto& v : *mesh.Verts) {
    lists.Take(v->Faces, lists.faceLists);
    lists.Take(v->Edges, lists.edgeLists);
  }
  for (const auto& e : *mesh.Edges) lists.Take(e->Faces, lists.faceLists);
  if (lists.named.empty()) return;
  // Of the elements the long lists name, those of this mesh.
  std::unordered_set<const void*> ofMesh;
  for (const auto& e : *mesh.Edges)
    if (lists.named.contains(e.get())) ofMesh.insert(e.get());
  for (const auto& f : *mesh.Faces)
    if (lists.named.contains(f.get())) ofMesh.insert(f.get());
  const auto inMesh = [&ofMesh](const void* element) { return ofMesh.contains(element); };
  for (std::vector<TFace*>* list : lists.faceLists) std::erase_if(*list, inMesh);
  for (std::vector<TEdge*>* list : lists.edgeLists) std::erase_if(*list, inMesh);
}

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

TEdge* AddMeshEdge(const TMeshLists& mesh, TMyVertex* v1, TMyVertex* v2, std::uint8_t tip) {
  if (v1 == nullptr || v2 == nullptr) return nullptr;
  if (TEdge* found = FindMeshEdge(mesh, v1, v2)) {
    found->tip = std::max(found->tip, tip);
    return found;
  }
  mesh.Edges->push_back(std::make_unique<TEdge>(v1, v2, tip));
  TEdge* edge = mesh.Edges->back().get();
  v1->Edges.push_back(edge);
  v2->Edges.push_back(edge);
  if (mesh.Owner != nullptr) edge->Bodyes.push_back(mesh.Owner);
  if (mesh.Joins != nullptr) mesh.Joins->NoteEdge(edge);
  return edge;
}

TFace* AddMeshFace(const TMeshLists& mesh, TMyVertex* v1, TMyVertex* v2, TMyVertex* v3, std::uint8_t tip) {
  if (v1 == nullptr || v2 == nullptr || v3 == nullptr) return nullptr;
  if (mesh.RefuseRepeatedVertex && (v1 == v2 || v2 == v3 || v1 == v3)) return nullptr;
  if (TFace* found = FindMeshFace(mesh, v1, v2, v3)) return found;
  mesh.Faces->push_back(std::make_unique<TFace>());
  TFace* created = mesh.Faces->back().get();
  created->tip = tip;
  // The edges are made in slot order (1, 2, 3): their list order depends on it.
  TEdge* e12 = AddMeshEdge(mesh, v1, v2, kEdgeInterior);
  TEdge* e23 = AddMeshEdge(mesh, v2, v3, kEdgeInterior);
  TEdge* e31 = AddMeshEdge(mesh, v3, v1, kEdgeInterior);
  ConnectNewFace(*created, v1, v2, v3, e12, e23, e31);
  if (mesh.Joins != nullptr) mesh.Joins->NoteFace(created);
  return created;
}

// ---- Joins ---------------------------------------------------------------------------------------

namespace {

// The addresses of a key mixed into one word (the finaliser of splitmix64 over each address).
template <std::size_t N>
std::size_t MixAddresses(const std::array<const void*, N>& key) {
  std::uint64_t h = 0;
  for (const void* p : key) {
    std::uint64_t x = h ^ reinterpret_cast<std::uintptr_t>(p);
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    h = x ^ (x >> 31);
  }
  return static_cast<std::size_t>(h);
}

// A table this full or fuller doubles.
constexpr std::size_t kFullerThanHalf = 2;

std::size_t CapacityFor(std::size_t expected) {
  std::size_t capacity = 16;
  while (capacity < expected * kFullerThanHalf + 1) capacity *= 2;
  return capacity;
}

}  // namespace

template <std::size_t N, typename T>
TMeshJoins::Table<N, T>::Table(std::size_t expected) : slots_(CapacityFor(expected)) {}

template <std::size_t N, typename T>
std::size_t TMeshJoins::Table<N, T>::Home(const Key& key) const {
  return MixAddresses(key) & (slots_.size() - 1);
}

template <std::size_t N, typename T>
T* TMeshJoins::Table<N, T>::Find(const Key& key) const {
  for (std::size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
    const Slot& slot = slots_[i];
    if (slot.value == nullptr) return nullptr;
    if (slot.key == key) return slot.value;
  }
}

template <std::size_t N, typename T>
void TMeshJoins::Table<N, T>::Insert(const Key& key, T* value) {
  if ((used_ + 1) * kFullerThanHalf > slots_.size()) Grow();
  std::size_t i = Home(key);
  while (slots_[i].value != nullptr) i = (i + 1) & (slots_.size() - 1);
  slots_[i] = {key, value};
  ++used_;
}

template <std::size_t N, typename T>
void TMeshJoins::Table<N, T>::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  used_ = 0;
  for (const Slot& slot : old) {
    if (slot.value != nullptr) Insert(slot.key, slot.value);
  }
}

TMeshJoins::TMeshJoins(std::size_t edges, std::size_t faces) : edges_(edges), faces_(faces) {}

// A pair in either direction: the lower address first.
TMeshJoins::Table<2, TEdge>::Key TMeshJoins::PairKey(const TMyVertex* a, const TMyVertex* b) {
  if (std::less<const void*>()(b, a)) std::swap(a, b);
  return {a, b};
}

// A cycle from any of its three starts: turned so that the lowest address comes first.
TMeshJoins::Table<3, TFace>::Key TMeshJoins::CycleKey(const TMyVertex* a, const TMyVertex* b,
                                                      const TMyVertex* c) {
  const std::less<const void*> lower;
  if (lower(b, a) && !lower(c, b)) return {b, c, a};
  if (lower(c, a) && lower(c, b)) return {c, a, b};
  return {a, b, c};
}

TEdge* TMeshJoins::Edge(const TMyVertex* a, const TMyVertex* b) const {
  return edges_.Find(PairKey(a, b));
}

void TMeshJoins::NoteEdge(TEdge* e) {
  edges_.Insert(PairKey(e->v1, e->v2), e);
}

TFace* TMeshJoins::Face(const TMyVertex* a, const TMyVertex* b, const TMyVertex* c) const {
  return faces_.Find(CycleKey(a, b, c));
}

void TMeshJoins::NoteFace(TFace* f) {
  faces_.Insert(CycleKey(f->Nodes[0].v, f->Nodes[1].v, f->Nodes[2].v), f);
}
