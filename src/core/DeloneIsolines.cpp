// Isolines of the current value series, traced level by level through the triangles.

#include <cmath>

#include "core/CommonFunctions.h"
#include "core/Delone.h"

namespace {

// ---- Tracing one level -----------------------------------------------------------------------

// A crossing of the level through a triangle: the point on the rib and the triangle beyond it.
struct Crossing {
  bool found = false;
  TXYZ point;
  TTriang* beyond = nullptr;
};

class LevelTracer {
 public:
  LevelTracer(const TDelone& field, double v) : field_(field), v_(v) {}

  bool Crossed(const TRib* r) const { return (r->Node1->Val - v_) * (r->Node2->Val - v_) < 0; }
  // A node value of exactly 0 marks a node without a value.
  static bool TouchesEmpty(const TRib* r) { return r->Node1->Val == 0 || r->Node2->Val == 0; }
  // The piece ends at the border and at constraint edges.
  static TTriang* Beyond(const TRib* r) {
    return r->MirrorRib != nullptr && r->tip == 0 ? r->MirrorRib->ParentTriang : nullptr;
  }
  Crossing On(const TRib* r) const { return {true, field_.FindLinValPnt(r->Node1, r->Node2, v_), Beyond(r)}; }

  // The first look at a triangle: its first two crossed ribs in ring order.
  bool FirstLook(const TTriang* t, Crossing& c1, Crossing& c2) const {
    int found = 0;
    for (const TTriRib* l : t->RibLinks()) {
      if (found == 2) break;
      if (!Crossed(l->Rib)) continue;
      if (TouchesEmpty(l->Rib)) break;
      (found == 0 ? c1 : c2) = On(l->Rib);
      ++found;
    }
    return found == 2;
  }

  // The step from P into C: out through the side after or before the entry rib.
  Crossing Step(const TTriang* P, const TTriang* C) const {
    const TTriRib* entry = nullptr;
    for (const TTriRib* lc : C->RibLinks()) {
      for (const TTriRib* lp : P->RibLinks())
        if (lc->Rib->MirrorRib == lp->Rib) entry = lc;
      if (entry != nullptr) break;
    }
    if (entry == nullptr) return {};
    const TRib* exit = nullptr;
    if (Crossed(entry->Next()->Rib))
      exit = entry->Next()->Rib;
    else if (Crossed(entry->Prev()->Rib))
      exit = entry->Prev()->Rib;
    if (exit == nullptr || TouchesEmpty(exit)) return {};
    return On(exit);
  }

  // Walks from T into first and on, appending a point per step; true when it came back to a
  // marked triangle (with closedTest) and so closed the piece.
  bool Walk(TTriang* T, TTriang* first, TAXYZ& pts, bool closedTest, int bound) const {
    TTriang* prev = T;
    TTriang* cur = first;
    for (int steps = 0; cur != nullptr && steps < bound; ++steps) {
      const bool closed = closedTest && cur->Marked;
      cur->Marked = true;
      const Crossing c = Step(prev, cur);
      pts.push_back(c.found ? c.point : pts.back());
      if (closed) {
        pts.push_back(pts.front());
        return true;
      }
      prev = cur;
      cur = c.beyond;
    }
    return false;
  }

 private:
  const TDelone& field_;
  double v_;
};

double PieceLength(const TAXYZ& pts, bool inSpace) {
  double length = 0;
  for (size_t k = 0; k + 1 < pts.size(); ++k)
    length += inSpace ? Distance3D(pts[k], pts[k + 1]) : Distance2D(pts[k], pts[k + 1]);
  return length;
}

}  // namespace

TIsoline TDelone::MakeDeloneIsoline(double val) {
  TIsoline result;
  result.val = val;
  result.visible = true;
  for (TTriang* t : TrianglesList) {
    t->Marked = false;
    t->NoSuchVal = false;
  }
  const LevelTracer tracer(*this, val);
  const int bound = TrianglesList.Count() + 2;
  for (TTriang* T : TrianglesList) {
    if (T->Marked || T->NoSuchVal || T->Ribs == nullptr) continue;
    Crossing c1, c2;
    if (!tracer.FirstLook(T, c1, c2)) {
      T->NoSuchVal = true;
      continue;
    }
    T->Marked = true;
    TSingleIsoline piece;
    if (c1.beyond == nullptr && c2.beyond == nullptr) {
      piece.XY = {c1.point, c2.point};
    } else {
      TAXYZ forward{c1.point};
      const bool closed = tracer.Walk(T, c1.beyond, forward, true, bound);
      if (closed) {
        piece.XY = std::move(forward);
      } else {
        // A step without a point repeats the backward walk's own last point, so a backward walk
        // that cannot leave its first triangle ends the piece at P2.
        TAXYZ backward{c2.point};
        tracer.Walk(T, c2.beyond, backward, false, bound);
        piece.XY.assign(backward.rbegin(), backward.rend());
        piece.XY.insert(piece.XY.end(), forward.begin(), forward.end());
      }
    }
    result.Lines.push_back(std::move(piece));
  }
  for (TSingleIsoline& piece : result.Lines) piece.length = PieceLength(piece.XY, is3D);
  return result;
}

bool TDelone::MakeIsolines() {
  const double lo = isManualLimits ? ManualMin : MinVal;
  const double hi = isManualLimits ? ManualMax : MaxVal;
  const double step = IsolinesStep;
  // A step that is not positive would divide by zero, a tiny one would make millions of
  // levels: the previous isolines stay.
  if (!(step > 0) || !std::isfinite(step)) return false;
  const double n = std::floor((hi - lo) / step);
  if (!(n >= 0) || n + 3 > kMaxValueLevels) return false;
  Isolines.clear();
  const double base = std::floor(lo / step) * step;
  for (int i = 0; i <= static_cast<int>(n) + 2; ++i) {
    const double v = i * step + base;
    TIsoline iso = MakeDeloneIsoline(v);
    const TIsolineVisualStyle look = IsolinesVisualStyleByVal(v);
    iso.val = v;
    iso.color = look.Color;
    iso.width = look.width;
    iso.style = look.style;
    iso.visible = look.visible;
    Isolines.push_back(std::move(iso));
  }
  return true;
}
