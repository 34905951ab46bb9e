// Checks and repairs of a body's mesh, the edge flip, and the rebuild of a building as a prism.
//
// The repairs restart their scan after every change and run without a progress window; each
// pass removes a degenerate face for good, so the number of passes is bounded by the faces.

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_set>

#include "core/CommonFunctions.h"
#include "core/ObjectLists.h"
#include "platform/FailurePoints.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshBuilding.h"
#include "world/bodies/MeshIndex.h"
#include "world/bodies/Wall.h"

namespace {

// Edges shorter than this, and corners closer than this to one line, make a face degenerate.
constexpr double kBadFaceTolerance = 0.1;
// Triangles whose smallest angle (degrees) is below this are not flipped.
constexpr double kMinFlipAngle = 0.1;
// Vertex tags of the marking.
constexpr std::uint8_t kTagShortEdge = 10;
constexpr std::uint8_t kTagCollinear = 11;
// Edge tag of an edge without exactly two faces.
constexpr std::uint8_t kTagBadRib = 0x31;

// The space lengths of the edges of slots 1, 2, 3.
std::array<double, 3> SideLengths(const TFace& f) {
  std::array<double, 3> sides{};
  for (int i = 0; i < 3; ++i) sides[i] = Distance3D(f.Nodes[i].v->pnt, f.Nodes[(i + 1) % 3].v->pnt);
  return sides;
}

// The slot (0-based) whose edge is shorter than the tolerance, the first of them; -1 for none.
int ShortEdgeSlot(const std::array<double, 3>& sides) {
  for (int i = 0; i < 3; ++i) {
    if (sides[i] < kBadFaceTolerance) return i;
  }
  return -1;
}

// The slot (0-based) of the middle corner of a face whose corners lie on one line: the corner
// opposite the edge that is as long as the two others together. Of several, the last test holds.
int CollinearMiddleSlot(const std::array<double, 3>& s) {
  int slot = -1;
  if (std::fabs(s[0] - (s[1] + s[2])) < kBadFaceTolerance) slot = 2;
  if (std::fabs(s[1] - (s[0] + s[2])) < kBadFaceTolerance) slot = 0;
  if (std::fabs(s[2] - (s[0] + s[1])) < kBadFaceTolerance) slot = 1;
  return slot;
}

bool IsCollinear(const TXYZ& a, const TXYZ& b, const TXYZ& c) {
  return CollinearMiddleSlot({Distance3D(a, b), Distance3D(b, c), Distance3D(c, a)}) >= 0;
}

TFace* OtherFace(const TEdge& e, const TFace* f) {
  for (TFace* g : e.Faces) {
    if (g != f) return g;
  }
  return nullptr;
}

// The corner of the face that is neither a nor b.
TMyVertex* ThirdVertex(const TFace& f, const TMyVertex* a, const TMyVertex* b) {
  for (const TFaceNode& node : f.Nodes) {
    if (node.v != a && node.v != b) return node.v;
  }
  return nullptr;
}

bool HasTwoFaces(const TEdge* e) {
  return e != nullptr && e->Faces.size() == 2;
}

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
  EditWholeOrUndone([&] {
    GetDownBoundArray();
    std::vector<const TWorldBasis*> freed;
    for (const auto& wall : Walls) freed.push_back(wall.get());
    for (const auto& f : Faces) freed.push_back(f.get());
    for (const auto& e : Edges) freed.push_back(e.get());
    for (const auto& v : Verts) freed.push_back(v.get());
    const TAXYZ outline = DownBound;
    ForgetMeshElements(freed);
    Walls.clear();
    UnlinkMeshForFreeing(MeshLists());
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

    DownVertsBound = AddFacadeWalls(bottom, top);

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
  });
}

// ---- Checks --------------------------------------------------------------------------------------

