#include "core/RingLoops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <sstream>
#include <string>

namespace {

// Bit for bit: the same loops in the same order, the same rest.
bool SameBits(const TAXYZ& a, const TAXYZ& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TXYZ)) == 0);
}

std::string Text(const TAXYZ& ring) {
  std::ostringstream out;
  out.precision(17);
  for (const TXYZ& p : ring) out << "(" << p.x << ", " << p.y << ") ";
  return out.str();
}

// Returns how many loops were cut off.
std::size_t ExpectSameSplits(const TAXYZ& ring, bool crossings) {
  TAXYZ fast = ring;
  TAXYZ plain = ring;
  const TAAXYZ fastLoops = crossings ? SplitAtCrossings(fast) : SplitAtRepeatedVertices(fast);
  const TAAXYZ plainLoops = crossings ? PlainSplitAtCrossings(plain) : PlainSplitAtRepeatedVertices(plain);
  EXPECT_EQ(fastLoops.size(), plainLoops.size()) << Text(ring);
  for (std::size_t k = 0; k < fastLoops.size() && k < plainLoops.size(); ++k)
    EXPECT_TRUE(SameBits(fastLoops[k], plainLoops[k])) << "loop " << k << " of " << Text(ring);
  EXPECT_TRUE(SameBits(fast, plain)) << Text(ring);
  return plainLoops.size();
}

// Rings of every kind the scans meet: lattice points (repeated vertices, shared and collinear
// edges, crossings through vertices), points on one slanted line nudged by a few units in the
// last place, nearly parallel edges, points within and just beyond the tolerance of each other,
// zigzags and stars crossing themselves many times, all at sizes far up and down.
TAXYZ RandomRing(std::mt19937& rng) {
  std::uniform_int_distribution<int> kind(0, 5);
  std::uniform_int_distribution<int> count(3, 40);
  std::uniform_int_distribution<int> lattice(-4, 4);
  std::uniform_real_distribution<double> unit(-1, 1);
  const double scales[] = {1, 0.01, 1e-4, 1e3, 3e6};
  const double scale = scales[rng() % 5];
  const int n = count(rng);
  TAXYZ ring;
  switch (kind(rng)) {
    case 0:  // lattice points
      for (int i = 0; i < n; ++i) ring.push_back({double(lattice(rng)), double(lattice(rng)), double(i)});
      break;
    case 1: {  // on a line whose direction is no binary fraction, some nudged, some off it
      const double step = 0.1 * (1 + unit(rng));
      for (int i = 0; i < n; ++i) {
        const double k = lattice(rng);
        TXYZ p{k * step, 3 * k * step, 0};
        if (rng() % 3 == 0) p.y = std::nextafter(p.y, rng() % 2 ? 1e9 : -1e9);
        if (rng() % 5 == 0) p.x += unit(rng);
        ring.push_back(p);
      }
      break;
    }
    case 2:  // clusters within and just beyond the tolerance of one vertex
      for (int i = 0; i < n; ++i) {
        const double d = (rng() % 2 ? 0.0009 : 0.0011) * unit(rng);
        ring.push_back(rng() % 2 ? TXYZ{d, -d, 0} : TXYZ{unit(rng), unit(rng), 0});
      }
      break;
    case 3:  // nearly parallel edges
      for (int i = 0; i < n; ++i) ring.push_back({double(i % 7) + unit(rng), (i % 2) * 1e-12 * unit(rng), 0});
      break;
    case 4: {  // a star with spikes through its centre
      const int spikes = 2 * n + 1;
      for (int i = 0; i < spikes; ++i) {
        const double a = 2 * std::numbers::pi * (i * (n / 2 + 1) % spikes) / spikes;
        ring.push_back({std::cos(a) * (1 + 0.1 * unit(rng)), std::sin(a), 0});
      }
      break;
    }
    default:  // random points
      for (int i = 0; i < n; ++i) ring.push_back({unit(rng), unit(rng), 0});
  }
  for (TXYZ& p : ring) {
    p.x *= scale;
    p.y *= scale;
  }
  return ring;
}

TEST(RingLoops, CutTheLoopsTheScansCut) {
  const auto HasFailure = [] { return testing::Test::HasFailure(); };
  std::mt19937 rng(108);
  std::size_t touching = 0, crossing = 0;
  for (int round = 0; round < 20000 && !HasFailure(); ++round) {
    TAXYZ ring = RandomRing(rng);
    touching += ExpectSameSplits(ring, false);
    ring.push_back(ring.front());
    crossing += ExpectSameSplits(ring, true);
  }
  EXPECT_GT(touching, 5000u);
  EXPECT_GT(crossing, 20000u);
}

// A large ring crossing itself at many places, and one that crosses nowhere: the same as the scans
// (kept small enough for the scans to answer quickly).
TEST(RingLoops, LargeRingsGiveWhatTheScansGive) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> wobble(-0.02, 0.02);
  for (const int groups : {500, 751}) {
    // Round a circle in groups of four points, (angle steps, metres out): (0, 0), (2, 1), (2, -1),
    // (1, 1); the third side of each group crosses the first, a small loop all round.
    const double step = 2 * std::numbers::pi / (3.0 * groups);
    const double shape[4][2] = {{0, 0}, {2, 1}, {2, -1}, {1, 1}};
    TAXYZ twisted;
    for (int g = 0; g < groups; ++g) {
      for (const auto& [along, out] : shape) {
        const double a = step * (3 * g + along);
        const double r = 100 + out + wobble(rng);
        twisted.push_back({r * std::cos(a), r * std::sin(a), 0});
      }
    }
    twisted.push_back(twisted.front());
    EXPECT_GE(ExpectSameSplits(twisted, true), static_cast<std::size_t>(groups - 1));
    TAXYZ circle;
    for (int i = 0; i < 4 * groups; ++i) {
      const double a = 2 * std::numbers::pi * i / (4 * groups);
      circle.push_back({500 + 400 * std::cos(a), 500 + 400 * std::sin(a), 0});
    }
    EXPECT_EQ(ExpectSameSplits(circle, false), 0u);
    circle.push_back(circle.front());
    EXPECT_EQ(ExpectSameSplits(circle, true), 0u);
    // The closing copy of the first point is the one repeated vertex.
    EXPECT_EQ(ExpectSameSplits(circle, false), 1u);
  }
}

TEST(RingLoops, OutlinesThatAreNoNumbersAreScanned) {
  const double nan = std::nan("");
  for (const TAXYZ& ring : {TAXYZ{{0, 0, 0}, {2, 2, 0}, {nan, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 0}},
                            TAXYZ{{0, 0, 0}, {2, 2, 0}, {INFINITY, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 0}},
                            TAXYZ{{0, 0, 0}, {1e300, 1e300, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 0}}}) {
    ExpectSameSplits(ring, true);
    ExpectSameSplits(ring, false);
  }
}

}  // namespace
