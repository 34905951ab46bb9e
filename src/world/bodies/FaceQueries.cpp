// The questions a single face answers: does a segment cross it (from the front, from behind, on
// its boundary), does a point lie in it, and is there a mirror reflection on its plane.
//
// Everything here only reads the face; the parallel point calculations call it from their tasks.

#include <cmath>

#include "core/CommonFunctions.h"
#include "core/VectorMath.h"
#include "world/bodies/FaceMirror.h"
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

double NormalLengthOf(const TFace& face) {
  return std::sqrt(face.A * face.A + face.B * face.B + face.C * face.C);
}

// The distance from the face's plane of a point whose plane value is `value`.
double DistanceFromPlane(double normalLength, double value) {
  return normalLength > 0 ? std::fabs(value) / normalLength : 0;
}

// A ZeroRadius above 0 bounds what a reflection can reach.
bool BeyondZeroRadius(double dist, double ZeroRadius) {
  return ZeroRadius > 0 && dist > ZeroRadius;
}

// The face's values as the test reads them: from the face at each test, or kept with a list.
struct TFaceValues {
  const TFace& face;
  double NormalLength() const { return NormalLengthOf(face); }
  TXYZ UnitNormal() const {
    TXYZ n = face.Normal;
    NormalizeVector(n);
    return n;
  }
};

struct TKeptValues {
  const TFaceMirror& mirror;
  double NormalLength() const { return mirror.NormalLength; }
  const TXYZ& UnitNormal() const { return mirror.UnitNormal; }
};

// Where the path from FromPnt's image in the face's plane to ToPnt crosses the plane: false when
// the face is hidden, either point is not strictly in front of it, FromPnt is beyond ZeroRadius
// from the plane or the path does not cross it. The sides are asked first, as they need no root.
template <typename Values>
bool ImagePathCrossing(const TFace& face, const Values& values, const TXYZ& FromPnt, const TXYZ& ToPnt,
                       double ZeroRadius, TXYZ& crossing) {
  if (face.tip == kFaceHidden) return false;
  const double fromValue = face.PlaneValue(FromPnt);
  const double toValue = face.PlaneValue(ToPnt);
  if (!(fromValue > 0 && toValue > 0)) return false;
  const double dist = DistanceFromPlane(values.NormalLength(), fromValue);
  if (BeyondZeroRadius(dist, ZeroRadius)) return false;
  // FromPnt moved by -2 dist along the unit normal, as PointAlongDirection moves it.
  const TXYZ& n = values.UnitNormal();
  const double shift = -2 * dist;
  const TXYZ image{FromPnt.x + n.x * shift, FromPnt.y + n.y * shift, FromPnt.z + n.z * shift};
  return SegmentPlaneIntersectionABCD(image, ToPnt, face.A, face.B, face.C, face.D, crossing) == kPlaneCrossing;
}

// The reflected path through the crossing is no longer than a ZeroRadius above 0.
bool WithinZeroRadius(const TXYZ& crossing, const TXYZ& FromPnt, const TXYZ& ToPnt, double ZeroRadius) {
  return !(ZeroRadius > 0 && Distance3D(crossing, FromPnt) + Distance3D(crossing, ToPnt) > ZeroRadius);
}

bool Finite(const TXYZ& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

bool TFace::CanReflect(const TXYZ& FromPnt, const TXYZ& ToPnt, TXYZ& RefPnt, bool& RefOnFace,
                       double ZeroRadius) const {
  TXYZ crossing;
  if (!ImagePathCrossing(*this, TFaceValues{*this}, FromPnt, ToPnt, ZeroRadius, crossing)) return false;
  if (!WithinZeroRadius(crossing, FromPnt, ToPnt, ZeroRadius) || !Finite(crossing)) return false;
  RefPnt = crossing;
  RefOnFace = PointOnFace(crossing);
  return true;
}

TFaceMirror MirrorOf(TFace* face) {
  const TFaceValues values{*face};
  return {face, values.NormalLength(), values.UnitNormal()};
}

bool ReflectsOnFace(const TFaceMirror& mirror, const TXYZ& FromPnt, const TXYZ& ToPnt, double ZeroRadius,
                    TXYZ& RefPnt) {
  const TFace& face = *mirror.Face;
  TXYZ crossing;
  if (!ImagePathCrossing(face, TKeptValues{mirror}, FromPnt, ToPnt, ZeroRadius, crossing)) return false;
  // Where the point lies is asked before the path's length: most crossings miss the face, and
  // the area bound tells so without a root.
  if (!Finite(crossing) || !face.PointOnFace(crossing) || !WithinZeroRadius(crossing, FromPnt, ToPnt, ZeroRadius))
    return false;
  RefPnt = crossing;
  return true;
}
