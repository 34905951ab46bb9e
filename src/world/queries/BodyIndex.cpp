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

// The plan cells of the bodies' boxes: about one body a cell, at most this many cells a side and a
// body over at most this many cells (a relief, a long road is asked every time), and no cell
// smaller than a millimetre.
constexpr int kMaxPlanCellsPerSide = 1024;
constexpr std::size_t kMaxPlanCellsPerBody = 64;
constexpr double kMinPlanCell = 1e-3;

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
  FilePlanBoxes();
}

namespace {

bool FinitePlanBox(const TBody* body) {
  return body != nullptr && std::isfinite(body->BoundBox[0].x) && std::isfinite(body->BoundBox[0].y) &&
         std::isfinite(body->BoundBox[1].x) && std::isfinite(body->BoundBox[1].y) &&
         body->BoundBox[0].x <= body->BoundBox[1].x && body->BoundBox[0].y <= body->BoundBox[1].y;
}

}  // namespace

void TBodyIndex::FilePlanBoxes() {
  double xMin = INFINITY, yMin = INFINITY, xMax = -INFINITY, yMax = -INFINITY;
  std::size_t boxed = 0;
  for (const TBody* body : bodies_) {
    if (!FinitePlanBox(body)) continue;
    ++boxed;
    xMin = std::min(xMin, body->BoundBox[0].x);
    yMin = std::min(yMin, body->BoundBox[0].y);
    xMax = std::max(xMax, body->BoundBox[1].x);
    yMax = std::max(yMax, body->BoundBox[1].y);
  }
  if (boxed > 0) {
    const double width = std::max(xMax - xMin, kMinPlanCell);
    const double depth = std::max(yMax - yMin, kMinPlanCell);
    planCell_ = std::max({std::sqrt(width * depth / static_cast<double>(boxed)), kMinPlanCell,
                          width / kMaxPlanCellsPerSide, depth / kMaxPlanCellsPerSide});
    planX0_ = xMin;
    planY0_ = yMin;
    planColumns_ = std::clamp(static_cast<int>(std::ceil(width / planCell_)), 1, kMaxPlanCellsPerSide);
    planRows_ = std::clamp(static_cast<int>(std::ceil(depth / planCell_)), 1, kMaxPlanCellsPerSide);
  }
  const auto span = [this](double lo, double hi, double origin, int count, int& first, int& last) {
    first = static_cast<int>(std::clamp(std::floor((lo - origin) / planCell_), 0.0, count - 1.0));
    last = static_cast<int>(std::clamp(std::floor((hi - origin) / planCell_), 0.0, count - 1.0));
  };
  const auto cellsOf = [&](const TBody* body, auto visit) {
    int i0 = 0, i1 = -1, j0 = 0, j1 = -1;
    span(body->BoundBox[0].x, body->BoundBox[1].x, planX0_, planColumns_, i0, i1);
    span(body->BoundBox[0].y, body->BoundBox[1].y, planY0_, planRows_, j0, j1);
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i) visit(static_cast<std::size_t>(j) * planColumns_ + i);
  };
  const std::size_t cells = static_cast<std::size_t>(planColumns_) * static_cast<std::size_t>(planRows_);
  planStart_.assign(cells + 1, 0);
  std::vector<char> filed(bodies_.size(), 0);
  for (std::size_t k = 0; k < bodies_.size(); ++k) {
    const TBody* body = bodies_[k];
    if (cells == 0 || !FinitePlanBox(body)) {
      planApart_.push_back(static_cast<int>(k));
      continue;
    }
    std::size_t spanned = 0;
    cellsOf(body, [&](std::size_t) { ++spanned; });
    if (spanned > kMaxPlanCellsPerBody) {
      planApart_.push_back(static_cast<int>(k));
      continue;
    }
    filed[k] = 1;
    cellsOf(body, [&](std::size_t c) { ++planStart_[c + 1]; });
  }
  for (std::size_t c = 1; c < planStart_.size(); ++c) planStart_[c] += planStart_[c - 1];
  planBodies_.resize(static_cast<std::size_t>(planStart_.back()));
  std::vector<int> next(planStart_.begin(), planStart_.end() - 1);
  for (std::size_t k = 0; k < bodies_.size(); ++k) {
    if (filed[k])
      cellsOf(bodies_[k],
              [&](std::size_t c) { planBodies_[static_cast<std::size_t>(next[c]++)] = static_cast<int>(k); });
  }
}

bool TBodyIndex::BoxesReaching(const std::vector<std::unique_ptr<TBody>>& bodies, double xMin, double yMin,
                               double xMax, double yMax, std::vector<int>& out) const {
  out.clear();
  if (bodies.size() != bodies_.size()) return false;
  if (!(xMin <= xMax) || !(yMin <= yMax) || !std::isfinite(xMin + yMin + xMax + yMax)) {
    // No rectangle of numbers: every body, as a scan would ask them.
    out.resize(bodies_.size());
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = static_cast<int>(k);
    return true;
  }
  if (planColumns_ > 0 && xMax >= planX0_ && yMax >= planY0_ && xMin <= planX0_ + planColumns_ * planCell_ &&
      yMin <= planY0_ + planRows_ * planCell_) {
    // The cells the rectangle touches, widened by a cell's rounding.
    const double slack =
        1e-9 * (planCell_ + std::fabs(xMin) + std::fabs(xMax) + std::fabs(yMin) + std::fabs(yMax));
    const auto cell = [this](double v, double origin, int count) {
      return static_cast<int>(std::clamp(std::floor((v - origin) / planCell_), 0.0, count - 1.0));
    };
    const int i0 = cell(xMin - slack, planX0_, planColumns_);
    const int i1 = cell(xMax + slack, planX0_, planColumns_);
    const int j0 = cell(yMin - slack, planY0_, planRows_);
    const int j1 = cell(yMax + slack, planY0_, planRows_);
    for (int j = j0; j <= j1; ++j) {
      for (int i = i0; i <= i1; ++i) {
        const std::size_t c = static_cast<std::size_t>(j) * planColumns_ + i;
        for (int k = planStart_[c]; k < planStart_[c + 1]; ++k)
          out.push_back(planBodies_[static_cast<std::size_t>(k)]);
      }
    }
  }
  out.insert(out.end(), planApart_.begin(), planApart_.end());
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  for (int position : out) {
    if (!Indexes(bodies, position)) return false;
  }
  return true;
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
