#pragma once
// Comparing directions that are unit vectors already. The outline tidying asks of every vertex
// whether its two edge directions turn back on each other; the general test normalises both
// again, two roots and six divisions per vertex, although nearly every answer is plain from the
// vectors as they are.

#include <cmath>

#include "core/GeometryTypes.h"
#include "core/Offsets.h"

namespace unit_directions {

// A squared length within this of 1: the length is within 0.0005 of 1, and normalising moves a
// component (at most 1.0005 in size) by at most 0.0005.
inline constexpr double kUnitSquareSlack = 0.001;
// Both vectors together move a component sum by at most 0.001; a sum this far beyond the
// tolerance stays beyond it.
inline constexpr double kClearMargin = 0.01;

inline bool NearlyUnit(const TXYZ& v) {
  const double square = v.x * v.x + v.y * v.y + v.z * v.z;
  return square > 1 - kUnitSquareSlack && square < 1 + kUnitSquareSlack;
}

}  // namespace unit_directions

// OppositeDirections(U, V, Tolerance) (core/Offsets.h), the same answer for any U and V, in a few operations when
// both are of unit length within a thousandth and some component of U + V stands clearly beyond
// the tolerance: normalising again moves no component by more than that thousandth. Inline: the
// tidying asks it of nearly every vertex.
inline bool OppositeUnitDirections(const TXYZ& U, const TXYZ& V, double Tolerance) {
  using namespace unit_directions;
  const double clear = Tolerance + kClearMargin;
  if (NearlyUnit(U) && NearlyUnit(V) &&
      (std::abs(U.x + V.x) >= clear || std::abs(U.y + V.y) >= clear || std::abs(U.z + V.z) >= clear)) {
    return false;
  }
  return OppositeDirections(U, V, Tolerance);
}
