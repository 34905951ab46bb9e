#pragma once
// Test helpers for point lists: comparison of polylines and triangle lists within a tolerance,
// reporting the first point that differs, and a short way to write plan point lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

#include "core/GeometryTypes.h"
#include "support/PointMatchers.h"

namespace testsupport {

// A plan list (z = 0) from x, y pairs.
inline TAXYZ Plan(std::initializer_list<std::pair<double, double>> xy) {
  TAXYZ points;
  for (const auto& [x, y] : xy) points.push_back(TXYZ{x, y, 0});
  return points;
}

inline std::string ListText(const TAXYZ& points) {
  std::ostringstream os;
  for (const TXYZ& p : points) os << "(" << p.x << ", " << p.y << ", " << p.z << ") ";
  return os.str();
}

inline ::testing::AssertionResult PolylinesNear(const TAXYZ& actual, const TAXYZ& expected, double tol) {
  bool same = actual.size() == expected.size();
  for (std::size_t i = 0; same && i < actual.size(); ++i) same = PointsNear(actual[i], expected[i], tol);
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << actual.size() << " points: " << ListText(actual)
                                       << "\nwanted " << expected.size() << " points: " << ListText(expected);
}

inline TAXYZ Flatten(const TASimpleTr& triangles) {
  TAXYZ points;
  for (const TSimpleTr& tr : triangles) points.insert(points.end(), tr.begin(), tr.end());
  return points;
}

// Whether the closed ring through the points is simple in plan: no edge crosses or touches
// another one, but for an edge and the next one, which share their common corner and nothing
// else; no edge without length. A last point equal to the first is the ring closing, as CAD
// programs take a closed polyline written so. Tolerance tol in plan.
inline ::testing::AssertionResult SimpleRingInPlan(TAXYZ points, double tol = 1e-9) {
  if (points.size() > 1 && std::abs(points.front().x - points.back().x) <= tol &&
      std::abs(points.front().y - points.back().y) <= tol)
    points.pop_back();
  const std::size_t n = points.size();
  if (n < 3) return ::testing::AssertionFailure() << "a ring of " << n << " points: " << ListText(points);
  const auto cross = [](const TXYZ& o, const TXYZ& a, const TXYZ& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  // The point p lies on the segment a-b (within tol of it).
  const auto onSegment = [&](const TXYZ& p, const TXYZ& a, const TXYZ& b) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length <= tol) return std::hypot(p.x - a.x, p.y - a.y) <= tol;
    if (std::abs(cross(a, b, p)) / length > tol) return false;
    const double t = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / (length * length);
    return t >= -tol / length && t <= 1 + tol / length;
  };
  const auto meet = [&](const TXYZ& a, const TXYZ& b, const TXYZ& c, const TXYZ& d) {
    const double d1 = cross(c, d, a);
    const double d2 = cross(c, d, b);
    const double d3 = cross(a, b, c);
    const double d4 = cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    return onSegment(a, c, d) || onSegment(b, c, d) || onSegment(c, a, b) || onSegment(d, a, b);
  };
  const auto edgeText = [&](std::size_t i) {
    const TXYZ& a = points[i];
    const TXYZ& b = points[(i + 1) % n];
    std::ostringstream os;
    os << "edge " << i << " (" << a.x << ", " << a.y << ")-(" << b.x << ", " << b.y << ")";
    return os.str();
  };
  for (std::size_t i = 0; i < n; ++i) {
    const TXYZ& a = points[i];
    const TXYZ& b = points[(i + 1) % n];
    if (std::hypot(b.x - a.x, b.y - a.y) <= tol)
      return ::testing::AssertionFailure() << edgeText(i) << " has no length in " << ListText(points);
    // The next edge shares b and nothing else: its far end is off this edge and this edge's
    // start is off it.
    const TXYZ& c = points[(i + 2) % n];
    if (onSegment(c, a, b) || onSegment(a, b, c))
      return ::testing::AssertionFailure() << edgeText(i) << " doubles back along " << edgeText((i + 1) % n)
                                           << " in " << ListText(points);
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // the closing edge is the first one's neighbour
      if (meet(a, b, points[j], points[(j + 1) % n]))
        return ::testing::AssertionFailure() << edgeText(i) << " meets " << edgeText(j) << " in " << ListText(points);
    }
  }
  return ::testing::AssertionSuccess();
}

// Whether two convex polygons in plan (text boxes) share more than an edge: no edge of either
// separates them by more than a hair. A last point equal to the first closes the ring.
inline bool ConvexOverlapInPlan(const TAXYZ& a, const TAXYZ& b) {
  for (const TAXYZ* ring : {&a, &b}) {
    for (std::size_t k = 0; k < ring->size(); ++k) {
      const TXYZ& p = (*ring)[k];
      const TXYZ& q = (*ring)[(k + 1) % ring->size()];
      const double nx = q.y - p.y;
      const double ny = p.x - q.x;
      if (nx == 0 && ny == 0) continue;
      const auto range = [&](const TAXYZ& c) {
        double lo = 1e300;
        double hi = -1e300;
        for (const TXYZ& v : c) {
          lo = std::min(lo, v.x * nx + v.y * ny);
          hi = std::max(hi, v.x * nx + v.y * ny);
        }
        return std::pair{lo, hi};
      };
      const auto [alo, ahi] = range(a);
      const auto [blo, bhi] = range(b);
      const double hair = 1e-9 * std::hypot(nx, ny) * std::max({std::abs(alo), std::abs(bhi), 1.0});
      if (ahi <= blo + hair || bhi <= alo + hair) return false;
    }
  }
  return true;
}

}  // namespace testsupport

#define EXPECT_POLYLINE_NEAR(actual, expected, tol) \
  EXPECT_TRUE(::testsupport::PolylinesNear((actual), (expected), (tol)))
#define EXPECT_TRIANGLES_NEAR(actual, expected, tol) \
  EXPECT_TRUE(::testsupport::PolylinesNear(::testsupport::Flatten(actual), (expected), (tol)))
