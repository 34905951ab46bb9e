// The recursive risks of every step of a period in one run equal the risk evaluated with each
// period on its own, bit for bit.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "factors/RiskLib.h"

namespace {

// Checks RiskSteps, which returns the risks after steps 1 to n in one pass, against setting Period
// to each step and calling Risk. The comparison is exact, so both ways must do the same arithmetic
// in the same order. Each combination of unit and level gets fresh models from the helper, so no
// input carries over.
std::vector<std::unique_ptr<TRecurseInputs>> RecursiveModels() {
  std::vector<std::unique_ptr<TRecurseInputs>> models;
  models.push_back(std::make_unique<TRRecurseSluh>(true));
  models.push_back(std::make_unique<TRRecurseSS>(true));
  models.push_back(std::make_unique<TRRecurseNS>(true));
  models.push_back(std::make_unique<TRRecurseSum>(true));
  return models;
}

TEST(RiskSteps, OneRunGivesTheRiskOfEveryPeriodForEveryUnit) {
  constexpr int kSteps = 50;
  for (const char* unit : {"год", "месяц", "час"}) {
    for (const char* lden : {"45", "70", "95"}) {
      for (auto& model : RecursiveModels()) {
        SCOPED_TRACE(model->ModelAlias + " " + unit + " " + lden);
        model->SetPropFromString("Lden", lden);
        model->SetPropFromString("PeriodType", unit);
        const std::vector<double> steps = model->RiskSteps(kSteps);
        ASSERT_EQ(steps.size(), static_cast<std::size_t>(kSteps));
        for (int t = 1; t <= kSteps; ++t) {
          model->SetPropFromString("Period", std::to_string(t));
          // Element t - 1 belongs to Period t; the starting value Ro, which Period 0 stands for,
          // is not in the vector.
          ASSERT_EQ(steps[static_cast<std::size_t>(t - 1)], model->Risk()) << "step " << t;
        }
        EXPECT_GT(steps.back(), steps.front()) << "the risk grows with the exposure";
      }
    }
  }
}

TEST(RiskSteps, AFailingStepGivesMinusOneFromThereOn) {
  TRRecurseSS model(true);
  model.SetPropFromString("Lden", "1e306");
  model.SetPropFromString("PeriodType", "год");
  const std::vector<double> steps = model.RiskSteps(400);
  ASSERT_EQ(steps.size(), 400U);
  EXPECT_EQ(steps.back(), -1);
  // The sampled periods lie at both ends and in between, so the -1 must begin at the same step in
  // both ways of calculating. Asking for 0 steps gives an empty vector.
  for (int t : {1, 2, 3, 200, 400}) {
    model.SetPropFromString("Period", std::to_string(t));
    EXPECT_EQ(steps[static_cast<std::size_t>(t - 1)], model.Risk()) << t;
  }
  EXPECT_TRUE(model.RiskSteps(0).empty());
}

}  // namespace
