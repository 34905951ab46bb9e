// The topology check that links bodies touching each other, and the text of a body's links kept
// in the project file.

#include <algorithm>
#include <cmath>

#include "world/Architect.h"
#include "core/ObjectLists.h"
#include "world/bodies/Body.h"

namespace {

// Bounding boxes closer than this on every axis may touch.
constexpr double kTouchingBoxSlack = 0.001;

bool BoxesMayTouch(const TBody& a, const TBody& b) {
  const auto apart = [](double centreA, double centreB, double halfA, double halfB) {
    return std::fabs(centreA - centreB) - (halfA + halfB) > kTouchingBoxSlack;
  };
  const TXYZ& ca = a.BoundCentr;
  const TXYZ& cb = b.BoundCentr;
  const TXYZ& ra = a.BoundRadiusPnt;
  const TXYZ& rb = b.BoundRadiusPnt;
  return !apart(ca.x, cb.x, ra.x, rb.x) && !apart(ca.y, cb.y, ra.y, rb.y) && !apart(ca.z, cb.z, ra.z, rb.z);
}

// A vertex of `other` lies on a face of `body`.
bool VertexOnFace(const TBody& body, const TBody& other) {
  for (const auto& f : body.Faces) {
    for (const auto& v : other.Verts) {
      if (f->PointOnFace(v->pnt)) return true;
    }
  }
  return false;
}

// An edge of `other` crosses a face of `body`.
bool EdgeThroughFace(const TBody& body, const TBody& other) {
  TXYZ crossing;
  for (const auto& f : body.Faces) {
    for (const auto& e : other.Edges) {
      if (f->HasIntersect(e->v1->pnt, e->v2->pnt, crossing)) return true;
    }
  }
  return false;
}

}  // namespace

bool TBody::TouchesBody(const TBody& other) const {
  return VertexOnFace(*this, other) || EdgeThroughFace(*this, other) || VertexOnFace(other, *this) ||
         EdgeThroughFace(other, *this);
}

void TBody::CheckTopology(TBody* BodyToCheck, bool WithExisted) {
  if (BodyToCheck == nullptr || BodyToCheck == this) return;
  if (ParentWorld == nullptr || !ParentWorld->Params.CheckTopology) return;
  if (BodyToCheck->BodyTip == kBodyForest) return;
  const bool linked = std::find(LinkedBodyes.begin(), LinkedBodyes.end(), BodyToCheck) != LinkedBodyes.end();
  if (linked && !WithExisted) return;
  const bool touches = BoxesMayTouch(*this, *BodyToCheck) && TouchesBody(*BodyToCheck);
  // A link that still holds keeps its place in both lists: the project file stores their order.
  if (linked && !touches) DeleteFromLinkedBodyes(BodyToCheck);
  if (!linked && touches) AddToLinkedBodyes(BodyToCheck);
}

void TBody::CheckTopology(bool WithExisted) {
  (void)WithExisted;  // existing links are always kept by this form
  if (ParentWorld == nullptr) return;
  for (const auto& other : ParentWorld->WBodyes) CheckTopology(other.get(), false);
}

std::string TBody::GenTopologyStr() const {
  if (LinkedBodyes.empty() || ParentWorld == nullptr) return {};
  const auto& bodies = ParentWorld->WBodyes;
  const auto indexOf = [&bodies](const TBody* body) -> std::ptrdiff_t { return PositionIn(bodies, body); };
  const std::ptrdiff_t own = indexOf(this);
  if (own < 0) return {};
  std::string text = std::to_string(own);
  for (const TBody* linked : LinkedBodyes) {
    const std::ptrdiff_t index = indexOf(linked);
    if (index < 0) continue;
    text += ':';
    text += std::to_string(index);
  }
  text += ';';
  return text;
}
