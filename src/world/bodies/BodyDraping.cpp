// A plan polygon draped onto the surface of a body: the parts of the body's faces inside the
// polygon, as triangles lying on those faces (forest areas on the relief).

#include <algorithm>
#include <cmath>

#include "core/CommonFunctions.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"

namespace {

// A face this close to vertical (unit normal z) is cut by vertical bands instead of in plan.
constexpr double kVerticalNormalZ = 0.001;
// The bands of a vertical face start this far beyond an end of its edge that lies inside.
constexpr double kBandOvershoot = 0.05;
// How far up and down the bands and plumb lines reach without a world, m.
constexpr double kFallbackDrapeDistance = 1e5;

bool IsDraped(const TFace& f) {
  return f.tip != kFaceHidden && f.tip != kFaceBottom;
}

TSimpleTr TriangleOf(const TFace& f) {
  return {f.Nodes[0].v->pnt, f.Nodes[1].v->pnt, f.Nodes[2].v->pnt};
}

TAXYZ ClosedTriangle(const TFace& f) {
  const TSimpleTr t = TriangleOf(f);
  return {t[0], t[1], t[2], t[0]};
}

TXYZ Centroid(const TSimpleTr& t) {
  return MakeXYZ((t[0].x + t[1].x + t[2].x) / 3, (t[0].y + t[1].y + t[2].y) / 3, (t[0].z + t[1].z + t[2].z) / 3);
}

// The point of the face's plane straight above or below p (the face is not vertical).
TXYZ OnPlaneVertically(const TFace& f, const TXYZ& p) {
  return MakeXYZ(p.x, p.y, -(f.A * p.x + f.B * p.y + f.D) / f.C);
}

TXYZ Flat(const TXYZ& p) {
  return MakeXYZ(p.x, p.y, 0);
}

// The parts of the polygon inside the triangle (both lying in one plane z = 0, closed), each
// closed. A triangle wholly inside the polygon is the part itself: the cut gives no piece then.
TAAXYZ CommonParts(TAXYZ polygon, TAXYZ triangle) {
  const TSimpleTr corners = {triangle[0], triangle[1], triangle[2]};
  TPolyCutResult cut = CutPolygon(polygon, triangle);
  if (cut.InPolygons.empty() && PointInPolygon2D(polygon, Centroid(corners))) return {triangle};
  return cut.InPolygons;
}

TASimpleTr Triangulated(const TAAXYZ& parts) {
  TASimpleTr triangles;
  for (TAXYZ part : parts) {
    TASimpleTr t;
    TriangulatePolygon(part, t);
    triangles.insert(triangles.end(), t.begin(), t.end());
  }
  return triangles;
}

// The common part of the polygon and the face, found in the face's own plane frame and
// triangulated there; the triangles come back into the world.
TASimpleTr CommonPartInFacePlane(const TFace& f, const TAXYZ& polygon) {
  TMatrix4x4 toFace{};
  TMatrix4x4 fromFace{};
  BuildLocalFrame(toFace, fromFace, f.Nodes[0].v->pnt, f.Normal, 0);
  TAXYZ local = TransformedPoints(polygon, toFace);
  TAXYZ triangle = TransformedPoints(ClosedTriangle(f), toFace);
  SetPointsZ(local, 0);
  SetPointsZ(triangle, 0);
  TASimpleTr triangles = Triangulated(CommonParts(local, triangle));
  for (TSimpleTr& t : triangles) {
    for (TXYZ& p : t) p = TransformPoint(p, fromFace);
  }
  return triangles;
}

// The points along the longest plan edge A-B of a vertical face where the polygon's sides cross
// it, from A on; an end inside the polygon is overshot a little so that the band reaches it.
TAXYZ BandStops(const TXYZ& A, const TXYZ& B, const TAXYZ& poly) {
  std::vector<std::pair<double, TXYZ>> crossings;
  for (std::size_t i = 0; i + 1 < poly.size(); ++i) {
    TXYZ x;
    if (SegmentsIntersection2D(A, B, poly[i], poly[i + 1], x)) crossings.emplace_back(Distance2D(A, x), x);
  }
  std::stable_sort(crossings.begin(), crossings.end(),
                   [](const auto& l, const auto& r) { return l.first < r.first; });
  TAXYZ stops;
  for (const auto& [distance, x] : crossings) stops.push_back(x);
  const bool aInside = PointInPolygon2D(poly, A);
  const bool bInside = PointInPolygon2D(poly, B);
  if (aInside && !bInside) stops.insert(stops.begin(), PointAlongLine2D(A, B, -kBandOvershoot));
  if (bInside && !aInside) stops.push_back(PointAlongLine2D(B, A, -kBandOvershoot));
  return stops;
}

void DrapeVerticalFace(const TFace& f, const TAXYZ& poly, double M, TASimpleTr& out) {
  const TEdge* longest = f.GetMaxRib2D();
  if (longest == nullptr) return;
  const TAXYZ stops = BandStops(longest->v1->pnt, longest->v2->pnt, poly);
  for (std::size_t k = 0; k + 1 < stops.size(); ++k) {
    const TXYZ& p = stops[k];
    const TXYZ& q = stops[k + 1];
    TAXYZ band = {MakeXYZ(p.x, p.y, M), MakeXYZ(q.x, q.y, M), MakeXYZ(q.x, q.y, -M), MakeXYZ(p.x, p.y, -M),
                  MakeXYZ(p.x, p.y, M)};
    for (const TSimpleTr& t : CommonPartInFacePlane(f, band)) {
      if (PointInPolygon2D(poly, Centroid(t))) out.push_back(t);
    }
  }
}

void DrapeFaceInPlan(const TFace& f, const TAXYZ& poly, TASimpleTr& out) {
  TAXYZ triangle = ClosedTriangle(f);
  for (TXYZ& p : triangle) p = Flat(p);
  for (TSimpleTr& t : Triangulated(CommonParts(poly, triangle))) {
    for (TXYZ& p : t) p = OnPlaneVertically(f, p);
    out.push_back(t);
  }
}

TAXYZ ClosedRing(const TAXYZ& Poly) {
  TAXYZ ring = Poly;
  if (!ring.empty() && !SamePoint3D(ring.back(), ring.front(), kMeshPointTolerance)) ring.push_back(ring.front());
  return ring;
}

}  // namespace

