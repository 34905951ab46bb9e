// Merges with a prepared piece (the relief's section kept for a trace's plane) must give exactly
// what the merges with the plain list give: the result, the outline turned in place, and the form
// the piece is left in, over a run of merges that share the piece as the sections of a trace do.
// The merges that follow the outline's tidying must say "tidy" only of lists that tidying leaves
// exactly as they are.

#include "core/MergePiece.h"

#include <gtest/gtest.h>

#include "core/Offsets.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "core/PolygonBooleans.h"
#include "core/PolygonsApart.h"

namespace {

bool SameBits(const TAXYZ& a, const TAXYZ& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TXYZ)) == 0);
}

// Tidying leaves the list exactly as it is.
bool TidyingKeeps(const TAXYZ& list) {
  TAXYZ again = list;
  CleanPolygon(again);
  return SameBits(again, list);
}

TXYZ At(double x, double y, double z = 0) {
  return TXYZ{x, y, z};
}

// A ground piece as a vertical plane cuts a relief block: a profile from x0 to x1 at about y = 0
// (level, or rising and falling), the block's sides and its bottom at y = -10; either way round,
// closed or open, now and then with straight runs, repeats or spikes the tidying takes out.
TAXYZ GroundPiece(std::mt19937& rng, double x0, double x1) {
  std::uniform_real_distribution<double> unit(0, 1);
  const bool level = unit(rng) < 0.5;
  TAXYZ points;
  const int steps = 2 + static_cast<int>(rng() % 12);
  for (int k = 0; k <= steps; ++k) {
    const double x = x0 + (x1 - x0) * k / steps;
    points.push_back(At(x, level ? 0.0 : 3 * std::sin(x / 7) * unit(rng), unit(rng)));
    if (unit(rng) < 0.05) points.push_back(points.back());
  }
  points.push_back(At(x1, -10));
  if (unit(rng) < 0.05) points.push_back(At(x1 + 2, -10));  // a spike along the bottom
  points.push_back(At(x0, -10));
  if (unit(rng) < 0.5) std::reverse(points.begin(), points.end());
  if (unit(rng) < 0.7) points.push_back(points.front());
  return points;
}

// Pieces the merges handle apart: too short, nothing left once tidied, without area (neither
// form counter-clockwise), not numbers, empty.
TAXYZ OddPiece(std::mt19937& rng) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  switch (rng() % 6) {
    case 0:
      return {At(0, 0), At(5, 0), At(5, 5)};
    case 1:
      return {At(0, 0), At(5, 0), At(10, 0), At(0, 0)};
    case 2:
      return {At(0, 0), At(5, 0), At(10, 0), At(5, 0), At(0, 0), At(0, 0)};
    case 3:
      return {At(0, 0), At(5, 0), At(nan, 3), At(0, 4), At(0, 0)};
    case 4:
      return {};
    default:
      return {At(-3, 0), At(20, 0), At(20, 0.0005), At(-3, 0.0005), At(-3, 0)};
  }
}

// A body's section: a box standing on the ground, sunk into it, floating above it, far from it,
// reaching over its end, or the ground piece itself.
TAXYZ Outline(std::mt19937& rng, const TAXYZ& ground) {
  std::uniform_real_distribution<double> unit(0, 1);
  const double a = -20 + 60 * unit(rng);
  const double b = a + 1 + 15 * unit(rng);
  const double h = 3 + 20 * unit(rng);
  double foot = 0;
  switch (rng() % 6) {
    case 0:
      foot = -1 - 3 * unit(rng);
      break;
    case 1:
      foot = 0.5 + unit(rng);
      break;
    case 2:
      foot = 200;
      break;
    case 3:
      if (!ground.empty()) return ground;
      break;
    default:
      break;
  }
  TAXYZ box{At(a, foot), At(b, foot), At(b, foot + h), At(a, foot + h), At(a, foot)};
  if (unit(rng) < 0.3) std::reverse(box.begin(), box.end());
  if (unit(rng) < 0.2) box.pop_back();
  return box;
}