bool TBody::CheckGeometry() {
  std::unordered_set<const TMyVertex*> vertices;
  for (const auto& v : Verts) vertices.insert(v.get());
  for (const auto& e : Edges) {
    if (e->v1 == nullptr) {
      AddToLog("CheckGeometry fails 1");
      return false;
    }
    if (e->v2 == nullptr) {
      AddToLog("CheckGeometry fails 2");
      return false;
    }
    if (e->Faces.size() != 2) {
      e->Faces.clear();
      if (TFace* f = FindFace(e->v1, e->v2)) e->Faces.push_back(f);
      if (TFace* f = FindFace(e->v2, e->v1)) e->Faces.push_back(f);
    }
    if (!vertices.contains(e->v1)) {
      AddToLog("CheckGeometry fails 4");
      return false;
    }
    if (!vertices.contains(e->v2)) {
      AddToLog("CheckGeometry fails 5");
      return false;
    }
  }
  static constexpr const char* kMissingNode[] = {"CheckGeometry fails 6", "CheckGeometry fails 7",
                                                 "CheckGeometry fails 8"};
  for (const auto& f : Faces) {
    for (int i = 0; i < 3; ++i) {
      if (f->Nodes[i].v == nullptr) {
        AddToLog(kMissingNode[i]);
        return false;
      }
    }
  }
  return true;
}

bool TBody::CheckCCW() {
  if (BodyTip != kBodyBuilding) return true;
  platform::FailurePoint(platform::TFailurePoint::BodyOutline);
  GetDownBoundArray();
  if (DownBound.size() < 2) return true;
  return IsPolygonCCW2D(DownBound);
}

TEditOutcome TBody::CheckCCWProc() {
  GetDownBoundArray();
  TEditOutcome outcome;
  if (DownBound.size() >= 2 && !IsPolygonCCW2D(DownBound)) outcome.Note("bad body");
  return outcome;
}

void TBody::InvertWalls() {
  EditWholeOrUndone([&] {
    if (CheckCCW()) return;
    std::reverse(DownVertsBound.begin(), DownVertsBound.end());
    for (const auto& f : Faces) {
      if (f->tip == kFaceSide) f->InvertNormal();
    }
    UpdateGeometry(false);
  });
}

void TBody::MarkBadFaces() {
  for (const auto& v : Verts) v->tag = 0;
  for (const auto& f : Faces) {
    if (f->tip == kFaceHidden) continue;
    const auto sides = SideLengths(*f);
    std::uint8_t tag = 0;
    if (ShortEdgeSlot(sides) >= 0) {
      tag = kTagShortEdge;
    } else if (CollinearMiddleSlot(sides) >= 0) {
      tag = kTagCollinear;
    }
    if (tag == 0) continue;
    for (const TFaceNode& node : f->Nodes) node.v->tag = tag;
  }
}

TEditOutcome TBody::MarkBadRibs() {
  int count = 0;
  for (const auto& e : Edges) {
    if (e->Faces.size() == 2) continue;
    e->tag = kTagBadRib;
    ++count;
  }
  TEditOutcome outcome;
  if (count >= 1) outcome.Note("Bad Ribs: " + std::to_string(count));
  return outcome;
}

TEditOutcome TBody::CalcGarbageEdges() const {
  const auto count =
      std::count_if(Edges.begin(), Edges.end(), [](const auto& e) { return e->Faces.size() >= 3; });
  TEditOutcome outcome;
  if (count >= 1) outcome.Note("BadRibs: " + std::to_string(count));
  return outcome;
}

