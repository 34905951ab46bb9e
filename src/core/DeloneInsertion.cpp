// Making ribs and triangles with their twin links, inserting one point (into a triangle, onto
// an edge, onto an existing node or outside the triangulated area), the empty-circle test and
// the edge flips that bring the field towards the Delaunay condition.

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "core/CommonFunctions.h"
#include "core/Delone.h"

namespace {

// A triangle is made only when twice its signed plan area reaches this bound.
constexpr double kOrientationBound = 0.001;
// The same place and "on an edge" for an inserted point.
constexpr double kSamePlace = 0.01;
// A point is outside a boundary rib when it lies this far beyond it (negative: to the right).
constexpr double kOutsideRib = -0.01;
// The optimisation stops after this many passes at the latest.
constexpr int kMaxFlipPasses = 50;
// The full legalisation around a new node makes this many flips at the most (a few as a rule).
constexpr int kMaxStarFlips = 100000;

bool Oriented(const TXYZ& a, const TXYZ& b, const TXYZ& c) {
  return CrossProduct2D(a, b, c) >= kOrientationBound;  // false for NaN as well
}

// The field file keeps coordinates to the millimetre.
TXYZ AsSaved(const TXYZ& p) {
  return MakeXYZ(std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000, 0);
}

// A triangle that a split makes in place of giving its point up: oriented, and still oriented
// when the field is read back from its file (a triangle that rounding turns below the bound
// would be left out of the rebuilt field, opening a hole in it).
bool OrientedAsSaved(const TXYZ& a, const TXYZ& b, const TXYZ& c) {
  return Oriented(a, b, c) && Oriented(AsSaved(a), AsSaved(b), AsSaved(c));
}

using TOrientation = bool (*)(const TXYZ&, const TXYZ&, const TXYZ&);

// The splits of AddPoint: none of the triangles they would make with a node at n falls below
// the orientation bound. The four-way split of the inner side e (A -> B in (A, B, C), its twin
// in (B, A, D)) makes (C, A, n), (B, C, n), (D, B, n) and (A, D, n); the split of the boundary
// side e makes (C, A, n) and (B, C, n), or gives the point to C when it stands there; the inside
// split makes n with each side of t.
bool InnerSideSplitFits(const TRib* e, const TXYZ& n, TOrientation oriented = Oriented) {
  const TXYZ& A = e->Node1->Coord;
  const TXYZ& B = e->Node2->Coord;
  const TXYZ& C = e->Next->Node2->Coord;
  const TXYZ& D = e->MirrorRib->Next->Node2->Coord;
  return oriented(C, A, n) && oriented(B, C, n) && oriented(D, B, n) && oriented(A, D, n);
}

bool BoundarySideSplitFits(const TRib* e, const TXYZ& n) {
  const TXYZ& A = e->Node1->Coord;
  const TXYZ& B = e->Node2->Coord;
  const TXYZ& C = e->Next->Node2->Coord;
  return SamePoint2D(n, C, kSamePlace) || (Oriented(C, A, n) && Oriented(B, C, n));
}

bool InsideSplitFits(const TTriang* t, const TXYZ& n, TOrientation oriented = Oriented) {
  for (const TTriRib* l : t->RibLinks())
    if (!oriented(n, l->Rib->Node1->Coord, l->Rib->Node2->Coord)) return false;
  return true;
}

bool HasInnerTwin(const TRib* e) {
  return e->MirrorRib != nullptr && e->MirrorRib->ParentTriang != nullptr;
}

// A free inner side of t (neither half a constraint) whose four-way split holds a node at n
// standing off it, beside it in t.
TRib* FreeInnerSideHolding(const TTriang* t, const TXYZ& n) {
  for (const TTriRib* l : t->RibLinks()) {
    TRib* e = l->Rib;
    if (e->tip == 0 && HasInnerTwin(e) && e->MirrorRib->tip == 0 && InnerSideSplitFits(e, n, OrientedAsSaved))
      return e;
  }
  return nullptr;
}

void RaiseTip(TNode* n, std::uint8_t tip) {
  if (n->tip < tip) n->tip = tip;
}

}  // namespace

// ---- Ribs and triangles ----------------------------------------------------------------------

TRib* TDelone::MakeRib(TNode* n1, TNode* n2, TTriang* ParentTri) {
  if (n1 == nullptr || n2 == nullptr) return nullptr;
  TRib* r = AppendRib(NewRib(n1, n2));
  r->ParentTriang = ParentTri;
  r->state = ParentTri != nullptr ? 2 : 0;
  // The twin is the first boundary rib running the other way.
  TRib* twin = nullptr;
  for (TRib* t : n2->liveOut_)
    if (t->Node2 == n1 && (twin == nullptr || LiveRibs.Before(t, twin))) twin = t;
  if (twin != nullptr) {
    r->MirrorRib = twin;
    twin->MirrorRib = r;
    twin->state = 2;
    if (twin->tip > r->tip) r->tip = twin->tip;
    RemoveLive(twin);
  } else {
    AddLive(r);
  }
  return r;
}

void TDelone::AttachRibToTriangle(TRib* r, TTriang* t) {
  r->ParentTriang = t;
  if (r->MirrorRib != nullptr) {
    r->state = 2;
    RemoveLive(r);
  } else {
    r->state = 1;
  }
}

