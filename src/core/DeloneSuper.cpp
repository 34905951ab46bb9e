// The initial grid of a new field (square cells cut into two triangles, kept where they touch
// the outline, with the outline sampled at the grid step and built in as border constraints),
// the sampling of polygons and polylines at the grid step, the boundary chain, and the placing
// of the nodes in the world.

#include <algorithm>
#include <cmath>

#include "core/CommonFunctions.h"
#include "core/Delone.h"

namespace {

// A side whose length differs from the step by at most this gets no inner points.
constexpr double kStepSlack = 0.01;
// Closing point of an outline.
constexpr double kSamePoint = 0.001;
// A side is sampled into at most this many pieces; a finer step is refused.
constexpr double kMaxPiecesPerSide = 1.0e6;
// Node classes of the grid's construction.
constexpr std::uint8_t kOutside = 0;
constexpr std::uint8_t kOnBorder = 1;
constexpr std::uint8_t kInside = 2;
constexpr std::uint8_t kKeep = 3;

}  // namespace

bool TDelone::SuperGridSize(double from, double& to, double step, double& cells) {
  if (!(step > 0) || !std::isfinite(step) || !std::isfinite(from) || !std::isfinite(to)) return false;
  cells = std::fabs(std::trunc((to - from) / step));
  if (to > from + cells * step) cells += 1;
  to = from + cells * step;
  return true;
}

void TDelone::MakeSuperStructure() {
  ClearStructure();
  StructureBuilt = false;
  const double s = SuperStep;
  const double x0 = BoundBox2D[0].x;
  const double y0 = BoundBox2D[0].y;
  double x1 = BoundBox2D[1].x;
  double y1 = BoundBox2D[1].y;
  double cx = 0, cy = 0;
  if (!SuperGridSize(x0, x1, s, cx) || !SuperGridSize(y0, y1, s, cy)) return;
  if (!((cx + 1) * (cy + 1) <= kMaxSuperGridNodes)) return;
  BoundBox2D[1].x = x1;
  BoundBox2D[1].y = y1;
  const int nx = static_cast<int>(cx);
  const int ny = static_cast<int>(cy);

  // Grid nodes, marked inside (2) or outside (0) the outline.
  std::vector<TNode*> G(static_cast<size_t>(nx + 1) * static_cast<size_t>(ny + 1));
  auto at = [&](int i, int j) -> TNode*& {
    return G[static_cast<size_t>(i) * static_cast<size_t>(ny + 1) + static_cast<size_t>(j)];
  };
  for (int i = 0; i <= nx; ++i)
    for (int j = 0; j <= ny; ++j) {
      TNode* n = AppendNode(MakeXYZ(x0 + i * s, y0 + j * s, 0), 0);
      n->MicPnt = n->Coord;
      n->tag = PointInPolygon2D(Border2D, n->Coord) ? kInside : kOutside;
      at(i, j) = n;
    }

  // Two triangles per cell, made where a corner lies inside.
  auto cellTriangle = [&](TNode* a, TNode* b, TNode* c) {
    if (a->tag == kOutside && b->tag == kOutside && c->tag == kOutside) return;
    TTriang* t = MakeTriangle(a, b, c, 0, 0, 0);
    if (t != nullptr) t->tag = (a->tag == kInside && b->tag == kInside && c->tag == kInside) ? 2 : 1;
  };
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      cellTriangle(at(i + 1, j + 1), at(i, j + 1), at(i, j));
      cellTriangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
    }
  if (TrianglesList.Empty()) return;

  // Nodes of no triangle go.
  for (TTriang* t : TrianglesList)
    if (t->tag == 1)
      for (PTriNodes l : {t->Nodes, t->Nodes->Next(), t->Nodes->Next()->Next()})
        if (l->Node->tag == kOutside) l->Node->tag = kKeep;
  LastTriang = TrianglesList.Last();
  for (int k = NodesList.SlotCount() - 1; k >= 0; --k) {
    TNode* n = NodesList.AtSlot(k);
    if (n != nullptr && n->tag == kOutside) ReleaseNode(n);
  }
  for (TNode* n : NodesList)
    if (n->tag == kKeep) n->tag = kOutside;

  // The outline, sampled at the step, as a closed chain of border constraints.
  std::vector<TNode*> L;
  for (const TXYZ& point : MakeSuperStepPoly(Border2D))
    if (TNode* N = AddPoint(point, kOnBorder, nullptr, nullptr).Node) {
      N->tag = kOnBorder;
      L.push_back(N);
    }
  for (size_t k = 0; k + 1 < L.size(); ++k) AddRib(L[k], L[k + 1], kOnBorder);

  // Everything outside the outline goes.
  for (TNode* n : NodesList)
    n->tag = n->tip != 0 ? kOnBorder : (PointInPolygon2D(Border2D, n->Coord) ? kInside : kOutside);
  KillBoundTriangles();
  if (TrianglesList.Empty()) return;

  BorderRibs.clear();
  ChainLiveRibs();
  for (TRib* r : LiveRibs) {
    BorderRibs.push_back(r);
    r->inBorder_ = true;
  }
  for (TRib* r : RibsList) {
    r->tip = 0;
    r->tag = 0;
  }
  for (TNode* n : NodesList) {
    n->tip = 0;
    n->tag = 0;
  }
  for (TRib* r : BorderRibs) {
    r->tip = kOnBorder;
    r->Node1->tip = kOnBorder;
  }
  StructureBuilt = true;
  KillNillTriangles();
  ResetLimits();
}

