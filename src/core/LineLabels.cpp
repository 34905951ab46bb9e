#include "core/LineLabels.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr double kDegToRad = std::numbers::pi / 180;
constexpr double kRadToDeg = 180 / std::numbers::pi;

// The range of the box's corners projected onto the direction (nx, ny).
std::pair<double, double> Projected(const TLabelBox& box, double nx, double ny) {
  double lo = box[0].x * nx + box[0].y * ny;
  double hi = lo;
  for (const TXYZ& p : box) {
    const double v = p.x * nx + p.y * ny;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  return {lo, hi};
}

// Whether some edge of `edges` separates the two boxes (touching counts as apart).
bool Separated(const TLabelBox& edges, const TLabelBox& a, const TLabelBox& b) {
  for (std::size_t k = 0; k < edges.size(); ++k) {
    const TXYZ& p = edges[k];
    const TXYZ& q = edges[(k + 1) % edges.size()];
    const double nx = q.y - p.y;
    const double ny = p.x - q.x;
    const double length = std::hypot(nx, ny);
    if (length == 0) continue;
    const auto [alo, ahi] = Projected(a, nx / length, ny / length);
    const auto [blo, bhi] = Projected(b, nx / length, ny / length);
    // Rounding never makes two boxes set edge to edge overlap.
    const double hair = 1e-9 * std::max({std::abs(alo), std::abs(ahi), std::abs(blo), std::abs(bhi), 1.0});
    if (ahi <= blo + hair || bhi <= alo + hair) return true;
  }
  return false;
}

bool WithinFrame(const TLabelBox& box, const std::array<TXYZ, 2>& frame) {
  return std::all_of(box.begin(), box.end(), [&](const TXYZ& p) {
    return p.x >= frame[0].x && p.x <= frame[1].x && p.y >= frame[0].y && p.y <= frame[1].y;
  });
}

// The places along a line of `count` segments to try: the points of the line and the middles
// of its segments, numbered along the line (point k is place 2k, the middle of segment k place
// 2k + 1), from the preferred point ever farther: after it, before it, and so on.
std::vector<std::size_t> CandidatePlaces(std::size_t count, std::size_t preferred) {
  const std::size_t places = 2 * count + 1;
  std::vector<std::size_t> order;
  const std::size_t first = 2 * std::min(preferred, count);
  order.push_back(first);
  for (std::size_t step = 1; order.size() < places; ++step) {
    if (first + step < places) order.push_back(first + step);
    if (step <= first) order.push_back(first - step);
  }
  return order;
}

}  // namespace

double UprightAngle(double degrees) {
  double a = std::fmod(degrees, 360);
  if (a < 0) a += 360;
  if (a > 270) return a - 360;
  if (a > 90) return a - 180;
  return a;
}

TLabelBox TextBox(const TXYZ& origin, double angle, const TLabelExtent& extent) {
  const double c = std::cos(angle * kDegToRad);
  const double s = std::sin(angle * kDegToRad);
  const auto at = [&](double along, double up) {
    return MakeXYZ(origin.x + along * c - up * s, origin.y + along * s + up * c, origin.z);
  };
  return {at(0, -extent.descent), at(extent.width, -extent.descent), at(extent.width, extent.ascent),
          at(0, extent.ascent)};
}

bool LabelBoxesOverlap(const TLabelBox& a, const TLabelBox& b) {
  return !Separated(a, a, b) && !Separated(b, a, b);
}

TLineLabelPlacer::TLineLabelPlacer(std::optional<std::array<TXYZ, 2>> frame) : frame_(std::move(frame)) {}

bool TLineLabelPlacer::Free(const TLabelBox& box) const {
  if (frame_ && !WithinFrame(box, *frame_)) return false;
  return std::none_of(boxes_.begin(), boxes_.end(),
                      [&](const TLabelBox& other) { return LabelBoxesOverlap(box, other); });
}

std::optional<TLineLabel> TLineLabelPlacer::Place(const TAXYZ& line, std::size_t preferred,
                                                  const TLabelExtent& extent, double gap) {
  if (line.size() < 2) return std::nullopt;
  const std::size_t segments = line.size() - 1;
  for (const std::size_t place : CandidatePlaces(segments, preferred)) {
    // The segment the text runs along: the one that leaves the point (the last point: the one
    // that reaches it), or the one whose middle it is.
    const std::size_t k = std::min(place / 2, segments - 1);
    const TXYZ& a = line[k];
    const TXYZ& b = line[k + 1];
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    if (dx == 0 && dy == 0) continue;
    const TXYZ p =
        place % 2 == 1 ? MakeXYZ((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2) : line[place / 2];
    TLineLabel label;
    label.angle = UprightAngle(std::atan2(dy, dx) * kRadToDeg);
    const double c = std::cos(label.angle * kDegToRad);
    const double s = std::sin(label.angle * kDegToRad);
    // Centred over the point along the text, the baseline lifted clear of the line.
    const double along = -extent.width / 2;
    const double up = gap + extent.descent;
    label.origin = MakeXYZ(p.x + along * c - up * s, p.y + along * s + up * c, p.z);
    label.box = TextBox(label.origin, label.angle, extent);
    if (!Free(label.box)) continue;
    label.at = p;
    boxes_.push_back(label.box);
    return label;
  }
  return std::nullopt;
}