TTriang* TDelone::MakeTriangle(TRib* r1, TRib* r2, TRib* r3) {
  if (r1 == nullptr || r2 == nullptr || r3 == nullptr) return nullptr;
  if (!Oriented(r1->Node1->Coord, r2->Node1->Coord, r3->Node1->Coord)) return nullptr;
  TTriang* t = NewTriang();
  t->SetRings(r1->Node1, r2->Node1, r3->Node1, r1, r2, r3);
  for (TRib* r : {r1, r2, r3}) AttachRibToTriangle(r, t);
  r1->Next = r2;
  r2->Next = r3;
  r3->Next = r1;
  t->CalcRadius();
  return AppendTriangle(t);
}

TTriang* TDelone::MakeTriangle(TNode* n1, TNode* n2, TNode* n3, std::uint8_t tip1, std::uint8_t tip2,
                               std::uint8_t tip3) {
  TTriang* t = MakeTriangle(n1, n2, n3);
  if (t == nullptr) return nullptr;
  t->Ribs->Rib->tip = tip1;
  t->Ribs->Next()->Rib->tip = tip2;
  t->Ribs->Next()->Next()->Rib->tip = tip3;
  return t;
}

TTriang* TDelone::MakeTriangle(TNode* n1, TNode* n2, TNode* n3) {
  if (n1 == nullptr || n2 == nullptr || n3 == nullptr) return nullptr;
  if (!Oriented(n1->Coord, n2->Coord, n3->Coord)) return nullptr;
  TTriang* t = NewTriang();
  TRib* r1 = MakeRib(n1, n2, t);
  TRib* r2 = MakeRib(n2, n3, t);
  TRib* r3 = MakeRib(n3, n1, t);
  r1->Next = r2;
  r2->Next = r3;
  r3->Next = r1;
  t->SetRings(n1, n2, n3, r1, r2, r3);
  t->CalcRadius();
  return AppendTriangle(t);
}

void TDelone::ReMakeTriangle(TTriang* NewTriang, TRib* r1, TRib* r2, TRib* r3) {
  if (NewTriang == nullptr || r1 == nullptr || r2 == nullptr || r3 == nullptr) return;
  if (!(CrossProduct2D(r1->Node1->Coord, r2->Node1->Coord, r3->Node1->Coord) > kOrientationBound)) return;
  SetTriangleRings(NewTriang, r1, r2, r3);
  for (TRib* r : {r1, r2, r3}) AttachRibToTriangle(r, NewTriang);
  r1->Next = r2;
  r2->Next = r3;
  r3->Next = r1;
  NewTriang->CalcRadius();
}

// ---- Empty circle and flips ------------------------------------------------------------------

namespace {

// The common side of two triangles: a rib of t1 whose twin is a rib of t2 (ring orders).
bool CommonSide(const TTriang* t1, const TTriang* t2, TRib*& a, TRib*& b) {
  for (const TTriRib* la : t1->RibLinks())
    for (const TTriRib* lb : t2->RibLinks())
      if (la->Rib->MirrorRib == lb->Rib) {
        a = la->Rib;
        b = lb->Rib;
        return true;
      }
  return false;
}

}  // namespace

namespace {

// Two cosines of smallest angles that differ by more than this give their angles' order however
// the degrees are rounded (an arc cosine moves at least as fast as its argument, and the degrees
// of MinTriangleAngle are good to far better than a millionth of a degree).
constexpr double kCosinesApart = 1e-9;
// Above this cosine an angle is so small that MinTriangleAngle may round it to nothing: such
// angles are compared in degrees.
constexpr double kTinyAngleCosine = 1 - 1e-6;

// The cosine of the smallest interior angle of the triangle a, b, c (the largest cosine).
// The smallest angle faces the shortest side; its cosine by the law of cosines.
double SmallestAngleCosine(const TXYZ& a, const TXYZ& b, const TXYZ& c) {
  auto squared = [](const TXYZ& p, const TXYZ& q) {
    const double dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
    return dx * dx + dy * dy + dz * dz;
  };
  const double sa = squared(b, c), sb = squared(c, a), sc = squared(a, b);
  if (sa <= sb && sa <= sc) return (sb + sc - sa) / (2 * std::sqrt(sb * sc));
  if (sb <= sc) return (sa + sc - sb) / (2 * std::sqrt(sa * sc));
  return (sa + sb - sc) / (2 * std::sqrt(sa * sb));
}

// 1 when the angle of cosine cNew is smaller than the angle of cosine cOld, 0 when it is not,
// -1 when the cosines cannot tell.
int SmallerByCosine(double cOld, double cNew) {
  if (!(cOld < kTinyAngleCosine && cNew < kTinyAngleCosine && std::fabs(cOld - cNew) > kCosinesApart))
    return -1;
  return cOld < cNew ? 1 : 0;
}

}  // namespace

