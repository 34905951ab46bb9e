// The classes of the calculated field and the bookkeeping of its lists and indexes.

#include <algorithm>
#include <cmath>

#include "core/CommonFunctions.h"
#include "core/Delone.h"

// ---- TNode ------------------------------------------------------------------------------------

TNode::TNode(std::uint8_t ftip) : tip(ftip) {}

TNode::TNode(const TXYZ& fCoord, std::uint8_t ftip) : tip(ftip), Coord(fCoord) {}

void TNode::ChangeVal(int NewIndex) {
  // Val is a copy of the selected entry: later writes to Values do not reach it until this is
  // called again. The index is not checked here, so Values must already be long enough.
  ValueIndex = NewIndex;
  Val = Values[static_cast<size_t>(NewIndex)];
}

void TNode::DeleteVal(int index) {
  if (index < 0 || index >= static_cast<int>(Values.size())) return;
  // Done while Values is still whole, so that ValueIndex does not stay on a series that moves or
  // vanishes. Deleting index 1 from 5, 7, 9 sets Val to 5 and leaves 5, 9.
  ChangeVal(0);
  Values.erase(Values.begin() + index);
}

// ---- TRib -------------------------------------------------------------------------------------

TRib::TRib(TNode* n1, TNode* n2) : Node1(n1), Node2(n2) {}

// The state starts at 1 for a rib made with a triangle and at 0 without one; NewRib passes none,
// so its ribs start at 0.
TRib::TRib(TNode* n1, TNode* n2, std::uint8_t ftip, TTriang* ptri)
    : Node1(n1), Node2(n2), ParentTriang(ptri), tip(ftip), state(ptri != nullptr ? 1 : 0) {}

// ---- TTriang ----------------------------------------------------------------------------------

TTriang::TTriang(TDelone* fParentTriangulation) : ParentTriangulation(fParentTriangulation) {}

void TTriang::SetRings(TNode* n1, TNode* n2, TNode* n3, TRib* r1, TRib* r2, TRib* r3) {
  TNode* nodes[3] = {n1, n2, n3};
  TRib* ribs[3] = {r1, r2, r3};
  for (int i = 0; i < 3; ++i) {
    nodeRing_[i].Node = nodes[i];
    ribRing_[i].Rib = ribs[i];
  }
  // Both entry pointers lead into this triangle's own arrays. The corners' triangs_ lists are not
  // touched here; AppendTriangle and SetTriangleRings keep those.
  Nodes = &nodeRing_[0];
  Ribs = &ribRing_[0];
}

// Needed because ReleaseTriangle puts a triangle back unwiped: without this, NewTriang would hand
// out the old rings, marks and circle.
void TTriang::Reset(TDelone* field) {
  ParentTriangulation = field;
  tag = 0;
  Marked = NoSuchVal = false;
  Nodes = nullptr;
  Ribs = nullptr;
  R = 0;
  Centroid = Centr = TXYZ{};
  nodeRing_ = {};
  ribRing_ = {};
  slot_ = {};
}

TNode* TTriang::NodeAt(int i) const {
  if (Nodes == nullptr) return nullptr;
  // Counted from the entry link; the ring is closed, so index 3 is the first node again.
  PTriNodes l = Nodes;
  for (int k = 0; k < i; ++k) l = l->Next();
  return l->Node;
}

TRib* TTriang::RibAt(int i) const {
  if (Ribs == nullptr) return nullptr;
  PTriRibs l = Ribs;
  for (int k = 0; k < i; ++k) l = l->Next();
  return l->Rib;
}

bool TTriang::HasNode(const TNode* n) const {
  if (Nodes == nullptr || n == nullptr) return false;
  return Nodes->Node == n || Nodes->Next()->Node == n || Nodes->Next()->Next()->Node == n;
}

namespace {

// det [[a, b, 1], [c, d, 1], [e, f, 1]]
double Det3WithOnes(double a, double b, double c, double d, double e, double f) {
  // Twice the signed area of the triangle with these corners, and 0 when they lie on one line:
  // (0,0), (1,0), (0,1) give 1.
  return a * (d - f) - b * (c - e) + (c * f - d * e);
}

}  // namespace

TTriangleMinAngle::operator double() const {
  if (triang_->Nodes == nullptr) return 0;
  const PTriNodes n = triang_->Nodes;
  return MinTriangleAngle(n->Prev()->Node->Coord, n->Node->Coord, n->Next()->Node->Coord);
}

TXYZ TTriang::Centroid3d() const {
  return ParentTriangulation != nullptr ? TransformPoint(Centroid, ParentTriangulation->Matrix3D) : Centroid;
}

