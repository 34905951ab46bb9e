// Constraint edges, the outlines of included objects and relief edges, the points a user adds
// (one by one, as an array, or as a finer grid inside a polygon) and the removal of ribs and
// triangles.

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/CommonFunctions.h"
#include "core/Delone.h"
#include "core/OutlineSlabs.h"
#include "core/PointLists.h"
#include "core/PolygonBooleans.h"
#include "core/Triangulation.h"

namespace {

// Two nodes this close in x and in y are one place for a constraint edge.
constexpr double kSameNode = 0.01;
// A rib runs along the wanted direction when the two left normals agree this closely.
constexpr double kSameDirection = 0.01;
// Constraint classes.
constexpr std::uint8_t kBorderTip = 1;
constexpr std::uint8_t kObjectTip = 2;
// A constraint edge is forced in through at most this many pieces.
constexpr int kMaxRibPieces = 100000;
// A finer grid inside a polygon proposes at most this many points.
constexpr double kMaxSubNetPoints = 4.0e6;

TRib* RibFrom(const TTriang* t, const TNode* n) {
  for (const TTriRib* l : t->RibLinks())
    if (l->Rib->Node1 == n) return l->Rib;
  return nullptr;
}

}  // namespace

// ---- Constraint edges ------------------------------------------------------------------------

void TDelone::AddRib(TNode* Node1, TNode* Node2, std::uint8_t RibTip) {
  // The edge is forced in piece by piece: a piece that meets a node on the way or a side to
  // split leaves the rest as further pieces, taken in order from Node1. The count of pieces
  // guards against nodes that stand (within the tolerances) on the segment beyond its end.
  struct Forcer {
    TDelone& f;
    std::uint8_t tip;
    std::vector<std::pair<TNode*, TNode*>> pieces;  // a stack: the next piece is at the back
    void Run(TNode* n1, TNode* n2) {
      if (n1 == nullptr || n2 == nullptr || n1 == n2) return;
      if (SamePoint2D(n1->Coord, n2->Coord, kSameNode)) return;
      const TXYZ d0 = LeftNormal2D(n1->Coord, n2->Coord);
      const TNodeTriangs NT1 = f.GetNodeTriangs(n1, nullptr);
      const TNodeTriangs NT2 = f.GetNodeTriangs(n2, nullptr);
      if (NT1.NodeTriangs.size() < 2 || NT2.NodeTriangs.size() < 2) return;
      if (RaiseExisting(NT1, n1, n2)) return;
      if (FollowAlong(NT1, n1, n2, d0)) return;
      if (FlipAcross(NT1, NT2, n1, n2)) return;
      SplitAcross(NT1, n1, n2);
    }
    // The edge exists already: its two ribs get the constraint class.
    bool RaiseExisting(const TNodeTriangs& NT1, TNode* n1, TNode* n2) {
      for (TTriang* t : NT1.NodeTriangs) {
        if (!t->HasNode(n2)) continue;
        for (const TTriRib* l : t->RibLinks())
          if (l->Rib->Node1 == n1 && l->Rib->Node2 == n2) {
            RaiseRibTip(l->Rib, tip);
            return true;
          }
      }
      return false;
    }
    // A rib at n1 runs along the wanted direction: it becomes part of the edge (both halves),
    // which goes on from its far node. Its far node must stand on the edge: a long rib a little
    // askew (the directions agree only to a hundredth) would otherwise carry the edge far off
    // the outline it is made from.
    bool FollowAlong(const TNodeTriangs& NT1, TNode* n1, TNode* n2, const TXYZ& d0) {
      for (TTriang* t : NT1.NodeTriangs)
        for (const TTriRib* l : t->RibLinks()) {
          TRib* r = l->Rib;
          TNode* X = r->Node1 == n1 ? r->Node2 : (r->Node2 == n1 ? r->Node1 : nullptr);
          if (X == nullptr || !SamePoint2D(LeftNormal2D(n1->Coord, X->Coord), d0, kSameDirection)) continue;
          if (!(DistanceToSegment2D(n1->Coord, n2->Coord, X->Coord) < kSameNode)) continue;
          if (X->tip < tip) X->tip = tip;
          RaiseRibTip(r, tip);
          pieces.emplace_back(X, n2);
          return true;
        }
      return false;
    }
    // The edge crosses one side that two triangles share: flipping that side makes the edge.
    bool FlipAcross(const TNodeTriangs& NT1, const TNodeTriangs& NT2, TNode* n1, TNode* n2) {
      for (TTriang* t : NT1.NodeTriangs) {
        TRib* start = RibFrom(t, n1);
        if (start == nullptr) continue;
        TRib* o = start->Next;
        for (TTriang* u : NT2.NodeTriangs)
          for (const TTriRib* l : u->RibLinks()) {
            TXYZ X;
            if (l->Rib != o->MirrorRib || o->MirrorRib == nullptr) continue;
            if (!SegmentsIntersection2D(n1->Coord, n2->Coord, o->Node1->Coord, o->Node2->Coord, X)) continue;
            if (f.Flip(t, u, tip, false)) return true;
          }
      }
      return false;
    }
    // The edge crosses a side further on: a node is inserted at the crossing and the edge is
    // forced in on both halves.
    void SplitAcross(const TNodeTriangs& NT1, TNode* n1, TNode* n2) {
      for (TTriang* t : NT1.NodeTriangs)
        for (const TTriRib* l : t->RibLinks()) {
          if (l->Rib->Node1 != n1) continue;
          TRib* o = l->Rib->Next;
          TXYZ X;
          if (!SegmentsCrossInner2D(n1->Coord, n2->Coord, o->Node1->Coord, o->Node2->Coord, X)) continue;
          TNode* N = f.AddPoint(X, tip, o->ParentTriang, nullptr).Node;
          if (N != nullptr && N->Values.size() < f.ValuesNames.size()) N->Values.resize(f.ValuesNames.size());
          if (N != nullptr && N != n1 && N != n2) {
            pieces.emplace_back(N, n2);
            pieces.emplace_back(n1, N);
          }
          return;
        }
    }
  };
  Forcer forcer{*this, RibTip, {{Node1, Node2}}};
  for (int n = 0; n < kMaxRibPieces && !forcer.pieces.empty(); ++n) {
    const auto [a, b] = forcer.pieces.back();
    forcer.pieces.pop_back();
    forcer.Run(a, b);
  }
}