// The smart flip's refusal: a new triangle (X, P, Y) or (Y, Q, X) has a smaller smallest angle
// than the smaller of the two old ones, in degrees as MinTriangleAngle gives them. Only the order
// of the angles matters, so the cosines decide, and the degrees are worked out only where the
// cosines are too close to tell.
bool TDelone::FlipMakesWorseAngle(const TTriang* Tri1, const TTriang* Tri2, const TXYZ& X, const TXYZ& P,
                                  const TXYZ& Y, const TXYZ& Q) {
  auto cosineOf = [](const TTriang* t) {
    return SmallestAngleCosine(t->Nodes->Node->Coord, t->Nodes->Next()->Node->Coord,
                               t->Nodes->Prev()->Node->Coord);
  };
  const double cOld = std::max(cosineOf(Tri1), cosineOf(Tri2));
  const int first = SmallerByCosine(cOld, SmallestAngleCosine(X, P, Y));
  if (first == 1) return true;
  const int second = SmallerByCosine(cOld, SmallestAngleCosine(Y, Q, X));
  if (second == 1) return true;
  if (first == 0 && second == 0) return false;
  const double m = std::min<double>(Tri1->MinAngle, Tri2->MinAngle);
  return (first < 0 && m > MinTriangleAngle(X, P, Y)) || (second < 0 && m > MinTriangleAngle(Y, Q, X));
}

bool TDelone::IsDelonePair(TTriang* Tri1, TTriang* Tri2) const {
  if (Tri1 == nullptr || Tri2 == nullptr || Tri1->Ribs == nullptr || Tri2->Ribs == nullptr) return false;
  TRib* a = nullptr;
  TRib* b = nullptr;
  if (!CommonSide(Tri1, Tri2, a, b)) return false;
  return EmptyCircles(Tri1, a, Tri2, b);
}

// The empty-circle test of the triangles t1 and t2 on their common side: a of t1 and its twin b
// of t2. A corner exactly on the other circle counts as outside.
bool TDelone::EmptyCircles(const TTriang* t1, const TRib* a, const TTriang* t2, const TRib* b) {
  const TNode* n = a->Next->Node2;
  const TNode* m = b->Next->Node2;
  if (Distance2D(t1->Centr, m->Coord) < t1->R) return false;
  if (Distance2D(t2->Centr, n->Coord) < t2->R) return false;
  return true;
}

bool TDelone::Flip(TTriang* Tri1, TTriang* Tri2, std::uint8_t ribtip, bool DoSmart) {
  if (Tri1 == nullptr || Tri2 == nullptr || Tri1->Ribs == nullptr || Tri2->Ribs == nullptr) return false;
  TRib* a = nullptr;
  TRib* b = nullptr;
  if (!CommonSide(Tri1, Tri2, a, b)) return false;
  return FlipSide(Tri1, a, Tri2, b, ribtip, DoSmart);
}

// Flip of the common side a of Tri1, whose twin b is in Tri2.
namespace {

// The flip of the side P -> Q between the corners X and Y is refused when a new triangle would
// stand below the orientation bound or, for a smart flip, would have a smaller smallest angle
// than the two old ones (worseAngle tells).
template <class WorseAngle>
bool FlipRefused(const TNode* P, const TNode* Q, const TNode* X, const TNode* Y, bool DoSmart,
                 WorseAngle&& worseAngle) {
  if (!(CrossProduct2D(X->Coord, P->Coord, Y->Coord) > kOrientationBound)) return true;
  if (!(CrossProduct2D(Y->Coord, Q->Coord, X->Coord) > kOrientationBound)) return true;
  return DoSmart && worseAngle();
}

}  // namespace

bool TDelone::FlipSide(TTriang* Tri1, TRib* a, TTriang* Tri2, TRib* b, std::uint8_t ribtip, bool DoSmart) {
  if (a->tip != 0) return false;
  TNode* P = a->Node1;
  TNode* Q = a->Node2;
  TNode* X = a->Next->Node2;
  TNode* Y = b->Next->Node2;
  RaiseTip(X, ribtip);
  RaiseTip(Y, ribtip);
  TRib* bA = b->Next;
  TRib* bB = bA->Next;
  TRib* aC = a->Next;
  TRib* aD = aC->Next;
  if (FlipRefused(P, Q, X, Y, DoSmart, [&] {
        return FlipMakesWorseAngle(Tri1, Tri2, X->Coord, P->Coord, Y->Coord, Q->Coord);
      }))
    return false;
  TRib* d1 = AppendRib(NewRib(Y, X, ribtip));
  TRib* d2 = AppendRib(NewRib(X, Y, ribtip));
  d1->MirrorRib = d2;
  d2->MirrorRib = d1;
  DeleteTwins(a, b);
  ReMakeTriangle(Tri1, aD, bA, d1);
  ReMakeTriangle(Tri2, bB, aC, d2);
  return true;
}

