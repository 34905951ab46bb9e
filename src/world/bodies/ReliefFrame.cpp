// The frame of a relief: the four upper corners of its surface, the four lower corners straight
// below them and the skirt of hidden faces that closes the surface into a solid; refitting the
// frame to the world's extent.
//
// Each side of the skirt hangs from the surface's own border along that side (the corners and
// the border points between them), so that skirt and surface share their edges and the relief is
// a closed solid: the plane sections of the sound paths walk across it from face to face. A
// surface whose only border points on the sides are the corners (the flat relief, an imported
// surface joined to the frame) gets two faces per side.

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "core/CommonFunctions.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/ReliefFrame.h"

namespace {

// The skirt's bottom lies this far below the lowest surface point, m.
constexpr double kSkirtDepth = 5;

using TCorners = std::array<TMyVertex*, 4>;

// The plan corners of a box, numbered as the frame numbers them: (xmin, ymin), (xmax, ymin),
// (xmax, ymax), (xmin, ymax), at height z.
std::array<TXYZ, 4> PlanCorners(const TXYZ& min, const TXYZ& max, double z) {
  return {MakeXYZ(min.x, min.y, z), MakeXYZ(max.x, min.y, z), MakeXYZ(max.x, max.y, z), MakeXYZ(min.x, max.y, z)};
}

bool HasSkirt(const TBody& body) {
  for (const auto& v : body.Verts) {
    if (v->tip == kVertexFixed) return true;
  }
  return false;
}

// The surface vertices standing in plan on the corners of the body's box; of several on one
// corner the last listed. False when a corner has none.
bool FindUpperCorners(const TBody& body, TCorners& upper) {
  upper = {};
  const auto corners = PlanCorners(body.BoundBox[0], body.BoundBox[1], 0);
  for (const auto& v : body.Verts) {
    if (v->tip == kVertexFixed) continue;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      if (SamePoint2D(v->pnt, corners[i], kMeshPointTolerance)) upper[i] = v.get();
    }
  }
  for (const TMyVertex* v : upper) {
    if (v == nullptr) return false;
  }
  return true;
}

void Pair(TMyVertex* upper, TMyVertex* lower) {
  upper->PairVertex = lower;
  lower->PairVertex = upper;
}

// Every skirt bottom vertex is lowered so that it lies kSkirtDepth below a surface vertex that
// came down to it; it is never raised.
void LowerSkirtBottom(TBody& body) {
  double zmin = body.BoundBox[0].z;
  for (const auto& v : body.Verts) {
    if (v->tip != kVertexFixed && v->pnt.z <= zmin) zmin = v->pnt.z - kSkirtDepth;
  }
  body.BoundBox[0].z = zmin;
  if (body.ParentWorld != nullptr) body.ParentWorld->DropBodyIndex();
  for (const auto& v : body.Verts) {
    if (v->tip == kVertexFixed) v->pnt.z = zmin;
  }
}

// The bottom of the skirt: two hidden faces over the lower corners, facing down.
void AddSkirtBottom(TBody& body, const TCorners& L) {
  body.AddEdge(L[0], L[2], kEdgeReliefSkirt);
  body.AddFace(L[0], L[2], L[1], kFaceHidden);
  body.AddFace(L[0], L[3], L[2], kFaceHidden);
}

// The surface vertices standing in plan on the side from corner a to corner b, strictly between
// the two, in order from a to b.
std::vector<TMyVertex*> PointsBetweenCorners(const TBody& body, const TMyVertex* a, const TMyVertex* b) {
  std::vector<std::pair<double, TMyVertex*>> along;
  const double length = Distance2D(a->pnt, b->pnt);
  for (const auto& v : body.Verts) {
    if (v->tip == kVertexFixed || v.get() == a || v.get() == b) continue;
    if (DistanceToSegment2D(a->pnt, b->pnt, v->pnt) > kMeshPointTolerance) continue;
    const double d = Distance2D(a->pnt, v->pnt);
    if (d > kMeshPointTolerance && d < length - kMeshPointTolerance) along.emplace_back(d, v.get());
  }
  std::stable_sort(along.begin(), along.end(),
                   [](const auto& p, const auto& q) { return p.first < q.first; });
  std::vector<TMyVertex*> points;
  points.reserve(along.size());
  for (const auto& [d, v] : along) points.push_back(v);
  return points;
}

