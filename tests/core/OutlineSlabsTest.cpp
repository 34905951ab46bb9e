// The outline filed by slabs answers "is the point inside" exactly as PointInPolygon2D does.

#include "core/OutlineSlabs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "core/CommonFunctions.h"

namespace {

// A star-shaped ring of random radii; half of them repeat the first point at the end.
TAXYZ Star(std::mt19937& rng, int corners, bool closed) {
  std::uniform_real_distribution<double> r(5, 50), turn(0.1, 0.9);
  TAXYZ ring;
  for (int i = 0; i < corners; ++i) {
    const double a = 2 * M_PI * (i + turn(rng)) / corners;
    const double radius = r(rng);
    ring.push_back(MakeXYZ(100 + radius * std::cos(a), 100 + radius * std::sin(a), 0));
  }
  if (closed) ring.push_back(ring.front());
  return ring;
}

// A staircase on whole metres: level sides, and points asked at the very heights of the corners.
TAXYZ Staircase(int steps) {
  TAXYZ ring = {MakeXYZ(0, 0, 0)};
  for (int k = 0; k < steps; ++k) {
    ring.push_back(MakeXYZ(k + 1, k, 0));
    ring.push_back(MakeXYZ(k + 1, k + 1, 0));
  }
  ring.push_back(MakeXYZ(0, steps, 0));
  return ring;
}

}  // namespace

TEST(OutlineSlabs, AnswersAsTheWholeOutlineIsAsked) {
  std::mt19937 rng(11);
  std::vector<TAXYZ> rings;
  for (int corners : {3, 4, 7, 40, 400}) {
    rings.push_back(Star(rng, corners, false));
    rings.push_back(Star(rng, corners, true));
  }
  rings.push_back(Staircase(1));
  rings.push_back(Staircase(30));
  rings.push_back({});
  rings.push_back({MakeXYZ(1, 1, 0)});
  rings.push_back({MakeXYZ(0, 2, 0), MakeXYZ(5, 2, 0), MakeXYZ(9, 2, 0)});  // no height at all
  std::uniform_real_distribution<double> u(40, 160);
  std::uniform_int_distribution<int> whole(-1, 32);
  int inside = 0, asked = 0;
  for (const TAXYZ& ring : rings) {
    const TOutlineSlabs slabs(ring);
    auto ask = [&](const TXYZ& p) {
      ++asked;
      const bool expected = PointInPolygon2D(ring, p);
      inside += expected;
      ASSERT_EQ(slabs.Inside(p), expected) << p.ToString() << " in a ring of " << ring.size();
    };
    for (int k = 0; k < 4000; ++k) {
      const double x = u(rng);
      ask(MakeXYZ(x, u(rng), 0));
    }
    for (int k = 0; k < 2000; ++k) {
      const double x = whole(rng) + 0.5 * whole(rng) / 32;
      ask(MakeXYZ(x, whole(rng), 0));
    }
    for (const TXYZ& corner : ring) ask(corner);
    ask(MakeXYZ(std::numeric_limits<double>::quiet_NaN(), 3, 0));
    ask(MakeXYZ(3, std::numeric_limits<double>::quiet_NaN(), 0));
  }
  // The points were asked on both sides of the outlines.
  EXPECT_GT(inside, asked / 20);
  EXPECT_LT(inside, asked - asked / 10);
}