// Until a pass flips something the field stays as it was, and each pair of neighbours is tested
// once, from the later of its two triangles (see FlipAll): the pass flips nothing before the first
// triangle with such a pair that fails the empty-circle test and whose flip FlipSide would not
// refuse (a flip pass of FlipAll raises no node's class). These tests only read, so they are
// made a block of triangles at a time, each step asking the memory for what the next step reads
// of every triangle of the block at once, rather than waiting for each in turn: a field that is
// Delaunay already (as a batch of points leaves it) is gone over in a fraction of the time. A
// triangle without rings (other than last) stops the search: -1, for FlipAll to take such out
// first.
int TDelone::FirstSlotToFlip(const TTriang* last) const {
  constexpr int kBlock = 64;
  struct TPair {
    const TTriang* t;
    const TRib* side;
    const TTriang* u;
    int slot;
  };
  const int slots = TrianglesList.SlotCount();
  std::array<TPair, 3 * kBlock> pairs;
  for (int first = 0; first < slots; first += kBlock) {
    const int end = std::min(slots, first + kBlock);
    for (int s = first; s < end; ++s)
      if (const TTriang* t = TrianglesList.AtSlot(s)) {
        __builtin_prefetch(t);
        __builtin_prefetch(&t->Ribs);
      }
    int count = 0;
    for (int s = first; s < end; ++s) {
      const TTriang* t = TrianglesList.AtSlot(s);
      if (t == nullptr || t == last) continue;
      if (t->Ribs == nullptr) return -1;
      for (PTriRibs l = t->Ribs, stop = l; ; ) {
        __builtin_prefetch(l->Rib);
        pairs[static_cast<size_t>(count++)] = {t, l->Rib, nullptr, s};
        if ((l = l->Next()) == stop) break;
      }
    }
    const std::span<TPair> block(pairs.data(), static_cast<size_t>(count));
    for (const TPair& p : block)
      if (p.side->MirrorRib != nullptr) __builtin_prefetch(p.side->MirrorRib);
    for (TPair& p : block)
      if (p.side->MirrorRib != nullptr && (p.u = p.side->MirrorRib->ParentTriang) != nullptr)
        __builtin_prefetch(&p.u->Ribs);
    // A pair is tested from the later of its triangles only: the earlier one's corners are not
    // asked for.
    for (TPair& p : block) {
      if (p.u == nullptr) continue;
      if (p.u->Ribs == nullptr || TrianglesList.Before(p.u, p.t)) {
        p.u = nullptr;
        continue;
      }
      __builtin_prefetch(p.side->Next);
      __builtin_prefetch(p.side->MirrorRib->Next);
    }
    for (const TPair& p : block)
      if (p.u != nullptr) {
        __builtin_prefetch(&p.side->Next->Node2->Coord);
        __builtin_prefetch(&p.side->MirrorRib->Next->Node2->Coord);
      }
    for (const TPair& p : block) {
      if (p.u == nullptr) continue;
      const TRib* twin = p.side->MirrorRib;
      if (EmptyCircles(p.t, p.side, p.u, twin) || p.side->tip != 0) continue;
      const TNode* P = p.side->Node1;
      const TNode* Q = p.side->Node2;
      const TNode* X = p.side->Next->Node2;
      const TNode* Y = twin->Next->Node2;
      if (!FlipRefused(P, Q, X, Y, true, [&] {
            return FlipMakesWorseAngle(p.t, p.u, X->Coord, P->Coord, Y->Coord, Q->Coord);
          }))
        return p.slot;
    }
  }
  return slots;
}

int TDelone::FlipAll() {
  // A pass first takes out the triangles without rings. The check goes over every triangle of the
  // list, and so does FirstSlotToFlip, which meets them on its way: where it met none and finds
  // nothing to flip (as after a batch of points), taking them out would have changed nothing.
  // Otherwise they are taken out first, as they always were, and the slot is asked again unless
  // that changed nothing.
  TTriang* last = TrianglesList.Last();
  int slots = TrianglesList.SlotCount();
  int first = last != nullptr && last->Ribs == nullptr ? -1 : FirstSlotToFlip(last);
  if (first != slots) {
    const int before = TrianglesList.Count();
    KillNillTriangles();
    if (first < 0 || TrianglesList.Count() != before) {
      last = TrianglesList.Last();
      slots = TrianglesList.SlotCount();
      first = FirstSlotToFlip(last);
    }
  }
  int count = 0;
  for (int s = std::max(first, 0); s < slots; ++s) {
    TTriang* T = TrianglesList.AtSlot(s);
    if (T == nullptr || T == last) continue;
    if (T->Ribs == nullptr) continue;
    TTriang* neighbours[3];
    TRib* sides[3];
    PTriRibs l = T->Ribs;
    for (int i = 0; i < 3; ++i) {
      sides[i] = l->Rib;
      neighbours[i] = l->Rib->MirrorRib != nullptr ? l->Rib->MirrorRib->ParentTriang : nullptr;
      l = l->Next();
    }
    bool flipped = false;
    for (int i = 0; i < 3; ++i) {
      TTriang* U = neighbours[i];
      if (U == nullptr || T->Ribs == nullptr || U->Ribs == nullptr) continue;
      // Until the pass flips something the field is as it was when the pass began, so a pair
      // already tested from the neighbour's side, which came first, would be judged and flipped
      // (or refused) the same way again.
      if (count == 0 && TrianglesList.Before(U, T)) continue;
      if (!flipped) {
        // T as it was taken: its common side with U is its own side i (two triangles of a field
        // share one side at the most), so the side need not be looked for.
        TRib* a = sides[i];
        if (!EmptyCircles(T, a, U, a->MirrorRib) && FlipSide(T, a, U, a->MirrorRib, 0, true)) {
          ++count;
          flipped = true;
        }
      } else if (!IsDelonePair(T, U) && Flip(T, U, 0, true)) {
        ++count;
      }
    }
  }
  return count;
}