namespace {

// A node that a point gave gets a value for every series, and the current one when asked.
void SizeValues(TNode* N, size_t series, int current, bool makeCurrent) {
  N->Values.resize(series);
  if (makeCurrent && current >= 0 && current < static_cast<int>(N->Values.size())) N->ChangeVal(current);
}

}  // namespace

TNode* TDelone::AddSizedPoint(const TXYZ& p, std::uint8_t tip, bool makeCurrent) {
  TNode* N = AddPoint(p, tip, nullptr, nullptr).Node;
  if (N == nullptr) return nullptr;
  SizeValues(N, ValuesNames.size(), CurValueIndex, makeCurrent);
  return N;
}

void TDelone::AddPolygon(const TAXYZ& Poly) {
  TNode* P = nullptr;
  for (const TXYZ& point : MakeSuperStepPoly(Poly)) {
    TNode* N = AddSizedPoint(point, kObjectTip, false);
    if (N == nullptr) continue;
    if (P != nullptr) AddRib(P, N, kObjectTip);
    P = N;
  }
}

void TDelone::AddRibObject(const TSimpleRib& sRib) {
  std::vector<TNode*> L;
  for (const TXYZ& point : MakeSuperStepPolyLine({sRib.p1, sRib.p2}))
    if (TNode* N = AddSizedPoint(point, kObjectTip, false)) L.push_back(N);
  for (size_t k = 0; k + 1 < L.size(); ++k) AddRib(L[k], L[k + 1], kObjectTip);
}

// ---- Included objects ------------------------------------------------------------------------

