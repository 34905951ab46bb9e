// A body's section joined with its own whole section: where the short answer is taken, it must be
// the merge's own answer to the last bit (the result, whether it is tidy, and both lists as the
// merge leaves them); where it is not taken, nothing may have changed.

#include "core/OneRingMerge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "core/Offsets.h"
#include "core/PolygonBooleans.h"

namespace {

bool SameBits(const TAXYZ& a, const TAXYZ& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TXYZ)) == 0);
}

TXYZ At(double x, double y, double z = 0) {
  return TXYZ{x, y, z};
}

// The points of a closed ring of a section in its plane's frame (not closed here).
TAXYZ Corners(std::mt19937& rng) {
  std::uniform_real_distribution<double> unit(0, 1);
  const double x = -30 + 60 * unit(rng);
  const double y = -30 + 60 * unit(rng);
  const double w = 0.5 + 20 * unit(rng);
  const double h = 0.5 + 20 * unit(rng);
  switch (rng() % 6) {
    case 0:  // a box in a vertical plane
      return {At(x, y), At(x + w, y), At(x + w, y + h), At(x, y + h)};
    case 1: {  // a turned box in a level plane
      const double a = 6.3 * unit(rng);
      const double c = std::cos(a);
      const double s = std::sin(a);
      return {At(x, y), At(x + w * c, y + w * s), At(x + w * c - h * s, y + w * s + h * c), At(x - h * s, y + h * c)};
    }
    case 2: {  // a convex outline of 3 to 9 corners
      const int n = 3 + static_cast<int>(rng() % 7);
      TAXYZ ring;
      for (int k = 0; k < n; ++k) {
        const double a = 6.283185307179586 * (k + 0.3 * unit(rng)) / n;
        ring.push_back(At(x + w * std::cos(a), y + h * std::sin(a)));
      }
      return ring;
    }
    case 3:  // an L
      return {At(x, y), At(x + w, y), At(x + w, y + 1), At(x + 1, y + 1), At(x + 1, y + h), At(x, y + h)};
    case 4:  // a ring whose far edges cross (a bow tie)
      return {At(x, y), At(x + w, y + h), At(x + w, y), At(x, y + h)};
    default:  // two corners a fraction of a millimetre apart (a pinched outline)
      return {At(x, y), At(x + 10, y), At(x + 5.0004, y + 5), At(x + 10, y + 10), At(x, y + 10), At(x + 5, y + 5)};
  }
}

// The ring started at its k-th point, either way round, closed; now and then with points on its
// edges (a walk across a wall's diagonals), a point not quite on its line, or unclosed.
TAXYZ Started(std::mt19937& rng, const TAXYZ& corners, std::size_t k, bool reversed) {
  std::uniform_real_distribution<double> unit(0, 1);
  TAXYZ ring;
  const std::size_t n = corners.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TXYZ& p = corners[(k + i) % n];
    const TXYZ& q = corners[(k + i + 1) % n];
    ring.push_back(p);
    if (unit(rng) < 0.3) {
      const double t = unit(rng);
      ring.push_back(At(p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)));
    }
  }
  if (reversed) std::reverse(ring.begin(), ring.end());
  if (unit(rng) < 0.9) ring.push_back(ring.front());
  return ring;
}

}  // namespace

TEST(OneRingMerge, AnswersAsTheMergeWhereverItAnswers) {
  std::mt19937 rng(39);
  std::uniform_real_distribution<double> unit(0, 1);
  int answered = 0;
  int answeredElsewhere = 0;  // the answer starts elsewhere than the outline
  int declinedOneRing = 0;    // one ring to the last bit, still left to the merge
  for (int trial = 0; trial < 30000; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    TAXYZ corners = Corners(rng);
    const double offset = std::array{0.0, 0.0, 0.0, 1e5, 3e6, 4e12}[rng() % 6];
    for (TXYZ& p : corners) {
      p.x += offset;
      p.y += offset;
      p.z = unit(rng) < 0.05 ? 0.01 * unit(rng) : 1e-12 * (unit(rng) - 0.5);
    }
    const std::size_t n = corners.size();
    TAXYZ outline = Started(rng, corners, rng() % n, unit(rng) < 0.3);
    bool tidy = unit(rng) < 0.5 && CleanPolygon(outline);
    TAXYZ section;
    const double other = unit(rng);
    if (other < 0.1) {
      section = Started(rng, Corners(rng), 0, false);
    } else {
      section = Started(rng, corners, rng() % n, unit(rng) < 0.3);
      if (other < 0.15) section[rng() % section.size()].x = std::nextafter(section[0].x, 1e300);
    }
    TXYZ reference = At(offset - 40 + 80 * unit(rng), offset - 40 + 80 * unit(rng));
    if (unit(rng) < 0.1) reference = corners[rng() % n];

    TAXYZ plainOutline = outline;
    TAXYZ plainSection = section;
    bool plainTidy = tidy;
    bool plainResultTidy = false;
    const TXYZ secPoint = outline.empty() ? At(0, 0) : outline.front();
    const TAXYZ expected =
        DoManyPolygons(plainOutline, plainTidy, plainSection, reference, secPoint, plainResultTidy);

    const TAXYZ outlineBefore = outline;
    const TAXYZ sectionBefore = section;
    const bool tidyBefore = tidy;
    TAXYZ got;
    bool gotTidy = false;
    if (DoManyPolygonsOfOneRing(outline, tidy, section, reference, got, gotTidy)) {
      ++answered;
      ASSERT_TRUE(SameBits(got, expected));
      ASSERT_EQ(gotTidy, plainResultTidy);
      ASSERT_TRUE(SameBits(outline, plainOutline));
      ASSERT_TRUE(SameBits(section, plainSection));
      ASSERT_EQ(tidy, plainTidy);
      if (!SameBits(TAXYZ{got.front()}, TAXYZ{plainOutline.front()})) ++answeredElsewhere;
    } else {
      ASSERT_TRUE(SameBits(outline, outlineBefore));
      ASSERT_TRUE(SameBits(section, sectionBefore));
      ASSERT_EQ(tidy, tidyBefore);
      TAXYZ a = outline;
      TAXYZ b = section;
      CleanPolygon(a);
      CleanPolygon(b);
      if (a.size() == b.size() && !a.empty()) ++declinedOneRing;
    }
  }
  EXPECT_GT(answered, 6000);
  EXPECT_GT(answeredElsewhere, 3000);
  EXPECT_GT(declinedOneRing, 3000);
}

