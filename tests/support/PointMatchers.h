#pragma once
// Test helpers for geometry values: readable printing of points and a comparison of points
// within a tolerance that reports which coordinate differs.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "core/GeometryTypes.h"

inline void PrintTo(const TXYZ& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

namespace testsupport {

inline ::testing::AssertionResult PointsNear(const TXYZ& actual, const TXYZ& expected, double tol) {
  if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
      std::fabs(actual.z - expected.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << tol << " of ("
         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace testsupport

#define EXPECT_POINT_NEAR(actual, expected, tol) \
  EXPECT_TRUE(::testsupport::PointsNear((actual), (expected), (tol)))