void TTriang::CalcRadius() {
  if (Nodes == nullptr) return;
  const TXYZ& p1 = Nodes->Prev()->Node->Coord;  // the third node of the ring
  const TXYZ& p2 = Nodes->Node->Coord;
  const TXYZ& p3 = Nodes->Next()->Node->Coord;
  const double s1 = p1.x * p1.x + p1.y * p1.y;
  const double s2 = p2.x * p2.x + p2.y * p2.y;
  const double s3 = p3.x * p3.x + p3.y * p3.y;
  // Circumcentre by determinants. For p1 (0,2), p2 (0,0), p3 (2,0): a = 4, bx = 8, by = -8, so the
  // centre is (1,1) and R is about 1.414.
  const double a = Det3WithOnes(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
  const double bx = Det3WithOnes(s1, p1.y, s2, p2.y, s3, p3.y);
  const double by = Det3WithOnes(s1, p1.x, s2, p2.x, s3, p3.x);
  // Corners on one line have no circle and get centre and radius 0. A NaN goes through the
  // division instead, and CheckRadius then answers false for every point.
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
}

bool TTriang::CheckPoint(const TXYZ& p) const {
  if (Nodes == nullptr) return false;
  return PointInTriangleNonStrict2D(Nodes->Node->Coord, Nodes->Next()->Node->Coord,
                                    Nodes->Next()->Next()->Node->Coord, p);
}

bool TTriang::CheckRadius(const TXYZ& pnt) const {
  const double dx = pnt.x - Centr.x;
  const double dy = pnt.y - Centr.y;
  // Squares are compared to spare the root, and a point on the circle counts as inside. Centr and
  // R must be current, so CalcRadius has to follow any move of a corner.
  return dx * dx + dy * dy <= R * R;
}

PTriRibs TTriang::FindClosestRib(const TXYZ& p, double& DistToRib) const {
  if (Ribs == nullptr) return nullptr;
  PTriRibs links[3] = {Ribs, Ribs->Next(), Ribs->Next()->Next()};
  double d[3];
  for (int i = 0; i < 3; ++i)
    d[i] = DistanceToSegment2D(links[i]->Rib->Node1->Coord, links[i]->Rib->Node2->Coord, p);
  // Negative or NaN distances are lifted above the largest so that they cannot win: 2, -1, 5
  // become 2, 6, 5 and the first rib is chosen.
  const double m = std::max({d[0], d[1], d[2]});
  for (double& v : d)
    if (v < 0 || std::isnan(v)) v = m + 1;
  // The nearest rib must be strictly nearer than both others. A tie such as 1, 1, 4 returns
  // nullptr and leaves DistToRib as it was.
  for (int i = 0; i < 3; ++i)
    if (d[i] < d[(i + 1) % 3] && d[i] < d[(i + 2) % 3]) {
      DistToRib = d[i];
      return links[i];
    }
  return nullptr;
}

// ---- TDelone: creation and bookkeeping -------------------------------------------------------

TDelone::TDelone() {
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

const TXYZ& TDelone::NodePlace(const TNode& n) {
  return n.Coord;
}

TNode* TDelone::AppendNode(const TXYZ& coord, std::uint8_t tip) {
  TNode* n = nodeStore_.Get();  // as new: a released node is wiped when it is put back
  n->Coord = coord;
  n->tip = tip;
  NodesList.Add(n);
  nodeGrid_.Insert(n);
  return n;
}

void TDelone::ReleaseNode(TNode* node) {
  // The store does not check for repeats, so a node released twice would later be handed out to
  // two owners. Ribs and triangles should be released before their nodes, as their release edits
  // the nodes' lists.
  if (!NodesList.Contains(node)) return;
  nodeGrid_.Erase(node);
  NodesList.Remove(node);
  *node = TNode();
  nodeStore_.Put(node);
}

void TDelone::MoveNode(TNode* node, const TXYZ& p) {
  node->Coord = p;
  // The grid and the circles of the adjoining triangles both depend on Coord, so moving a listed
  // node by writing Coord directly would leave them stale.
  if (NodesList.Contains(node)) nodeGrid_.Update(node);
  for (TTriang* t : node->triangs_) t->CalcRadius();
}

TRib* TDelone::NewRib(TNode* n1, TNode* n2, std::uint8_t tip) {
  // A reused rib still holds its former contents, hence the full assignment below. The new rib is
  // in no list until AppendRib or AddLive.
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
  // A tip is only ever raised, on each side by itself: raising to 2 turns 1 and a mirror's 3 into
  // 2 and 3.
  if (r->tip < tip) r->tip = tip;
  if (r->MirrorRib != nullptr && r->MirrorRib->tip < tip) r->MirrorRib->tip = tip;
}

TRib* TDelone::AppendRib(TRib* rib) {
  RibsList.Add(rib);
  return rib;
}

void TDelone::ReleaseRib(TRib* rib) {
  RemoveLive(rib);
  // The flag spares a search through BorderRibs for ribs that are not on the border.
  if (rib->inBorder_) {
    BorderRibs.erase(std::remove(BorderRibs.begin(), BorderRibs.end(), rib), BorderRibs.end());
    rib->inBorder_ = false;
  }
  if (!RibsList.Contains(rib)) return;
  RibsList.Remove(rib);
  ribStore_.Put(rib);
}

void TDelone::AddLive(TRib* rib) {
  // LiveRibs and the two node lists change together. The ends of a live rib must stay the same, or
  // RemoveLive would look in the wrong nodes' lists.
  if (LiveRibs.Contains(rib)) return;
  LiveRibs.Add(rib);
  rib->Node1->liveOut_.Add(rib);
  rib->Node2->liveIn_.Add(rib);
}

void TDelone::RemoveLive(TRib* rib) {
  if (!LiveRibs.Contains(rib)) return;
  LiveRibs.Remove(rib);
  rib->Node1->liveOut_.Remove(rib);
  rib->Node2->liveIn_.Remove(rib);
}

namespace {

// The rib of the list that comes first in LiveRibs.
template <class Ribs>
TRib* FirstInLive(const Ribs& ribs, const TLiveRibsList& live) {
  // Looks only through the ribs of one node, yet finds the one a walk along LiveRibs would meet
  // first; nullptr when there is none.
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

TTriang* TDelone::AppendTriangle(TTriang* t) {
  TrianglesList.Add(t);
  // Set the rings before appending, since only then do the corners learn of this triangle.
  if (t->Nodes != nullptr) {
    for (const TTriNode& l : t->nodeRing_) l.Node->triangs_.Add(t);
  }
  return t;
}

void TDelone::SetTriangleRings(TTriang* t, TRib* r1, TRib* r2, TRib* r3) {
  // An unlisted triangle just takes its rings; AppendTriangle enters it at the corners later.
  if (!TrianglesList.Contains(t) || t->Nodes == nullptr) {
    t->SetRings(r1->Node1, r2->Node1, r3->Node1, r1, r2, r3);
    return;
  }
  // Only the corners that leave or join the triangle change their lists.
  const TNode* old[3] = {t->nodeRing_[0].Node, t->nodeRing_[1].Node, t->nodeRing_[2].Node};
  // Corner i is the start of rib i, so the ribs must be passed in order around the triangle.
  TNode* fresh[3] = {r1->Node1, r2->Node1, r3->Node1};
  auto among = [](const auto& nodes, const TNode* n) {
    return nodes[0] == n || nodes[1] == n || nodes[2] == n;
  };
  // Runs before SetRings overwrites the old corners. Going from A, B, C to A, C, D, only B loses
  // the triangle and only D gains it.
  for (const TTriNode& l : t->nodeRing_)
    if (!among(fresh, l.Node)) l.Node->triangs_.Remove(t);
  for (TNode* n : fresh)
    if (!among(old, n)) n->triangs_.Add(t);
  t->SetRings(fresh[0], fresh[1], fresh[2], r1, r2, r3);
}

void TDelone::ReleaseTriangle(TTriang* t) {
  if (!TrianglesList.Contains(t)) return;
  // The object may be handed out again as another triangle, so the remembered pointer must not
  // outlive it.
  if (LastTriang == t) LastTriang = nullptr;
  if (t->Nodes != nullptr)
    for (const TTriNode& l : t->nodeRing_) l.Node->triangs_.Remove(t);
  // A rib already taken over by another triangle keeps its new parent.
  if (t->Ribs != nullptr)
    for (PTriRibs l : {t->Ribs, t->Ribs->Next(), t->Ribs->Next()->Next()})
      if (l->Rib->ParentTriang == t) l->Rib->ParentTriang = nullptr;
  TrianglesList.Remove(t);
  triangStore_.Put(t);
}

void TDelone::ClearStructure() {
  LastTriang = nullptr;
  // The flags are reset while the ribs still exist. The stores below destroy every object they
  // handed out, so any pointer kept elsewhere is dead afterwards.
  for (TRib* r : BorderRibs) r->inBorder_ = false;
  BorderRibs.clear();

  LiveRibs.Clear();
  TrianglesList.Clear();
  RibsList.Clear();
  NodesList.Clear();
  nodeStore_.Clear();
  ribStore_.Clear();
  triangStore_.Clear();
  nodeGrid_.Clear();
}
