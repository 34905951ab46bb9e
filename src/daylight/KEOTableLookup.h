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

namespace daylight {

template <typename Keys, typename Values>
double InterpolateRun(const Keys& keys, const Values& values, double x) {
  if (std::isnan(x)) throw std::domain_error("the key of a daylight table is no number");
  const std::size_t n = std::size(keys);
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  if (x <= keys[order.front()]) return values[order.front()];
  if (x >= keys[order.back()]) return values[order.back()];
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double x1 = keys[order[i]];
    const double x2 = keys[order[i + 1]];
    if (x == x2) return values[order[i + 1]];
    if (x > x1 && x < x2) {
      return InterpolateClamped(values[order[i]], x1, values[order[i + 1]], x2, x);
    }
  }
  return values[order.back()];
}

}  // namespace daylight