TASimpleTr TBody::MakeFacedPolygons(const TAXYZ& Poly) const {
  TASimpleTr result;
  TAXYZ poly = ClosedRing(Poly);
  if (poly.size() < 4) return result;
  SetPointsZ(poly, 0);
  const double M = ParentWorld != nullptr && ParentWorld->MaxDist > 0 ? ParentWorld->MaxDist : kFallbackDrapeDistance;
  for (const auto& face : Faces) {
    const TFace& f = *face;
    if (!IsDraped(f)) continue;
    const bool inside = std::all_of(f.Nodes.begin(), f.Nodes.end(),
                                    [&poly](const TFaceNode& n) { return PointInPolygon2D(poly, n.v->pnt); });
    if (inside) {
      result.push_back(TriangleOf(f));
    } else if (std::fabs(f.Normal.z) < kVerticalNormalZ) {
      DrapeVerticalFace(f, poly, M, result);
    } else {
      DrapeFaceInPlan(f, poly, result);
    }
  }
  return result;
}

TASimpleTr TBody::MakeFacedPolygons2(const TAXYZ& Poly) const {
  TASimpleTr result;
  TAXYZ poly = ClosedRing(Poly);
  if (poly.size() < 4) return result;
  if (!IsPolygonCCW3D(poly)) ReversePoints(poly);
  for (const auto& face : Faces) {
    if (!IsDraped(*face)) continue;
    for (const TSimpleTr& t : CommonPartInFacePlane(*face, poly)) result.push_back(t);
  }
  return result;
}
