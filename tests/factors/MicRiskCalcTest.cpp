// The health risks of one calculation point as its risk window computes them: the levels, the
// reset before each point, the direct models and the aggregated table.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "factors/MicRiskCalc.h"
#include "noise/model/NoiseLib.h"
#include "world/Architect.h"

namespace {

// Checks the way from one point's day and night levels to its health risks. At stores both levels
// in the point and has LevelsOf derive Lden and Lnight; WriteLevels then hands them to the models,
// whose risks are read by list index. One set of models serves several points in a row, so the
// inputs of the last point must not leak into the next, while the user's own inputs must stay. The
// step-by-step models go through RecurseRisks, whose results are matched with the text from
// RecurseTableCell.
struct PointRisks : ::testing::Test {
  double Risk(int model) { return models.OtherRisksList()[static_cast<std::size_t>(model)]->Risk(); }
  micrisk::TPointLevels At(double day, double night) {
    point.Lp.Day.La = day;
    point.Lp.Night.La = night;
    return micrisk::LevelsOf(point);
  }
  TWorld world;
  TMicrofObj point{&world};
  micrisk::TMicRiskModels models;
};

TEST_F(PointRisks, APointWithoutANightLevelGetsTheNoInputSleepRisksAndNotThoseOfTheLastPoint) {
  const micrisk::TPointLevels day60 = At(60, 0);
  // A night level of 0 adds nothing: 16 of the 24 hours carry 10^6, so Lden is 60 − 1.7609 =
  // 58.2391.
  EXPECT_NEAR(day60.Lden, 10 * std::log10(16.0 / 24.0 * 1e6), 1e-12);
  EXPECT_NEAR(day60.Lden, 58.2391, 5e-5);
  EXPECT_EQ(day60.Lnight, 0);
  models.WriteLevels(day60);
  EXPECT_NEAR(Risk(3), 18.147, 1e-12);
  EXPECT_NEAR(Risk(4), 11.3, 0.05);
  EXPECT_NEAR(Risk(5), 20.8, 0.05);

  models.WriteLevels(At(60, 45));
  EXPECT_NEAR(Risk(3), 18.147 - 0.956 * 45 + 0.0149 * 45 * 45, 1e-9);
  // 18.147 − 43.02 + 30.1725 = 5.2995; with Lnight 0 the constant 18.147 alone is left.
  EXPECT_NEAR(Risk(3), 5.2995, 5e-5);
  models.WriteLevels(At(60, 0));
  EXPECT_NEAR(Risk(3), 18.147, 1e-12) << "the night level of the point before does not stay";
}

TEST_F(PointRisks, TheUsersAgeStaysWhenAPointsLevelsAreWritten) {
  TCustomRisk& motility = *models.OtherRisksList()[6];
  motility.SetPropFromString("Age", "40");
  motility.SetPropFromString("Age", "-5");
  models.WriteLevels(At(55, 40));
  EXPECT_EQ(motility.Properties()[1].Name, "Age");
  // The -5 was refused and left the 40 in place.
  EXPECT_EQ(motility.Properties()[1].Value, "40");
  EXPECT_EQ(motility.Properties()[0].Value, "40") << "Lnight of the point";
}

TEST_F(PointRisks, TwelveMonthlyStepsGiveAThirteenRowTableOfFiveColumns) {
  const std::vector<std::vector<double>> results = models.RecurseRisks(At(70, 60), 12, "месяц");
  ASSERT_EQ(results.size(), 4U);
  std::vector<std::string> aliases;
  for (const auto& model : models.RecurseList()) {
    aliases.push_back(model->ModelAlias);
    // 1/12 cut to six decimals; the comparison is exact, so 1.0 / 12 would fail here.
    EXPECT_EQ(model->Ckoef(), 0.083333);
    EXPECT_EQ(model->Period(), 12);
  }
  EXPECT_EQ(aliases, (std::vector<std::string>{"Rсл", "Rсс", "Rнс", "Rсумм.(сл,cc,нс)"}));
  const auto cell = [&](int row, int col) { return micrisk::RecurseTableCell(aliases, results, row, col); };
  const char* header[] = {"t", "Rсл", "Rсс", "Rнс", "Rсумм.(сл,cc,нс)"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(cell(0, c), header[c]);
  EXPECT_EQ(cell(12, 0), "12");
  EXPECT_EQ(cell(13, 1), "") << "12 steps";
  EXPECT_EQ(cell(1, 5), "") << "4 models";
  for (std::size_t i = 0; i < 4; ++i) {
    TRecurseInputs& model = *models.RecurseList()[i];
    for (int t : {1, 5, 12}) {
      // A model set to Period t must reproduce step t of the run. results holds its own values, so
      // this write does not change them.
      model.SetPropFromString("Period", std::to_string(t));
      EXPECT_EQ(results[i][static_cast<std::size_t>(t - 1)], model.Risk()) << aliases[i] << " " << t;
      EXPECT_EQ(cell(t, static_cast<int>(i) + 1), micrisk::RiskText(model.Risk()));
    }
  }
}

}  // namespace
