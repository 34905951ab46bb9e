// A segment meets every reach it passes through or comes within its allowance of, and none it
// stays well apart from; the plan grid over boxes and reaches gives exactly the items a segment
// passes both tests of, for scenes of scattered, wide, flat, lined-up and missing items and for
// segments that pass just within or just beyond an item's allowance.

#include "core/SegmentReach.h"
#include "core/SegmentReachGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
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


using TItem = TSegmentReachGrid::TItem;

// The items whose box the segment is not wholly beyond on one side (a box of no numbers never)
// and whose reach it meets, one by one.
std::vector<int> ItemsBothTestsPass(const std::vector<TItem>& items, const TXYZ& a, const TXYZ& b) {
  std::vector<int> expected;
  const TSegmentReachTest segment(a, b);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TItem& item = items[i];
    const bool finite = std::isfinite(item.BoxMin.x + item.BoxMin.y + item.BoxMin.z + item.BoxMax.x +
                                      item.BoxMax.y + item.BoxMax.z);
    if ((!finite || SegmentBoxOverlap(a, b, item.BoxMin, item.BoxMax)) && segment.Meets(item.Reach)) {
      expected.push_back(static_cast<int>(i));
    }
  }
  return expected;
}

// Items with reaches inside their boxes; every 7th with a large allowance per length.
TItem RandomItem(std::mt19937& random, int i, double spread, double flatShare) {
  std::uniform_real_distribution<double> at(-spread, spread);
  std::uniform_real_distribution<double> size(0, 15);
  std::uniform_real_distribution<double> inset(0, 3);
  std::uniform_real_distribution<double> unit(0, 1);
  const TXYZ min = MakeXYZ(at(random), at(random), at(random) / 5);
  const bool flat = unit(random) < flatShare;
  const TXYZ max = MakeXYZ(min.x + size(random), flat ? min.y : min.y + size(random), min.z + size(random));
  const double d = std::min(inset(random), std::min({max.x - min.x, max.y - min.y, max.z - min.z}) / 2);
  const double perLength = i % 7 == 0 ? 1e-4 : (i % 3 == 0 ? 1e-9 : 0);
  return {min, max, TSegmentReach(AddXYZ(min, MakeXYZ(d, d, d)), AddXYZ(max, MakeXYZ(-d, -d, -d)), perLength)};
}

struct TScene {
  std::string name;
  std::vector<TItem> items;
};

std::vector<TScene> Scenes() {
  std::mt19937 random(11);
  std::vector<TScene> scenes;
  scenes.push_back({"none", {}});
  {
    TScene one{"one item", {RandomItem(random, 0, 50, 0)}};
    scenes.push_back(one);
  }
  for (const int count : {5, 40, 600, 3000}) {
    TScene scene{"scattered " + std::to_string(count), {}};
    for (int i = 0; i < count; ++i) scene.items.push_back(RandomItem(random, i, 100, 0.1));
    // A relief-like item under everything, one reaching everywhere, one of no numbers.
    scene.items.insert(scene.items.begin() + count / 2,
                       {MakeXYZ(-120, -120, -30), MakeXYZ(120, 120, 5),
                        TSegmentReach(MakeXYZ(-120, -120, -30), MakeXYZ(120, 120, 5), 1e-9)});
    scene.items.push_back({MakeXYZ(0, 0, 0), MakeXYZ(3, 3, 3), TSegmentReach::Everywhere()});
    scene.items.push_back(
        {MakeXYZ(NAN, 0, 0), MakeXYZ(1, 1, 1), TSegmentReach(MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1), 0)});
    scenes.push_back(scene);
  }
  {
    // Houses' allowances only (a few units of rounding per metre): the walk's widening is then a
    // hair, and which cells and items a column reads is decided by the items' own extents.
    TScene tight{"tight allowances", {}};
    for (int i = 0; i < 400; ++i) {
      TItem item = RandomItem(random, i, 120, 0);
      const TSegmentReach& r = item.Reach;
      item.Reach = TSegmentReach(r.Min(), r.Max(), i % 2 == 0 ? 0 : 1e-12);
      tight.items.push_back(item);
    }
    scenes.push_back(tight);
  }
  {
    // Lined up along x: the grid is one row high.
    TScene row{"a row", {}};
    for (int i = 0; i < 100; ++i) {
      const TXYZ min = MakeXYZ(i * 7.0, 5, 0);
      const TXYZ max = MakeXYZ(i * 7.0 + 4, 5, 10);
      row.items.push_back({min, max, TSegmentReach(min, max, i % 2 == 0 ? 1e-4 : 0)});
    }
    scenes.push_back(row);
  }
  {
    // Far from the origin, as in projected coordinates.
    TScene far{"far from the origin", {}};
    for (int i = 0; i < 200; ++i) {
      TItem item = RandomItem(random, i, 300, 0);
      const TXYZ shift = MakeXYZ(4.2e5, 6.1e6, 120);
      const TSegmentReach& r = item.Reach;
      far.items.push_back({AddXYZ(item.BoxMin, shift), AddXYZ(item.BoxMax, shift),
                           TSegmentReach(AddXYZ(r.Min(), shift), AddXYZ(r.Max(), shift), r.PerLength())});
    }
    scenes.push_back(far);
  }
  return scenes;
}

