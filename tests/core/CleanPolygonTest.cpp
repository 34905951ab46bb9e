// Outline tidying normalises each direction between neighbours once and hands it on to the next
// vertex: its answers must be those of the plain tidying, which normalises both directions of
// every vertex afresh, to the last bit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "core/Offsets.h"
#include "core/Predicates.h"
#include "core/UnitDirections.h"
#include "core/VectorMath.h"

namespace {

// The tidying written plainly: both directions of every vertex from its points.
void PlainCleanPolygon(TAXYZ& Points) {
  constexpr double kSamePointTol = 0.001;
  constexpr double kSameDirectionTol = 0.001;
  constexpr double kSpikeTol = 1e-5;
  if (Points.size() < 3) {
    Points.clear();
    return;
  }
  std::size_t n = Points.size();
  while (n > 1 && SamePoint3D(Points[n - 1], Points[0], kSamePointTol)) --n;
  if (n < 3) {
    Points.clear();
    return;
  }
  const TAXYZ source(Points.begin(), Points.begin() + static_cast<std::ptrdiff_t>(n));
  TAXYZ kept;
  for (std::size_t k = 0; k < n; ++k) {
    const TXYZ current = source[k];
    const TXYZ reference = !kept.empty() ? kept.back() : source[k == 0 ? n - 1 : k - 1];
    const TXYZ successor = source[(k + 1) % n];
    TXYZ s{current.x - reference.x, current.y - reference.y, current.z - reference.z};
    TXYZ t{successor.x - current.x, successor.y - current.y, successor.z - current.z};
    NormalizeVector(s);
    NormalizeVector(t);
    const bool straight = SamePoint3D(s, t, kSameDirectionTol);
    const bool spike = OppositeUnitDirections(s, t, kSpikeTol);
    const bool repeated = SamePoint3D(current, reference, kSamePointTol);
    if (!straight && !spike && !repeated) kept.push_back(current);
  }
  Points = kept;
  if (!Points.empty()) Points.push_back(Points[0]);
}

bool SameBits(const TAXYZ& a, const TAXYZ& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TXYZ)) == 0);
}

// Outlines with every kind of vertex the tidying drops or keeps: lattice points make straight
// runs, repeats and spikes; offsets around the tolerances make near repeats, near-straight and
// near-spike vertices; closed and open lists; a copy of a vertex at the start, the end or both.
TAXYZ RandomOutline(std::mt19937& rng) {
  std::uniform_int_distribution<int> count(0, 14);
  std::uniform_int_distribution<int> lattice(0, 4);
  std::uniform_int_distribution<int> kind(0, 9);
  const double offsets[] = {0, 1e-7, 5e-6, 2e-5, 4e-4, 9e-4, 1.1e-3, 0.3};
  std::uniform_int_distribution<int> offset(0, 7);
  const int n = count(rng);
  TAXYZ points;
  for (int i = 0; i < n; ++i) {
    const int k = kind(rng);
    if (k == 0 && !points.empty()) {
      points.push_back(points.back());  // a repeat
      continue;
    }
    if (k == 1 && points.size() >= 2) {
      points.push_back(points[points.size() - 2]);  // back along the last edge: a spike
      continue;
    }
    TXYZ p{double(lattice(rng)), double(lattice(rng)), k == 2 ? double(lattice(rng)) : 0.0};
    p.x += offsets[offset(rng)] * (rng() % 2 ? 1 : -1);
    p.y += offsets[offset(rng)] * (rng() % 2 ? 1 : -1);
    p.z += offsets[offset(rng)];
    points.push_back(p);
  }
  const int closing = kind(rng);
  if (!points.empty() && closing < 4) points.push_back(points.front());
  if (!points.empty() && closing == 4) points.insert(points.begin(), points.back());
  if (!points.empty() && closing == 5) {
    points.push_back(points.front());
    points.push_back(points.front());
  }
  return points;
}

TEST(CleanPolygon, TidiesAsThePlainTidyingToTheLastBit) {
  std::mt19937 rng(20261214);
  int shortened = 0;
  int emptied = 0;
  int keptAll = 0;
  for (int sample = 0; sample < 200000; ++sample) {
    const TAXYZ points = RandomOutline(rng);
    TAXYZ expected = points;
    PlainCleanPolygon(expected);
    TAXYZ cleaned = points;
    const bool kept = CleanPolygon(cleaned);
    ASSERT_TRUE(SameBits(cleaned, expected)) << "sample " << sample << ", " << points.size() << " points";
    if (kept) {
      // Every vertex kept: tidying the result again leaves it exactly as it is.
      ++keptAll;
      TAXYZ again = cleaned;
      CleanPolygon(again);
      ASSERT_TRUE(SameBits(again, cleaned)) << "sample " << sample;
    }

    if (expected.empty()) {
      ++emptied;
    } else if (expected.size() + 2 < points.size()) {
      ++shortened;
    }
  }
  // The cases that matter came up: vertices dropped from outlines that stay.
  EXPECT_GT(shortened, 10000);
  EXPECT_GT(emptied, 1000);
  EXPECT_GT(keptAll, 10000);
}

TEST(CleanPolygon, TidiesLargeScaledOutlinesAsThePlainTidying) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> along(-1, 1);
  for (double scale : {1e-3, 1.0, 250.0, 1e6}) {
    for (int sample = 0; sample < 2000; ++sample) {
      TAXYZ points;
      const int n = 3 + static_cast<int>(rng() % 40);
      for (int i = 0; i < n; ++i) {
        const double a = 6.283185307179586 * i / n;
        // Some vertices pushed onto the chord of their neighbours: nearly straight.
        const double r = rng() % 3 == 0 ? 0.999999 : 1.0 + 0.05 * along(rng);
        points.push_back(TXYZ{scale * r * std::cos(a), scale * r * std::sin(a), scale * 0.01 * along(rng)});
      }
      points.push_back(points.front());
      TAXYZ expected = points;
      PlainCleanPolygon(expected);
      TAXYZ cleaned = points;
      CleanPolygon(cleaned);
      ASSERT_TRUE(SameBits(cleaned, expected)) << "scale " << scale << ", sample " << sample;
    }
  }
}

}  // namespace
