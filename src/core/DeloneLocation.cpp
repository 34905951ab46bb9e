// The look-ups of a field: the triangle that holds a point, the node standing at a point, the
// triangles around a node and the node picked by a ray; rebuilding a structure from its saved
// form and triangulating a closed chain of ribs.
//
// The look-ups answer as a scan of the lists would (the last holding triangle, the first node
// at the point, the first triangle of a node) but go through the spatial index, the triangles
// each node keeps and a walk across the triangles, so that an insertion costs the same in a
// large field as in a small one. None of them writes anything.

#include <algorithm>
#include <cmath>
#include <deque>

#include "core/CommonFunctions.h"
#include "core/Delone.h"

namespace {

// A node is found at a point within this distance in x and in y.
constexpr double kNodeAtPoint = 0.001;
// A node is picked by a ray passing closer than this (metres).
constexpr double kPickDistance = 0.2;
// The walk around a node gives up after this many steps that add nothing.
constexpr int kMaxWalkMisses = 10;
// A point whose signed distances to the sides of its triangle, relative to the sides' reach
// from it, all exceed this lies inside by far more than any rounding of the side tests: no
// other triangle can hold it.
constexpr double kClearlyInside = 1e-10;
// The walk to a point gives up after this many steps plus four times the square root of the
// triangle count (a walk from a nearby triangle takes a few).
constexpr int kWalkStepsFloor = 64;
// The walk starts from a node this many rings of index cells around the point at the most.
constexpr int kStartRings = 2;

// p lies on the inner side of each side of t by more than rounding could blur.
bool ClearlyInside(const TTriang* t, const TXYZ& p) {
  for (const TTriRib* l : t->RibLinks()) {
    const TXYZ& a = l->Rib->Node1->Coord;
    const TXYZ& b = l->Rib->Node2->Coord;
    const double reach =
        (std::fabs(a.x - p.x) + std::fabs(a.y - p.y)) * (std::fabs(b.x - p.x) + std::fabs(b.y - p.y));
    if (!(CrossProduct2D(p, a, b) > kClearlyInside * reach)) return false;
  }
  return true;
}

}  // namespace

// While a batch of points goes in in spatial order, the walk starts from the triangle the last
// insertion made, next to the point; should it not settle from there, it starts again near the
// point as any other walk does.
//
// The last insertion made the hint around its new node, the last node of the list, and the next
// point stands near it: the walk starts from the triangle whose corner at that node opens towards
// p, rather than going round the node first (from the hint where the node is none of its corners
// or no corner opens towards p). Whatever triangle it starts from, the walk ends in one that holds
// p, and the location answers the same.
TTriang* TDelone::WalkToPoint(const TXYZ& p, TTriang* hint) const {
  const bool hintValid = TrianglesList.Contains(hint);
  const auto startTowards = [&]() -> TTriang* {
    const TNode* last = NodesList.Last();
    if (last == nullptr || !hint->HasNode(last)) return hint;
    for (TTriang* t : last->triangs_)
      for (const TTriNode* l : t->NodeLinks())
        if (l->Node == last) {
          if (CrossProduct2D(last->Coord, l->Next()->Node->Coord, p) >= 0 &&
              CrossProduct2D(last->Coord, l->Prev()->Node->Coord, p) <= 0)
            return t;
          break;
        }
    return hint;
  };
  if (keepDelaunay_ && hintValid)
    if (TTriang* t = WalkFrom(startTowards(), p)) return t;
  TTriang* start = nullptr;
  nodeGrid_.VisitAround(p.x, p.y, kStartRings, [&](TNode* n) {
    if (n->triangs_.size() == 0) return false;
    start = *n->triangs_.begin();
    return true;
  });
  if (start == nullptr) start = hintValid ? hint : TrianglesList.Last();
  return WalkFrom(start, p);
}

