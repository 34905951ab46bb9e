// A segment meets every reach it passes through or comes within its allowance of, and none it
// stays well apart from.

#include "core/SegmentReach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/SpaceRoutines.h"
#include "core/VectorMath.h"

namespace {

// How far the segment a-b stays from the box, along the axis where it is farthest (the box grown by
// this on every side just holds a point of the segment), by a search along the segment (the
// distance is convex along a line) in long double.
long double SegmentToBox(const TXYZ& a, const TXYZ& b, const TXYZ& min, const TXYZ& max) {
  const auto at = [&](long double t) {
    const long double p[3] = {a.x + t * ((long double)b.x - a.x), a.y + t * ((long double)b.y - a.y),
                              a.z + t * ((long double)b.z - a.z)};
    const long double lo[3] = {min.x, min.y, min.z};
    const long double hi[3] = {max.x, max.y, max.z};
    long double farthest = 0;
    for (int k = 0; k < 3; ++k) farthest = std::max({farthest, lo[k] - p[k], p[k] - hi[k]});
    return farthest;
  };
  long double lo = 0, hi = 1;
  for (int i = 0; i < 200; ++i) {
    const long double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (at(m1) <= at(m2)) {
      hi = m2;
    } else {
      lo = m1;
    }
  }
  return std::min({at(lo), at(0), at(1)});
}

}  // namespace

TEST(SegmentReach, ASegmentMeetsTheReachesItComesWithinItsAllowanceOfAndNoOthers) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> at(-130, 130);
  std::uniform_real_distribution<double> size(0, 15);
  int met = 0, missed = 0;
  for (const double perLength : {0.0, 1e-9, 1e-4}) {
    SCOPED_TRACE(perLength);
    for (int s = 0; s < 20000; ++s) {
      const TXYZ min = MakeXYZ(at(random) / 2, at(random) / 2, at(random) / 10);
      const TXYZ max =
          MakeXYZ(min.x + size(random), min.y + size(random), s % 11 == 0 ? min.z : min.z + size(random));
      const TSegmentReach reach(min, max, perLength);
      ASSERT_FALSE(reach.IsEverywhere());
      const TXYZ a = MakeXYZ(at(random), at(random), at(random) / 4);
      TXYZ b = s % 3 == 0 ? MakeXYZ(a.x, a.y, a.z - 50) : MakeXYZ(at(random), at(random), at(random) / 4);
      if (s % 5 == 0) {
        // Ending just outside or just inside a corner, or on a side's plane.
        const double off = (s % 2 == 0 ? 1 : -1) * std::pow(10.0, -(s % 9));
        b = MakeXYZ(max.x + off, max.y + off, s % 4 == 0 ? max.z : max.z + off);
      }
      const bool meets = TSegmentReachTest(a, b).Meets(reach);
      const long double apart = SegmentToBox(a, b, min, max);
      const double length =
          std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
      // The allowance lies between these for these coordinates.
      const double least = perLength * length * length;
      const double most = perLength * (200 + length) * length;
      if (apart <= least) {
        ASSERT_TRUE(meets) << "segment " << s << " apart " << (double)apart;
      } else if (apart > most + 1e-6) {
        ASSERT_FALSE(meets) << "segment " << s << " apart " << (double)apart << " a " << a.x << "," << a.y
                            << "," << a.z << " b " << b.x << "," << b.y << "," << b.z << " min " << min.x
                            << "," << min.y << "," << min.z << " max " << max.x << "," << max.y << ","
                            << max.z;
      }
      (meets ? met : missed) += 1;
    }
  }
  EXPECT_GT(met, 3000);
  EXPECT_GT(missed, 20000);
}

