// Rounds drawn at random, each along a Hilbert curve (see SpatialOrder.h).

#include "core/SpatialOrder.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <utility>

namespace {

// The curve runs through a square of 2^16 cells a side over the points' bounding box.
constexpr int kCurveOrder = 16;
// Rounds are halved down to this size; the first round takes what is left.
constexpr size_t kSmallestRound = 64;
// The seed of the draws into rounds.
constexpr std::uint32_t kRoundsSeed = 20061;

struct TCurveFrame {
  double x0 = 0, y0 = 0, scale = 0;

  explicit TCurveFrame(const TAXYZ& points) {
    double x1 = 0, y1 = 0;
    bool any = false;
    for (const TXYZ& p : points) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      if (!any) {
        x0 = x1 = p.x;
        y0 = y1 = p.y;
        any = true;
      }
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    const double side = std::max(x1 - x0, y1 - y0);
    // Square cells, so that the curve's neighbours are neighbours in the plan as well.
    if (side > 0 && std::isfinite(side)) scale = ((1u << kCurveOrder) - 1) / side;
  }

  std::uint32_t Cell(double v, double origin) const {
    const double c = std::floor((v - origin) * scale);
    if (!(c > 0)) return 0;  // NaN as well
    return static_cast<std::uint32_t>(std::min(c, static_cast<double>((1u << kCurveOrder) - 1)));
  }

  std::uint64_t Key(const TXYZ& p) const {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return 0;
    return HilbertIndex(Cell(p.x, x0), Cell(p.y, y0), kCurveOrder);
  }
};

}  // namespace

std::uint64_t HilbertIndex(std::uint32_t x, std::uint32_t y, int order) {
  const std::uint32_t last = (order >= 32 ? 0xFFFFFFFFu : (1u << order) - 1);
  std::uint64_t d = 0;
  for (std::uint32_t s = 1u << (order - 1); s > 0; s >>= 1) {
    const std::uint32_t rx = (x & s) != 0 ? 1 : 0;
    const std::uint32_t ry = (y & s) != 0 ? 1 : 0;
    d += static_cast<std::uint64_t>(s) * s * ((3 * rx) ^ ry);
    // Turn the quadrant so that the curve inside it starts and ends where the whole one does.
    if (ry == 0) {
      if (rx == 1) {
        x = last - x;
        y = last - y;
      }
      std::swap(x, y);
    }
  }
  return d;
}

std::vector<int> BiasedRandomHilbertOrder(const TAXYZ& points) {
  const size_t n = points.size();
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::mt19937 rng(kRoundsSeed);
  for (size_t i = n; i > 1; --i) {
    const size_t j = std::uniform_int_distribution<size_t>(0, i - 1)(rng);
    std::swap(order[i - 1], order[j]);
  }
  const TCurveFrame frame(points);
  // Each point's place on the curve stands beside its index, so that the sort reads neither the
  // points nor a table of places at random.
  std::vector<std::pair<std::uint64_t, int>> keyed(n);
  for (size_t k = 0; k < n; ++k) {
    const int i = order[k];
    keyed[k] = {frame.Key(points[static_cast<size_t>(i)]), i};
  }
  auto sortRound = [&](size_t begin, size_t end) {
    std::stable_sort(keyed.begin() + static_cast<std::ptrdiff_t>(begin),
                     keyed.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  };
  size_t end = n;
  while (end > kSmallestRound) {
    const size_t begin = end / 2;
    sortRound(begin, end);
    end = begin;
  }
  sortRound(0, end);
  for (size_t k = 0; k < n; ++k) order[k] = keyed[k].second;
  return order;
}