// Walks from a triangle near p across the sides that p lies beyond (never back through the
// side it came in by; the side looked at first turns with every step, so that the walk does
// not go round in circles in a triangulation far from the Delaunay condition) until no side
// has p beyond it. The walk meets the boundary when p lies outside the triangulated area or
// behind a bay of it; then, or when it does not settle, there is no answer.
TTriang* TDelone::WalkFrom(TTriang* start, const TXYZ& p) const {
  TTriang* cur = start;
  const TRib* cameThrough = nullptr;
  const int bound =
      kWalkStepsFloor + 4 * static_cast<int>(std::sqrt(static_cast<double>(TrianglesList.Count())));
  for (int step = 0; cur != nullptr && cur->Ribs != nullptr && step < bound; ++step) {
    // The sides are taken from the node ring (rib i runs from node i to node i + 1), so that
    // only the rib crossed is read. Which one that is waits on the corner the step came to; the
    // memory is asked for the ribs it may be meanwhile.
    for (const TTriRib& l : cur->ribRing_)
      if (l.Rib != cameThrough) __builtin_prefetch(l.Rib);
    const TRib* exit = nullptr;
    for (int k = 0; k < 3 && exit == nullptr; ++k) {
      const int i = (step + k) % 3;
      const TRib* r = cur->ribRing_[static_cast<size_t>(i)].Rib;
      if (r != cameThrough &&
          CrossProduct2D(p, cur->nodeRing_[static_cast<size_t>(i)].Node->Coord,
                         cur->nodeRing_[static_cast<size_t>((i + 1) % 3)].Node->Coord) < 0)
        exit = r;
    }
    if (exit == nullptr) return cur;
    if (exit->MirrorRib == nullptr || exit->MirrorRib->ParentTriang == nullptr) return nullptr;
    cameThrough = exit->MirrorRib;
    cur = exit->MirrorRib->ParentTriang;
  }
  return nullptr;
}

// The last triangle in list order that holds p among t and the triangles around its corners:
// every triangle that holds a point of t's sides shares a corner with t.
TTriang* TDelone::LastHolderAround(const TTriang* t, const TXYZ& p) const {
  TTriang* best = nullptr;
  for (const TTriNode* l : t->NodeLinks())
    for (TTriang* u : l->Node->triangs_)
      if ((best == nullptr || TrianglesList.Before(best, u)) && u->CheckPoint(p)) best = u;
  return best;
}

// The triangles tested from the last to the first: the first that holds p.
TTriang* TDelone::LastHolderOfAll(const TXYZ& p, const TTriang* Prev) const {
  for (int s = TrianglesList.SlotCount() - 1; s >= 0; --s) {
    TTriang* t = TrianglesList.AtSlot(s);
    if (t != nullptr && t != Prev && t->CheckPoint(p)) return t;
  }
  return nullptr;
}

TTriang* TDelone::StrictTriangleInPoint(const TXYZ& p) const {
  TTriang* found = nullptr;
  TriangleInPoint(p, found);
  return found;
}

bool TDelone::TriangleInPoint(const TXYZ& p, TTriang*& Last, const TTriang* Prev) const {
  TTriang* best = nullptr;
  if (Prev == nullptr) {
    if (TTriang* t = WalkToPoint(p, Last); t != nullptr && t->CheckPoint(p))
      best = ClearlyInside(t, p) ? t : LastHolderAround(t, p);
  }
  // The walk did not settle, or a triangle is to be left out: every triangle is asked.
  if (best == nullptr) best = LastHolderOfAll(p, Prev);
  if (best == nullptr) return false;
  Last = best;
  return true;
}

TNode* TDelone::NodeOfPoint(const TXYZ& p) const {
  TNode* best = nullptr;
  nodeGrid_.Visit(
      p.x - kNodeAtPoint, p.y - kNodeAtPoint, p.x + kNodeAtPoint, p.y + kNodeAtPoint, [&](TNode* n) {
        if ((best == nullptr || NodesList.Before(n, best)) && SamePoint2D(n->Coord, p, kNodeAtPoint))
          best = n;
      });
  return best;
}

namespace {

// The rib of t's ring that starts (or ends) at n.
TRib* RibAtNode(const TTriang* t, const TNode* n, bool starting) {
  for (const TTriRib* l : t->RibLinks())
    if ((starting ? l->Rib->Node1 : l->Rib->Node2) == n) return l->Rib;
  return nullptr;
}

TTriang* Across(const TRib* r) {
  return r != nullptr && r->MirrorRib != nullptr ? r->MirrorRib->ParentTriang : nullptr;
}

}  // namespace

