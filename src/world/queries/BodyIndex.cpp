#include "world/queries/BodyIndex.h"

#include <algorithm>
#include <cmath>

#include "core/SegmentReach.h"
#include "core/VectorMath.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"

namespace {

// A face's crossing (TFace::HasIntersect) is a point where the segment passes from one side of the
// face's plane to the other, the plane values of its ends of opposite signs and neither within the
// tolerance of zero (SegmentPlaneIntersectionABCD: 0.001), nor their difference D; and it lies over
// the face's triangle (PointInTriangle3D). It is computed as a point of the segment's line, on
// the plane up to rounding; only its place along the line can drift, by the rounding of the
// plane values (about 4 eps |n| (M + L), |n| the length of the plane's normal (A, B, C), M the
// coordinates' magnitude, L the segment's length) over D (at least 0.001), times L. This is that
// drift per |n| (M + L) L, ten times over.
constexpr double kCrossingDriftPerNormal = 1.6e-11;

// The length of the face's plane normal; not a number when the face's plane is not the plane of
// its corners as they stand (then its crossings are not bound to its triangle).
double PlaneNormalLength(const TFace& face) {
  const TXYZ& p1 = face.Nodes[0].v->pnt;
  const TXYZ& p2 = face.Nodes[1].v->pnt;
  const TXYZ& p3 = face.Nodes[2].v->pnt;
  double a = 0;
  double b = 0;
  double c = 0;
  double d = 0;
  PlaneByPoints(p1, p2, p3, a, b, c, d);
  if (a != face.A || b != face.B || c != face.C || d != face.D) return NAN;
  return std::sqrt(a * a + b * b + c * c);
}

// Where every crossing of a segment with the body's faces lies: over a face's triangle, so within
// the box of the faces' corners, give or take the drift along a long segment. Faces are those the
// line queries test: all of the body's and its active ones. A body whose faces cannot be bound so
// is left to the box test alone.
TSegmentReach CrossingReach(const TBody& body) {
  TXYZ min{INFINITY, INFINITY, INFINITY};
  TXYZ max{-INFINITY, -INFINITY, -INFINITY};
  double normal = 0;
  const auto take = [&](const TFace* face) {
    if (face == nullptr) return false;
    for (const TFaceNode& node : face->Nodes) {
      if (node.v == nullptr) return false;
      const TXYZ& p = node.v->pnt;
      min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
      max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    const double length = PlaneNormalLength(*face);
    if (!std::isfinite(length)) return false;
    normal = std::max(normal, length);
    return true;
  };
  for (const auto& face : body.Faces) {
    if (!take(face.get())) return TSegmentReach::Everywhere();
  }
  for (const TFace* face : body.ActiveFaces) {
    if (!take(face)) return TSegmentReach::Everywhere();
  }
  if (!(min.x <= max.x)) return TSegmentReach::Everywhere();
  return {min, max, kCrossingDriftPerNormal * normal};
}

// Each body's box, with where a crossing of a segment with its faces can lie. A missing body has
// a box of no numbers, a candidate of every segment: the walk passes over it as the scan does.
std::vector<TSegmentReachItem> ItemsOf(const std::vector<std::unique_ptr<TBody>>& bodies) {
  std::vector<TSegmentReachItem> items;
  items.reserve(bodies.size());
  for (const auto& body : bodies) {
    if (body == nullptr) {
      items.push_back(
          {{INFINITY, INFINITY, INFINITY}, {INFINITY, INFINITY, INFINITY}, TSegmentReach::Everywhere()});
    } else {
      items.push_back({body->BoundBox[0], body->BoundBox[1], CrossingReach(*body)});
    }
  }
  return items;
}

}  // namespace

TBodyIndex::TBodyIndex(const std::vector<std::unique_ptr<TBody>>& bodies)
    : grid_(ItemsOf(bodies)), reflectors_(bodies) {
  bodies_.reserve(bodies.size());
  for (const auto& body : bodies) bodies_.push_back(body.get());
}

bool TBodyIndex::NearSegment(const std::vector<std::unique_ptr<TBody>>& bodies, const TXYZ& a, const TXYZ& b,
                             std::vector<int>& out) const {
  return NearSegment(bodies, TSegmentReachTest(a, b), a, b, out);
}

bool TBodyIndex::NearSegment(const std::vector<std::unique_ptr<TBody>>& bodies, const TSegmentReachTest& segment,
                             const TXYZ& a, const TXYZ& b, std::vector<int>& out) const {
  if (bodies.size() != bodies_.size()) return false;
  grid_.Crossing(segment, a, b, out);
  for (int position : out) {
    if (bodies[static_cast<std::size_t>(position)].get() != bodies_[static_cast<std::size_t>(position)])
      return false;
  }
  return true;
}

