// The merge of outlines apart in plan, told from their boxes: it must give exactly what the full
// merge gives, result and in-place changes alike, and it must never take outlines that the full
// merge finds touching.

#include "core/PolygonsApart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "core/MergePiece.h"
#include "core/Offsets.h"
#include "core/PolygonBooleans.h"

namespace {

bool SameBits(const TAXYZ& a, const TAXYZ& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TXYZ)) == 0);
}

// A random outline round (cx, cy): a star of 3 to 9 points, either way round, closed or open,
// now and then with a repeated point, a point on a straight run or a spike, which the tidying
// takes out (so that some lists fall below four points only once tidied).
TAXYZ RandomOutline(std::mt19937& rng, double cx, double cy, double radius) {
  std::uniform_int_distribution<int> count(3, 9);
  std::uniform_real_distribution<double> unit(0, 1);
  const int n = count(rng);
  TAXYZ points;
  for (int k = 0; k < n; ++k) {
    const double angle = 2 * M_PI * k / n;
    const double r = radius * (0.4 + 0.6 * unit(rng));
    points.push_back(TXYZ{cx + r * std::cos(angle), cy + r * std::sin(angle), unit(rng)});
    const double odd = unit(rng);
    if (odd < 0.1) points.push_back(points.back());
    if (odd > 0.9 && points.size() >= 2) {
      const TXYZ& a = points[points.size() - 2];
      const TXYZ& b = points.back();
      points.insert(points.end() - 1, TXYZ{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2});
    }
  }
  if (unit(rng) < 0.5) std::reverse(points.begin(), points.end());
  if (unit(rng) < 0.7) points.push_back(points.front());
  return points;
}

TEST(PolygonsApart, TheShortMergeEqualsTheFullMergeForOutlinesApart) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> place(-300, 300);
  std::uniform_real_distribution<double> size(0.5, 40);
  int apart = 0;
  int merged = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    TAXYZ a = RandomOutline(rng, place(rng), place(rng), size(rng));
    TAXYZ b = RandomOutline(rng, place(rng), place(rng), size(rng));
    if (!PolygonsApartInPlan(a, b)) continue;
    ++apart;
    TAXYZ fullA = a, fullB = b, shortA = a, shortB = b;
    const TAXYZ full = DoManyPolygons(fullA, fullB, TXYZ{place(rng), place(rng), 0}, a.front());
    const TAXYZ quick = DoManyPolygonsApart(shortA, shortB);
    SCOPED_TRACE("trial " + std::to_string(trial));
    ASSERT_TRUE(SameBits(quick, full));
    ASSERT_TRUE(SameBits(shortA, fullA)) << "A is turned in place as the full merge turns it";
    ASSERT_TRUE(SameBits(shortB, fullB)) << "B is turned in place as the full merge turns it";
    if (!full.empty()) ++merged;
  }
  EXPECT_GT(apart, 1000);
  EXPECT_GT(merged, apart / 2) << "most give the tidied outline";
  EXPECT_LT(merged, apart) << "some lists are too short, before or after tidying";
}

// Boxes closer than the merge's tolerances, touching or overlapping are never apart: the full
// merge may find contact there.
TEST(PolygonsApart, OnlyBoxesWellApartAreApart) {
  const auto square = [](double x0, double y0) {
    return TAXYZ{{x0, y0, 0}, {x0 + 10, y0, 0}, {x0 + 10, y0 + 10, 0}, {x0, y0 + 10, 0}, {x0, y0, 0}};
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct TCase {
    const char* name;
    TAXYZ b;
    bool apart;
  };
  const TCase cases[] = {
      {"far right", square(30, 0), true},
      {"1.1 cm right", square(10.011, 0), true},
      {"1.1 cm above", square(0, 10.011), true},
      {"1.1 cm below, left", square(-10.011, -10.011), true},
      {"half a millimetre right", square(10.0005, 0), false},
      {"half a millimetre above", square(3, 10.0005), false},
      {"touching", square(10, 5), false},
      {"overlapping", square(5, 5), false},
      {"inside", TAXYZ{{2, 2, 0}, {4, 2, 0}, {4, 4, 0}, {2, 4, 0}, {2, 2, 0}}, false},
      {"around", TAXYZ{{-5, -5, 0}, {20, -5, 0}, {20, 20, 0}, {-5, 20, 0}, {-5, -5, 0}}, false},
      {"far but not a number", TAXYZ{{30, 0, 0}, {40, nan, 0}, {40, 10, 0}, {30, 10, 0}}, false},
      {"empty", TAXYZ{}, false},
  };
  const TAXYZ a = square(0, 0);
  for (const TCase& c : cases) {
    EXPECT_EQ(PolygonsApartInPlan(a, c.b), c.apart) << c.name;
    EXPECT_EQ(PolygonsApartInPlan(c.b, a), c.apart) << c.name;
  }
  // What the tolerance is for: half a millimetre apart, the full merge takes the squares as
  // touching along an edge and merges them.
  TAXYZ left = a;
  TAXYZ right = square(10.0005, 0);
  const TAXYZ merged = DoManyPolygons(left, right, TXYZ{-1, -1, 0}, a.front());
  EXPECT_GT(merged.size(), 5u) << "the merge found contact";
}

}  // namespace

// A tidy counter-clockwise outline that a piece apart leaves as it is: the merge must give nothing
// or the outline's own points with "tidy", leave the outline and its claim as they were, and leave
// the piece in the form the short way leaves it.
TEST(PolygonsApart, ATidyOutlineThatAPieceApartLeavesAsItIsIsLeftAsTheMergeLeavesIt) {
  std::mt19937 rng(40);
  std::uniform_real_distribution<double> unit(0, 1);
  int left = 0;
  int turned = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    TAXYZ outline = RandomOutline(rng, 0, 0, 5);
    bool tidy = unit(rng) < 0.8 && CleanPolygon(outline);
    TAXYZ points = RandomOutline(rng, 20 * unit(rng) - 10, 20, 4 + 4 * unit(rng));
    if (unit(rng) < 0.1) points.resize(rng() % 4);
    const TMergePiece piece(points);
    const bool reversedBefore = unit(rng) < 0.5;
    if (!PolygonsApartInPlan(outline, piece)) continue;

    TAXYZ plainOutline = outline;
    bool plainTidy = tidy;
    bool plainReversed = reversedBefore;
    bool resultTidy = false;
    const TAXYZ merged = DoManyPolygonsApart(plainOutline, plainTidy, piece, plainReversed, resultTidy);

    bool reversed = reversedBefore;
    if (!ApartLeavesOutline(outline, tidy, piece, reversed)) {
      ASSERT_EQ(reversed, reversedBefore);
      continue;
    }
    ++left;
    if (reversed != reversedBefore) ++turned;
    ASSERT_TRUE(merged.empty() || (SameBits(merged, outline) && resultTidy));
    ASSERT_TRUE(SameBits(plainOutline, outline));
    ASSERT_EQ(plainTidy, tidy);
    ASSERT_EQ(reversed, plainReversed);
  }
  EXPECT_GT(left, 2000);
  EXPECT_GT(turned, 500);
}
