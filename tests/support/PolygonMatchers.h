#pragma once
// Test helpers for point lists: comparison of polylines and triangle lists within a tolerance,
// reporting the first point that differs, and a short way to write plan point lists.

#include <gtest/gtest.h>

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

}  // namespace testsupport

#define EXPECT_POLYLINE_NEAR(actual, expected, tol) \
  EXPECT_TRUE(::testsupport::PolylinesNear((actual), (expected), (tol)))
#define EXPECT_TRIANGLES_NEAR(actual, expected, tol) \
  EXPECT_TRUE(::testsupport::PolylinesNear(::testsupport::Flatten(actual), (expected), (tol)))
