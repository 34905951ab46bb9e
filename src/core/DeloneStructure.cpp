// The classes of the calculated field and the bookkeeping of its lists and indexes.

#include <algorithm>
#include <cmath>

#include "core/CommonFunctions.h"
#include "core/Delone.h"
#include "core/DeloneGrid.h"

// ---- TNode ------------------------------------------------------------------------------------

TNode::TNode(std::uint8_t ftip) : tip(ftip) {}

TNode::TNode(const TXYZ& fCoord, std::uint8_t ftip) : tip(ftip), Coord(fCoord) {}

void TNode::ChangeVal(int NewIndex) {
  ValueIndex = NewIndex;
  Val = Values[static_cast<size_t>(NewIndex)];
}

void TNode::DeleteVal(int index) {
  if (index < 0 || index >= static_cast<int>(Values.size())) return;
  ChangeVal(0);
  Values.erase(Values.begin() + index);
}

// ---- TRib -------------------------------------------------------------------------------------

TRib::TRib(TNode* n1, TNode* n2) : Node1(n1), Node2(n2) {}

TRib::TRib(TNode* n1, TNode* n2, std::uint8_t ftip, TTriang* ptri)
    : Node1(n1), Node2(n2), ParentTriang(ptri), tip(ftip), state(ptri != nullptr ? 1 : 0) {}

// ---- TTriang ----------------------------------------------------------------------------------

TTriang::TTriang(TDelone* fParentTriangulation) : ParentTriangulation(fParentTriangulation) {}

void TTriang::SetRings(TNode* n1, TNode* n2, TNode* n3, TRib* r1, TRib* r2, TRib* r3) {
  TNode* nodes[3] = {n1, n2, n3};
  TRib* ribs[3] = {r1, r2, r3};
  for (int i = 0; i < 3; ++i) {
    nodeRing_[i].Node = nodes[i];
    nodeRing_[i].Next = &nodeRing_[(i + 1) % 3];
    nodeRing_[i].Prev = &nodeRing_[(i + 2) % 3];
    ribRing_[i].Rib = ribs[i];
    ribRing_[i].Next = &ribRing_[(i + 1) % 3];
    ribRing_[i].Prev = &ribRing_[(i + 2) % 3];
  }
  Nodes = &nodeRing_[0];
  Ribs = &ribRing_[0];
}

void TTriang::Reset(TDelone* field) {
  ParentTriangulation = field;
  tag = 0;
  Marked = NoSuchVal = false;
  Nodes = nullptr;
  Ribs = nullptr;
  R = MinAngle = 0;
  Centroid = Centroid3d = Centr = TXYZ{};
  nodeRing_ = {};
  ribRing_ = {};
  slot_ = {};
  grid_ = {};
}

TNode* TTriang::NodeAt(int i) const {
  if (Nodes == nullptr) return nullptr;
  PTriNodes l = Nodes;
  for (int k = 0; k < i; ++k) l = l->Next;
  return l->Node;
}

TRib* TTriang::RibAt(int i) const {
  if (Ribs == nullptr) return nullptr;
  PTriRibs l = Ribs;
  for (int k = 0; k < i; ++k) l = l->Next;
  return l->Rib;
}

bool TTriang::HasNode(const TNode* n) const {
  if (Nodes == nullptr || n == nullptr) return false;
  return Nodes->Node == n || Nodes->Next->Node == n || Nodes->Next->Next->Node == n;
}

namespace {

// det [[a, b, 1], [c, d, 1], [e, f, 1]]
double Det3WithOnes(double a, double b, double c, double d, double e, double f) {
  return a * (d - f) - b * (c - e) + (c * f - d * e);
}

}  // namespace

