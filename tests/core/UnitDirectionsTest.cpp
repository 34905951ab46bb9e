// The quick test of opposite unit directions must answer as the general test does for every
// pair: unit vectors, vectors a little off unit length (the ones whose answer moves when they
// are normalised again), sums right at the tolerance, and vectors far from unit length.

#include "core/UnitDirections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "core/Offsets.h"

namespace {

TXYZ Scaled(const TXYZ& v, double length) {
  const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return TXYZ{v.x / n * length, v.y / n * length, v.z / n * length};
}

}  // namespace

TEST(UnitDirections, AnswersAsTheGeneralTestForEveryPair) {
  std::mt19937 random(3);
  std::normal_distribution<double> gauss(0, 1);
  std::uniform_real_distribution<double> nearUnit(0.9995, 1.0005);
  std::uniform_real_distribution<double> offset(-0.03, 0.03);
  std::uniform_int_distribution<int> kind(0, 5);
  const double tolerances[] = {1e-5, 1e-3, 0.02, 0.3};
  int opposite = 0, quick = 0;
  for (int i = 0; i < 200000; ++i) {
    const TXYZ u = Scaled(TXYZ{gauss(random), gauss(random), gauss(random)}, 1);
    TXYZ U = u;
    TXYZ V;
    switch (kind(random)) {
      case 0:  // any unit direction
        V = Scaled(TXYZ{gauss(random), gauss(random), gauss(random)}, 1);
        break;
      case 1:  // opposite, turned a little: the sums stand about the tolerances and the margin
        V = Scaled(TXYZ{-u.x + offset(random), -u.y + offset(random), -u.z + offset(random)}, 1);
        break;
      case 2:  // opposite, both a little off unit length: normalising moves the sums
        U = Scaled(u, nearUnit(random));
        V = Scaled(TXYZ{-u.x + offset(random) / 30, -u.y, -u.z}, nearUnit(random));
        break;
      case 3:  // exactly opposite, off unit length
        U = Scaled(u, nearUnit(random));
        V = Scaled(TXYZ{-u.x, -u.y, -u.z}, nearUnit(random));
        break;
      case 4:  // far from unit length
        U = Scaled(u, std::pow(10.0, gauss(random) * 3));
        V = Scaled(TXYZ{-u.x + offset(random), -u.y, -u.z}, std::pow(10.0, gauss(random) * 3));
        break;
      default:  // opposite along an axis
        U = TXYZ{nearUnit(random), 0, 0};
        V = TXYZ{-nearUnit(random), offset(random) / 100, 0};
        break;
    }
    for (const double tolerance : tolerances) {
      const bool expected = OppositeDirections(U, V, tolerance);
      ASSERT_EQ(OppositeUnitDirections(U, V, tolerance), expected)
          << i << " tolerance " << tolerance << " U " << U.x << " " << U.y << " " << U.z << " V " << V.x << " "
          << V.y << " " << V.z;
      opposite += expected ? 1 : 0;
      quick += (!expected && std::abs(U.x + V.x) > 0.5) ? 1 : 0;
    }
  }
  EXPECT_GT(opposite, 20000);
  EXPECT_GT(quick, 100000);
}

TEST(UnitDirections, VectorsThatAreNoDirectionsAnswerAsTheGeneralTest) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double tiny = 1e-160;
  const TXYZ cases[][2] = {
      {TXYZ{}, TXYZ{}},
      {TXYZ{1, 0, 0}, TXYZ{}},
      {TXYZ{tiny, 0, 0}, TXYZ{-tiny, 0, 0}},
      {TXYZ{tiny, 0, 0}, TXYZ{-1, 0, 0}},
      {TXYZ{1e200, 0, 0}, TXYZ{-1e200, 0, 0}},
      {TXYZ{nan, 0, 0}, TXYZ{-1, 0, 0}},
      {TXYZ{1, 0, 0}, TXYZ{-1, nan, 0}},
  };
  for (const auto& c : cases) {
    for (const double tolerance : {1e-5, 0.5, -1.0, nan}) {
      EXPECT_EQ(OppositeUnitDirections(c[0], c[1], tolerance), OppositeDirections(c[0], c[1], tolerance))
          << c[0].x << " " << c[1].x << " " << tolerance;
    }
  }
}
