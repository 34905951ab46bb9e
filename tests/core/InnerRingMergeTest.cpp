// A section joined with a polygon within it: where the short answer is taken it must be the
// merge's own answer to the last bit (the result, whether it is tidy, both lists and the piece's
// form as the merge leaves them); where it is not taken, nothing may have changed.

#include "core/InnerRingMerge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "core/MergePiece.h"
#include "core/Offsets.h"
#include "core/PolygonBooleans.h"
#include "core/Triangulation.h"

namespace {

bool SameBits(const TAXYZ& a, const TAXYZ& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TXYZ)) == 0);
}

TXYZ At(double x, double y, double z = 0) {
  return TXYZ{x, y, z};
}

// A section through a building standing on the ground and the relief's section under it, as a
// vertical plane cuts them in its frame (the ground along y = 0, the relief down to y = -depth):
// the building's ring started at one of its corners, now and then with a point on an edge (a walk
// across a wall's diagonals), and the relief's ring with points along its top.
struct TGroundCut {
  TAXYZ building;
  TAXYZ relief;
};

TGroundCut GroundCut(std::mt19937& rng, double offset) {
  std::uniform_real_distribution<double> unit(0, 1);
  const double x0 = offset - 20 + 40 * unit(rng);
  const double w = 3 + 25 * unit(rng);
  const double h = 2 + 30 * unit(rng);
  // The building's foot on the ground, a little above or below it now and then.
  const double foot = std::array{0.0, 0.0, 0.0, 0.0004, -0.0004, 0.01, -0.3}[rng() % 7];
  TAXYZ corners = {At(x0, foot), At(x0 + w, foot), At(x0 + w, h), At(x0, h)};
  if (unit(rng) < 0.2) corners.insert(corners.begin() + 3, At(x0 + w / 2, h + 4 * unit(rng)));  // a gable
  TGroundCut cut;
  const std::size_t n = corners.size();
  const std::size_t start = rng() % n;
  for (std::size_t i = 0; i < n; ++i) {
    const TXYZ& p = corners[(start + i) % n];
    const TXYZ& q = corners[(start + i + 1) % n];
    cut.building.push_back(p);
    if (unit(rng) < 0.3) {
      const double t = unit(rng);
      cut.building.push_back(At(p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)));
    }
  }
  if (unit(rng) < 0.3) std::reverse(cut.building.begin(), cut.building.end());
  cut.building.push_back(cut.building.front());
  // The relief's top from far left to far right with a point every few metres, then down and back.
  const double left = offset - 150 - 50 * unit(rng);
  const double right = offset + 150 + 50 * unit(rng);
  const double step = 2 + 20 * unit(rng);
  for (double x = left; x < right; x += step) cut.relief.push_back(At(x, unit(rng) < 0.1 ? 0.2 * unit(rng) : 0));
  cut.relief.push_back(At(right, 0));
  cut.relief.push_back(At(right, -10));
  cut.relief.push_back(At(left, -10));
  cut.relief.push_back(cut.relief.front());
  if (unit(rng) < 0.3) std::reverse(cut.relief.begin(), cut.relief.end());
  return cut;
}

// A ring of the same kind anywhere near, to be joined with an outline it may or may not lie in.
TAXYZ AnyRing(std::mt19937& rng, double offset) {
  std::uniform_real_distribution<double> unit(0, 1);
  const double x = offset - 60 + 120 * unit(rng);
  const double y = -15 + 40 * unit(rng);
  const double w = 0.5 + 30 * unit(rng);
  const double h = 0.5 + 20 * unit(rng);
  return {At(x, y), At(x + w, y), At(x + w, y + h), At(x, y + h), At(x, y)};
}

struct TCase {
  TAXYZ outline;
  bool tidy = false;
  TAXYZ inner;
  TXYZ reference;
};

