#pragma once
// The arithmetic every calculation relies on: IEEE 754 doubles with their infinities and
// not-a-number values kept. The acoustic formulas lean on it: 10·lg 0 is −∞, a level that is not
// a number is skipped by the band arithmetic, an air absorption that comes out not finite falls
// back to its table. Fast-math would let the compiler assume none of that happens and fold such
// checks away, so building with it is refused here and in the top CMakeLists.txt.

#include <limits>

#ifdef __FAST_MATH__
#error "The calculations rely on IEEE 754 infinities and NaN: build without -ffast-math and -Ofast."
#endif

static_assert(std::numeric_limits<double>::is_iec559, "The calculations need IEEE 754 doubles.");
static_assert(std::numeric_limits<double>::has_infinity && std::numeric_limits<double>::has_quiet_NaN,
              "The calculations need infinities and quiet NaN.");