void TBody::KillEdgeGarbageFaces(TEdge* rib) {
  if (rib == nullptr) return;
  for (std::size_t i = rib->Faces.size(); i-- > 0;) {
    if (rib->Faces[i] == nullptr) rib->Faces.erase(rib->Faces.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// ---- Repairs -------------------------------------------------------------------------------------

void TBody::FreeMeshElements(const std::vector<TEdge*>& edges, TMyVertex* vertex) {
  std::vector<const TWorldBasis*> freed(edges.begin(), edges.end());
  if (vertex != nullptr) freed.push_back(vertex);
  ForgetMeshElements(freed);
  for (TEdge* e : edges) FreeEdge(e);
  if (vertex != nullptr) FreeVertex(vertex);
}

// The short edge K-G of face F (K the vertex of the slot) collapses into K: F and the face F2
// across the edge go, G's other edges and faces move over to K.
bool TBody::CollapseShortEdge(TFace* F, int slot) {
  TMyVertex* K = F->Nodes[slot].v;
  TMyVertex* G = F->Nodes[slot].next;
  TMyVertex* A = F->Nodes[slot].prev;  // the third corner of F
  TEdge* KG = F->Ribs[slot].e;
  TEdge* AK = F->Ribs[slot].prev;
  TEdge* GA = F->Ribs[slot].next;
  if (!HasTwoFaces(KG)) return false;
  TFace* F2 = OtherFace(*KG, F);
  if (F2 == nullptr || F2->tip == kFaceHidden) return false;
  TMyVertex* A2 = ThirdVertex(*F2, K, G);
  if (A2 == nullptr || A2 == A) return false;
  TEdge* KA2 = F2->GetEdge(K, A2);
  TEdge* A2G = F2->GetEdge(A2, G);
  if (!HasTwoFaces(AK) || !HasTwoFaces(GA) || !HasTwoFaces(KA2) || !HasTwoFaces(A2G)) return false;

  TFace* besideGA = OtherFace(*GA, F);
  TFace* besideA2G = OtherFace(*A2G, F2);
  if (besideGA == F2 || besideA2G == F) return false;
  besideGA->CangeRibByRib(GA, AK);
  ListRemoveAll(GA->Faces, besideGA);
  besideA2G->CangeRibByRib(A2G, KA2);
  ListRemoveAll(A2G->Faces, besideA2G);
  DeleteFace(F);
  DeleteFace(F2);

  for (TFace* f : std::vector<TFace*>(G->Faces)) {
    f->ChangeVertexByVertex(G, K);
    f->SetNormal();
  }
  G->Faces.clear();
  // G's remaining edges now end at K and are listed there, so that deleting K later takes them.
  const std::vector<TEdge*> dropped{KG, GA, A2G};
  std::vector<TEdge*> kept;
  for (TEdge* e : G->Edges) {
    if (std::find(dropped.begin(), dropped.end(), e) != dropped.end()) {
      kept.push_back(e);
      continue;
    }
    if (e->v1 == G) e->v1 = K;
    if (e->v2 == G) e->v2 = K;
    ListAddUnique(K->Edges, e);
  }
  G->Edges = kept;
  FreeMeshElements(dropped, G);
  return true;
}

// The long edge P-Q of a face F whose middle corner M lies on it is flipped to M and the third
// corner of the face across it.
bool TBody::FlipLongEdge(TFace* F, int slot) {
  TMyVertex* M = F->Nodes[slot].v;
  TMyVertex* P = F->Nodes[slot].next;
  TMyVertex* Q = F->Nodes[slot].prev;
  TEdge* PQ = F->Ribs[slot].next;
  // An edge shared by more faces would stay referred to by the others.
  if (!HasTwoFaces(PQ)) return false;
  TFace* F2 = OtherFace(*PQ, F);
  if (F2 == nullptr || F2->tip == kFaceHidden) return false;
  TMyVertex* A2 = ThirdVertex(*F2, P, Q);
  if (A2 == nullptr || IsCollinear(M->pnt, P->pnt, A2->pnt) || IsCollinear(A2->pnt, Q->pnt, M->pnt))
    return false;
  DeleteFace(F);
  DeleteFace(F2);
  FreeMeshElements({PQ}, nullptr);
  AddFace(M, P, A2, kFaceRelief);
  AddFace(A2, Q, M, kFaceRelief);
  return true;
}

void TBody::KillBadFaces(int& Kills, std::uint8_t KillTip) {
  // Every repair removes a degenerate face for good, so there are never more passes than faces.
  const std::size_t maxPasses = Faces.size() + 1;
  for (std::size_t pass = 0; pass < maxPasses; ++pass) {
    for (const auto& v : Verts) v->tag = 0;
    bool repaired = false;
    for (std::size_t i = 0; i < Faces.size() && !repaired; ++i) {
      TFace* f = Faces[i].get();
      if (f->tip == kFaceHidden) continue;
      const auto sides = SideLengths(*f);
      if (KillTip == 0) {
        const int slot = ShortEdgeSlot(sides);
        repaired = slot >= 0 && CollapseShortEdge(f, slot);
      } else if (KillTip == 1) {
        const int slot = CollinearMiddleSlot(sides);
        repaired = slot >= 0 && FlipLongEdge(f, slot);
      }
    }
    if (!repaired) return;
    ++Kills;
  }
}

bool TBody::FlipRib(TEdge* Rib, bool isSmart) {
  if (Rib == nullptr || Rib->Faces.size() != 2) return false;
  if (Rib->tip == kEdgeReliefSkirt || (isSmart && Rib->tip == kEdgeFeature)) return false;
  TFace* F1 = Rib->Faces[0];
  TFace* F2 = Rib->Faces[1];
  if (F1->tip == kFaceHidden || F2->tip == kFaceHidden) return false;
  if (isSmart && !SamePoint3D(F1->Normal, F2->Normal, kSameNormalTolerance)) return false;
  const auto minAngle = [](const TMyVertex* a, const TMyVertex* b, const TMyVertex* c) {
    return MinTriangleAngle(a->pnt, b->pnt, c->pnt);
  };
  const auto faceAngle = [&](const TFace* f) {
    return minAngle(f->Nodes[0].v, f->Nodes[1].v, f->Nodes[2].v);
  };
  const double worst = std::min(faceAngle(F1), faceAngle(F2));
  if (worst < kMinFlipAngle) return false;

  const int c = F1->IndexOfEdge(Rib) - 1;
  const int d = F2->IndexOfEdge(Rib) - 1;
  if (c < 0 || d < 0) return false;
  TMyVertex* a = F1->Nodes[c].v;
  TMyVertex* x = F1->Nodes[c].prev;
  TMyVertex* b = F2->Nodes[d].v;
  TMyVertex* y = F2->Nodes[d].prev;
  // Both new triangles must turn the same way: the quadrilateral is convex across the new
  // diagonal.
  if ((CrossSum3D(x->pnt, a->pnt, y->pnt) > 0) != (CrossSum3D(y->pnt, b->pnt, x->pnt) > 0)) return false;
  if (isSmart && (minAngle(x, a, y) < worst || minAngle(y, b, x) < worst)) return false;

  DeleteFace(F1);
  DeleteFace(F2);
  FreeMeshElements({Rib}, nullptr);
  AddFace(x, a, y, kFaceSide);
  AddFace(y, b, x, kFaceSide);
  return true;
}

void TBody::FlipRibs() {
  const std::size_t count = Edges.size();
  for (std::size_t i = 0; i < count && i < Edges.size(); ++i) FlipRib(Edges[i].get(), true);
  if (ParentWorld != nullptr) ParentWorld->ReBuildMirrors();
}

TEditOutcome TBody::KillDuplicatedVerts() {
  // Candidates are found along x in sorted order; the list of duplicates keeps the order of a
  // scan of every later vertex for every vertex.
  const std::size_t n = Verts.size();
  std::vector<std::size_t> byX(n);
  std::iota(byX.begin(), byX.end(), std::size_t{0});
  std::sort(byX.begin(), byX.end(),
            [this](std::size_t a, std::size_t b) { return Verts[a]->pnt.x < Verts[b]->pnt.x; });
  std::vector<std::size_t> rankOf(n);
  for (std::size_t r = 0; r < n; ++r) rankOf[byX[r]] = r;

  std::vector<bool> isDuplicate(n, false);
  std::vector<TMyVertex*> duplicates;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (isDuplicate[i]) continue;
    const TXYZ& p = Verts[i]->pnt;
    std::vector<std::size_t> later;
    for (std::size_t r = rankOf[i] + 1; r < n && Verts[byX[r]]->pnt.x - p.x < kMeshPointTolerance; ++r)
      later.push_back(byX[r]);
    for (std::size_t r = rankOf[i]; r-- > 0 && p.x - Verts[byX[r]]->pnt.x < kMeshPointTolerance;)
      later.push_back(byX[r]);
    std::sort(later.begin(), later.end());
    for (std::size_t j : later) {
      if (j <= i || isDuplicate[j] || !SamePoint3D(p, Verts[j]->pnt, kMeshPointTolerance)) continue;
      isDuplicate[j] = true;
      duplicates.push_back(Verts[j].get());
    }
  }
  TEditOutcome outcome;
  outcome.Note("duplet verts: " + std::to_string(duplicates.size()));
  for (TMyVertex* v : duplicates) DeleteVertex(v, true);
  outcome.Note("deleted");
  return outcome;
}

bool TMyVertex::CanSimplify(double heightDelta) const {
  const double limit = std::fabs(heightDelta);
  for (const TFace* f : Faces) {
    for (const TFaceNode& node : f->Nodes) {
      if (node.v != this && std::fabs(node.v->pnt.z - pnt.z) > limit) return false;
    }
  }
  return true;
}