// The outline as the trace has it after its first join (the building with the relief), and a ring
// to join with it: the building's own section again, the relief's section again, a ring of either
// moved a little, or any ring at all.
TCase MakeCase(std::mt19937& rng) {
  std::uniform_real_distribution<double> unit(0, 1);
  const double offset = std::array{0.0, 0.0, 1e4, 3e6}[rng() % 4];
  const TGroundCut cut = GroundCut(rng, offset);
  TCase c;
  TAXYZ building = cut.building;
  TAXYZ relief = cut.relief;
  bool tidyBuilding = false;
  c.reference = At(offset + 200 * (unit(rng) - 0.5), unit(rng) < 0.85 ? 1 + 30 * unit(rng) : -5 * unit(rng));
  c.outline = DoManyPolygons(building, tidyBuilding, relief, c.reference, building.front(), c.tidy);
  if (c.outline.empty()) c.outline = cut.building;
  const double pick = unit(rng);
  if (pick < 0.35) {
    c.inner = cut.building;
  } else if (pick < 0.7) {
    c.inner = cut.relief;
  } else if (pick < 0.8) {
    c.inner = unit(rng) < 0.5 ? cut.building : cut.relief;
    TXYZ& moved = c.inner[rng() % c.inner.size()];
    moved.y += std::array{1e-9, 0.0005, 0.002, 0.5, -0.5}[rng() % 5];
  } else if (pick < 0.9) {
    c.inner = AnyRing(rng, offset);
  } else {
    c.inner = c.outline;
  }
  if (unit(rng) < 0.15) {
    // A point of the inner ring moved to within the tolerance of the outline in plan, inside or
    // outside it, at a height apart from the outline's.
    const std::size_t k = rng() % (c.outline.size() - 1);
    const TXYZ& a = c.outline[k];
    const TXYZ& b = c.outline[k + 1];
    const double t = 0.2 + 0.6 * unit(rng);
    TXYZ& moved = c.inner[rng() % c.inner.size()];
    moved = At(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y) + 0.0009 * (unit(rng) - 0.5),
               std::array{0.0, 0.0005, 0.003, 0.02}[rng() % 4]);
  }
  if (unit(rng) < 0.05) c.inner[rng() % c.inner.size()].x = std::numeric_limits<double>::quiet_NaN();
  if (unit(rng) < 0.1) c.tidy = false;
  return c;
}

}  // namespace

TEST(InnerRingMerge, AnswersAsTheMergeWhereverItAnswers) {
  std::mt19937 rng(90);
  int answered = 0;
  int answeredAfterTurning = 0;
  for (int trial = 0; trial < 40000; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    TCase c = MakeCase(rng);
    TAXYZ plainOutline = c.outline;
    TAXYZ plainInner = c.inner;
    bool plainTidy = c.tidy;
    bool plainResultTidy = false;
    const TAXYZ expected =
        DoManyPolygons(plainOutline, plainTidy, plainInner, c.reference, c.outline.front(), plainResultTidy);

    TAXYZ outline = c.outline;
    TAXYZ inner = c.inner;
    bool tidy = c.tidy;
    TAXYZ got;
    bool gotTidy = false;
    if (DoManyPolygonsOfInnerRing(outline, tidy, inner, c.reference, got, gotTidy)) {
      ++answered;
      ASSERT_TRUE(SameBits(got, expected));
      ASSERT_EQ(gotTidy, plainResultTidy);
      ASSERT_TRUE(SameBits(outline, plainOutline));
      ASSERT_TRUE(SameBits(inner, plainInner));
      ASSERT_EQ(tidy, plainTidy);
      if (!SameBits(inner, c.inner)) ++answeredAfterTurning;
    } else {
      ASSERT_TRUE(SameBits(outline, c.outline));
      ASSERT_TRUE(SameBits(inner, c.inner));
      ASSERT_EQ(tidy, c.tidy);
    }
  }
  EXPECT_GT(answered, 12000);
  EXPECT_GT(answeredAfterTurning, 2000);
}