void TDelone::OptimizeByFlips() {
  int c1 = FlipAll();
  if (c1 == 0) return;
  int c2 = FlipAll();
  int n = 2;
  while (c2 != c1) {
    c1 = c2;
    c2 = FlipAll();
    ++n;
    if (n > kMaxFlipPasses) break;
  }
}

// ---- Point insertion -------------------------------------------------------------------------

// Moves a node onto p unless that would turn one of its triangles below the orientation bound
// (a node standing within the insertion tolerance of p is not worth a corrupt triangulation).
bool TDelone::MoveNodeKeepingTriangles(TNode* node, const TXYZ& p) {
  for (const TTriang* t : node->triangs_) {
    TXYZ c[3];
    for (int i = 0; i < 3; ++i) {
      const TNode* n = t->NodeAt(i);
      c[i] = n == node ? p : n->Coord;
    }
    if (!Oriented(c[0], c[1], c[2])) return false;
  }
  MoveNode(node, p);
  return true;
}

// IsDelonePair and Flip of t and the triangle across its side. The common side is known, so
// the test need not look for it: two triangles of a field share one side at the most (a second
// common side would make one of them turn clockwise, which no triangle of a field does).
void TDelone::LegaliseAcross(TTriang* t, TRib* side, bool neighbourFirst) {
  if (t == nullptr || side == nullptr || side->MirrorRib == nullptr) return;
  TRib* twin = side->MirrorRib;
  TTriang* U = twin->ParentTriang;
  if (U == nullptr || t->Ribs == nullptr || U->Ribs == nullptr) return;
  if (neighbourFirst) {
    if (!EmptyCircles(U, twin, t, side)) FlipSide(U, twin, t, side, 0, true);
  } else {
    if (!EmptyCircles(t, side, U, twin)) FlipSide(t, side, U, twin, 0, true);
  }
}

namespace {

// The new node with the triangles around it. A batch keeps only the node (and legalises from the
// node's own list of triangles), so the triangles are gathered only for a single insertion.
TNodeTriangs NodeAndTriangles(const TDelone& f, TNode* N, bool gather) {
  if (gather) return f.GetNodeTriangs(N, nullptr);
  TNodeTriangs R;
  R.Node = N;
  return R;
}

}  // namespace

void TDelone::ClosingPass(TNodeTriangs& R) {
  TNode* N = R.Node;
  if (keepDelaunay_) {
    LegaliseStar(N);
  } else {
    const std::vector<TTriang*> around = std::move(R.NodeTriangs);
    for (TTriang* t : around) {
      if (t->Ribs == nullptr) continue;
      LegaliseAcross(t, t->Ribs->Next()->Rib, true);
    }
  }
  R = NodeAndTriangles(*this, N, !keepDelaunay_);
}

namespace {

// What the empty-circle test of a side reads lies a chain of references away (its twin, the
// twin's triangle with its circle, the twin's next side and the corner it leads to), mostly in
// memory no recent step has read. Asking for a link of every coming side before the next link
// of any lets the waits overlap instead of following one another. Only hints: the addresses are
// those the tests will read, and no decision depends on them.
void PrefetchEmptyCircleTests(std::span<TRib* const> sides) {
  for (const TRib* r : sides) __builtin_prefetch(r->MirrorRib);
  for (const TRib* r : sides)
    if (const TRib* twin = r->MirrorRib) {
      __builtin_prefetch(twin->Next);
      if (const TTriang* u = twin->ParentTriang) __builtin_prefetch(&u->R);
    }
  for (const TRib* r : sides)
    if (const TRib* twin = r->MirrorRib)
      if (const TRib* next = twin->Next)
        if (const TNode* m = next->Node2) __builtin_prefetch(&m->Coord);
}

}  // namespace

// Every side of the triangles around N that fails the empty-circle test is flipped, and after
// each flip the four outer sides of its quadrilateral are tested in their turn, until none
// fails. The sides that were not tested kept both their triangles, so a triangulation that was
// Delaunay before N came is Delaunay again. The spokes of N are tested too: a node held off the
// side it splits is not always joined to the far corner across that side by a Delaunay edge. A
// side the field may not flip (a constraint, a flip that would make a triangle below the
// orientation bound or a smaller smallest angle) stays, as the flip passes would leave it. Each
// flip lowers the triangulation on the paraboloid, so the work ends; the bound on the flips only
// guards against rounding that could make two flips undo each other.
void TDelone::LegaliseStar(TNode* N) {
  // One list serves every insertion of the thread (a field is built on one thread at a time).
  thread_local std::vector<TRib*> suspect;
  suspect.clear();
  for (const TTriang* t : N->triangs_)
    for (const TTriRib* l : t->RibLinks()) suspect.push_back(l->Rib);
  PrefetchEmptyCircleTests(suspect);
  int flipsLeft = kMaxStarFlips;
  while (!suspect.empty() && flipsLeft > 0) {
    TRib* r = suspect.back();
    suspect.pop_back();
    // A rib a flip has taken away may stand here: it is out of the list (or its store place was
    // handed to a rib made since, which is then tested instead).
    if (r->slot_.pos < 0) continue;
    TTriang* t = r->ParentTriang;
    TRib* twin = r->MirrorRib;
    if (t == nullptr || twin == nullptr || twin->ParentTriang == nullptr || r->tip != 0) continue;
    TTriang* U = twin->ParentTriang;
    if (EmptyCircles(t, r, U, twin)) continue;
    TRib* outer[4] = {r->Next, r->Next->Next, twin->Next, twin->Next->Next};
    if (!FlipSide(t, r, U, twin, 0, true)) continue;
    --flipsLeft;
    PrefetchEmptyCircleTests(outer);
    suspect.insert(suspect.end(), std::begin(outer), std::end(outer));
  }
}

