#pragma once
// The quantities of the plan intersection of two segments AB and CD, shared by the intersection
// predicates and by the ring searches that ask the same question of many edges: the searches
// compute the very same values (the same operations in the same order) and can tell most answers
// "no meeting" from them without the two divisions.

#include <cmath>

#include "core/GeometryTypes.h"

struct TPlanCrossing {
  double den;
  double tNum;  // t = tNum / den: position on AB
  double uNum;  // u = uNum / den: position on CD
};

inline TPlanCrossing MakePlanCrossing(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D) {
  TPlanCrossing k;
  k.den = (B.x - A.x) * (D.y - C.y) - (B.y - A.y) * (D.x - C.x);
  k.tNum = (A.y - C.y) * (D.x - C.x) - (A.x - C.x) * (D.y - C.y);
  k.uNum = (A.y - C.y) * (B.x - A.x) - (A.x - C.x) * (B.y - A.y);
  return k;
}

// True when the quotient num / den, rounded, surely lies outside [0, 1], den being non-zero.
// |num| > |den| makes the exact quotient exceed 1 by more than half a unit in the last place of 1,
// so it rounds above 1 (or to infinity). Opposite signs make it negative; it stays negative after
// rounding unless it is so small that it rounds to -0, which the bounds on both magnitudes rule
// out (the quotient is then at least 2^-1000). A value that is not a number fails every
// comparison here, so its quotient is never called outside.
inline bool QuotientSurelyOutsideUnit(double num, double den) {
  if (std::fabs(num) > std::fabs(den)) return true;
  constexpr double kSmallest = 0x1p-500;
  constexpr double kLargest = 0x1p+500;
  const bool opposite = (num < 0 && den > 0) || (num > 0 && den < 0);
  return opposite && std::fabs(num) >= kSmallest && std::fabs(den) <= kLargest;
}

// False only when SegmentsIntersection2D(A, B, C, D, X) is false for certain: the lines are
// parallel (den exactly 0) or a position on either segment rounds outside [0, 1]. True means
// "ask SegmentsIntersection2D".
inline bool SegmentsMayMeet2D(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D) {
  const TPlanCrossing k = MakePlanCrossing(A, B, C, D);
  if (k.den == 0) return false;
  return !QuotientSurelyOutsideUnit(k.tNum, k.den) && !QuotientSurelyOutsideUnit(k.uNum, k.den);
}
