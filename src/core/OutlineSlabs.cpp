// Sides of an outline filed by horizontal slabs (see OutlineSlabs.h).

#include "core/OutlineSlabs.h"

#include <algorithm>
#include <cmath>

#include "core/CommonFunctions.h"

TOutlineSlabs::TOutlineSlabs(const TAXYZ& ring) : ring_(ring) {
  // The sides PointInPolygon2D goes over: the ring closed unless it repeats its first point.
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i + 1 < n; ++i) sides_.push_back({ring[i], ring[i + 1]});
  if (n > 0 && !SamePoint2D(ring[0], ring[n - 1], kSamePointTolerance)) sides_.push_back({ring[n - 1], ring[0]});
  if (sides_.empty()) return;
  y0_ = y1_ = sides_[0].first.y;
  for (const auto& [I, J] : sides_) {
    y0_ = std::min({y0_, I.y, J.y});
    y1_ = std::max({y1_, I.y, J.y});
  }
  if (!std::isfinite(y0_) || !std::isfinite(y1_) || !(y1_ > y0_)) return;
  slabs_.resize(std::max<std::size_t>(1, sides_.size() / 2));
  height_ = (y1_ - y0_) / static_cast<double>(slabs_.size());
  for (std::size_t k = 0; k < sides_.size(); ++k) {
    const auto& [I, J] = sides_[k];
    for (std::size_t s = SlabOf(std::min(I.y, J.y)); s <= SlabOf(std::max(I.y, J.y)); ++s) slabs_[s].push_back(k);
  }
}

bool TOutlineSlabs::Inside(const TXYZ& p) const {
  if (slabs_.empty() || !std::isfinite(p.y)) return PointInPolygon2D(ring_, p);
  bool inside = false;
  for (const std::size_t k : slabs_[SlabOf(p.y)]) {
    const auto& [I, J] = sides_[k];
    if ((p.y >= I.y && p.y < J.y) || (p.y >= J.y && p.y < I.y)) {
      const double xc = (J.x - I.x) * (p.y - I.y) / (J.y - I.y) + I.x;
      if (p.x < xc) inside = !inside;
    }
  }
  return inside;
}

// Rounding in the division can only move a height to the next slab where the slabs meet, and the
// floor does not decrease as the height grows: a side filed from the slab of its lower end to
// the slab of its upper one is in the slab of every height between.
std::size_t TOutlineSlabs::SlabOf(double y) const {
  const double s = std::floor((y - y0_) / height_);
  if (!(s > 0)) return 0;
  return std::min(static_cast<std::size_t>(s), slabs_.size() - 1);
}
