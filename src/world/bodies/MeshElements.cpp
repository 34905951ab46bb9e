/*
 * Keeps the two-way links between the vertices, edges and triangular faces of a mesh, together
 * with each face's plane. ConnectNewFace fills a face's slots and enters the face in the lists of
 * its edges and vertices; the destructors take those entries out again. Since they reach through
 * the stored pointers, faces must be freed before their edges and edges before their end vertices.
 * The plane, normal and centroid are stored values, so SetNormal has to run again after a corner
 * moves or is exchanged. BuildBoundaryPoly strings loose edges into a list of points.
 */
#include "world/bodies/MeshElements.h"

#include <algorithm>
#include <cmath>

#include "core/CommonFunctions.h"
#include "core/ObjectLists.h"

// ---- TMyVertex ---------------------------------------------------------------------------------

TMyVertex::TMyVertex() = default;

TMyVertex::TMyVertex(const TXYZ& point, std::uint8_t kind) : TMyVertex() {
  pnt = point;
  tip = kind;
}

// Takes the vertex out of its polyline edge only. Edges and faces still naming it are not told, so
// they must be gone or re-pointed by now.
TMyVertex::~TMyVertex() {
  if (PLEdge != nullptr) ListRemoveAll(PLEdge->PLVerts, this);
}

// The partner's point is changed directly and not through its own Shift: the pairing runs both
// ways, so two fixed partners would otherwise call each other without end.
void TMyVertex::Shift(const TXYZ& TheShift) {
  pnt = AddXYZ(pnt, TheShift);
  if (PairVertex != nullptr && PairVertex->tip == kVertexFixed) {
    PairVertex->pnt = AddXYZ(PairVertex->pnt, TheShift);
  }
}

std::string TMyVertex::MakeXYZStr() const {
  return FormatFixed(pnt.x, 2) + ":" + FormatFixed(pnt.y, 2) + ":" + FormatFixed(pnt.z, 2);
}

std::string TMyVertex::Describe() const {
  return "Vertex at " + MakeXYZStr() + ". Edges cnt: " + std::to_string(Edges.size()) +
         ", faces cnt: " + std::to_string(Faces.size());
}

// ---- TEdge -------------------------------------------------------------------------------------

TEdge::TEdge() = default;

TEdge::TEdge(TMyVertex* first, TMyVertex* second, std::uint8_t kind) : TEdge() {
  v1 = first;
  v2 = second;
  tip = kind;
}

TEdge::~TEdge() {
  for (TMyVertex* v : PLVerts) {
    // A vertex that has since been given another edge keeps that link. Clearing the matching ones
    // lets the vertices outlive this edge without a dangling PLEdge.
    if (v != nullptr && v->PLEdge == this) v->PLEdge = nullptr;
  }
  if (v1 != nullptr) ListRemoveAll(v1->Edges, this);
  if (v2 != nullptr) ListRemoveAll(v2->Edges, this);
}

TXYZ TEdge::GetCenterPoint() const {
  return MakeXYZ((v1->pnt.x + v2->pnt.x) / 2, (v1->pnt.y + v2->pnt.y) / 2, (v1->pnt.z + v2->pnt.z) / 2);
}

// ---- TFace -------------------------------------------------------------------------------------

TFace::TFace() = default;

// Works from the present slots, so a vertex or edge exchanged earlier is not visited; its list
// must have been cleaned at the time of the exchange.
TFace::~TFace() {
  for (const TFaceRib& rib : Ribs) {
    if (rib.e != nullptr) ListRemoveAll(rib.e->Faces, this);
  }
  for (const TFaceNode& node : Nodes) {
    if (node.v != nullptr) ListRemoveAll(node.v->Faces, this);
  }
}

void TFace::SetNodes(TMyVertex* a, TMyVertex* b, TMyVertex* c) {
  Nodes[0] = {a, b, c};
  Nodes[1] = {b, c, a};
  Nodes[2] = {c, a, b};
}

void TFace::SetRibs(TEdge* ab, TEdge* bc, TEdge* ca) {
  Ribs[0] = {ab, bc, ca};
  Ribs[1] = {bc, ca, ab};
  Ribs[2] = {ca, ab, bc};
}

// Needs all three nodes set. For (0,0,0), (2,0,0), (0,2,0) the plane gets (A, B, C) = (0,0,4),
// twice the area in length, while Normal becomes (0,0,1).
void TFace::SetNormal() {
  const TXYZ& p1 = Nodes[0].v->pnt;
  const TXYZ& p2 = Nodes[1].v->pnt;
  const TXYZ& p3 = Nodes[2].v->pnt;
  PlaneByPoints(p1, p2, p3, A, B, C, D);
  Normal = MakeXYZ(A, B, C);
  NormalizeVector(Normal);
  Centroid = MakeXYZ((p1.x + p2.x + p3.x) / 3, (p1.y + p2.y + p3.y) / 3, (p1.z + p2.z + p3.z) / 3);
}