// Puts LiveRibs in chain order: each rib is followed by the first later rib that starts where
// it ends.
void TDelone::ChainLiveRibs() {
  LiveRibs.Compact();
  const int count = LiveRibs.Count();
  for (int i = 0; i + 1 < count; ++i) {
    const TRib* cur = LiveRibs[i];
    int next = -1;
    for (const TRib* r : cur->Node2->liveOut_) {
      const int pos = LiveRibs.IndexOf(r);
      if (pos > i && (next < 0 || pos < next)) next = pos;
    }
    if (next > i + 1) LiveRibs.Exchange(i + 1, next);
  }
}

namespace {

// Sampling of the sides of a point list: at each side A -> B, A and then the inner points.
// closed: pieces = ceil(d / s), else trunc(d / s) + 1. False when the step is refused.
bool SampleSides(const TAXYZ& pts, double s, bool closed, TAXYZ& out) {
  if (!(s > 0) || !std::isfinite(s)) return false;
  for (size_t k = 0; k + 1 < pts.size(); ++k) {
    const TXYZ& A = pts[k];
    const TXYZ& B = pts[k + 1];
    const double d = Distance2D(A, B);
    out.push_back(A);
    if (!(std::fabs(d - s) > kStepSlack)) continue;
    const double pieces = closed ? std::ceil(d / s) : std::trunc(d / s) + 1;
    if (!(pieces <= kMaxPiecesPerSide)) return false;
    const int n = static_cast<int>(pieces);
    for (int m = 1; m < n; ++m) {
      TXYZ p = PointAlongLine(A, B, m * d / n);
      p.z = 0;
      out.push_back(p);
    }
  }
  return true;
}

}  // namespace

TAXYZ TDelone::MakeSuperStepPoly(const TAXYZ& Poly) const {
  TAXYZ result;
  if (Poly.size() < 2) return result;
  TAXYZ work = Poly;
  if (!SamePoint2D(work.back(), work.front(), kSamePoint)) work.push_back(work.front());
  if (!SampleSides(work, SuperStep, true, result)) return {};
  result.push_back(result.front());
  return result;
}

TAXYZ TDelone::MakeSuperStepPolyLine(const TAXYZ& PolyLine) const {
  TAXYZ result;
  if (PolyLine.size() < 2) return result;
  if (!SampleSides(PolyLine, SuperStep, false, result)) return {};
  result.push_back(PolyLine.back());
  return result;
}

void TDelone::ResetBoundPoly() {
  if (!StructureBuilt) return;
  for (TRib* r : BorderRibs) r->inBorder_ = false;
  BorderRibs.clear();
  if (LiveRibs.Empty()) return;
  const TNode* f = LiveRibs.First()->Node1;
  ChainLiveRibs();
  if (LiveRibs.Last()->Node2 != f) return;  // the chain does not close
  for (TRib* r : LiveRibs) {
    BorderRibs.push_back(r);
    r->inBorder_ = true;
  }
  ResetLimits();
}

void TDelone::PrepareNodesToWorld() {
  for (TNode* n : NodesList) n->Coord3D = TransformPoint(n->Coord, Matrix3D);
  if (is3D && Restore3DProc) Restore3DProc(*this);
}

void TDelone::ShiftZeroPoint(const TXYZ& ShiftVal) {
  auto shift = [&](TXYZ& p) {
    p.x += ShiftVal.x;
    p.y += ShiftVal.y;
    p.z += ShiftVal.z;
  };
  shift(ZeroPoint);
  MoveFrameOrigin(Matrix2D, Matrix3D, ShiftVal);
  for (TXYZ& p : Border3D) shift(p);
  for (TXYZ& p : BoundBox3D) shift(p);
  for (TIsoline& iso : Isolines)
    for (TSingleIsoline& piece : iso.Lines)
      for (TXYZ& p : piece.XY) shift(p);
  Border2D = TransformedPoints(Border3D, Matrix2D);
  BoundsOfBorder2D();
  PrepareNodesToWorld();
}
