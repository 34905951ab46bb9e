#pragma once
// The point-in-triangle test by areas (PointInTriangleByArea) and a cheap bound in front of it.
// The test adds up the areas of the three triangles a point makes with the sides, each by
// Heron's formula (four square roots), and compares the sum with the triangle's own area. Most
// points asked about, a reflection's crossing with a face's plane above all, lie well outside:
// the bound says so from a few products, and only where it cannot does the test run.

#include "core/GeometryTypes.h"

// True only where PointInTriangleByAreaFull(A, B, C, P) is certainly false: P lies outside the
// triangle by more than the test's tolerance and every rounding of its square roots can make
// up. False leaves the answer to the full test; so does a sliver of a triangle, and a point or
// corner that is not a number.
bool FarOutsideTriangleByArea(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& P);

// The test by areas itself: the triangle's area exceeds 1e-4 and the areas of the three
// triangles P makes with its sides add up to it within 1e-4.
bool PointInTriangleByAreaFull(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& P);