// The side wall under the surface's border from Ua to Ub: the triangle (Ua, La, Lb), then a fan
// from Lb over the border points, each face facing outwards.
void AddSkirtSide(TBody& body, TMyVertex* Ua, TMyVertex* Ub, TMyVertex* La, TMyVertex* Lb) {
  std::vector<TMyVertex*> border = PointsBetweenCorners(body, Ua, Ub);
  border.insert(border.begin(), Ua);
  border.push_back(Ub);
  body.AddFace(Ua, La, Lb, kFaceHidden);
  for (std::size_t k = border.size() - 1; k > 0; --k) body.AddFace(Lb, border[k], border[k - 1], kFaceHidden);
}

void BuildSkirt(TBody& body, const TCorners& U) {
  body.BoundBox[0].z -= kSkirtDepth;
  if (body.ParentWorld != nullptr) body.ParentWorld->DropBodyIndex();
  const auto lowerPoints = PlanCorners(body.BoundBox[0], body.BoundBox[1], body.BoundBox[0].z);
  TCorners L{};
  for (std::size_t i = 0; i < L.size(); ++i) {
    L[i] = body.AddVertex(lowerPoints[i], kVertexFixed, true);
    Pair(U[i], L[i]);
  }
  for (std::size_t i = 0; i < 4; ++i) body.AddEdge(U[i], L[i], kEdgeReliefSkirt);
  for (std::size_t i = 0; i < 4; ++i) body.AddEdge(L[i], L[(i + 1) % 4], kEdgeReliefSkirt);
  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t j = (i + 1) % 4;
    AddSkirtSide(body, U[i], U[j], L[i], L[j]);
  }
  AddSkirtBottom(body, L);
}

// Moves the frame to the new plan corners. The border points between two corners go with their
// side, each keeping its height and its share of the way from one corner to the other, so that
// the surface still reaches the skirt everywhere and the side's points stay in their order
// between its corners, also when the frame shrinks.
void MoveFrame(TBody& body, const TCorners& U, const TCorners& L, const std::array<TXYZ, 4>& corners) {
  struct TSidePoint {
    TMyVertex* v;
    double share;
  };
  std::array<std::vector<TSidePoint>, 4> between;
  for (std::size_t i = 0; i < 4; ++i) {
    const TMyVertex* a = U[i];
    const TMyVertex* b = U[(i + 1) % 4];
    const double length = Distance2D(a->pnt, b->pnt);
    for (TMyVertex* v : PointsBetweenCorners(body, a, b)) between[i].push_back({v, Distance2D(a->pnt, v->pnt) / length});
  }
  for (std::size_t i = 0; i < 4; ++i) {
    U[i]->pnt = MakeXYZ(corners[i].x, corners[i].y, U[i]->pnt.z);
    L[i]->pnt = MakeXYZ(corners[i].x, corners[i].y, L[i]->pnt.z);
  }
  for (std::size_t i = 0; i < 4; ++i) {
    const TXYZ& a = corners[i];
    const TXYZ& b = corners[(i + 1) % 4];
    for (const auto& [v, share] : between[i]) {
      v->pnt.x = a.x + (b.x - a.x) * share;
      v->pnt.y = a.y + (b.y - a.y) * share;
    }
  }
}

// The lower corners paired with the upper ones, pairing them by plan position first when the
// pairs were lost (a relief read from a project file). False when a pair is missing.
bool FindLowerCorners(TBody& body, const TCorners& U, TCorners& L) {
  if (U[0]->PairVertex == nullptr) {
    for (const auto& v : body.Verts) {
      if (v->tip != kVertexFixed) continue;
      for (TMyVertex* u : U) {
        if (SamePoint2D(v->pnt, u->pnt, kMeshPointTolerance)) Pair(u, v.get());
      }
    }
  }
  for (std::size_t i = 0; i < 4; ++i) {
    L[i] = U[i]->PairVertex;
    if (L[i] == nullptr) return false;
  }
  return true;
}

bool HasFace(const TMyVertex* a, const TMyVertex* b, const TMyVertex* c) {
  for (const TFace* f : a->Faces)
    if (f->HasCycle(a, b, c)) return true;
  return false;
}

// The frame as ReliefFrameStandsAt needs it: the corners found, paired and the bottom's two faces
// there; where they stand is read from the corners at each question.
struct TFrameCorners {
  bool found = false;
  TCorners U{};
  TCorners L{};
};

TFrameCorners FindFrameCorners(const TBody& relief) {
  TFrameCorners frame;
  if (relief.BodyTip != kBodyRelief || !HasSkirt(relief)) return frame;
  if (!FindUpperCorners(relief, frame.U)) return frame;
  for (std::size_t i = 0; i < 4; ++i) {
    frame.L[i] = frame.U[i]->PairVertex;
    if (frame.L[i] == nullptr) return frame;
  }
  const TCorners& L = frame.L;
  frame.found = HasFace(L[0], L[2], L[1]) && HasFace(L[0], L[3], L[2]);
  return frame;
}

