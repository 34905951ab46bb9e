#include "core/SegmentReach.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The rounding of a point along a segment, or of a reach's own coordinates, is far below this
// share of the coordinates' magnitude.
constexpr double kSegmentRounding = 1e-9;

double MagnitudeOf(const TXYZ& p) {
  return std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
}

// One over a run, 0 for none (an axis the segment does not move on is tested apart).
double Inverse(double run) {
  return run != 0 ? 1 / run : 0;
}

bool Finite(const TXYZ& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

TSegmentReach::TSegmentReach(const TXYZ& min, const TXYZ& max, double perLength) {
  const bool box = Finite(min) && Finite(max) && min.x <= max.x && min.y <= max.y && min.z <= max.z;
  if (!box || !std::isfinite(perLength)) return;
  magnitude_ = std::max(MagnitudeOf(min), MagnitudeOf(max));
  const double grow = kSegmentRounding * (1 + magnitude_);
  min_ = {min.x - grow, min.y - grow, min.z - grow};
  max_ = {max.x + grow, max.y + grow, max.z + grow};
  perLength_ = std::fabs(perLength);
  everywhere_ = false;
}

TSegmentReach TSegmentReach::Everywhere() {
  return {};
}

TSegmentReachTest::TSegmentReachTest(const TXYZ& a, const TXYZ& b)
    : from_{a.x, a.y, a.z},
      run_{b.x - a.x, b.y - a.y, b.z - a.z},
      inverse_{Inverse(run_[0]), Inverse(run_[1]), Inverse(run_[2])},
      ends_(std::max(MagnitudeOf(a), MagnitudeOf(b))),
      length_(std::sqrt(run_[0] * run_[0] + run_[1] * run_[1] + run_[2] * run_[2])) {}

double TSegmentReachTest::Slack(double perLength, double magnitude) const {
  return kSegmentRounding * 2 * ends_ + perLength * (std::max(ends_, magnitude) + length_) * length_;
}

bool TSegmentReachTest::Meets(const TSegmentReach& reach) const {
  if (reach.IsEverywhere()) return true;
  const double slack = Slack(reach.PerLength(), reach.Magnitude());
  const double lo[3] = {reach.Min().x - slack, reach.Min().y - slack, reach.Min().z - slack};
  const double hi[3] = {reach.Max().x + slack, reach.Max().y + slack, reach.Max().z + slack};
  // The segment's parameter range inside every slab of the box (the rounding of a product by one
  // over the run instead of a quotient is far inside the slack); a value that is not a number
  // keeps the reach.
  double enter = 0;
  double leave = 1;
  for (int k = 0; k < 3; ++k) {
    if (run_[k] == 0) {
      if (from_[k] < lo[k] || from_[k] > hi[k]) return false;
      continue;
    }
    double t1 = (lo[k] - from_[k]) * inverse_[k];
    double t2 = (hi[k] - from_[k]) * inverse_[k];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) enter = t1;
    if (t2 < leave) leave = t2;
    if (enter > leave) return false;
  }
  return true;
}
