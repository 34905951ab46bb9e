// The world's makers of polyline and polygon objects from plane figures (road and screen axes,
// line-source axes, forest areas, areas on the relief, area-source surfaces) and of a road body
// straight from its axis.

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "core/CommonFunctions.h"
#include "core/Offsets.h"
#include "core/Triangulation.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"
#include "world/queries/WorldQueries.h"

namespace {

// Polyline kinds asked of AddPolyLineBody beyond the stored ones: a road axis keeping its
// heights.
constexpr int kRoadAxisOwnHeights = 5;
// An area-source surface must lie on its face within this distance along the normal, m.
constexpr double kSurfaceProbe = 0.1;
// A road top at height exactly 0 is raised to this height, m.
constexpr double kRoadTopAtZero = 0.2;

// Whether p lies on a triangle of the body that faces along N, its edges and corners included.
bool OnFaceFacing(const TBody& body, const TXYZ& p, const TXYZ& N) {
  for (const auto& face : body.Faces) {
    if (face->Nodes.size() != 3 || !SamePoint3D(face->Normal, N, kSameNormalTolerance)) continue;
    if (PointInTriangleByArea(face->Nodes[0].v->pnt, face->Nodes[1].v->pnt, face->Nodes[2].v->pnt, p)) return true;
  }
  return false;
}

}  // namespace

// The body under (or over) the point: the first crossing of the vertical line through it, from
// MaxDist above to MaxDist below.
TBody* TWorld::BodyUnderPoint(const TXYZ& p) const {
  TXYZ hit;
  TBody* body = nullptr;
  TFace* face = nullptr;
  TWorldQueries(*this).CheckBodyOnLine(AddXYZ(p, MakeXYZ(0, 0, MaxDist)), AddXYZ(p, MakeXYZ(0, 0, -MaxDist)),
                                       hit, body, face);
  return body;
}

TPolyLineBody* TWorld::AddPolyLineBody(const TAXYZ& Poly, int tip, TBody* BodyToLink) {
  if (Poly.size() < 2) return nullptr;
  auto object = std::make_unique<TPolyLineBody>();
  object->ParentWorld = this;
  object->PLBodyTip = static_cast<std::uint8_t>(tip == kRoadAxisOwnHeights ? kPolyLineRoad : tip);
  object->AddPoints(Poly);
  if (tip == kPolyLineRoad) {
    object->LinkToBody(Relief);
  } else if (tip == kPolyLineScreen || tip == kPolyLineClosedScreen || tip == kPolyLineOnBody) {
    TBody* carrier = BodyToLink != nullptr ? BodyToLink : BodyUnderPoint(Poly.front());
    object->LinkToBody(carrier != nullptr ? carrier : Relief);
  }
  WPolyLineBodyes.push_back(std::move(object));
  TPolyLineBody* added = WPolyLineBodyes.back().get();
  AddPointToBoundBox(added->BoundBox[0]);
  AddPointToBoundBox(added->BoundBox[1]);
  if (Relief != nullptr) Relief->SetReliefBounds();
  return added;
}

// A made polygon object joins the world's list under the name "#" and its number.
TPolygonBody* TWorld::RegisterPolygonBody(std::unique_ptr<TPolygonBody> object) {
  WPolygonBodyes.push_back(std::move(object));
  TPolygonBody* added = WPolygonBodyes.back().get();
  added->Name = "#" + std::to_string(WPolygonBodyes.size());
  added->Visible = true;
  return added;
}

namespace {

// Every face of the object lies in the plane of the first.
bool IsFlat(TPolygonBody& object) {
  if (object.Faces.empty()) return false;
  object.Faces.front()->SetNormal();
  const TXYZ first = object.Faces.front()->Normal;
  return std::all_of(object.Faces.begin(), object.Faces.end(), [&first](const auto& f) {
    f->SetNormal();
    return SamePoint3D(f->Normal, first, kSameNormalTolerance);
  });
}

}  // namespace

TPolygonBody* TWorld::AddPolygonBody(const TAXYZ& Poly, std::uint8_t tip) {
  auto object = std::make_unique<TPolygonBody>();
  object->InitialPerimeter = Poly;
  object->PLGBodyTip = tip;
  object->ParentWorld = this;
  if (tip == kPolygonForest || tip == kPolygonOnRelief) {
    object->LinkToBody(Relief);
  } else if (tip == kPolygonSoundSurface && !Poly.empty()) {
    object->LinkToBody(BodyUnderPoint(Poly.front()));
  }
  if (object->Faces.empty()) return nullptr;
  if (tip == kPolygonSoundSurface && !IsFlat(*object)) return nullptr;
  return RegisterPolygonBody(std::move(object));
}

// Whether the contour point lies where the surface may go: inside the room's outline, or on a
// face of the body that faces along N.
bool TWorld::SurfacePointFits(const TXYZ& p, const TXYZ& N, const TBody* body, const TRoom* room) const {
  if (room != nullptr) return PointInPolygon2D(room->Perimeter, p);
  TXYZ hit;
  TBody* hitBody = nullptr;
  TFace* hitFace = nullptr;
  const bool crossed =
      TWorldQueries(*this).CheckBodyOnLine(PointAlongDirection(p, N, kSurfaceProbe),
                                           PointAlongDirection(p, N, -kSurfaceProbe), hit, hitBody, hitFace);
  if (crossed) {
    return hitBody == body && hitFace != nullptr && SamePoint3D(hitFace->Normal, N, kSameNormalTolerance);
  }
  // The crossing test counts a point on the edge between two triangles of a facade as on
  // neither; such a point, a corner drawn on the diagonal of a wall, lies on the facade all the same.
  return body != nullptr && OnFaceFacing(*body, p, N);
}

