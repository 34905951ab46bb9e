#include "core/IeeeArithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "noise/model/SoundValues.h"

// The acoustic formulas count on these holding at run time too (the header refuses fast-math at
// compile time).
TEST(IeeeArithmetic, LogarithmOfZeroIsMinusInfinity) {
  volatile double zero = 0;
  const double level = 10 * std::log10(zero);
  EXPECT_TRUE(std::isinf(level));
  EXPECT_LT(level, 0);
  EXPECT_FALSE(level > 0);
}

TEST(IeeeArithmetic, NotANumberComparesFalseAndIsSkippedByBandArithmetic) {
  volatile double negative = -1;
  const double nan = std::log10(negative);
  EXPECT_TRUE(std::isnan(nan));
  EXPECT_FALSE(nan > 0);
  EXPECT_FALSE(nan <= 0);

  TSoundVals levels;
  levels.Okt = {60, 60, 60, 60, 60, 60, 60, 60, 60};
  TOktavArray attenuation{};
  attenuation.fill(3);
  attenuation[4] = nan;
  levels.MinusToOktNoZero(attenuation);
  EXPECT_EQ(levels.Okt[3], 57);
  EXPECT_EQ(levels.Okt[4], 60);
  levels.PlusToOkt(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(levels.Okt[0], 57);
}

// Every product is rounded before it is added: the levels and the exact geometric shortcuts are
// worked out for that. Fused, (1 + 2^-30)^2 - (1 + 2^-29) would keep the 2^-60 the product loses.
TEST(IeeeArithmetic, ProductsAreRoundedBeforeTheyAreAdded) {
  volatile double factor = 1 + std::ldexp(1.0, -30);
  volatile double subtrahend = -(1 + std::ldexp(1.0, -29));
  const double a = factor;
  const double c = subtrahend;
  const double sum = a * a + c;
  EXPECT_EQ(sum, 0.0);
  EXPECT_NE(std::fma(a, a, c), 0.0);
}