void TTriang::CalcRadius() {
  if (Nodes == nullptr) return;
  const TXYZ& p1 = Nodes->Prev->Node->Coord;  // the third node of the ring
  const TXYZ& p2 = Nodes->Node->Coord;
  const TXYZ& p3 = Nodes->Next->Node->Coord;
  MinAngle = MinTriangleAngle(p1, p2, p3);
  const double s1 = p1.x * p1.x + p1.y * p1.y;
  const double s2 = p2.x * p2.x + p2.y * p2.y;
  const double s3 = p3.x * p3.x + p3.y * p3.y;
  const double a = Det3WithOnes(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
  const double bx = Det3WithOnes(s1, p1.y, s2, p2.y, s3, p3.y);
  const double by = Det3WithOnes(s1, p1.x, s2, p2.x, s3, p3.x);
  if (a != 0 || std::isnan(a)) {
    Centr.x = bx / (2 * a);
    Centr.y = -by / (2 * a);
    R = Distance2D(Centr, p1);
  } else {
    Centr.x = 0;
    Centr.y = 0;
    R = 0;
  }
  Centroid = MakeXYZ((p1.x + p2.x + p3.x) / 3, (p1.y + p2.y + p3.y) / 3, (p1.z + p2.z + p3.z) / 3);
  if (ParentTriangulation != nullptr) Centroid3d = TransformPoint(Centroid, ParentTriangulation->Matrix3D);
}

bool TTriang::CheckPoint(const TXYZ& p) const {
  if (Nodes == nullptr) return false;
  return PointInTriangleNonStrict2D(Nodes->Node->Coord, Nodes->Next->Node->Coord,
                                    Nodes->Next->Next->Node->Coord, p);
}

bool TTriang::CheckRadius(const TXYZ& pnt) const {
  const double dx = pnt.x - Centr.x;
  const double dy = pnt.y - Centr.y;
  return dx * dx + dy * dy <= R * R;
}

PTriRibs TTriang::FindClosestRib(const TXYZ& p, double& DistToRib) const {
  if (Ribs == nullptr) return nullptr;
  PTriRibs links[3] = {Ribs, Ribs->Next, Ribs->Next->Next};
  double d[3];
  for (int i = 0; i < 3; ++i)
    d[i] = DistanceToSegment2D(links[i]->Rib->Node1->Coord, links[i]->Rib->Node2->Coord, p);
  const double m = std::max({d[0], d[1], d[2]});
  for (double& v : d)
    if (v < 0 || std::isnan(v)) v = m + 1;
  for (int i = 0; i < 3; ++i)
    if (d[i] < d[(i + 1) % 3] && d[i] < d[(i + 2) % 3]) {
      DistToRib = d[i];
      return links[i];
    }
  return nullptr;
}

// ---- TDelone: creation and bookkeeping -------------------------------------------------------

TDelone::TDelone()
    : nodeGrid_(std::make_unique<TDeloneGrid>()), triangGrid_(std::make_unique<TDeloneGrid>()) {
  Visible = true;
  Comment.clear();
  CreateIndex = -1;
  IndexInGroup = -1;
  GroupID = 0;
  DefaultIsolineVisualStyle.val = 0;
  DefaultIsolineVisualStyle.Color = 0x008000;
  DefaultIsolineVisualStyle.width = 1;
  DefaultIsolineVisualStyle.visible = true;
  DefaultIsolineVisualStyle.style = 0;
}

TDelone::~TDelone() = default;

void TDelone::CompactLists() {
  NodesList.Compact();
  RibsList.Compact();
  LiveRibs.Compact();
  TrianglesList.Compact();
}

TNode* TDelone::AppendNode(std::unique_ptr<TNode> node) {
  TNode* n = node.get();
  NodesList.Add(std::move(node));
  nodeGrid_->Insert(n, n->grid_, n->Coord.x, n->Coord.y, n->Coord.x, n->Coord.y);
  return n;
}

void TDelone::ReleaseNode(TNode* node) {
  if (!NodesList.Contains(node)) return;
  nodeGrid_->Erase(node, node->grid_);
  NodesList.Remove(node);
}

void TDelone::MoveNode(TNode* node, const TXYZ& p) {
  node->Coord = p;
  if (NodesList.Contains(node)) nodeGrid_->Update(node, node->grid_, p.x, p.y, p.x, p.y);
  for (TTriang* t : node->triangs_) {
    RefileTriangle(t);
    t->CalcRadius();
  }
}

TRib* TDelone::NewRib(TNode* n1, TNode* n2, std::uint8_t tip) {
  TRib* r = ribStore_.Get();
  *r = TRib(n1, n2, tip, nullptr);
  return r;
}

TTriang* TDelone::NewTriang() {
  TTriang* t = triangStore_.Get();
  t->Reset(this);
  return t;
}

void TDelone::RaiseRibTip(TRib* r, std::uint8_t tip) {
  if (r->tip < tip) r->tip = tip;
  if (r->MirrorRib != nullptr && r->MirrorRib->tip < tip) r->MirrorRib->tip = tip;
}

TRib* TDelone::AppendRib(TRib* rib) {
  RibsList.Add(rib);
  return rib;
}

void TDelone::ReleaseRib(TRib* rib) {
  RemoveLive(rib);
  if (rib->inBorder_) {
    BorderRibs.erase(std::remove(BorderRibs.begin(), BorderRibs.end(), rib), BorderRibs.end());
    rib->inBorder_ = false;
  }
  if (!RibsList.Contains(rib)) return;
  RibsList.Remove(rib);
  ribStore_.Put(rib);
}

void TDelone::AddLive(TRib* rib) {
  if (LiveRibs.Contains(rib)) return;
  LiveRibs.Add(rib);
  rib->Node1->liveOut_.push_back(rib);
  rib->Node2->liveIn_.push_back(rib);
}

void TDelone::RemoveLive(TRib* rib) {
  if (!LiveRibs.Contains(rib)) return;
  LiveRibs.Remove(rib);
  auto& out = rib->Node1->liveOut_;
  out.erase(std::find(out.begin(), out.end(), rib));
  auto& in = rib->Node2->liveIn_;
  in.erase(std::find(in.begin(), in.end(), rib));
}

namespace {

// The rib of the list that comes first in LiveRibs.
TRib* FirstInLive(const std::vector<TRib*>& ribs, const TLiveRibsList& live) {
  TRib* best = nullptr;
  for (TRib* r : ribs)
    if (best == nullptr || live.Before(r, best)) best = r;
  return best;
}

}  // namespace

TRib* TDelone::FirstLiveFrom(const TNode* n) const {
  return FirstInLive(n->liveOut_, LiveRibs);
}

TRib* TDelone::FirstLiveTo(const TNode* n) const {
  return FirstInLive(n->liveIn_, LiveRibs);
}

void TDelone::RefileTriangle(TTriang* t) {
  if (t->Nodes == nullptr || !TrianglesList.Contains(t)) return;
  const TXYZ& a = t->Nodes->Node->Coord;
  const TXYZ& b = t->Nodes->Next->Node->Coord;
  const TXYZ& c = t->Nodes->Next->Next->Node->Coord;
  triangGrid_->Update(t, t->grid_, std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}),
                      std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}));
}