TEST(SegmentReach, AReachOfNoNumbersOrReversedIsEverywhere) {
  const struct {
    const char* name;
    TXYZ min;
    TXYZ max;
    double perLength;
  } cases[] = {
      {"not a number", MakeXYZ(NAN, 0, 0), MakeXYZ(1, 1, 1), 0},
      {"infinite", MakeXYZ(0, 0, 0), MakeXYZ(INFINITY, 1, 1), 0},
      {"reversed", MakeXYZ(0, 2, 0), MakeXYZ(1, 1, 1), 0},
      {"allowance not a number", MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1), NAN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TSegmentReach reach(c.min, c.max, c.perLength);
    EXPECT_TRUE(reach.IsEverywhere());
    EXPECT_TRUE(TSegmentReachTest(MakeXYZ(100, 100, 100), MakeXYZ(200, 100, 100)).Meets(reach));
  }
  // A segment of no numbers meets every reach.
  const TSegmentReach box(MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1), 0);
  EXPECT_TRUE(TSegmentReachTest(MakeXYZ(NAN, 100, 100), MakeXYZ(200, 100, 100)).Meets(box));
  EXPECT_FALSE(TSegmentReachTest(MakeXYZ(100, 100, 100), MakeXYZ(200, 100, 100)).Meets(box));
}

TEST(SegmentReach, TheTreeGivesExactlyTheItemsBothTestsPass) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> at(-100, 100);
  std::uniform_real_distribution<double> size(0, 15);
  std::uniform_real_distribution<double> inset(0, 3);
  for (const int count : {0, 1, 4, 5, 17, 600}) {
    SCOPED_TRACE(count);
    std::vector<TSegmentReachTree::TItem> items;
    for (int i = 0; i < count; ++i) {
      const TXYZ min = MakeXYZ(at(random), at(random), at(random) / 5);
      const TXYZ max = MakeXYZ(min.x + size(random), min.y + size(random), min.z + size(random));
      // Reaches inside their boxes, some flat, some everywhere; allowances from none to large.
      const double d = std::min(inset(random), std::min({max.x - min.x, max.y - min.y, max.z - min.z}) / 2);
      const double perLength = i % 7 == 0 ? 1e-4 : (i % 3 == 0 ? 1e-9 : 0);
      TSegmentReach reach(AddXYZ(min, MakeXYZ(d, d, d)), AddXYZ(max, MakeXYZ(-d, -d, -d)), perLength);
      if (i % 50 == 3) reach = TSegmentReach::Everywhere();
      items.push_back({min, max, reach});
    }
    // Boxes that are not numbers: met whenever their reach is.
    items.push_back(
        {MakeXYZ(NAN, 0, 0), MakeXYZ(1, 1, 1), TSegmentReach(MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1), 0)});
    items.push_back({MakeXYZ(0, 0, 0), MakeXYZ(INFINITY, 1, 1), TSegmentReach::Everywhere()});
    const TSegmentReachTree tree(items);
    std::vector<int> got;
    std::size_t met = 0;
    for (int s = 0; s < 400; ++s) {
      const TXYZ a = MakeXYZ(at(random) * 1.3, at(random) * 1.3, at(random) / 4);
      const TXYZ b = s % 3 == 0 ? MakeXYZ(a.x, a.y, a.z - 50)
                                : MakeXYZ(at(random) * 1.3, at(random) * 1.3, at(random) / 4);
      tree.Crossing(a, b, got);
      std::vector<int> expected;
      const TSegmentReachTest segment(a, b);
      for (std::size_t i = 0; i < items.size(); ++i) {
        const TSegmentReachTree::TItem& item = items[i];
        const bool finite = std::isfinite(item.BoxMin.x + item.BoxMin.y + item.BoxMin.z + item.BoxMax.x +
                                          item.BoxMax.y + item.BoxMax.z);
        if ((!finite || SegmentBoxOverlap(a, b, item.BoxMin, item.BoxMax)) && segment.Meets(item.Reach)) {
          expected.push_back(static_cast<int>(i));
        }
      }
      ASSERT_EQ(got, expected) << "segment " << s;
      met += got.size();
    }
    if (count == 600) {
      EXPECT_GT(met, 1000u);
    }
  }
}