namespace {

// Moves the pieces of the object that now lie inside the border from OutPolygons to
// InPolygons; returns the pieces moved.
TAAXYZ CutByBorder(TIncudedObj& O, const TAXYZ& border) {
  TAAXYZ taken = std::move(O.OutPolygons);
  O.OutPolygons.clear();
  TAAXYZ entered;
  for (TAXYZ& polygon : taken) {
    TAXYZ cutter = border;
    TPolyCutResult c = CutPolygon(polygon, cutter);
    for (TAXYZ& piece : c.InPolygons) {
      O.InPolygons.push_back(piece);
      entered.push_back(std::move(piece));
    }
    for (TAXYZ& piece : c.OutPolygons) O.OutPolygons.push_back(std::move(piece));
  }
  return entered;
}

}  // namespace

void TDelone::AddObject(int IDX) {
  if (IDX < 0 || IDX >= static_cast<int>(IncludedObjects.size())) return;
  const TAAXYZ entered = CutByBorder(IncludedObjects[static_cast<size_t>(IDX)], Border2D);
  for (const TAXYZ& piece : entered) AddPolygon(piece);
}

void TDelone::RestoreObject(int IDX) {
  if (IDX < 0 || IDX >= static_cast<int>(IncludedObjects.size())) return;
  CutByBorder(IncludedObjects[static_cast<size_t>(IDX)], Border2D);
}

void TDelone::AddObjects() {
  LayInObjects(true);
}

void TDelone::RestoreObjects() {
  LayInObjects(false);
}

// The relief edges of a draped field are laid in either way (they are used once); the
// outlines of objects only when layInside, else only their bookkeeping follows the border.
void TDelone::LayInObjects(bool layInside) {
  if (is3D) {
    for (const TSimpleRib& r : ReliefRibs) AddRibObject(r);
    ReliefRibs.clear();
  } else {
    for (int i = 0; i < static_cast<int>(IncludedObjects.size()); ++i) {
      if (layInside)
        AddObject(i);
      else
        RestoreObject(i);
    }
  }
  KillNillTriangles();
  PrepareNodesToWorld();
}

// ---- User points -----------------------------------------------------------------------------

void TDelone::AddUserPoint(const TXYZ& p) {
  TXYZ q = TransformPoint(p, Matrix2D);
  q.z = 0;
  if (PointInPolygon2D(Border2D, q)) {
    AddSizedPoint(q, 0, true);
    return;
  }
  AddSizedPoint(q, kBorderTip, false);
  AddObjects();
  OptimizeByFlips();
  NeedResave = true;
}

void TDelone::AddUserPointsArray(const TAXYZ& points, bool PointsIn2D) {
  if (points.empty()) return;
  const TOutlineSlabs border(Border2D);
  const auto addInside = [&](const TAXYZ& inside) {
    // The points inside go in together, kept Delaunay and numbered in their order.
    for (TNode* N : AddFreePointsKeepingDelaunay(inside))
      if (N != nullptr) SizeValues(N, ValuesNames.size(), CurValueIndex, true);
  };
  // Points given in the plan that all stand inside (a finer grid over the field) go in as they
  // are: the insertion reads only their x and y, so no copy of them need be made.
  if (PointsIn2D && std::all_of(points.begin(), points.end(),
                                [&](const TXYZ& p) { return border.Inside(MakeXYZ(p.x, p.y, 0)); })) {
    addInside(points);
    return;
  }
  TAXYZ inside;
  inside.reserve(points.size());
  TAXYZ pending;
  for (const TXYZ& point : points) {
    TXYZ q = PointsIn2D ? point : TransformPoint(point, Matrix2D);
    q.z = 0;
    (border.Inside(q) ? inside : pending).push_back(q);
  }
  addInside(inside);
  if (pending.empty()) return;
  // Every cycle takes at least one point off the list: the inside ones, or the nearest outside.
  while (!pending.empty()) {
    TAXYZ inside;
    TAXYZ outside;
    for (const TXYZ& q : pending) (PointInPolygon2D(Border2D, q) ? inside : outside).push_back(q);
    int chosen = -1;
    double best = 0;
    for (int i = 0; i < static_cast<int>(outside.size()); ++i) {
      const double d = SignedDistanceToPolygon2D(outside[static_cast<size_t>(i)], Border2D);
      if (chosen < 0 || d < best) {
        chosen = i;
        best = d;
      }
    }
    for (const TXYZ& q : inside) AddSizedPoint(q, 0, true);
    if (chosen >= 0) {
      AddSizedPoint(outside[static_cast<size_t>(chosen)], kBorderTip, true);
      outside.erase(outside.begin() + chosen);
    }
    pending = std::move(outside);
  }
  AddObjects();
  OptimizeByFlips();
  NeedResave = true;
}