// Segments of every kind over the items' area, and for some items segments passing beside their
// reach in plan at a share of the largest allowance the segment can have.
std::vector<std::pair<TXYZ, TXYZ>> Segments(const std::vector<TItem>& items, std::mt19937& random) {
  TXYZ lo = MakeXYZ(-100, -100, -20);
  TXYZ hi = MakeXYZ(100, 100, 20);
  for (const TItem& item : items) {
    if (!std::isfinite(item.BoxMin.x + item.BoxMax.x + item.BoxMin.y + item.BoxMax.y)) continue;
    if (item.BoxMax.x - item.BoxMin.x > 200) continue;
    lo = MakeXYZ(std::min(lo.x, item.BoxMin.x), std::min(lo.y, item.BoxMin.y), std::min(lo.z, item.BoxMin.z));
    hi = MakeXYZ(std::max(hi.x, item.BoxMax.x), std::max(hi.y, item.BoxMax.y), std::max(hi.z, item.BoxMax.z));
  }
  if (hi.x - lo.x > 1e5) {
    lo = MakeXYZ(4.2e5 - 400, 6.1e6 - 400, 0);
    hi = MakeXYZ(4.2e5 + 400, 6.1e6 + 400, 200);
  }
  std::uniform_real_distribution<double> unit(0, 1);
  const auto inside = [&](double grow) {
    return MakeXYZ(lo.x - grow + unit(random) * (hi.x - lo.x + 2 * grow),
                   lo.y - grow + unit(random) * (hi.y - lo.y + 2 * grow), lo.z + unit(random) * (hi.z - lo.z));
  };
  std::vector<std::pair<TXYZ, TXYZ>> segments;
  for (int s = 0; s < 300; ++s) {
    const TXYZ a = inside(30);
    switch (s % 5) {
      case 0:  // upright
        segments.push_back({a, MakeXYZ(a.x, a.y, a.z - 50)});
        break;
      case 1:  // along y
        segments.push_back({a, MakeXYZ(a.x + unit(random), a.y + (unit(random) - 0.5) * 400, a.z)});
        break;
      case 2:  // short
        segments.push_back({a, AddXYZ(a, MakeXYZ(unit(random) * 3, unit(random) * 3, unit(random)))});
        break;
      default:
        segments.push_back({a, inside(200)});
    }
  }
  // Beside a reach: from far off, along y (or along x), passing its side at a share of the
  // allowance of a 300 m segment there.
  for (std::size_t i = 0; i < items.size(); i += 3) {
    const TSegmentReach& reach = items[i].Reach;
    if (reach.IsEverywhere() || !std::isfinite(items[i].BoxMin.x)) continue;
    const double length = 300;
    const double allowance = reach.PerLength() * (std::max(reach.Magnitude(), 1.0) + length) * length;
    for (const double share : {0.3, 0.9, 1.5, 4.0}) {
      const double off = share * allowance + 1e-7;
      const double z = (reach.Min().z + reach.Max().z) / 2;
      if (i % 2 == 0) {
        const double x = reach.Max().x + off;
        const double y = (reach.Min().y + reach.Max().y) / 2;
        segments.push_back({MakeXYZ(x, y - length / 2, z), MakeXYZ(x + 0.01, y + length / 2, z)});
      } else {
        const double y = reach.Min().y - off;
        const double x = (reach.Min().x + reach.Max().x) / 2;
        segments.push_back({MakeXYZ(x - length / 2, y, z), MakeXYZ(x + length / 2, y - 0.01, z)});
      }
    }
  }
  // Along each side of a reach in plan, just inside it: a grid that files an item in fewer cells
  // than its reach covers misses it where a cell's border falls near that side.
  for (const TItem& item : items) {
    const TSegmentReach& reach = item.Reach;
    if (reach.IsEverywhere() || !std::isfinite(item.BoxMin.x) || reach.Max().x - reach.Min().x > 200) continue;
    const double d = 1e-4;
    const TXYZ lo = reach.Min();
    const TXYZ hi = reach.Max();
    const double z = (lo.z + hi.z) / 2;
    if (hi.x - lo.x > 2 * d) {
      segments.push_back({MakeXYZ(lo.x + d, lo.y - 100, z), MakeXYZ(lo.x + d, hi.y + 100, z)});
      segments.push_back({MakeXYZ(hi.x - d, lo.y - 100, z), MakeXYZ(hi.x - d, hi.y + 100, z)});
    }
    if (hi.y - lo.y > 2 * d) {
      segments.push_back({MakeXYZ(lo.x - 100, lo.y + d, z), MakeXYZ(hi.x + 100, lo.y + d, z)});
      segments.push_back({MakeXYZ(lo.x - 100, hi.y - d, z), MakeXYZ(hi.x + 100, hi.y - d, z)});
    }
  }
  // Ending exactly on a side's plane of a box from outside it, and lying in that plane: the box
  // test lets through a segment that only touches a side, on each of the six.
  for (std::size_t i = 0; i < items.size(); i += 2) {
    const TItem& item = items[i];
    if (!std::isfinite(item.BoxMin.x + item.BoxMax.x + item.BoxMin.y + item.BoxMax.y + item.BoxMin.z +
                       item.BoxMax.z) ||
        item.BoxMax.x - item.BoxMin.x > 200)
      continue;
    const TXYZ lo = item.BoxMin;
    const TXYZ hi = item.BoxMax;
    const TXYZ mid = MakeXYZ((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
    for (int axis = 0; axis < 3; ++axis) {
      for (const bool high : {false, true}) {
        TXYZ on = mid;
        TXYZ off = mid;
        TXYZ along = mid;
        double& onValue = axis == 0 ? on.x : axis == 1 ? on.y : on.z;
        double& offValue = axis == 0 ? off.x : axis == 1 ? off.y : off.z;
        double& alongValue = axis == 0 ? along.x : axis == 1 ? along.y : along.z;
        onValue = high ? (axis == 0 ? hi.x : axis == 1 ? hi.y : hi.z) : (axis == 0 ? lo.x : axis == 1 ? lo.y : lo.z);
        offValue = onValue + (high ? 5 : -5);
        alongValue = onValue;
        (axis == 2 ? along.x : along.z) += 7;
        segments.push_back({off, on});
        segments.push_back({on, along});
      }
    }
  }
  // Segments of no numbers.
  segments.push_back({MakeXYZ(NAN, 0, 0), MakeXYZ(10, 10, 0)});
  segments.push_back({MakeXYZ(0, 0, 0), MakeXYZ(INFINITY, 10, 0)});
  return segments;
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

// The slab test written plainly, one axis after another with an early answer: what Meets must
// answer, bit for bit, however it is arranged.
bool PlainMeets(const TXYZ& a, const TXYZ& b, const TSegmentReach& reach) {
  if (reach.IsEverywhere()) return true;
  const double slack = TSegmentReachTest(a, b).Slack(reach.PerLength(), reach.Magnitude());
  const double from[3] = {a.x, a.y, a.z};
  const double run[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  const double lo[3] = {reach.Min().x - slack, reach.Min().y - slack, reach.Min().z - slack};
  const double hi[3] = {reach.Max().x + slack, reach.Max().y + slack, reach.Max().z + slack};
  double enter = 0;
  double leave = 1;
  for (int k = 0; k < 3; ++k) {
    if (run[k] == 0) {
      if (from[k] < lo[k] || from[k] > hi[k]) return false;
      continue;
    }
    const double inverse = 1 / run[k];
    double t1 = (lo[k] - from[k]) * inverse;
    double t2 = (hi[k] - from[k]) * inverse;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) enter = t1;
    if (t2 < leave) leave = t2;
    if (enter > leave) return false;
  }
  return true;
}

TEST(SegmentReach, MeetsAnswersAsThePlainSlabTest) {
  std::mt19937 random(17);
  std::uniform_real_distribution<double> at(-60, 60);
  std::uniform_real_distribution<double> size(0, 20);
  std::uniform_int_distribution<int> kind(0, 9);
  int met = 0, missed = 0, straight = 0;
  for (int s = 0; s < 300000; ++s) {
    const TXYZ min = MakeXYZ(at(random), at(random), at(random) / 3);
    const TXYZ max = MakeXYZ(min.x + size(random), min.y + size(random), min.z + size(random));
    const TSegmentReach reach(min, max, s % 4 == 0 ? 0.0 : 1e-6 * (s % 7));
    const double lo[3] = {reach.Min().x, reach.Min().y, reach.Min().z};
    const double hi[3] = {reach.Max().x, reach.Max().y, reach.Max().z};
    double a[3] = {at(random), at(random), at(random) / 3};
    double b[3] = {at(random), at(random), at(random) / 3};
    // Along one or two axes the segment may stay put, start or end on a side's plane (or a hair
    // beside it), run a distance too small to invert, or have no numbers.
    for (int k = 0; k < 3; ++k) {
      switch (kind(random)) {
        case 0: b[k] = a[k]; break;
        case 1: a[k] = lo[k]; break;
        case 2: b[k] = hi[k]; break;
        case 3: a[k] = b[k] = std::nextafter(hi[k], INFINITY); break;
        case 4: a[k] = lo[k]; b[k] = std::nextafter(lo[k], s % 2 == 0 ? INFINITY : -INFINITY); break;
        case 5: if (s % 97 == 0) a[k] = s % 2 == 0 ? NAN : INFINITY; break;
        default: break;
      }
    }
    if (s % 8 == 0) {
      // Leaving from the corner of the reach widened by its allowance: the segment touches it in
      // that point only (the far end sets the allowance, the reach's own is 0).
      b[0] = 200 + s % 3, b[1] = 201, b[2] = 202;
      const double slack = TSegmentReachTest(MakeXYZ(0, 0, 0), MakeXYZ(b[0], b[1], b[2])).Slack(0, 0);
      for (int k = 0; k < 3; ++k) a[k] = hi[k] + slack;
    }
    const TXYZ pa = MakeXYZ(a[0], a[1], a[2]);
    const TXYZ pb = MakeXYZ(b[0], b[1], b[2]);
    const bool plain = PlainMeets(pa, pb, reach);
    ASSERT_EQ(TSegmentReachTest(pa, pb).Meets(reach), plain)
        << "segment " << s << " a " << a[0] << "," << a[1] << "," << a[2] << " b " << b[0] << "," << b[1] << ","
        << b[2];
    if (s % 8 == 0) {
      ASSERT_TRUE(plain) << "segment " << s;
    }
    (plain ? met : missed) += 1;
    if (a[0] == b[0] || a[1] == b[1] || a[2] == b[2]) ++straight;
  }
  EXPECT_GT(met, 30000);
  EXPECT_GT(missed, 30000);
  EXPECT_GT(straight, 30000);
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

TEST(SegmentReach, TheGridGivesExactlyTheItemsBothTestsPass) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> at(-100, 100);
  std::uniform_real_distribution<double> size(0, 15);
  std::uniform_real_distribution<double> inset(0, 3);
  for (const int count : {0, 1, 4, 5, 17, 600}) {
    SCOPED_TRACE(count);
    std::vector<TSegmentReachItem> items;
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
    const TSegmentReachGrid grid(items);
    std::vector<int> got;
    std::size_t met = 0;
    for (int s = 0; s < 400; ++s) {
      const TXYZ a = MakeXYZ(at(random) * 1.3, at(random) * 1.3, at(random) / 4);
      const TXYZ b = s % 3 == 0 ? MakeXYZ(a.x, a.y, a.z - 50)
                                : MakeXYZ(at(random) * 1.3, at(random) * 1.3, at(random) / 4);
      grid.Crossing(a, b, got);
      const std::vector<int> expected = ItemsBothTestsPass(items, a, b);
      ASSERT_EQ(got, expected) << "segment " << s;
      met += got.size();
    }
    if (count == 600) {
      EXPECT_GT(met, 1000u);
    }
  }
}

TEST(SegmentReach, TheGridFindsTheItemsMetWithinTheirAllowanceBesideThemAndFarFromTheOrigin) {
  std::mt19937 random(3);
  std::size_t beside = 0;
  for (const TScene& scene : Scenes()) {
    SCOPED_TRACE(scene.name);
    const TSegmentReachGrid grid(scene.items);
    std::vector<int> got;
    std::size_t met = 0;
    for (const auto& [a, b] : Segments(scene.items, random)) {
      grid.Crossing(a, b, got);
      const std::vector<int> expected = ItemsBothTestsPass(scene.items, a, b);
      ASSERT_EQ(got, expected) << "segment " << a.x << "," << a.y << "," << a.z << " - " << b.x << "," << b.y
                               << "," << b.z;
      met += got.size();
      for (int k : got) {
        const TSegmentReach& reach = scene.items[static_cast<std::size_t>(k)].Reach;
        if (reach.IsEverywhere()) continue;
        // Met only through the allowance: the segment stays outside the reach in plan.
        const bool outside = std::min(a.x, b.x) > reach.Max().x || std::max(a.y, b.y) < reach.Min().y;
        if (outside) ++beside;
      }
    }
    if (scene.items.size() > 100) {
      EXPECT_GT(met, 200u);
    }
  }
  // Enough items met only within their allowance beside them to tell a grid that forgets it.
  EXPECT_GT(beside, 100u);
}

TEST(SegmentReach, TheGridsWalkGivesTheItemsInBatchesNoNearerToTheStartThanTheirDistances) {
  std::mt19937 random(23);
  std::size_t bounded = 0;
  for (const TScene& scene : Scenes()) {
    SCOPED_TRACE(scene.name);
    const TSegmentReachGrid grid(scene.items);
    for (const auto& [a, b] : Segments(scene.items, random)) {
      const TSegmentReachTest segment(a, b);
      std::vector<int> all;
      std::vector<int> batch;
      std::vector<int> inner;
      double least = 0;
      double previous = 0;
      TSegmentReachGrid::TWalk walk = grid.WalkFrom(segment, a, b);
      while (walk.Next(batch, least)) {
        ASSERT_TRUE(std::is_sorted(batch.begin(), batch.end()));
        ASSERT_GE(least, previous);
        previous = least;
        // A walk of the same thread within this one finds the same items.
        grid.Crossing(a, b, inner);
        ASSERT_EQ(inner, ItemsBothTestsPass(scene.items, a, b));
        for (int k : batch) {
          // Every point of the segment within the item's reach widened by the segment's allowance
          // (where a crossing with it can lie) lies at least `least` from a.
          const TSegmentReach& reach = scene.items[static_cast<std::size_t>(k)].Reach;
          if (reach.IsEverywhere() || !std::isfinite(a.x + a.y + a.z + b.x + b.y + b.z)) {
            ASSERT_EQ(least, 0);
            continue;
          }
          const long double slack = segment.Slack(reach.PerLength(), reach.Magnitude());
          const long double from[3] = {a.x, a.y, a.z};
          const long double run[3] = {(long double)b.x - a.x, (long double)b.y - a.y, (long double)b.z - a.z};
          const long double lo[3] = {reach.Min().x - slack, reach.Min().y - slack, reach.Min().z - slack};
          const long double hi[3] = {reach.Max().x + slack, reach.Max().y + slack, reach.Max().z + slack};
          long double enter = 0, leave = 1;
          for (int axis = 0; axis < 3; ++axis) {
            if (run[axis] == 0) {
              if (from[axis] < lo[axis] || from[axis] > hi[axis]) enter = 2;
              continue;
            }
            long double t1 = (lo[axis] - from[axis]) / run[axis], t2 = (hi[axis] - from[axis]) / run[axis];
            if (t1 > t2) std::swap(t1, t2);
            enter = std::max(enter, t1);
            leave = std::min(leave, t2);
          }
          if (enter > leave) continue;  // met only by the rounding allowance of the test
          const long double length = std::sqrt(run[0] * run[0] + run[1] * run[1] + run[2] * run[2]);
          ASSERT_LE(least, enter * length) << "item " << k;
          if (least > 0) ++bounded;
        }
        all.insert(all.end(), batch.begin(), batch.end());
      }
      std::sort(all.begin(), all.end());
      ASSERT_TRUE(std::adjacent_find(all.begin(), all.end()) == all.end());
      ASSERT_EQ(all, ItemsBothTestsPass(scene.items, a, b));
    }
  }
  // Batches far along the segments carry distances that can end a search early.
  EXPECT_GT(bounded, 1000u);
}