bool FrameStandsAt(const TFrameCorners& frame, const std::array<TXYZ, 2>& box) {
  if (!frame.found) return false;
  const auto corners = PlanCorners(box[0], box[1], 0);
  for (std::size_t i = 0; i < 4; ++i) {
    for (const TMyVertex* v : {frame.U[i], frame.L[i]})
      if (v->pnt.x != corners[i].x || v->pnt.y != corners[i].y) return false;
  }
  return true;
}

// The innermost scope of this thread.
thread_local TReliefFrameScope* activeScope = nullptr;

}  // namespace

// The frame's corners of the scope's relief as last found, with the relief's vertex and face
// counts and its box then.
struct TReliefFrameScope::TMemo {
  const TBody* relief = nullptr;
  bool known = false;
  std::size_t verts = 0;
  std::size_t faces = 0;
  std::array<TXYZ, 2> box{};
  TFrameCorners frame;

  bool Current() const {
    return known && relief->Verts.size() == verts && relief->Faces.size() == faces &&
           std::memcmp(&relief->BoundBox, &box, sizeof box) == 0;
  }
  const TFrameCorners& Frame() {
    if (Current()) return frame;
    frame = FindFrameCorners(*relief);
    verts = relief->Verts.size();
    faces = relief->Faces.size();
    std::memcpy(&box, &relief->BoundBox, sizeof box);
    known = true;
    return frame;
  }
};

TReliefFrameScope::TReliefFrameScope(const TBody* relief)
    : memo_(std::make_unique<TMemo>()), outer_(activeScope) {
  memo_->relief = relief;
  activeScope = this;
}

TReliefFrameScope::~TReliefFrameScope() {
  activeScope = outer_;
}

TReliefFrameScope::TMemo* TReliefFrameScope::MemoOf(const TBody& relief) {
  return activeScope != nullptr && activeScope->memo_->relief == &relief ? activeScope->memo_.get() : nullptr;
}

void TReliefFrameScope::Forget(const TBody& relief) {
  for (TReliefFrameScope* scope = activeScope; scope != nullptr; scope = scope->outer_) {
    if (scope->memo_->relief == &relief) scope->memo_->known = false;
  }
}

bool ReliefFrameStandsAt(const TBody& relief, const std::array<TXYZ, 2>& box) {
  TReliefFrameScope::TMemo* memo = TReliefFrameScope::MemoOf(relief);
  return FrameStandsAt(memo != nullptr ? memo->Frame() : FindFrameCorners(relief), box);
}

void TBody::SetReliefBackSide() {
  if (BodyTip != kBodyRelief) return;
  TReliefFrameScope::Forget(*this);
  if (HasSkirt(*this)) {
    LowerSkirtBottom(*this);
    return;
  }
  TCorners upper;
  if (!FindUpperCorners(*this, upper)) return;
  BuildSkirt(*this, upper);
}

void TBody::SetReliefBounds() {
  if (BodyTip != kBodyRelief || ParentWorld == nullptr) return;
  TReliefFrameScope::Forget(*this);
  EditWholeOrUndone([&] {
    if (!HasSkirt(*this)) return;
    TCorners U;
    TCorners L;
    if (!FindUpperCorners(*this, U) || !FindLowerCorners(*this, U, L)) return;
    const auto& world = ParentWorld->BoundBox;
    MoveFrame(*this, U, L, PlanCorners(world[0], world[1], 0));
    AddSkirtBottom(*this, L);
    SetBoundBox(true);
    UpdateGeometry(true);
    NeedRebuild = true;
    ParentWorld->ReDrawMirrors();
    NeedRebuild = false;
  });
}

void TBody::AddFlatSurface(const TXYZ& MinBound, const TXYZ& MaxBound) {
  TReliefFrameScope::Forget(*this);
  const auto corners = PlanCorners(MinBound, MaxBound, 0);
  TCorners c{};
  for (std::size_t i = 0; i < 4; ++i) c[i] = AddVertex(corners[i], kVertexOutline, true);
  for (std::size_t i = 0; i < 4; ++i) AddEdge(c[i], c[(i + 1) % 4], kEdgeFeature);
  AddFace(c[0], c[1], c[2], kFaceRelief);
  AddFace(c[2], c[3], c[0], kFaceRelief);
}

void TBody::ClearMesh() {
  TReliefFrameScope::Forget(*this);
  ForgetMeshAndWalls();
}
