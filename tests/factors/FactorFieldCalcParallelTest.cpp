// Air-dispersion and EMI fields over a built-up block give the values of a serial run at every
// node, whatever the number of threads and the batch size; the antennas are shielded by the
// buildings, so the tasks also query the world's line of sight at once.

#include <gtest/gtest.h>

#include <tbb/global_control.h>

#include <memory>
#include <vector>

#include "core/Delone.h"
#include "factors/EMILib.h"
#include "factors/FactorFieldCalc.h"
#include "factors/ONDLib.h"
#include "support/PersonFieldRunFeedback.h"
#include "world/Architect.h"
#include "world/FieldSceneFixture.h"
#include "world/fields/FieldCalc.h"
#include "world/fields/FieldSeries.h"

namespace {

// Field runs tell, ask and save through the services the test installed.
testsupport::PersonFieldRunFeedback feedback;

enum class Kind { Air, Emi };

// Three stacks with two substances each (one shared), wind along +x, and three antennas aimed
// into the block.
void AddFactorSources(TWorld& world) {
  TONDManager& ond = *world.ONDManager;
  ond.SetUseWindDirection(true);
  ond.SetWindDirectionX(1);
  ond.SetWindDirectionY(0.3);
  const TXYZ stacks[] = {{-10, 10, 0}, {35, 60, 0}, {80, -10, 0}};
  for (int k = 0; k < 3; ++k) {
    TPointONDSource* s = ond.AddSource(std::make_unique<TPointONDSource>());
    s->Position = stacks[k];
    s->SetSourceHeight(8 + 6 * k);
    s->AddIngredient()->Props = ond.IngredientDefs[k % 3];
    s->AddIngredient()->Props = ond.IngredientDefs[(k + 1) % 3];
    ond.AddSource(s);
  }
  const TXYZ antennas[] = {{-15, -15, 20}, {130, 30, 12}, {60, 70, 5}};
  for (int k = 0; k < 3; ++k) {
    auto a = std::make_unique<TPointAntenna>(antennas[k]);
    a->EMPower = 10 + 5 * k;
    a->AntDiagram.isEmpty = false;
    for (std::size_t d = 0; d < kAntDiagrammValueCount; ++d) {
      a->AntDiagram.HorVals[d] = static_cast<double>((d * 7 + k) % 25);
      a->AntDiagram.VertVals[d] = static_cast<double>((d * 3 + k) % 15);
    }
    a->SetDirection({1.0 - k, 1, -0.1});
    world.EMIManager->AddSource(std::move(a));
  }
  world.EMIManager->UseShielding = true;
}

std::vector<std::vector<double>> CalculateWith(Kind kind, int threads, int batchSize) {
  fieldtest::TFieldScene scene(3, 2, 0, 0, 10);
  AddFactorSources(scene.world);
  scene.field->DataFieldType = kind == Kind::Air ? kFieldAirDispersion : kFieldEmi;
  scene.world.FieldCalcBatchSize = batchSize;
  const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(threads));
  if (kind == Kind::Air)
    CalcDeloneOND(scene.world, scene.field, false, feedback);
  else
    CalcDeloneEmi(scene.world, scene.field, false, feedback);
  return scene.Values();
}

class FactorFieldCalcParallel : public ::testing::TestWithParam<Kind> {};

TEST_P(FactorFieldCalcParallel, OneAndFourThreadsGiveTheSameValuesAtEveryNode) {
  const std::vector<std::vector<double>> serial = CalculateWith(GetParam(), 1, 1);
  ASSERT_GT(serial.size(), 80U);
  int zero = 0;
  int nonZero = 0;
  for (const auto& v : serial) {
    ASSERT_FALSE(v.empty()) << "every node calculated";
    (v[0] > 0 ? nonZero : zero) += 1;
  }
  EXPECT_GT(nonZero, 10);
  EXPECT_GT(zero, 0) << (GetParam() == Kind::Air ? "upwind nodes" : "shielded nodes");
  EXPECT_EQ(CalculateWith(GetParam(), 4, 0), serial);
  EXPECT_EQ(CalculateWith(GetParam(), 4, 7), serial);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FactorFieldCalcParallel, ::testing::Values(Kind::Air, Kind::Emi));

}  // namespace
