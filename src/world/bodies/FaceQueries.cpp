// The questions a single face answers: does a segment cross it (from the front, from behind, on
// its boundary), does a point lie in it, and is there a mirror reflection on its plane.
//
// Everything here only reads the face; the parallel point calculations call it from their tasks.

#include <cmath>

#include "core/CommonFunctions.h"
#include "world/bodies/MeshElements.h"

namespace {

// A crossing this close to a node or an edge is a crossing of that node or edge.
constexpr double kBoundaryHitTolerance = 0.001;

}  // namespace

bool TFace::HasIntersect(const TXYZ& pStart, const TXYZ& pEnd, TXYZ& SecP) const {
  if (SegmentPlaneIntersectionABCD(pStart, pEnd, A, B, C, D, SecP) != kPlaneCrossing) return false;
  return PointInTriangle3D(Nodes[0].v->pnt, Nodes[1].v->pnt, Nodes[2].v->pnt, SecP);
}

bool TFace::HasFrontIntersect(const TXYZ& pStart, const TXYZ& pEnd, TXYZ& SecP) const {
  if (PlaneValue(pStart) < 0) return false;
  return HasIntersect(pStart, pEnd, SecP);
}

bool TFace::HasBackIntersect(const TXYZ& pStart, const TXYZ& pEnd, TXYZ& SecP) const {
  if (PlaneValue(pStart) > 0) return false;
  return HasIntersect(pStart, pEnd, SecP);
}

bool TFace::HasObjectIntersect(const TXYZ& pStart, const TXYZ& pEnd, TXYZ& SecP, TWorldBasis*& SecObj) {
  SecObj = nullptr;
  if (SegmentPlaneIntersectionABCD(pStart, pEnd, A, B, C, D, SecP) != kPlaneCrossing) return false;
  if (PointInTriangle3D(Nodes[0].v->pnt, Nodes[1].v->pnt, Nodes[2].v->pnt, SecP)) {
    SecObj = this;
    return true;
  }
  for (const TFaceNode& node : Nodes) {
    if (Distance3D(node.v->pnt, SecP) < kBoundaryHitTolerance) {
      SecObj = node.v;
      return true;
    }
  }
  for (const TFaceRib& rib : Ribs) {
    const double d = DistanceToSegment3D(rib.e->v1->pnt, rib.e->v2->pnt, SecP);
    if (d >= 0 && d < kBoundaryHitTolerance) {
      SecObj = rib.e;
      return true;
    }
  }
  return false;
}

bool TFace::HasObjectFrontIntersect(const TXYZ& pStart, const TXYZ& pEnd, TXYZ& SecP, TWorldBasis*& SecObj) {
  SecObj = nullptr;
  if (PlaneValue(pStart) < 0) return false;
  return HasObjectIntersect(pStart, pEnd, SecP, SecObj);
}

bool TFace::PointOnFace(const TXYZ& p) const {
  return PointInTriangleByArea(Nodes[0].v->pnt, Nodes[1].v->pnt, Nodes[2].v->pnt, p);
}

namespace {

// The distance from the face's plane of a point whose plane value is `value`.
double DistanceFromPlane(const TFace& face, double value) {
  const double normalLength = std::sqrt(face.A * face.A + face.B * face.B + face.C * face.C);
  return normalLength > 0 ? std::fabs(value) / normalLength : 0;
}

// A ZeroRadius above 0 bounds what a reflection can reach.
bool BeyondZeroRadius(double dist, double ZeroRadius) {
  return ZeroRadius > 0 && dist > ZeroRadius;
}

}  // namespace

bool TFace::CanReflectFrom(const TXYZ& FromPnt, double ZeroRadius) const {
  if (tip == kFaceHidden) return false;
  const double value = PlaneValue(FromPnt);
  return !BeyondZeroRadius(DistanceFromPlane(*this, value), ZeroRadius) && value > 0;
}

bool TFace::CanReflect(const TXYZ& FromPnt, const TXYZ& ToPnt, TXYZ& RefPnt, bool& RefOnFace,
                       double ZeroRadius) const {
  if (tip == kFaceHidden) return false;
  const double fromValue = PlaneValue(FromPnt);
  const double toValue = PlaneValue(ToPnt);
  // Both points strictly in front of the face; asked first, as it needs no root.
  if (!(fromValue > 0 && toValue > 0)) return false;
  const double dist = DistanceFromPlane(*this, fromValue);
  if (BeyondZeroRadius(dist, ZeroRadius)) return false;
  const TXYZ image = PointAlongDirection(FromPnt, Normal, -2 * dist);
  TXYZ crossing;
  if (SegmentPlaneIntersectionABCD(image, ToPnt, A, B, C, D, crossing) != kPlaneCrossing) return false;
  if (ZeroRadius > 0 && Distance3D(crossing, FromPnt) + Distance3D(crossing, ToPnt) > ZeroRadius)
    return false;
  if (!std::isfinite(crossing.x) || !std::isfinite(crossing.y) || !std::isfinite(crossing.z)) return false;
  RefPnt = crossing;
  RefOnFace = PointOnFace(crossing);
  return true;
}
