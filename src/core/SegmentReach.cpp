/*
 * Prepares both sides of the test in TSegmentReachTest::Meets: a box grown once for rounding, and
 * a segment reduced to start, run and inverse run per axis.
 */
#include "core/SegmentReach.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kSegmentRounding = TSegmentReachTest::kRounding;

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
  // Returning here keeps the default everywhere_ = true, so unusable input rules out no segment.
  if (!box || !std::isfinite(perLength)) return;
  magnitude_ = std::max(MagnitudeOf(min), MagnitudeOf(max));
  // The added 1 keeps the growth above zero at the origin: magnitude 0 gives 1e-9, magnitude 999
  // gives 1e-6.
  const double grow = kSegmentRounding * (1 + magnitude_);
  min_ = {min.x - grow, min.y - grow, min.z - grow};
  max_ = {max.x + grow, max.y + grow, max.z + grow};
  perLength_ = std::fabs(perLength);
  everywhere_ = false;
}

TSegmentReach TSegmentReach::Everywhere() {
  return {};
}

// Members initialize in declaration order, so run_ must stay declared ahead of inverse_ and
// length_, which read it.
TSegmentReachTest::TSegmentReachTest(const TXYZ& a, const TXYZ& b)
    : from_{a.x, a.y, a.z},
      run_{b.x - a.x, b.y - a.y, b.z - a.z},
      inverse_{Inverse(run_[0]), Inverse(run_[1]), Inverse(run_[2])},
      ends_(std::max(MagnitudeOf(a), MagnitudeOf(b))),
      length_(std::sqrt(run_[0] * run_[0] + run_[1] * run_[1] + run_[2] * run_[2])) {}
