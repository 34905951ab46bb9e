// Area edits of a relief: marking a ring with its own ground factor, flattening the inside of a
// ring to one height (an iso-surface), and raised platforms (slopes) and pits (cuttings) with
// sloped sides.

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "core/CommonFunctions.h"
#include "platform/FailurePoints.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"

namespace {

constexpr const char* kRingFailed = "Не удалось создать границу полигона!\nОперация отменена!";

// Object kinds of AddPolyObject.
constexpr std::uint8_t kObjectSlope = 2;
constexpr std::uint8_t kObjectCutting = 3;
constexpr std::uint8_t kObjectIsoSurface = 4;

// The vertices of the ring and of the forced edges between them, found by following the edges
// head to tail from the first ring vertex; broken when an edge does not continue the chain.
struct TRingChain {
  std::unordered_set<TMyVertex*> vertices;
  bool broken = false;
};

TRingChain FollowRingChain(TMyVertex* first, const std::vector<std::pair<TMyVertex*, TMyVertex*>>& edges) {
  TRingChain chain;
  TMyVertex* current = first;
  chain.vertices.insert(current);
  for (const auto& [a, b] : edges) {
    if (a == current) {
      current = b;
    } else if (b == current) {
      current = a;
    } else {
      chain.broken = true;
    }
    chain.vertices.insert(current);
  }
  return chain;
}

// The vertices strictly inside the ring in plan that are not on the chain, last listed first.
std::vector<TMyVertex*> InnerVertices(const TBody& body, const TAXYZ& ring, const TRingChain& chain) {
  std::vector<TMyVertex*> inner;
  for (auto it = body.Verts.rbegin(); it != body.Verts.rend(); ++it) {
    TMyVertex* v = it->get();
    if (!chain.vertices.contains(v) && PointStrictlyInPolygon2D(ring, v->pnt)) inner.push_back(v);
  }
  return inner;
}

}  // namespace

TEditOutcome TBody::AddGPolygon(const TAXYZ& Poly, double fGval) {
  TEditOutcome outcome;
  SaveLastBodyGeometry();
  try {
    for (const auto& e : Edges) e->tag = 0;
    std::vector<TMyVertex*> ring;
    for (const TXYZ& p : Poly) ring.push_back(AddNewFacePoint(p, kVertexOutline, true, outcome));
    const auto edges = ForceLines(ring, kEdgeInterior);
    platform::FailurePoint(platform::TFailurePoint::ReliefAreaEdit);
    const TRingChain chain = FollowRingChain(ring.empty() ? nullptr : ring.front(), edges);
    if (chain.broken || ring.empty()) {
      UndoLastBodyGeometry();
      outcome.Refuse(kRingFailed);
      return outcome;
    }
    for (int pass = 0; pass < 4; ++pass) FlipRibs();
    int kills = 0;
    KillBadFaces(kills, 0);
    for (const auto& f : Faces) f->SetNormal();
    // Taken after the repairs, which may remove vertices.
    for (const TMyVertex* v : InnerVertices(*this, Poly, chain)) {
      for (TFace* f : v->Faces) f->Gval = fGval;
    }
    UpdateGeometry(false);
    if (CheckGeometry()) return outcome;
    UndoLastBodyGeometry();
  } catch (...) {
    // The relief takes back the geometry it had before the edit; the command tells the failure.
    UndoLastBodyGeometry();
    throw;
  }
  outcome.Refuse(kRingFailed);
  return outcome;
}

TEditOutcome TBody::AddPolygon2(const TAXYZ& Poly, double PolyZ) {
  TEditOutcome outcome;
  SaveLastBodyGeometry();
  try {
    for (const auto& e : Edges) e->tag = 0;
    std::vector<TMyVertex*> ring;
    for (const TXYZ& p : Poly) {
      if (TMyVertex* v = AddNewFacePoint(p, kVertexOutline, false, outcome)) ring.push_back(v);
    }
    FlipRibs();
    const auto edges = ForceLines(ring, kEdgeFeature);
    const TRingChain chain = FollowRingChain(ring.empty() ? nullptr : ring.front(), edges);
    if (chain.broken || ring.empty()) {
      UndoLastBodyGeometry();
      outcome.Refuse(kRingFailed);
      return outcome;
    }
    const std::vector<TMyVertex*> inner = InnerVertices(*this, Poly, chain);
    for (TMyVertex* v : inner) v->pnt.z = PolyZ;
    for (TMyVertex* v : chain.vertices) v->pnt.z = PolyZ;
    for (const auto& f : Faces) f->SetNormal();
    // Collected from the last vertex back, deleted from the last collected back.
    for (auto it = inner.rbegin(); it != inner.rend(); ++it) DeleteVertex(*it, true);
    for (int pass = 0; pass < 6; ++pass) FlipRibs();
    int kills = 0;
    KillBadFaces(kills, 0);
    KillBadFaces(kills, 1);
    if (CheckGeometry()) return outcome;
    UndoLastBodyGeometry();
  } catch (...) {
    // The relief takes back the geometry it had before the edit; the command tells the failure.
    UndoLastBodyGeometry();
    throw;
  }
  outcome.Refuse(kRingFailed);
  return outcome;
}

// ---- Slopes, cuttings and iso-surfaces ---------------------------------------------------------

namespace {

void AddSlopeTop(TBody& body, TAXYZ top) {
  TASimpleTr triangles;
  TriangulatePolygon(top, triangles);
  for (const TSimpleTr& t : triangles) {
    body.AddFace(body.AddVertex(t[0], kVertexOutline, true), body.AddVertex(t[1], kVertexOutline, true),
                 body.AddVertex(t[2], kVertexOutline, true), kFaceTop);
  }
}

}  // namespace

TEditOutcome TBody::AddPolyObject(std::uint8_t tip, double BaseZ, double NewZ, double uklon,
                                  const TAXYZ& Poly) {
  TEditOutcome outcome;
  EditWholeOrUndone([&] {
    TAXYZ ring = Poly;
    RemoveDuplicatePoints(ring);
    if (ring.size() < 3) return;
    if (!SamePoint3D(ring.back(), ring.front(), kMeshPointTolerance)) ring.push_back(ring.front());
    if (tip == kObjectIsoSurface) {
      outcome = AddPolygon2(ring, BaseZ);
      UpdateGeometry(true);
      return;
    }
    if (tip != kObjectSlope && tip != kObjectCutting) return;
    SetPointsZ(ring, BaseZ);
    const TAXYZ base = ring;
    if (!AddPolygon(ring, true)) {
      outcome.Refuse(kRingFailed);
      return;
    }
    const double height = tip == kObjectSlope ? std::fabs(NewZ) : -std::fabs(NewZ);
    const TAXYZ top = SlopedOffsetPolygon(base, uklon, height);
    if (top.empty()) {
      outcome.Refuse(tip == kObjectSlope ? "Не удалось построить уклон рельефа, т.к. линии верхнего контура "
                                           "уклона пересекаются!\n\rЗадайте "
                                           "другой угол наклона."
                                         : "Не удалось построить выемку рельефа, т.к. линии нижнего контура "
                                           "выемки пересекаются!\n\rЗадайте "
                                           "другой угол наклона.");
      UndoLastBodyGeometry();
      return;
    }
    AddRingBand(base, top, kVertexOutline, kVertexOutline);
    AddSlopeTop(*this, top);
    if (CheckGeometry()) {
      UpdateGeometry(true);
    } else {
      UndoLastBodyGeometry();
      outcome.Refuse(kRingFailed);
    }
  });
  return outcome;
}
