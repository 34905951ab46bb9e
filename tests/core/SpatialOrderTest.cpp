// The spatial order of points for insertion: the Hilbert curve and the rounds along it.

#include "core/SpatialOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <set>

#include "core/CommonFunctions.h"

TEST(HilbertIndex, RunsThroughEveryCellFromNeighbourToNeighbour) {
  // The first order: up, right, down.
  EXPECT_EQ(HilbertIndex(0, 0, 1), 0u);
  EXPECT_EQ(HilbertIndex(0, 1, 1), 1u);
  EXPECT_EQ(HilbertIndex(1, 1, 1), 2u);
  EXPECT_EQ(HilbertIndex(1, 0, 1), 3u);
  // Places on the deep curves, as the batches of points have been ordered by them (the saved
  // fields of such batches depend on this curve and no other).
  EXPECT_EQ(HilbertIndex(12345, 54321, 16), 1555040834u);
  EXPECT_EQ(HilbertIndex(65535, 1, 16), 4294967292u);
  EXPECT_EQ(HilbertIndex(0x7ABCDEF1u, 0x12345678u, 31), 4531290049830502593u);
  for (int order : {2, 3, 5}) {
    SCOPED_TRACE(order);
    const std::uint32_t side = 1u << order;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> cellAt(side * side, {side, side});
    for (std::uint32_t x = 0; x < side; ++x)
      for (std::uint32_t y = 0; y < side; ++y) {
        const std::uint64_t d = HilbertIndex(x, y, order);
        ASSERT_LT(d, cellAt.size());
        ASSERT_EQ(cellAt[d].first, side) << "two cells at " << d;
        cellAt[d] = {x, y};
      }
    EXPECT_EQ(cellAt.front(), std::make_pair(0u, 0u));
    EXPECT_EQ(cellAt.back(), std::make_pair(side - 1, 0u));
    for (size_t d = 1; d < cellAt.size(); ++d) {
      const int step = std::abs(static_cast<int>(cellAt[d].first) - static_cast<int>(cellAt[d - 1].first)) +
                       std::abs(static_cast<int>(cellAt[d].second) - static_cast<int>(cellAt[d - 1].second));
      ASSERT_EQ(step, 1) << "between " << d - 1 << " and " << d;
    }
  }
}

TEST(BiasedRandomHilbertOrder, TakesEveryPointOnceAndWalksEachRoundInShortSteps) {
  std::mt19937 rng(1);
  std::uniform_real_distribution<double> u(0, 1000);
  for (int n : {0, 1, 2, 63, 64, 65, 4096, 5000}) {
    SCOPED_TRACE(n);
    TAXYZ points;
    for (int k = 0; k < n; ++k) {
      const double x = u(rng);
      points.push_back(MakeXYZ(x, u(rng), 0));
    }
    if (n == 5000) points[17] = MakeXYZ(std::numeric_limits<double>::quiet_NaN(), 3, 0);
    const std::vector<int> order = BiasedRandomHilbertOrder(points);
    ASSERT_EQ(order.size(), points.size());
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), points.size());
    EXPECT_EQ(order, BiasedRandomHilbertOrder(points)) << "the same points, the same order";
    if (n < 4096) continue;
    // The last round, the later half of the order, follows the curve: its steps are short (in
    // a random order a step averages half the side).
    double path = 0;
    for (size_t k = points.size() / 2 + 1; k < order.size(); ++k) {
      const TXYZ& a = points[static_cast<size_t>(order[k - 1])];
      const TXYZ& b = points[static_cast<size_t>(order[k])];
      if (std::isfinite(a.x) && std::isfinite(b.x)) path += Distance2D(a, b);
    }
    const double rounds = static_cast<double>(order.size() - points.size() / 2);
    EXPECT_LT(path / rounds, 40.0);
    // The first half is not one sweep along the curve: the rounds were drawn at random.
    double firstHalf = 0;
    for (size_t k = 1; k < points.size() / 2; ++k)
      if (std::isfinite(points[static_cast<size_t>(order[k])].x) &&
          std::isfinite(points[static_cast<size_t>(order[k - 1])].x))
        firstHalf += Distance2D(points[static_cast<size_t>(order[k - 1])], points[static_cast<size_t>(order[k])]);
    EXPECT_GT(firstHalf / static_cast<double>(points.size() / 2), path / rounds);
  }
}
