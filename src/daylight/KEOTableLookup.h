#pragma once
// The look-up the daylight method's tables share: clamped linear interpolation over one run of
// keys. The tables list some keys descending (ρф 0.6 .. 0.2, lт/dп 0.9 .. 0.1): the run is taken
// in ascending key order, an exact key gives its own cell (its neighbours are not touched), and a
// key outside the run gives the nearer end cell.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "core/TableInterpolation.h"

// Not "daylight": the C library's <time.h> declares a global variable of that name.
namespace daylighttables {

// The cells of a run a look-up at one key reads: one cell (Lo == Hi) or the two around the key.
struct TRunBracket {
  std::size_t Lo = 0;
  std::size_t Hi = 0;
};

template <typename Keys>
TRunBracket BracketRun(const Keys& keys, double x) {
  if (std::isnan(x)) throw std::domain_error("the key of a daylight table is no number");
  const std::size_t n = std::size(keys);
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  if (x <= keys[order.front()]) return {order.front(), order.front()};
  if (x >= keys[order.back()]) return {order.back(), order.back()};
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (x == keys[order[i + 1]]) return {order[i + 1], order[i + 1]};
    if (x > keys[order[i]] && x < keys[order[i + 1]]) return {order[i], order[i + 1]};
  }
  return {order.back(), order.back()};
}

// The run's value at x, the cell k being valueAt(k): only the cells the look-up reads are asked.
template <typename Keys, typename ValueAt>
double ReduceRun(const Keys& keys, double x, ValueAt valueAt) {
  const TRunBracket b = BracketRun(keys, x);
  const double lo = valueAt(b.Lo);
  if (b.Lo == b.Hi) return lo;
  return InterpolateClamped(lo, keys[b.Lo], valueAt(b.Hi), keys[b.Hi], x);
}

template <typename Keys, typename Values>
double InterpolateRun(const Keys& keys, const Values& values, double x) {
  return ReduceRun(keys, x, [&values](std::size_t k) { return values[k]; });
}

}  // namespace daylighttables