TNodeTriangs TDelone::GetNodeTriangs(TNode* Node, TTriang* FirstTriang) const {
  TNodeTriangs R;
  R.Node = Node;
  if (Node == nullptr || TrianglesList.Empty()) return R;
  TTriang* start = nullptr;
  if (FirstTriang != nullptr && FirstTriang->HasNode(Node)) {
    start = FirstTriang;
  } else {
    for (TTriang* t : Node->triangs_)
      if (start == nullptr || TrianglesList.Before(t, start)) start = t;
  }
  if (start == nullptr) return R;
  std::vector<TTriang*>& visited = R.NodeTriangs;
  visited.reserve(8);
  visited.push_back(start);
  int misses = 0;
  // Walks from the start triangle through the twins of the ribs that start (or end) at the
  // node; true when the walk ran into the boundary.
  auto walk = [&](bool starting) {
    TTriang* cur = start;
    for (;;) {
      TTriang* next = cur->Ribs != nullptr ? Across(RibAtNode(cur, Node, starting)) : nullptr;
      if (next == nullptr || std::find(visited.begin(), visited.end(), next) != visited.end())
        ++misses;
      else
        visited.push_back(next);
      if (next == nullptr) return true;
      if (next == start) return false;
      if (misses > kMaxWalkMisses) {
        misses = 0;
        return false;
      }
      cur = next;
    }
  };
  if (walk(true)) walk(false);
  return R;
}

TNodeTriangs TDelone::GetNodeTriangsStrict(TNode* Node) const {
  TNodeTriangs R;
  if (Node == nullptr) return R;
  R.Node = Node;
  R.NodeTriangs.assign(Node->triangs_.begin(), Node->triangs_.end());
  std::sort(R.NodeTriangs.begin(), R.NodeTriangs.end(),
            [this](const TTriang* a, const TTriang* b) { return TrianglesList.Before(a, b); });
  return R;
}

TNode* TDelone::CheckNodeByLine(const TXYZ& p1, const TXYZ& p2) const {
  if (!Visible) return nullptr;
  for (TNode* n : NodesList)
    if (DistanceToSegment3D(p1, p2, n->Coord3D) < kPickDistance) return n;
  return nullptr;
}

namespace {

void Require(bool ok, const char* what) {
  if (!ok) throw EDeloneGeometryError(what);
}

// Checks every position of a saved form and the consistency of its twins and triangle rings.
void ValidateGeometry(const TDeloneGeometry& DG) {
  const int nodes = static_cast<int>(DG.Nodes.size());
  const int ribs = static_cast<int>(DG.Ribs.size());
  for (int k = 0; k < ribs; ++k) {
    const TDeloneGeometryRib& r = DG.Ribs[static_cast<size_t>(k)];
    Require(r.nodes[0] >= 0 && r.nodes[0] < nodes && r.nodes[1] >= 0 && r.nodes[1] < nodes,
            "rib with a node position out of range");
    Require(r.nodes[0] != r.nodes[1], "rib from a node to itself");
    if (r.MirrorIndex == -1) continue;
    Require(r.MirrorIndex >= 0 && r.MirrorIndex < ribs && r.MirrorIndex != k, "twin position out of range");
    const TDeloneGeometryRib& m = DG.Ribs[static_cast<size_t>(r.MirrorIndex)];
    Require(m.MirrorIndex == k && m.nodes[0] == r.nodes[1] && m.nodes[1] == r.nodes[0],
            "twins that do not match");
  }
  std::vector<char> used(static_cast<size_t>(ribs), 0);
  for (const TDeloneGeometryTriang& t : DG.Triangs) {
    for (int i : t.Ribs) Require(i >= 0 && i < ribs, "triangle with a rib position out of range");
    for (int i = 0; i < 3; ++i) {
      const TDeloneGeometryRib& a = DG.Ribs[static_cast<size_t>(t.Ribs[static_cast<size_t>(i)])];
      const TDeloneGeometryRib& b = DG.Ribs[static_cast<size_t>(t.Ribs[static_cast<size_t>((i + 1) % 3)])];
      Require(a.nodes[1] == b.nodes[0], "triangle whose ribs do not form a ring");
    }
    for (int i : t.Ribs) {
      Require(!used[static_cast<size_t>(i)], "rib shared by two triangles");
      used[static_cast<size_t>(i)] = 1;
    }
  }
}

}  // namespace