// The same with the inner ring a prepared piece of the relief's section, in either form.
TEST(InnerRingMerge, AnswersAsTheMergeWithAPreparedPiece) {
  std::mt19937 rng(91);
  std::uniform_real_distribution<double> unit(0, 1);
  int answered = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    TCase c = MakeCase(rng);
    const TMergePiece piece(c.inner);
    const bool reversedBefore = unit(rng) < 0.5;
    TAXYZ plainOutline = c.outline;
    bool plainTidy = c.tidy;
    bool plainReversed = reversedBefore;
    bool plainResultTidy = false;
    const TAXYZ expected = DoManyPolygons(plainOutline, plainTidy, piece, plainReversed, c.reference,
                                          c.outline.front(), plainResultTidy);

    TAXYZ outline = c.outline;
    bool tidy = c.tidy;
    bool reversed = reversedBefore;
    TAXYZ got;
    bool gotTidy = false;
    if (DoManyPolygonsOfInnerRing(outline, tidy, piece, reversed, c.reference, got, gotTidy)) {
      ++answered;
      ASSERT_TRUE(SameBits(got, expected));
      ASSERT_EQ(gotTidy, plainResultTidy);
      ASSERT_TRUE(SameBits(outline, plainOutline));
      ASSERT_EQ(tidy, plainTidy);
      ASSERT_EQ(reversed, plainReversed);
    } else {
      ASSERT_TRUE(SameBits(outline, c.outline));
      ASSERT_EQ(tidy, c.tidy);
      ASSERT_EQ(reversed, reversedBefore);
    }
  }
  EXPECT_GT(answered, 6000);
}

// At the edges of the short answer's reach: the reference inside the outline or the inner ring, a
// point of the inner ring on the outline without being one of its points, within the tolerance
// of it outside, the outline not reaching beyond the inner ring's box, points that are not
// numbers. Either the merge is left to answer or the answer is the merge's.
TEST(InnerRingMerge, TakesOnlyAnswersTheMergeGivesAtTheEdgesOfItsReach) {
  const TAXYZ outline = {At(-50, -10), At(50, -10), At(50, 0), At(10, 0), At(10, 8), At(0, 8), At(0, 0), At(-50, 0),
                         At(-50, -10)};
  const struct {
    const char* name;
    TAXYZ inner;
    TXYZ reference;
    bool mustLeave;
  } cases[] = {
      {"the building again", {At(0, 0), At(10, 0), At(10, 8), At(0, 8), At(0, 0)}, At(-30, 20), false},
      {"reference inside the outline", {At(0, 0), At(10, 0), At(10, 8), At(0, 8), At(0, 0)}, At(-30, -5), true},
      {"reference inside the inner ring", {At(0, 0), At(10, 0), At(10, 8), At(0, 8), At(0, 0)}, At(5, 4), true},
      {"a corner on an edge", {At(0, 0), At(10, 0), At(10, 8), At(5, 8), At(0, 8), At(0, 0)}, At(-30, 20), false},
      {"a corner 0.5 mm outside", {At(0, 0), At(10, 0), At(10, 8.0005), At(0, 8), At(0, 0)}, At(-30, 20), false},
      {"a corner 1 cm outside", {At(0, 0), At(10, 0), At(10, 8.01), At(0, 8), At(0, 0)}, At(-30, 20), true},
      {"the outline within the box", {At(-60, -20), At(60, -20), At(60, 20), At(-60, 20), At(-60, -20)},
       At(-30, 30), true},
      {"a point not a number",
       {At(0, 0), At(10, 0), At(10, std::numeric_limits<double>::quiet_NaN()), At(0, 8), At(0, 0)}, At(-30, 20),
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TAXYZ plainOutline = outline;
    TAXYZ plainInner = c.inner;
    bool plainTidy = false;
    bool plainResultTidy = false;
    const TAXYZ expected = DoManyPolygons(plainOutline, plainTidy, plainInner, c.reference, outline.front(),
                                          plainResultTidy);
    TAXYZ gotOutline = outline;
    TAXYZ gotInner = c.inner;
    bool tidy = false;
    TAXYZ got;
    bool gotTidy = false;
    const bool answered = DoManyPolygonsOfInnerRing(gotOutline, tidy, gotInner, c.reference, got, gotTidy);
    if (c.mustLeave) {
      EXPECT_FALSE(answered);
    }
    if (answered) {
      EXPECT_TRUE(SameBits(got, expected));
      EXPECT_EQ(gotTidy, plainResultTidy);
    }
  }
}