TNodeTriangs TDelone::AddPoint(TXYZ p, std::uint8_t tip, TTriang* DefinedTriang, TRib* NearestBorderRib) {
  TNodeTriangs R;
  p.z = 0;
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return R;

  // An existing node at the point.
  if (TNode* n = NodeOfPoint(p)) {
    R = GetNodeTriangs(n, nullptr);
    if (tip != 0) {
      if (n->tip == 0) {
        MoveNodeKeepingTriangles(n, p);
        n->tip = tip;
      } else {
        RaiseTip(n, tip);
      }
    }
    return R;
  }

  // The triangle that holds the point.
  bool found;
  if (DefinedTriang != nullptr && DefinedTriang->Nodes != nullptr) {
    LastTriang = DefinedTriang;
    found = DefinedTriang->CheckPoint(p) || TriangleInPoint(p, LastTriang);
  } else if (NearestBorderRib != nullptr) {
    found = false;
  } else {
    found = TriangleInPoint(p, LastTriang);
  }

  if (!found) {
    TRib* e0 = NearestBorderRib;
    if (e0 == nullptr) {
      double best = 0;
      for (TRib* r : LiveRibs) {
        const double d = DistanceToSegment2D(r->Node1->Coord, r->Node2->Coord, p);
        if (e0 == nullptr || d < best) {
          e0 = r;
          best = d;
        }
      }
    }
    if (e0 == nullptr || tip == 0) return R;
    return AttachOutside(p, tip, e0);
  }

  TTriang* T = LastTriang;
  // The splits below end by testing T's sides against the triangles across them: the twins of
  // the sides are asked for now, while the split's own work goes on.
  for (const TTriRib* l : T->RibLinks()) __builtin_prefetch(l->Rib->MirrorRib);
  // A corner of that triangle at the point.
  for (const TTriNode* l : T->NodeLinks()) {
    TNode* node = l->Node;
    if (!SamePoint2D(p, node->Coord, kSamePlace)) continue;
    if (tip != 0 && node->tip != 0) {
      R = GetNodeTriangs(node, T);
      RaiseTip(node, tip);
    } else if (tip != 0) {
      MoveNodeKeepingTriangles(node, p);
      R = GetNodeTriangs(node, T);
      node->tip = tip;
    } else {
      R = GetNodeTriangs(node, nullptr);
    }
    return R;
  }

  TNode* N = AppendNode(p, tip);
  N->MicPnt = p;
  // Where the split below would make a triangle under the orientation bound (beside a short
  // side, or a neighbour nearly flat on the split side), the point is held where it stands:
  // inside its triangle, or by a four-way split across a free side of it. Only a point that no
  // split can hold is given up.
  const auto splitWhereItStands = [&](bool insideFits) {
    if (!insideFits)
      if (TRib* e = FreeInnerSideHolding(T, p)) return SplitInnerSide(N, T, e);
    return SplitInside(N, T);
  };
  double d = 0;
  PTriRibs side = T->FindClosestRib(p, d);
  if (side != nullptr && d < kSamePlace) {
    TRib* e = side->Rib;
    TNode* A = e->Node1;
    TNode* B = e->Node2;
    const TXYZ q = ClosestPointOnSegment2D(A->Coord, B->Coord, p);
    for (TNode* end : {A, B})
      if (SamePoint2D(q, end->Coord, kSamePlace)) {
        ReleaseNode(N);
        R = GetNodeTriangs(end, nullptr);
        RaiseTip(end, tip);
        return R;
      }
    const bool inner = HasInnerTwin(e);
    const bool onSideFits = inner ? InnerSideSplitFits(e, q) : BoundarySideSplitFits(e, q);
    if (!onSideFits) {
      const bool insideFits = InsideSplitFits(T, p, OrientedAsSaved);
      if (insideFits || FreeInnerSideHolding(T, p) != nullptr) return splitWhereItStands(insideFits);
    }
    MoveNode(N, q);
    if (inner) return SplitInnerSide(N, T, e);
    return SplitBoundarySide(N, T, e, q, tip);
  }
  return splitWhereItStands(InsideSplitFits(T, p));
}