void TDelone::RestoreDeloneGeometry(const TDeloneGeometry& DG) {
  ValidateGeometry(DG);
  ClearStructure();
  std::vector<TNode*> nodes;
  nodes.reserve(DG.Nodes.size());
  for (const TDeloneGeometryNode& s : DG.Nodes) {
    TNode* n = AppendNode(s.p, s.tip);
    n->tag = s.tag;
    n->Calculated = s.Calculated;
    nodes.push_back(n);
  }
  std::vector<TRib*> ribs;
  ribs.reserve(DG.Ribs.size());
  for (const TDeloneGeometryRib& s : DG.Ribs) {
    TRib* r = AppendRib(
        NewRib(nodes[static_cast<size_t>(s.nodes[0])], nodes[static_cast<size_t>(s.nodes[1])], s.tip));
    r->tag = s.tag;
    r->state = s.state;
    ribs.push_back(r);
  }
  for (size_t k = 0; k < ribs.size(); ++k) {
    const int m = DG.Ribs[k].MirrorIndex;
    ribs[k]->MirrorRib = m < 0 ? nullptr : ribs[static_cast<size_t>(m)];
  }
  for (TRib* r : ribs) {
    if (r->MirrorRib == nullptr)
      AddLive(r);
    else
      RaiseRibTip(r, r->tip);  // a field saved with one half of a constraint edge tipped heals
  }
  for (const TDeloneGeometryTriang& s : DG.Triangs) {
    TTriang* t = MakeTriangle(ribs[static_cast<size_t>(s.Ribs[0])], ribs[static_cast<size_t>(s.Ribs[1])],
                              ribs[static_cast<size_t>(s.Ribs[2])]);
    if (t != nullptr) t->tag = s.tag;
  }
  // A triangle left out (its corners, rounded in the saved form, no longer turn counter-
  // clockwise) leaves ribs in no triangle; they go, and their twins become boundary.
  for (TRib* r : ribs)
    if (r->ParentTriang == nullptr) DeleteRib(r);
}

TTriangArr TDelone::RibsToTriangles(const std::vector<TRib*>& TheRibsList) {
  TTriangArr result;
  const int count = static_cast<int>(TheRibsList.size());
  if (count < 3) return result;
  // The chain as a ring of links, cut ear by ear.
  struct ChainLink {
    TRib* Rib = nullptr;
    ChainLink* Next = nullptr;
    ChainLink* Prev = nullptr;
  };
  std::deque<ChainLink> links(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    links[static_cast<size_t>(i)].Rib = TheRibsList[static_cast<size_t>(i)];
    links[static_cast<size_t>(i)].Next = &links[static_cast<size_t>((i + 1) % count)];
    links[static_cast<size_t>(i)].Prev = &links[static_cast<size_t>((i + count - 1) % count)];
  }
  ChainLink* p = &links[0];
  int n = count;
  int misses = 0;
  while (n > 2) {
    ChainLink* r = p->Next;
    const TXYZ& a = p->Rib->Node1->Coord;
    const TXYZ& b = p->Rib->Node2->Coord;
    const TXYZ& c = r->Rib->Node2->Coord;
    bool blocked = false;
    ChainLink* l = p;
    for (int k = 0; k < n && !blocked; ++k, l = l->Next)
      blocked = PointInTriangleStrict2D(a, b, c, l->Rib->Node1->Coord);
    if (CrossProduct2D(a, b, c) > 0 && !blocked) {
      if (n == 3) {
        result.push_back(MakeTriangle(p->Rib, r->Rib, r->Next->Rib));
        break;
      }
      TRib* cut = AppendRib(NewRib(r->Rib->Node2, p->Rib->Node1));
      TRib* twin = AppendRib(NewRib(p->Rib->Node1, r->Rib->Node2));
      cut->MirrorRib = twin;
      twin->MirrorRib = cut;
      result.push_back(MakeTriangle(p->Rib, r->Rib, cut));
      ChainLink& joined = links.emplace_back();
      joined.Rib = twin;
      joined.Prev = p->Prev;
      joined.Next = r->Next;
      p->Prev->Next = &joined;
      r->Next->Prev = &joined;
      p = &joined;
      --n;
      misses = 0;
    } else {
      if (n == 3) break;
      if (++misses > 2 * n) break;
      p = p->Next;
    }
  }
  return result;
}