TEST(MergePiece, MergesWithAPreparedPieceEqualTheMergesWithItsList) {
  std::mt19937 rng(39);
  std::uniform_real_distribution<double> unit(0, 1);
  int touching = 0;
  int apart = 0;
  int turned = 0;
  int merged = 0;
  int skipped = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    const TAXYZ ground = unit(rng) < 0.85 ? GroundPiece(rng, -10 - 20 * unit(rng), 30 + 20 * unit(rng)) : OddPiece(rng);
    TAXYZ plain = ground;
    const TMergePiece piece(ground);
    bool reversed = false;
    // The merges of one cut and of the next ones in the plane, as a trace asks them: a new
    // outline (tidied first or not), or the last merge's result with what it said of it.
    const int merges = 1 + static_cast<int>(rng() % 5);
    TAXYZ last;
    bool lastTidy = false;
    for (int m = 0; m < merges; ++m) {
      SCOPED_TRACE("trial " + std::to_string(trial) + ", merge " + std::to_string(m));
      TAXYZ outline = Outline(rng, ground);
      bool tidy = false;
      if (!last.empty() && unit(rng) < 0.4) {
        outline = last;
        tidy = lastTidy;
      } else if (unit(rng) < 0.5) {
        tidy = CleanPolygon(outline);
      }
      if (tidy) ++skipped;
      const TXYZ reference = At(-30 + 80 * unit(rng), -5 + 40 * unit(rng));
      const TXYZ secPoint = outline.empty() ? At(0, 0) : outline.front();
      TAXYZ plainOutline = outline;
      TAXYZ preparedOutline = outline;
      const bool apartPlain = PolygonsApartInPlan(plainOutline, plain);
      ASSERT_EQ(PolygonsApartInPlan(preparedOutline, piece), apartPlain);
      const bool wasReversed = reversed;
      TAXYZ expected;
      TAXYZ got;
      bool gotTidy = false;
      if (apartPlain) {
        ++apart;
        expected = DoManyPolygonsApart(plainOutline, plain);
        got = DoManyPolygonsApart(preparedOutline, tidy, piece, reversed, gotTidy);
      } else {
        expected = DoManyPolygons(plainOutline, plain, reference, secPoint);
        got = DoManyPolygons(preparedOutline, tidy, piece, reversed, reference, secPoint, gotTidy);
        if (!expected.empty() && !SameBits(expected, plainOutline)) ++touching;
      }
      ASSERT_TRUE(SameBits(got, expected));
      ASSERT_TRUE(SameBits(preparedOutline, plainOutline)) << "the outline is turned as the plain merge turns it";
      ASSERT_TRUE(SameBits(piece.Form(reversed), plain)) << "the piece is left in the form the plain merge leaves";
      if (gotTidy) ASSERT_TRUE(TidyingKeeps(got)) << "only a list that tidying keeps is called tidy";
      if (tidy) ASSERT_TRUE(TidyingKeeps(preparedOutline)) << "the outline as the merge leaves it";
      if (reversed != wasReversed) ++turned;
      if (!expected.empty()) ++merged;
      last = got;
      lastTidy = gotTidy;
    }
  }
  // The cases that matter came up: outlines merged with the ground, pieces apart, pieces turned.
  EXPECT_GT(touching, 1000);
  EXPECT_GT(apart, 1000);
  EXPECT_GT(turned, 1000);
  EXPECT_GT(merged, 4000);
  EXPECT_GT(skipped, 2000) << "outlines known to be tidy came up";
}

TEST(MergePiece, JoinsOfBodySectionsThatFollowTheTidyingEqualThePlainJoins) {
  std::mt19937 rng(14);
  std::uniform_real_distribution<double> unit(0, 1);
  int tidyResults = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const TAXYZ ground = GroundPiece(rng, -10, 40);
    TAXYZ outline = Outline(rng, ground);
    bool tidy = unit(rng) < 0.6 && CleanPolygon(outline);
    // The body's own section: the outline itself, its ring started elsewhere, or another box.
    TAXYZ section = Outline(rng, ground);
    if (unit(rng) < 0.5 && outline.size() > 2) {
      section.assign(outline.begin() + 1, outline.end() - 1);
      section.push_back(outline.front());
      section.push_back(section.front());
    }
    TAXYZ plainOutline = outline, plainSection = section;
    const TXYZ reference = At(-30 + 80 * unit(rng), -5 + 40 * unit(rng));
    const TXYZ secPoint = outline.empty() ? At(0, 0) : outline.front();
    bool gotTidy = false;
    TAXYZ expected;
    TAXYZ got;
    if (PolygonsApartInPlan(outline, section)) {
      expected = DoManyPolygonsApart(plainOutline, plainSection);
      got = DoManyPolygonsApart(outline, tidy, section, gotTidy);
    } else {
      expected = DoManyPolygons(plainOutline, plainSection, reference, secPoint);
      got = DoManyPolygons(outline, tidy, section, reference, secPoint, gotTidy);
    }
    ASSERT_TRUE(SameBits(got, expected));
    ASSERT_TRUE(SameBits(outline, plainOutline));
    ASSERT_TRUE(SameBits(section, plainSection));
    if (gotTidy) {
      ASSERT_TRUE(TidyingKeeps(got));
      ++tidyResults;
    }
    if (tidy) ASSERT_TRUE(TidyingKeeps(outline));
  }
  EXPECT_GT(tidyResults, 1000);
}

TEST(MergePiece, APieceWithoutAreaStaysAsItIsThroughEveryMerge) {
  // A piece without area counts as counter-clockwise either way round (its signed area is not
  // below zero): no merge turns it, with the plain list or prepared.
  const TAXYZ flat{At(0, 0), At(4, 0), At(9, 0), At(3, 0), At(0, 0)};
  const TMergePiece piece(flat);
  TAXYZ plain = flat;
  bool reversed = false;
  for (int m = 0; m < 3; ++m) {
    TAXYZ a{At(0, -1), At(5, -1), At(5, 5), At(0, 5), At(0, -1)};
    TAXYZ b = a;
    const TAXYZ expected = DoManyPolygons(a, plain, At(-5, 0), a.front());
    bool tidy = false;
    bool gotTidy = false;
    const TAXYZ got = DoManyPolygons(b, tidy, piece, reversed, At(-5, 0), b.front(), gotTidy);
    EXPECT_TRUE(SameBits(got, expected));
    EXPECT_TRUE(SameBits(piece.Form(reversed), plain));
    EXPECT_FALSE(reversed) << "merge " << m;
  }
}

}  // namespace