// Splits the two triangles on either side of e into four around N, which stands on e.
TNodeTriangs TDelone::SplitInnerSide(TNode* N, TTriang* T, TRib* e) {
  TNodeTriangs R;
  TNode* A = e->Node1;
  TNode* B = e->Node2;
  TRib* c2 = e->Next;
  TRib* c1 = c2->Next;
  TNode* C = c2->Node2;
  TRib* e2 = e->MirrorRib;
  TTriang* T2 = e2->ParentTriang;
  TRib* c4 = e2->Next;
  TRib* c3 = c4->Next;
  TNode* D = c4->Node2;
  const TXYZ& n = N->Coord;
  if (!Oriented(C->Coord, A->Coord, n) || !Oriented(B->Coord, C->Coord, n) ||
      !Oriented(D->Coord, B->Coord, n) || !Oriented(A->Coord, D->Coord, n)) {
    ReleaseNode(N);
    return R;
  }
  // The halves of the split edge keep its class (the larger of its two halves, should a field
  // saved before the halves were kept equal differ).
  const std::uint8_t t = std::max(e->tip, e2->tip);
  TRib* r0 = AppendRib(NewRib(A, N, t));
  TRib* r1 = AppendRib(NewRib(N, B, t));
  TRib* r2 = AppendRib(NewRib(B, N, t));
  TRib* r3 = AppendRib(NewRib(N, A, t));
  TRib* r4 = AppendRib(NewRib(N, C, 0));
  TRib* r5 = AppendRib(NewRib(C, N, 0));
  TRib* r6 = AppendRib(NewRib(D, N, 0));
  TRib* r7 = AppendRib(NewRib(N, D, 0));
  for (auto [x, y] : {std::pair{r0, r3}, std::pair{r1, r2}, std::pair{r4, r5}, std::pair{r6, r7}}) {
    x->MirrorRib = y;
    y->MirrorRib = x;
  }
  TTriang* T1 = MakeTriangle(c1, r0, r4);
  TTriang* T2n = MakeTriangle(c2, r5, r1);
  TTriang* T3 = MakeTriangle(c3, r2, r7);
  TTriang* T4 = MakeTriangle(c4, r6, r3);
  if (!keepDelaunay_) {
    LegaliseAcross(T1, c1, false);
    LegaliseAcross(T2n, c2, false);
    LegaliseAcross(T3, c3, false);
    LegaliseAcross(T4, c4, false);
  }
  R = NodeAndTriangles(*this, N, !keepDelaunay_);
  // The old triangles' rings may name ribs that the flips above have replaced.
  for (TTriang* old : {T, T2}) {
    old->Ribs = nullptr;
    ReleaseTriangle(old);
  }
  e->ParentTriang = nullptr;
  e2->ParentTriang = nullptr;
  DeleteTwins(e, e2);
  LastTriang = T1;
  ClosingPass(R);
  return R;
}

// Splits the triangle on the boundary rib e into two around N, which stands on e at q.
TNodeTriangs TDelone::SplitBoundarySide(TNode* N, TTriang* T, TRib* e, const TXYZ& q, std::uint8_t tip) {
  TNodeTriangs R;
  TNode* A = e->Node1;
  TNode* B = e->Node2;
  TRib* c2 = e->Next;
  TRib* c1 = c2->Next;
  TNode* C = c2->Node2;
  if (SamePoint2D(q, C->Coord, kSamePlace)) {
    ReleaseNode(N);
    R = GetNodeTriangs(C, nullptr);
    RaiseTip(C, tip);
    return R;
  }
  if (!Oriented(C->Coord, A->Coord, N->Coord) || !Oriented(B->Coord, C->Coord, N->Coord)) {
    ReleaseNode(N);
    return R;
  }
  TRib* r0 = AppendRib(NewRib(A, N, e->tip));
  TRib* r1 = AppendRib(NewRib(N, B, e->tip));
  TRib* r2 = AppendRib(NewRib(N, C, 0));
  TRib* r3 = AppendRib(NewRib(C, N, 0));
  r0->state = 1;
  r1->state = 1;
  r2->MirrorRib = r3;
  r3->MirrorRib = r2;
  AddLive(r0);
  AddLive(r1);
  TTriang* T1 = MakeTriangle(c1, r0, r2);
  TTriang* T2 = MakeTriangle(c2, r3, r1);
  if (!keepDelaunay_) {
    LegaliseAcross(T1, c1, false);
    LegaliseAcross(T2, c2, false);
  }
  R = NodeAndTriangles(*this, N, !keepDelaunay_);
  LastTriang = T1;
  T->Ribs = nullptr;
  ReleaseTriangle(T);
  e->ParentTriang = nullptr;
  DeleteRib(e);
  ResetBoundPoly();
  ClosingPass(R);
  return R;
}