void TFace::InvertNormal() {
  TMyVertex* a = Nodes[0].v;
  TMyVertex* b = Nodes[1].v;
  TMyVertex* c = Nodes[2].v;
  TEdge* ab = Ribs[0].e;
  TEdge* bc = Ribs[1].e;
  TEdge* ca = Ribs[2].e;
  // The new slots run a-c, c-b, b-a, which is why the edges go in as ca, bc, ab. The pointers were
  // copied out first because both setters overwrite them. The elements stay the same, so their
  // Faces lists need no change.
  SetNodes(a, c, b);
  SetRibs(ca, bc, ab);
  SetNormal();
}

double TFace::FaceSurface() const {
  const double area = TriangleArea(Nodes[0].v->pnt, Nodes[1].v->pnt, Nodes[2].v->pnt);
  // A NaN or infinite area counts as 0, so that one bad triangle cannot spoil a sum.
  return std::isfinite(area) ? area : 0;
}

TEdge* TFace::GetEdge(const TMyVertex* a, const TMyVertex* b) const {
  for (const TFaceRib& rib : Ribs) {
    if (rib.e != nullptr && rib.e->Joins(a, b)) return rib.e;
  }
  return nullptr;
}

// Matches the edge's own v1 to v2 direction, not the face's cycle. A shared edge may be stored
// against the cycle, and then the result is null although GetEdge finds it.
TEdge* TFace::GetOrientedEdge(const TMyVertex* a, const TMyVertex* b) const {
  for (const TFaceRib& rib : Ribs) {
    if (rib.e != nullptr && rib.e->v1 == a && rib.e->v2 == b) return rib.e;
  }
  return nullptr;
}

// Slots count from 1, so subtract 1 before indexing Ribs.
int TFace::IndexOfEdge(const TEdge* e) const {
  for (int i = 0; i < 3; ++i) {
    if (Ribs[i].e == e) return i + 1;
  }
  return -1;
}

int TFace::IndexOfVertex(const TMyVertex* v) const {
  for (int i = 0; i < 3; ++i) {
    if (Nodes[i].v == v) return i + 1;
  }
  return -1;
}

namespace {

// The length of the side of each slot (from its vertex to the next slot's vertex), in space or in
// plan; the longest or shortest is chosen strictly, so the lower slot wins a tie.
template <typename Measure, typename Better>
int ChooseRibSlot(const TFace& face, Measure measure, Better better) {
  // Measures between nodes, and callers use the result as an index into Ribs, so both arrays must
  // be in step. Sides of 5, 5 and 3 give slot 0 as the longest and slot 2 as the shortest; the
  // modulo closes the last side back to node 0.
  int chosen = 0;
  double chosenLength = measure(face.Nodes[0].v->pnt, face.Nodes[1].v->pnt);
  for (int i = 1; i < 3; ++i) {
    const double length = measure(face.Nodes[i].v->pnt, face.Nodes[(i + 1) % 3].v->pnt);
    if (better(length, chosenLength)) {
      chosen = i;
      chosenLength = length;
    }
  }
  return chosen;
}

double SpaceLength(const TXYZ& a, const TXYZ& b) {
  return Distance3D(a, b);
}
double PlanLength(const TXYZ& a, const TXYZ& b) {
  return Distance2D(a, b);
}
bool Longer(double a, double b) {
  return a > b;
}
bool Shorter(double a, double b) {
  return a < b;
}

}  // namespace

TEdge* TFace::GetMaxRib() const {
  return Ribs[ChooseRibSlot(*this, SpaceLength, Longer)].e;
}

TEdge* TFace::GetMinRib() const {
  return Ribs[ChooseRibSlot(*this, SpaceLength, Shorter)].e;
}

double TFace::GetMaxRibLength() const {
  const int slot = ChooseRibSlot(*this, SpaceLength, Longer);
  return Distance3D(Nodes[slot].v->pnt, Nodes[(slot + 1) % 3].v->pnt);
}

double TFace::GetMinRibLength() const {
  const int slot = ChooseRibSlot(*this, SpaceLength, Shorter);
  return Distance3D(Nodes[slot].v->pnt, Nodes[(slot + 1) % 3].v->pnt);
}

// A vertical side counts as length 0 here, however tall it is.
TEdge* TFace::GetMaxRib2D() const {
  return Ribs[ChooseRibSlot(*this, PlanLength, Longer)].e;
}

// The edges are shared, so changing their ends also affects the neighbouring faces, whose nodes
// need the same exchange. The plane is left as it was; call SetNormal afterwards.
void TFace::ChangeVertexByVertex(TMyVertex* Old, TMyVertex* New) {
  const int slot = IndexOfVertex(Old);
  if (slot < 0 || New == nullptr) return;
  for (TFaceNode& node : Nodes) {
    if (node.v == Old) node.v = New;
    if (node.next == Old) node.next = New;
    if (node.prev == Old) node.prev = New;
  }
  // The face may already be listed by New; a second entry would make it count twice.
  if (std::find(New->Faces.begin(), New->Faces.end(), this) == New->Faces.end()) New->Faces.push_back(this);
  for (const TFaceRib& rib : Ribs) {
    if (rib.e == nullptr) continue;
    if (rib.e->v1 == Old) rib.e->v1 = New;
    if (rib.e->v2 == Old) rib.e->v2 = New;
  }
}