// One ring in the cases at the edges of what the short answer takes: where the merge's answer
// is not the section's ring (the reference inside) it must be left to the merge; where the
// reasoning behind the short answer does not reach (far edges crossing, heights apart, corners
// within the tolerance of each other, coordinates beyond the bound) either the merge is left to
// answer or the answer is the merge's.
TEST(OneRingMerge, TakesOnlyAnswersTheMergeGivesAtTheEdgesOfItsReach) {
  const auto shifted = [](TAAXYZ rings, double by) {
    for (TAXYZ& ring : rings)
      for (TXYZ& p : ring) p.x += by;
    return rings;
  };
  const TAAXYZ box{{At(0, 0), At(10, 0), At(10, 5), At(0, 5), At(0, 0)},
                   {At(10, 5), At(0, 5), At(0, 0), At(10, 0), At(10, 5)}};
  struct Case {
    const char* name;
    TAAXYZ rings;  // the outline, the section
    TXYZ reference;
    bool mustLeave;
  };
  const Case cases[] = {
      {"reference inside", box, At(3, 2), true},
      {"reference on a corner", box, At(10, 5), false},
      {"reference outside", box, At(-20, -20), false},
      {"far edges crossing",
       {{At(0, 0), At(10, 5), At(10, 0), At(0, 5), At(0, 0)}, {At(10, 0), At(0, 5), At(0, 0), At(10, 5), At(10, 0)}},
       At(-20, -20), false},
      {"heights apart beyond the tolerance",
       {{At(0, 0), At(10, 0, 0.3), At(10, 5), At(0, 5, 0.3), At(0, 0)},
        {At(10, 5), At(0, 5, 0.3), At(0, 0), At(10, 0, 0.3), At(10, 5)}},
       At(-20, -20), false},
      {"corners within the tolerance",
       {{At(0, 0), At(10, 0), At(5.0004, 5), At(10, 10), At(0, 10), At(5, 5), At(0, 0)},
        {At(10, 10), At(0, 10), At(5, 5), At(0, 0), At(10, 0), At(5.0004, 5), At(10, 10)}},
       At(-20, -20), false},
      {"coordinates beyond the bound", shifted(box, 5e12), At(-20, -20), false},
      {"clockwise", {box[1], {At(0, 5), At(10, 5), At(10, 0), At(0, 0), At(0, 5)}}, At(-20, -20), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TAXYZ outline = c.rings[0];
    TAXYZ section = c.rings[1];
    bool tidy = false;
    bool mergedTidy = false;
    const TAXYZ merged = DoManyPolygons(outline, tidy, section, c.reference, c.rings[0].front(), mergedTidy);

    TAXYZ gotOutline = c.rings[0];
    TAXYZ gotSection = c.rings[1];
    bool gotTidy = false;
    TAXYZ got;
    bool gotMergedTidy = false;
    const bool answered = DoManyPolygonsOfOneRing(gotOutline, gotTidy, gotSection, c.reference, got, gotMergedTidy);
    if (c.mustLeave) EXPECT_FALSE(answered);
    if (!answered) continue;
    EXPECT_TRUE(SameBits(got, merged));
    EXPECT_EQ(gotMergedTidy, mergedTidy);
    EXPECT_TRUE(SameBits(gotOutline, outline));
    EXPECT_TRUE(SameBits(gotSection, section));
  }
  // Otherwise the answer is the section's ring, started where the section starts.
  TAXYZ outline = box[0];
  TAXYZ section = box[1];
  bool tidy = false;
  bool mergedTidy = false;
  TAXYZ got;
  ASSERT_TRUE(DoManyPolygonsOfOneRing(outline, tidy, section, At(-20, -20), got, mergedTidy));
  EXPECT_TRUE(SameBits(got, box[1]));
  EXPECT_TRUE(mergedTidy);
}