// Splits the triangle T into three around N, which lies inside it.
TNodeTriangs TDelone::SplitInside(TNode* N, TTriang* T) {
  TNodeTriangs R;
  TRib* sides[3] = {T->Ribs->Rib, T->Ribs->Next()->Rib, T->Ribs->Next()->Next()->Rib};
  // The same orientation test the triangles below are made with.
  for (TRib* s : sides)
    if (!Oriented(N->Coord, s->Node1->Coord, s->Node2->Coord)) {
      ReleaseNode(N);
      return R;
    }
  DeleteTriangle(T);
  // The spokes: out[k] from N to the start of side k, in[k] from the end of side k back to N.
  // The end of side k is the start of side k + 1, so in[k] and out[k + 1] are twins. They are
  // made in the order MakeRib would make them and joined at once: N is new, so no rib of the
  // field but these runs to or from it, and the boundary lists that MakeRib looks twins up in
  // would take each spoke in only to give it up again.
  TRib* out[3];
  TRib* in[3];
  for (int k = 0; k < 3; ++k) {
    out[k] = AppendRib(NewRib(N, sides[k]->Node1));
    in[k] = AppendRib(NewRib(sides[k]->Node2, N));
  }
  for (int k = 0; k < 3; ++k) {
    in[k]->MirrorRib = out[(k + 1) % 3];
    out[(k + 1) % 3]->MirrorRib = in[k];
  }
  TTriang* made[3] = {};
  int count = 0;
  for (int k = 0; k < 3; ++k)
    if (TTriang* t = MakeTriangle(out[k], sides[k], in[k])) made[count++] = t;
  if (keepDelaunay_) {
    LegaliseStar(N);
  } else {
    for (int k = 0; k < count; ++k)
      if (made[k]->Ribs != nullptr) LegaliseAcross(made[k], made[k]->Ribs->Next()->Rib, true);
  }
  R = NodeAndTriangles(*this, N, !keepDelaunay_);
  for (TTriang* t : std::span(made, static_cast<size_t>(count)))
    if (TrianglesList.Contains(t)) {
      LastTriang = t;
      break;
    }
  return R;
}

// The new outer triangle takes the border over: sides that became inner lose tip 1 (with their
// twins), the new outer sides get it, and a border node left between two free sides is freed.
void TDelone::MarkOuterTriangle(TTriang* t) {
  for (const TTriRib* l : t->RibLinks()) {
    TRib* r = l->Rib;
    if (r->tip == 1 && r->MirrorRib != nullptr) {
      r->tip = 0;
      r->MirrorRib->tip = 0;
    } else if (r->tip == 0 && r->MirrorRib == nullptr) {
      // Only an outer side takes the border over; a side with a twin is inside the field (its
      // boundary half had no class, and neither half gets one).
      r->tip = 1;
    }
  }
  for (const TTriRib* l : t->RibLinks()) {
    TRib* r = l->Rib;
    if (r->tip == 0 && r->Next->tip == 0 && r->Node2->tip == 1) r->Node2->tip = 0;
  }
}

// Joins a point outside the triangulated area to the boundary rib e0 and to the neighbouring
// boundary ribs it sees, as a fan of triangles around the new node.
TNodeTriangs TDelone::AttachOutside(const TXYZ& p, std::uint8_t tip, TRib* e0) {
  TNodeTriangs R;
  TRib* e1 = FirstLiveTo(e0->Node1);
  TRib* e2 = FirstLiveFrom(e0->Node2);
  TNode* N = AppendNode(p, tip);
  N->MicPnt = p;
  bool forward = e2 != nullptr;
  bool backward = e1 != nullptr;
  TTriang* t = MakeTriangle(N, e0->Node2, e0->Node1);
  TTriang* lastCall = t;
  if (t == nullptr) {
    if (e2 != nullptr) {
      t = MakeTriangle(N, e2->Node2, e2->Node1);
      lastCall = t;
      if (t != nullptr)
        backward = false;
      else
        forward = false;
    }
    if (backward && t == nullptr) {
      t = MakeTriangle(N, e1->Node2, e1->Node1);
      lastCall = t;
      if (t == nullptr) backward = false;
    }
  }
  if (t == nullptr) {
    ReleaseNode(N);
    return R;
  }
  MarkOuterTriangle(t);
  TRib* f = t->Ribs->Rib;
  TRib* g = t->Ribs->Next()->Next()->Rib;
  const double reach = 2 * SuperStep;
  // Every step consumes one boundary rib, so the boundary's length bounds the walks.
  for (int steps = LiveRibs.Count() + 1; forward && steps > 0; --steps) {
    TRib* r = FirstLiveFrom(f->Node2);
    if (r == nullptr || !(CrossProduct2D(N->Coord, r->Node1->Coord, r->Node2->Coord) < kOutsideRib)) break;
    TTriang* t2 = MakeTriangle(N, r->Node2, r->Node1);
    lastCall = t2;
    if (t2 == nullptr) break;
    MarkOuterTriangle(t2);
    if (Distance2D(r->Node2->Coord, N->Coord) > reach) break;
    f = r;
  }
  for (int steps = LiveRibs.Count() + 1; backward && steps > 0; --steps) {
    TRib* r = FirstLiveTo(g->Node1);
    if (r == nullptr || !(CrossProduct2D(N->Coord, r->Node1->Coord, r->Node2->Coord) < kOutsideRib)) break;
    TTriang* t2 = MakeTriangle(N, r->Node2, r->Node1);
    lastCall = t2;
    if (t2 == nullptr) break;
    MarkOuterTriangle(t2);
    if (Distance2D(r->Node1->Coord, N->Coord) > reach) break;
    g = r;
  }
  R = GetNodeTriangs(N, lastCall);
  ClosingPass(R);
  if (TrianglesList.Contains(t)) LastTriang = t;
  ResetBoundPoly();
  return R;
}
