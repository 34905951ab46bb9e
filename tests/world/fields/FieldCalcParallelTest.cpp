// The node loop of a noise map gives the values of a serial loop at every node, whatever the
// number of threads and the batch size.

#include <gtest/gtest.h>

#include <tbb/global_control.h>

#include <vector>

#include "noise/calculation/NoiseFieldCalculation.h"
#include "support/PersonFieldRunFeedback.h"
#include "world/Architect.h"
#include "world/FieldSceneFixture.h"

namespace {

// Field runs tell, ask and save through the services the test installed.
testsupport::PersonFieldRunFeedback feedback;

std::vector<std::vector<double>> CalculateWith(int threads, int batchSize) {
  fieldtest::TFieldScene scene(3, 2, 3, 1, 10);
  scene.world.FieldCalcBatchSize = batchSize;
  const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(threads));
  CalcDeloneSounds(scene.world, scene.field, true, feedback);
  return scene.Values();
}

TEST(FieldCalcParallel, OneAndFourThreadsGiveTheSameValuesAtEveryNode) {
  const std::vector<std::vector<double>> serial = CalculateWith(1, 1);
  ASSERT_GT(serial.size(), 80U);
  int calculated = 0;
  for (const auto& v : serial) calculated += v.empty() ? 0 : 1;
  EXPECT_EQ(calculated, static_cast<int>(serial.size()));
  bool someNonZero = false;
  for (const auto& v : serial)
    if (!v.empty() && v[0] > 0) someNonZero = true;
  EXPECT_TRUE(someNonZero);
  EXPECT_EQ(CalculateWith(4, 0), serial);
  EXPECT_EQ(CalculateWith(4, 7), serial);
}

}  // namespace
