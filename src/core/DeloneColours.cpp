// Colour triangles of the current value series (every field triangle cut along equally spaced
// levels into pieces, each filled with the colour of its band) and the colours of the nodes.

#include <cmath>

#include "core/CommonFunctions.h"
#include "core/Delone.h"

namespace {

// The point on the edge from an upper corner a to a lower corner b where the value is L.
TSimpleNode CrossingAt(const TSimpleNode& a, const TSimpleNode& b, double L) {
  const double k = (a.val - L) / (a.val - b.val);
  TSimpleNode p;
  p.pnt = MakeXYZ(a.pnt.x - k * (a.pnt.x - b.pnt.x), a.pnt.y - k * (a.pnt.y - b.pnt.y),
                  a.pnt.z - k * (a.pnt.z - b.pnt.z));
  p.val = L;
  return p;
}

TSimpleTriang Piece(const TSimpleNode& a, const TSimpleNode& b, const TSimpleNode& c, TColor colour) {
  TSimpleTriang t;
  t.Color = colour;
  t.Nodes = {a, b, c};
  return t;
}

}  // namespace

void TDelone::MakeColorTriangs(double ValueStep, bool is2D) {
  ColorTriangs.clear();
  if (!(ValueStep > 0)) ValueStep = 1;
  std::vector<TSimpleTriang> work;
  work.reserve(static_cast<size_t>(TrianglesList.Count()));
  for (const TTriang* t : TrianglesList) {
    if (t->Nodes == nullptr) continue;
    TSimpleTriang s;
    int k = 0;
    for (const TNode* n : {t->Nodes->Node, t->Nodes->Next()->Node, t->Nodes->Prev()->Node})
      s.Nodes[static_cast<size_t>(k++)] = {is2D ? n->Coord : n->Coord3D, n->Val};
    // A corner without a level (not finite, or a noise field's node no source reaches) lies
    // neither above nor below any level: such a triangle cannot be cut into bands and is left
    // unpainted, as the views show no level there.
    if (!HasLevel(s.Nodes[0].val) || !HasLevel(s.Nodes[1].val) || !HasLevel(s.Nodes[2].val)) continue;
    work.push_back(s);
  }
  const double base = std::floor(MinVal / ValueStep) * ValueStep;
  const double n = std::floor((MaxVal - base) / ValueStep) + 1;
  // Levels beyond the limit would take hours and paint nothing one could see.
  if (!(n >= 0) || n + 1 > kMaxValueLevels) return;
  std::vector<TSimpleTriang> result;
  std::vector<TSimpleTriang> next;
  for (int j = 0; j <= static_cast<int>(n); ++j) {
    const double L = base + j * ValueStep;
    const TColor above = ColorByValue(L, ColorShemeIDX);
    next.clear();
    for (const TSimpleTriang& t : work) {
      const auto& c = t.Nodes;
      if (c[0].val <= L && c[1].val <= L && c[2].val <= L) {
        result.push_back(t);
        continue;
      }
      if (c[0].val >= L && c[1].val >= L && c[2].val >= L) {
        TSimpleTriang up = t;
        up.Color = above;
        next.push_back(up);
        continue;
      }
      std::vector<TSimpleNode> A, B;
      for (const TSimpleNode& corner : c) (corner.val > L ? A : B).push_back(corner);
      if (A.size() == 1) {
        const TSimpleNode P1 = CrossingAt(A[0], B[0], L);
        const TSimpleNode P2 = CrossingAt(A[0], B[1], L);
        next.push_back(Piece(A[0], P1, P2, above));
        result.push_back(Piece(B[0], P1, P2, t.Color));
        result.push_back(Piece(B[0], P2, B[1], t.Color));
      } else {
        const TSimpleNode P1 = CrossingAt(A[0], B[0], L);
        const TSimpleNode P2 = CrossingAt(A[1], B[0], L);
        result.push_back(Piece(B[0], P1, P2, t.Color));
        next.push_back(Piece(A[0], P1, P2, above));
        next.push_back(Piece(A[0], P2, A[1], above));
      }
    }
    work.swap(next);
  }
  ColorTriangs = std::move(result);
}

void TDelone::ResetColorSheme() {
  for (TNode* n : NodesList) n->ColorVal = ColorByValue(n->Val, ColorShemeIDX);
}
