#pragma once
// The point-in-triangle test by areas (PointInTriangleByArea) and a cheap bound in front of it.
// The test adds up the areas of the three triangles a point makes with the sides, each by
// Heron's formula (four square roots), and compares the sum with the triangle's own area. Most
// points asked about, a reflection's crossing with a face's plane above all, lie well outside:
// the bound says so from a few products, and only where it cannot does the test run.

#include "core/GeometryTypes.h"

// The pieces of the bound, shared with the bounds that find the same areas another way.
namespace areabound {

// A triangle whose |normal|^2 is below this times L^4 (L its longest side) is a sliver: its
// computed normal may have lost its direction, so no bound is given for it.
inline constexpr double kSliver = 1e-20;

// How far outside (in square metres of wrong-side area) a point must lie, at most R from a corner
// of a triangle whose longest side is L, for the test to refuse it certainly (TriangleByArea.cpp).
inline double Margin(double R2, double L2) {
  return 0.02 + 3e-7 * (R2 + L2);
}

inline TXYZ Cross(const TXYZ& u, const TXYZ& v) {
  return TXYZ{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

inline double Dot(const TXYZ& u, const TXYZ& v) {
  return u.x * v.x + u.y * v.y + u.z * v.z;
}

// A signed area's share of the wrong side.
inline double WrongSide(double w) {
  return w < 0 ? -w : 0;
}

}  // namespace areabound

// True only where PointInTriangleByAreaFull(A, B, C, P) is certainly false: P lies outside the
// triangle by more than the test's tolerance and every rounding of its square roots can make
// up. False leaves the answer to the full test; so does a sliver of a triangle, and a point or
// corner that is not a number.
bool FarOutsideTriangleByArea(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& P);

// The test by areas itself: the triangle's area exceeds 1e-4 and the areas of the three
// triangles P makes with its sides add up to it within 1e-4.
bool PointInTriangleByAreaFull(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& P);
