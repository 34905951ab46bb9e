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
