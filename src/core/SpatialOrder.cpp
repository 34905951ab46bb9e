// Rounds drawn at random, each along a Hilbert curve (see SpatialOrder.h).

#include "core/SpatialOrder.h"

#include <algorithm>
#include <array>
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

// The curve is walked from the largest quadrant down. Within a quadrant the curve is the whole
// one turned: the coordinates' lower bits are read swapped, complemented or both, and which of
// the four it is follows from the turn before and the quadrant taken. A table gives the quadrant's
// place along the curve and the next turn for each turn and quadrant, so that no step branches.
std::uint64_t HilbertIndex(std::uint32_t x, std::uint32_t y, int order) {
  // Entry [turn * 4 + rx * 2 + ry]: the place (low two bits) and the next turn (next two), where
  // turn bit 0 is "swapped" and bit 1 "complemented", and (rx, ry) the quadrant as read unturned.
  static constexpr std::array<std::uint8_t, 16> kStep = [] {
    std::array<std::uint8_t, 16> t{};
    for (unsigned turn = 0; turn < 4; ++turn)
      for (unsigned bits = 0; bits < 4; ++bits) {
        unsigned rx = bits >> 1, ry = bits & 1;
        if ((turn & 2) != 0) {
          rx ^= 1;
          ry ^= 1;
        }
        if ((turn & 1) != 0) std::swap(rx, ry);
        const unsigned place = (3 * rx) ^ ry;
        // The lower quadrants along x are the whole curve swapped, the far one also complemented.
        const unsigned next = ry == 0 ? (turn ^ 1u ^ (rx == 1 ? 2u : 0u)) : turn;
        t[turn * 4 + bits] = static_cast<std::uint8_t>(place | (next << 2));
      }
    return t;
  }();
  std::uint64_t d = 0;
  unsigned turn = 0;
  for (int level = order - 1; level >= 0; --level) {
    const unsigned bits = (((x >> level) & 1u) << 1) | ((y >> level) & 1u);
    const std::uint8_t step = kStep[turn * 4 + bits];
    d = (d << 2) | (step & 3u);
    turn = step >> 2;
  }
  return d;
}

namespace {

// A point's place on the curve beside its index.
struct TKeyed {
  std::uint32_t key;
  int index;
};

// Sorts by key, keeping the order of equal keys: short runs by merging, long ones by their keys'
// digits, eleven bits at a time from the lowest (each pass keeps the order it was given among
// equal digits), which goes over a run a few times in order instead of reading it at random.
void StableSortByKey(TKeyed* first, TKeyed* last, std::vector<TKeyed>& buffer) {
  const size_t n = static_cast<size_t>(last - first);
  if (n < 1024) {
    std::stable_sort(first, last, [](const TKeyed& a, const TKeyed& b) { return a.key < b.key; });
    return;
  }
  constexpr int kDigitBits = 11;
  constexpr std::uint32_t kDigits = 1u << kDigitBits;
  buffer.resize(n);
  TKeyed* from = first;
  TKeyed* to = buffer.data();
  for (int shift = 0; shift < 32; shift += kDigitBits) {
    std::vector<size_t> start(kDigits + 1, 0);
    for (size_t k = 0; k < n; ++k) ++start[((from[k].key >> shift) & (kDigits - 1)) + 1];
    for (std::uint32_t d = 0; d < kDigits; ++d) start[d + 1] += start[d];
    for (size_t k = 0; k < n; ++k) to[start[(from[k].key >> shift) & (kDigits - 1)]++] = from[k];
    std::swap(from, to);
  }
  if (from != first) std::copy(from, from + n, first);
}

}  // namespace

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
  std::vector<std::uint32_t> keys(n);
  for (size_t i = 0; i < n; ++i) keys[i] = static_cast<std::uint32_t>(frame.Key(points[i]));
  std::vector<TKeyed> keyed(n);
  for (size_t k = 0; k < n; ++k) keyed[k] = {keys[static_cast<size_t>(order[k])], order[k]};
  std::vector<TKeyed> buffer;
  auto sortRound = [&](size_t begin, size_t end) {
    StableSortByKey(keyed.data() + begin, keyed.data() + end, buffer);
  };
  size_t end = n;
  while (end > kSmallestRound) {
    const size_t begin = end / 2;
    sortRound(begin, end);
    end = begin;
  }
  sortRound(0, end);
  for (size_t k = 0; k < n; ++k) order[k] = keyed[k].index;
  return order;
}