TTriang* TDelone::AppendTriangle(TTriang* t) {
  TrianglesList.Add(t);
  if (t->Nodes != nullptr) {
    for (PTriNodes l : {t->Nodes, t->Nodes->Next, t->Nodes->Next->Next}) l->Node->triangs_.push_back(t);
    RefileTriangle(t);
  }
  return t;
}

void TDelone::SetTriangleRings(TTriang* t, TRib* r1, TRib* r2, TRib* r3) {
  const bool filed = TrianglesList.Contains(t) && t->Nodes != nullptr;
  if (filed)
    for (PTriNodes l : {t->Nodes, t->Nodes->Next, t->Nodes->Next->Next}) {
      auto& v = l->Node->triangs_;
      v.erase(std::find(v.begin(), v.end(), t));
    }
  t->SetRings(r1->Node1, r2->Node1, r3->Node1, r1, r2, r3);
  if (filed) {
    for (PTriNodes l : {t->Nodes, t->Nodes->Next, t->Nodes->Next->Next}) l->Node->triangs_.push_back(t);
    RefileTriangle(t);
  }
}

void TDelone::ReleaseTriangle(TTriang* t) {
  if (!TrianglesList.Contains(t)) return;
  if (LastTriang == t) LastTriang = nullptr;
  if (t->Nodes != nullptr)
    for (PTriNodes l : {t->Nodes, t->Nodes->Next, t->Nodes->Next->Next}) {
      auto& v = l->Node->triangs_;
      auto it = std::find(v.begin(), v.end(), t);
      if (it != v.end()) v.erase(it);
    }
  if (t->Ribs != nullptr)
    for (PTriRibs l : {t->Ribs, t->Ribs->Next, t->Ribs->Next->Next})
      if (l->Rib->ParentTriang == t) l->Rib->ParentTriang = nullptr;
  triangGrid_->Erase(t, t->grid_);
  TrianglesList.Remove(t);
  triangStore_.Put(t);
}

void TDelone::ClearStructure() {
  LastTriang = nullptr;
  for (TRib* r : BorderRibs) r->inBorder_ = false;
  BorderRibs.clear();

  LiveRibs.Clear();
  TrianglesList.Clear();
  RibsList.Clear();
  NodesList.Clear();
  ribStore_.Clear();
  triangStore_.Clear();
  nodeGrid_->Clear();
  triangGrid_->Clear();
}