void TDelone::AddSubNet(const TAXYZ& WorldBorder, double SubNetStep) {
  if (WorldBorder.empty() || !(SubNetStep > 0) || !std::isfinite(SubNetStep)) return;
  const TAXYZ poly = TransformedPoints(WorldBorder, Matrix2D);
  const TAXYZ b = PointsBoundingBox(poly);
  const double x0 = b[0].x, y0 = b[0].y, x1 = b[1].x, y1 = b[1].y;
  double nx = std::fabs(std::trunc((x1 - x0) / SubNetStep));
  if (x1 > x0 + nx * SubNetStep) nx += 1;
  double ny = std::fabs(std::trunc((y1 - y0) / SubNetStep));
  if (y1 > y0 + ny * SubNetStep) ny += 1;
  // A step so small that the grid would not fit in memory is refused.
  if (!((nx + 1) * (ny + 1) <= kMaxSubNetPoints)) return;
  TAXYZ points;
  for (int i = 0; i <= static_cast<int>(nx); ++i)
    for (int j = 0; j <= static_cast<int>(ny); ++j) {
      const TXYZ point = MakeXYZ(x0 + i * SubNetStep, y0 + j * SubNetStep, 0);
      if (PointInPolygon3D(poly, point)) points.push_back(point);
    }
  AddUserPointsArray(points, true);
}

// ---- Deletions -------------------------------------------------------------------------------

void TDelone::DeleteRib(TRib* Rib) {
  if (Rib == nullptr) return;
  if (TRib* twin = Rib->MirrorRib) {
    twin->MirrorRib = nullptr;
    twin->state = 1;
    AddLive(twin);
  }
  ReleaseRib(Rib);
}

void TDelone::DeleteTwins(TRib* a, TRib* b) {
  // Neither becomes a boundary rib on the way: both go.
  a->MirrorRib = nullptr;
  b->MirrorRib = nullptr;
  ReleaseRib(a);
  ReleaseRib(b);
}

void TDelone::DeleteTriangle(TTriang* Triangle) {
  if (Triangle == nullptr) return;
  if (Triangle->Ribs != nullptr)
    for (PTriRibs l : {Triangle->Ribs, Triangle->Ribs->Next(), Triangle->Ribs->Next()->Next()}) {
      l->Rib->ParentTriang = nullptr;
      l->Rib->state = 0;
    }
  ReleaseTriangle(Triangle);
}

void TDelone::DeleteTriangleAndRibs(TTriang* Triangle) {
  if (Triangle == nullptr) return;
  if (Triangle->Ribs != nullptr) {
    TRib* ribs[3] = {Triangle->Ribs->Rib, Triangle->Ribs->Next()->Rib, Triangle->Ribs->Next()->Next()->Rib};
    Triangle->Ribs = nullptr;
    for (TRib* r : ribs) DeleteRib(r);
  }
  ReleaseTriangle(Triangle);
}

void TDelone::KillBoundTriangles() {
  for (int s = TrianglesList.SlotCount() - 1; s >= 0; --s) {
    TTriang* t = TrianglesList.AtSlot(s);
    if (t == nullptr || t->Nodes == nullptr) continue;
    if (t->Nodes->Node->tag == 0 || t->Nodes->Next()->Node->tag == 0 ||
        t->Nodes->Next()->Next()->Node->tag == 0)
      DeleteTriangleAndRibs(t);
  }
}

void TDelone::KillNillTriangles() {
  for (int s = TrianglesList.SlotCount() - 1; s >= 0; --s) {
    TTriang* t = TrianglesList.AtSlot(s);
    if (t != nullptr && t->Ribs == nullptr) ReleaseTriangle(t);
  }
}

// ---- References ------------------------------------------------------------------------------

void TDelone::WalkReferences(TReferenceWalk& walk) {
  for (TIncudedObj& included : IncludedObjects) walk.Field(included.TagObject);
}