TPolygonBody* TWorld::AddPolygonBody(const TAXYZ& Poly, std::uint8_t tip, TBody* fParentBody, TFace* ParentFace,
                                     TRoom* fParentRoom, bool isComplexSound) {
  if (tip != kPolygonSoundSurface || fParentBody == nullptr) return nullptr;
  TXYZ N = MakeXYZ(0, 0, 1);
  if (fParentRoom == nullptr) {
    if (ParentFace == nullptr) return nullptr;
    ParentFace->SetNormal();
    N = ParentFace->Normal;
  }
  auto object = std::make_unique<TPolygonBody>();
  TAXYZ contour = Poly;
  CleanPolygon(contour);
  if (fParentRoom != nullptr && !isComplexSound) SetPointsZ(contour, fParentRoom->Centroid.z);
  object->InitialPerimeter = contour;
  object->PLGBodyTip = kPolygonSoundSurface;
  object->ParentWorld = this;
  if (!isComplexSound) {
    for (const TXYZ& p : contour) {
      if (!SurfacePointFits(p, N, fParentBody, fParentRoom)) return nullptr;
    }
  }
  TASimpleTr triangles;
  TriangulatePolygon3D(N, contour, triangles);
  object->ParentBody = fParentBody;
  if (fParentRoom == nullptr) fParentBody->LinkedPLGBodyes.push_back(object.get());
  if (!triangles.empty()) object->ReplaceMesh(triangles, &N);
  if (object->Faces.empty()) return nullptr;
  return RegisterPolygonBody(std::move(object));
}

TPolygonBody* TWorld::AddPolygonBody(const TAXYZ& Poly, std::uint8_t tip, const TXYZ& normal) {
  if (tip != kPolygonSoundSurface) return nullptr;
  auto object = std::make_unique<TPolygonBody>();
  TAXYZ contour = Poly;
  CleanPolygon(contour);
  object->InitialPerimeter = contour;
  object->PLGBodyTip = kPolygonSoundSurface;
  object->ParentWorld = this;
  TASimpleTr triangles;
  TriangulatePolygon3D(normal, contour, triangles);
  if (!triangles.empty()) object->ReplaceMesh(triangles, &normal);
  if (object->Faces.empty()) return nullptr;
  Saved = false;
  return RegisterPolygonBody(std::move(object));
}

// ---- Road body straight from its axis ----------------------------------------------------------

TBody* TWorld::AddRoad(const TAXYZ& RoadPoints, double UpWidth, double DownWidth, const std::string& Name) {
  if (RoadPoints.size() < 2) return nullptr;
  auto body = std::make_unique<TBody>(kBodyRoad);
  body->Name = Name;
  body->ParentWorld = this;
  TAXYZ upper = PolylineStripOutline(RoadPoints, UpWidth);
  for (TXYZ& p : upper) {
    if (p.z == 0) p.z = kRoadTopAtZero;
  }
  TAXYZ axisAtZero = RoadPoints;
  SetPointsZ(axisAtZero, 0);
  TAXYZ lower = PolylineStripOutline(axisAtZero, DownWidth);
  const std::size_t n = std::min(upper.size(), lower.size());
  if (n < 2) return nullptr;
  TMyVertex* previousLower = body->AddVertex(lower[0], kVertexOutline, true);
  TMyVertex* previousUpper = body->AddVertex(upper[0], kVertexOutline, true);
  body->AddEdge(previousLower, previousUpper, kEdgeFeature);
  for (std::size_t i = 1; i < n; ++i) {
    TMyVertex* lo = body->AddVertex(lower[i], kVertexOutline, true);
    TMyVertex* up = body->AddVertex(upper[i], kVertexOutline, true);
    body->AddEdge(up, lo, kEdgeFeature);
    body->AddEdge(previousLower, lo, kEdgeFeature);
    body->AddEdge(previousUpper, up, kEdgeFeature);
    body->AddFace(previousLower, lo, previousUpper, kFaceSide);
    body->AddFace(previousUpper, lo, up, kFaceSide);
    previousLower = lo;
    previousUpper = up;
  }
  const auto addTriangles = [&body](TAXYZ ring, std::uint8_t kind, bool reversed) {
    TASimpleTr triangles;
    TriangulatePolygon(ring, triangles);
    for (const TSimpleTr& t : triangles) {
      TMyVertex* a = body->AddVertex(t[0], kVertexOutline, true);
      TMyVertex* b = body->AddVertex(t[1], kVertexOutline, true);
      TMyVertex* c = body->AddVertex(t[2], kVertexOutline, true);
      if (reversed) {
        body->AddFace(c, b, a, kind);
      } else {
        body->AddFace(a, b, c, kind);
      }
    }
  };
  addTriangles(lower, kFaceHidden, true);
  addTriangles(upper, kFaceTop, false);
  body->SetBoundBox(true);
  TBody* added = AddBody(std::move(body), true);
  Saved = false;
  return added;
}
