#include "views/scene/ScenePicking.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace {

using TClip = std::array<double, 4>;

struct TRect {
  double x1, y1, x2, y2;
};

TClip Lerp(const TClip& a, const TClip& b, double t) {
  TClip r{};
  for (int i = 0; i < 4; ++i) r[i] = a[i] + (b[i] - a[i]) * t;
  return r;
}

// Cuts the segment to the near side of the view volume (z >= -w, w > 0); false when nothing of
// it is in front of the camera.
bool ClipToNear(TClip& a, TClip& b) {
  constexpr double kEps = 1e-9;
  const double da = a[2] + a[3];
  const double db = b[2] + b[3];
  if (da < 0 && db < 0) return false;
  if (da < 0) a = Lerp(a, b, da / (da - db));
  if (db < 0) b = Lerp(b, a, db / (db - da));
  return a[3] > kEps && b[3] > kEps;
}

// Liang-Barsky: the parameter range of the segment p0 + t (p1 - p0), t in [0, 1], inside the
// rectangle, or nothing.
std::optional<std::pair<double, double>> CutByRect(double x0, double y0, double x1, double y1, const TRect& r) {
  double t0 = 0;
  double t1 = 1;
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - r.x1, r.x2 - x0, y0 - r.y1, r.y2 - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return std::nullopt;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return std::nullopt;
  }
  return std::make_pair(t0, t1);
}

// The nearest depth at which the segment a-b (scene points) crosses the rectangle, if it does.
std::optional<double> SegmentHit(const TSceneProjection& projection, const TMatrix4d& toScene, const TVector3f& a,
                                 const TVector3f& b, const TRect& rect) {
  TClip ca = projection.Clip(TransformPoint(toScene, ToVec3d(a)));
  TClip cb = projection.Clip(TransformPoint(toScene, ToVec3d(b)));
  if (!ClipToNear(ca, cb)) return std::nullopt;
  const TVec3d sa = projection.NdcToScreen(ca[0] / ca[3], ca[1] / ca[3], ca[2] / ca[3]);
  const TVec3d sb = projection.NdcToScreen(cb[0] / cb[3], cb[1] / cb[3], cb[2] / cb[3]);
  const auto range = CutByRect(sa.x, sa.y, sb.x, sb.y, rect);
  if (!range) return std::nullopt;
  // Depth is affine along the projected segment.
  const double d0 = sa.z + (sb.z - sa.z) * range->first;
  const double d1 = sa.z + (sb.z - sa.z) * range->second;
  return std::min(d0, d1);
}

std::optional<double> LinesHit(const TSceneNode& node, const TSceneProjection& projection, const TRect& rect) {
  const TLinesData& lines = node.Lines();
  const TMatrix4d toScene = node.AbsoluteMatrix();
  const std::size_t step = lines.SplineMode == TLineSplineMode::Segments ? 2 : 1;
  std::optional<double> best;
  for (std::size_t i = 0; i + 1 < lines.Nodes.size(); i += step) {
    const auto depth = SegmentHit(projection, toScene, lines.Nodes[i], lines.Nodes[i + 1], rect);
    if (depth && (!best || *depth < *best)) best = depth;
  }
  return best;
}

void CollectHits(TSceneNode& node, const TSceneProjection& projection, const TRect& rect,
                 std::vector<TPickHit>& hits) {
  for (const auto& child : node.Children()) {
    if (!child->Visible) continue;
    if (child->Kind() == TSceneNodeKind::Lines) {
      if (const auto depth = LinesHit(*child, projection, rect)) hits.push_back({child.get(), *depth});
    }
    CollectHits(*child, projection, rect, hits);
  }
}

}  // namespace

std::vector<TPickHit> PickLineNodes(TSceneNode& root, const TSceneProjection& projection, double x1, double y1,
                                    double x2, double y2, int maxHits) {
  // Whole pixels: pixel x covers x to x + 1 (its centre at x + 0.5).
  const TRect rect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
  std::vector<TPickHit> hits;
  CollectHits(root, projection, rect, hits);
  // Stable: hits at one depth keep their drawing order.
  std::stable_sort(hits.begin(), hits.end(), [](const TPickHit& a, const TPickHit& b) { return a.Depth < b.Depth; });
  if (maxHits >= 0 && hits.size() > static_cast<std::size_t>(maxHits)) hits.resize(static_cast<std::size_t>(maxHits));
  return hits;
}

TSceneNode* FirstHitOfClass(const std::vector<TPickHit>& hits, std::string_view className) {
  for (const TPickHit& hit : hits)
    if (hit.Node != nullptr && className == hit.Node->ClassName()) return hit.Node;
  return nullptr;
}
