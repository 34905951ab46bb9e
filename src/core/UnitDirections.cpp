#include "core/UnitDirections.h"

#include <cmath>

#include "core/Offsets.h"

namespace {

// A squared length within this of 1: the length is within 0.0005 of 1, and normalising moves a
// component (at most 1.0005 in size) by at most 0.0005.
constexpr double kUnitSquareSlack = 0.001;
// Both vectors together move a component sum by at most 0.001; a sum this far beyond the
// tolerance stays beyond it.
constexpr double kClearMargin = 0.01;

bool NearlyUnit(const TXYZ& v) {
  const double square = v.x * v.x + v.y * v.y + v.z * v.z;
  return square > 1 - kUnitSquareSlack && square < 1 + kUnitSquareSlack;
}

}  // namespace

bool OppositeUnitDirections(const TXYZ& U, const TXYZ& V, double Tolerance) {
  const double clear = Tolerance + kClearMargin;
  if (NearlyUnit(U) && NearlyUnit(V) &&
      (std::abs(U.x + V.x) >= clear || std::abs(U.y + V.y) >= clear || std::abs(U.z + V.z) >= clear)) {
    return false;
  }
  return OppositeDirections(U, V, Tolerance);
}
