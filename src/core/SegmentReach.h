#pragma once
// Whether a segment can meet something that lies in a box: the segment passes through the box, or
// close enough that the rounding of a point computed along the segment could put it there. Used to
// leave out, exactly, the items no answer along the segment can come from.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "core/GeometryTypes.h"

// Where an item's answers to a segment can lie: within the box, or (on every axis) within
// PerLength * (M + L) * L of it for a segment of length L, M being the largest coordinate magnitude
// of the segment's ends and of the box (answers computed along a long segment drift with its
// length), grown further for the rounding of the test itself. A reach made of numbers that are
// not finite, or with a side reversed, is everywhere.
class TSegmentReach {
 public:
  TSegmentReach() = default;
  TSegmentReach(const TXYZ& min, const TXYZ& max, double perLength);
  static TSegmentReach Everywhere();

  bool IsEverywhere() const { return everywhere_; }
  const TXYZ& Min() const { return min_; }
  const TXYZ& Max() const { return max_; }
  double PerLength() const { return perLength_; }
  double Magnitude() const { return magnitude_; }

 private:
  bool everywhere_ = true;
  TXYZ min_{};
  TXYZ max_{};
  double perLength_ = 0;
  double magnitude_ = 0;
};

// One segment asked against many reaches.
class TSegmentReachTest {
 public:
  // The rounding of a point along a segment, or of a reach's own coordinates, is far below this
  // share of the coordinates' magnitude.
  static constexpr double kRounding = 1e-9;

  TSegmentReachTest(const TXYZ& a, const TXYZ& b);
  // False only when no point of the segment lies within the reach (with its allowance).
  inline bool Meets(const TSegmentReach& reach) const;
  // How far beyond a reach of that allowance per length and magnitude (on every axis) the segment
  // may pass and still meet it; it grows with both. Inline: Meets asks it for every reach.
  double Slack(double perLength, double magnitude) const {
    return kRounding * 2 * ends_ + perLength * (std::max(ends_, magnitude) + length_) * length_;
  }
  // The largest coordinate magnitude of the segment's ends.
  double Ends() const { return ends_; }

 private:
  // Per axis: the segment's start, its run (0 along an axis it does not move on) and one over the run.
  double from_[3] = {0, 0, 0};
  double run_[3] = {0, 0, 0};
  double inverse_[3] = {0, 0, 0};
  double ends_ = 0;
  double length_ = 0;
};

// An item asked about along segments: its box (a segment wholly beyond one of its sides, by the
// strict comparisons of SegmentBoxOverlap, passes it by; a box that is not finite never) and where
// its answers can lie.
struct TSegmentReachItem {
  TXYZ BoxMin;
  TXYZ BoxMax;
  TSegmentReach Reach;
};

// Inline: the grid asks it for every item it meets along a segment.
inline bool TSegmentReachTest::Meets(const TSegmentReach& reach) const {
  if (reach.IsEverywhere()) return true;
  const double slack = Slack(reach.PerLength(), reach.Magnitude());
  const double lo[3] = {reach.Min().x - slack, reach.Min().y - slack, reach.Min().z - slack};
  const double hi[3] = {reach.Max().x + slack, reach.Max().y + slack, reach.Max().z + slack};
  // The segment's parameter range inside every slab of the box (the rounding of a product by one
  // over the run instead of a quotient is far inside the slack); a value that is not a number
  // keeps the reach. The range only narrows from axis to axis, so it is judged once at the end,
  // and each step is a selection rather than a branch whose way a segment cannot foretell.
  double enter = 0;
  double leave = 1;
  bool outside = false;
  for (int k = 0; k < 3; ++k) {
    if (run_[k] == 0) {
      outside |= (from_[k] < lo[k]) | (from_[k] > hi[k]);
      continue;
    }
    const double t1 = (lo[k] - from_[k]) * inverse_[k];
    const double t2 = (hi[k] - from_[k]) * inverse_[k];
    const bool swapped = t1 > t2;
    const double first = swapped ? t2 : t1;
    const double second = swapped ? t1 : t2;
    enter = first > enter ? first : enter;
    leave = second < leave ? second : leave;
  }
  return !outside && !(enter > leave);
}
