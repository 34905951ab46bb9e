#include "core/TriangleByArea.h"

#include <algorithm>
#include <cmath>

#include "core/SpaceRoutines.h"
#include "core/VectorMath.h"

namespace {

using areabound::Cross;
using areabound::Dot;
using areabound::WrongSide;

// Area agreement of the test.
constexpr double kAreaTolerance = 1e-4;

// How far outside the triangle the bound must find P, as the sum N of the signed areas (taken
// in the triangle's plane) of the sub-triangles P stands on the wrong side of.
//
// The test computes a_i, the areas of (P, C, B), (A, P, C), (B, A, P), and T, the triangle's
// area, and accepts when |(a_1 + a_2 + a_3) - T| < 1e-4. In exact numbers the sum exceeds T by
// at least 2N: each a_i is at least the area of its sub-triangle's projection on the plane,
// and the signed projected areas add up to T. Rounding moves each computed area down by at
// most 0.01 + 7.5e-8 s^2 (s its half perimeter): Heron's product s(s-a)(s-b)(s-c) is off by at
// most 50 u s^4 (u = 2^-53; each factor within 11 u s, the side lengths within 3.5 u), which
// moves its root by at most sqrt(50 u) s^2, and a product under 1e-4 counts as 0, which drops
// at most 0.01. T comes out at most 7.5e-8 s_T^2 above its exact value. With R the largest
// distance from P to a corner and L the longest side, s <= R + L / 2 for each sub-triangle and
// s_T <= 1.5 L, so the test is certainly false once
//   2N > 1e-4 + 0.03 + 7.5e-8 (6 R^2 + 3.75 L^2),
// that is N > 0.01505 + 2.24e-7 R^2 + 1.41e-7 L^2. The signed areas come from products of
// coordinate differences, within 5e-15 R^2 of their value; for a triangle whose normal is not
// lost to rounding (kSliver) the direction of its computed normal costs less than 1e-20 L^2.
// areabound::Margin rounds all of this up by a quarter.

}  // namespace

bool FarOutsideTriangleByArea(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& P) {
  const TXYZ ab = SubtractXYZ(B, A);
  const TXYZ ac = SubtractXYZ(C, A);
  const TXYZ bc = SubtractXYZ(C, B);
  const TXYZ n = Cross(ab, ac);
  const double nn = Dot(n, n);
  const double L2 = std::max({Dot(ab, ab), Dot(ac, ac), Dot(bc, bc)});
  if (!(nn >= areabound::kSliver * L2 * L2)) return false;
  const TXYZ pa = SubtractXYZ(A, P);
  const TXYZ pb = SubtractXYZ(B, P);
  const TXYZ pc = SubtractXYZ(C, P);
  const double R2 = std::max({Dot(pa, pa), Dot(pb, pb), Dot(pc, pc)});
  // Twice the signed areas of the sub-triangles in the plane, times |n|: all three positive
  // inside, adding up to nn.
  const double outside = WrongSide(Dot(Cross(pb, pc), n)) + WrongSide(Dot(Cross(pc, pa), n)) +
                         WrongSide(Dot(Cross(pa, pb), n));
  const double margin = areabound::Margin(R2, L2);
  // N = outside / (2 |n|) > margin, without the root.
  return outside * outside > 4 * nn * margin * margin;
}

bool PointInTriangleByAreaFull(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& P) {
  const double area = TriangleArea(A, B, C);
  if (!(area > kAreaTolerance)) return false;
  const double parts = TriangleArea(P, C, B) + TriangleArea(A, P, C) + TriangleArea(B, A, P);
  return std::fabs(parts - area) < kAreaTolerance;
}