// Exchanges the pointers in all three slots, next and prev included, but leaves the ends of New
// alone: they must already fit the slot.
void TFace::CangeRibByRib(TEdge* Old, TEdge* New) {
  if (IndexOfEdge(Old) < 0 || New == nullptr) return;
  for (TFaceRib& rib : Ribs) {
    if (rib.e == Old) rib.e = New;
    if (rib.next == Old) rib.next = New;
    if (rib.prev == Old) rib.prev = New;
  }
  if (std::find(New->Faces.begin(), New->Faces.end(), this) == New->Faces.end()) New->Faces.push_back(this);
}

bool TFace::HasCycle(const TMyVertex* a, const TMyVertex* b, const TMyVertex* c) const {
  for (const TFaceNode& node : Nodes) {
    // The first node equal to a decides. A face a, b, c answers true for b, c, a and false for a,
    // c, b.
    if (node.v == a) return node.next == b && node.prev == c;
  }
  return false;
}

// Expects non-null edges and vertices and one call per face, as the lists are appended to without
// looking for an earlier entry. SetNormal reads the nodes and so follows SetNodes.
void ConnectNewFace(TFace& face, TMyVertex* v1, TMyVertex* v2, TMyVertex* v3, TEdge* e12, TEdge* e23,
                    TEdge* e31) {
  face.SetNodes(v1, v2, v3);
  face.SetNormal();
  face.SetRibs(e12, e23, e31);
  for (TEdge* e : {e12, e23, e31}) e->Faces.push_back(&face);
  for (TMyVertex* v : {v1, v2, v3}) v->Faces.push_back(&face);
}

// ---- Boundary chains ---------------------------------------------------------------------------

TAXYZ BuildBoundaryPoly(const std::vector<TEdge*>& ListofEdges) {
  if (ListofEdges.empty()) return {};
  std::vector<TEdge*> rest(ListofEdges.begin() + 1, ListofEdges.end());
  // The chain grows at its back only, so an open chain must begin with an end edge whose v1 is the
  // loose end. Edges AB, CB, CA give the points A, B, C, A, whatever the direction of each edge.
  std::vector<TMyVertex*> chain{ListofEdges.front()->v1, ListofEdges.front()->v2};
  const std::size_t n = ListofEdges.size();
  const std::size_t maxPasses = n * n;
  bool closed = chain.back() == chain.front();
  for (std::size_t pass = 0; !closed && !rest.empty(); ++pass) {
    // A pass that finds no edge changes nothing, so all later ones fail too until the bound is
    // passed: with 4 edges, at pass 17.
    if (pass > maxPasses) {  // the edges do not form one chain
      AddToLog("BuildBoundaryPoly: несвязная граница");
      return {};
    }
    TMyVertex* last = chain.back();
    auto next = std::find_if(rest.begin(), rest.end(),
                             [last](const TEdge* e) { return e->v1 == last || e->v2 == last; });
    if (next == rest.end()) continue;  // counts as a pass; the bound ends a broken chain
    chain.push_back((*next)->v1 == last ? (*next)->v2 : (*next)->v1);
    rest.erase(next);
    closed = chain.back() == chain.front();
  }
  TAXYZ points;
  points.reserve(chain.size());
  for (const TMyVertex* v : chain) points.push_back(v->pnt);
  return points;
}

// ---- References ----------------------------------------------------------------------------------

bool IsMeshElement(const TWorldBasis& obj) {
  return dynamic_cast<const TMyVertex*>(&obj) != nullptr || dynamic_cast<const TEdge*>(&obj) != nullptr ||
         dynamic_cast<const TFace*>(&obj) != nullptr;
}

// A pointer member added to the class must be added here as well, or the walk will not see it.
void TMyVertex::WalkReferences(TReferenceWalk& walk) {
  walk.List(Faces);
  walk.List(Edges);
  walk.List(Bodyes);
  walk.List(Rooms);
  walk.List(RoomWalls);
  walk.Field(PairVertex);
  walk.Field(PLEdge);
  walk.Field(ParentObj);
}

void TEdge::WalkReferences(TReferenceWalk& walk) {
  walk.Field(v1);
  walk.Field(v2);
  walk.List(Faces);
  walk.List(Bodyes);
  walk.List(PLVerts);
  walk.Field(PairEdge);
}

void TFace::WalkReferences(TReferenceWalk& walk) {
  for (TFaceNode& node : Nodes) {
    walk.Field(node.v);
    walk.Field(node.next);
    walk.Field(node.prev);
  }
  for (TFaceRib& rib : Ribs) {
    walk.Field(rib.e);
    walk.Field(rib.next);
    walk.Field(rib.prev);
  }
  walk.List(Bodyes);
}
