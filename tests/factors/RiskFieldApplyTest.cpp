// A health-risk model applied to every node of a noise field.
#include "factors/RiskFieldApply.h"

#include <gtest/gtest.h>

#include "core/DeloneTestSupport.h"
#include "factors/RiskLib.h"
#include "platform/ScriptedUserInteraction.h"
#include "world/Architect.h"

namespace {

// A field with the 23 standard series; the day and night levels of the first nodes as given,
// the other nodes at 0.
std::unique_ptr<TDelone> NoiseField(const std::vector<std::pair<double, double>>& levels) {
  auto f = deltest::SquareField(10, 5);
  std::vector<std::string> names;
  for (int i = 0; i < kStandardSeriesCount; ++i) names.push_back("S" + std::to_string(i));
  EXPECT_TRUE(f->InitValuesArray(names, std::vector<double>(names.size(), 0), 0));
  for (std::size_t i = 0; i < levels.size(); ++i) {
    f->NodesList[static_cast<int>(i)]->Values[kDayEquivalentSeries] = levels[i].first;
    f->NodesList[static_cast<int>(i)]->Values[kNightEquivalentSeries] = levels[i].second;
  }
  return f;
}

double SeriesAt(const TDelone& f, const std::string& name, int node) {
  return f.NodesList[node]->Values.at(static_cast<std::size_t>(f.ValueNameIndex(name)));
}

class RiskFieldApplyTest : public ::testing::Test {
 protected:
  RiskFieldApplyTest() {
    auto owned = std::make_unique<platform::ScriptedUserInteraction>();
    ui = owned.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(owned));
    world.Saved = true;
  }
  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
  TWorld world;
};

TEST_F(RiskFieldApplyTest, EachNodeGetsTheModelsValueOfItsDayNightLevel) {
  auto field = NoiseField({{60, 50}, {0, 0}});
  TRRazdragenie annoyance(false);
  ASSERT_TRUE(ApplyModelToDelone(annoyance, *field, &world, annoyance.ModelAlias));
  EXPECT_TRUE(annoyance.SlientMode);
  // Lden = 10 lg((16 10^6 + 8 10^6) / 24) = 60.
  EXPECT_NEAR(SeriesAt(*field, "R", 0), 100 / (1 + std::exp(10.4 - 0.132 * 60)), 1e-12);
  EXPECT_NEAR(SeriesAt(*field, "R", 0), 7.727, 5e-4);
  EXPECT_NEAR(SeriesAt(*field, "R", 1), 0.003043, 5e-7) << "both levels absent: Lden 0";
  EXPECT_TRUE(field->NeedResave);
  EXPECT_FALSE(world.Saved);
}

TEST_F(RiskFieldApplyTest, ANodeWithoutANightLevelGetsTheNoInputValueNotTheNodeBefore) {
  auto field = NoiseField({{55, 50}, {55, 0}});
  const struct {
    std::unique_ptr<TCustomRisk> model;
    double noInput;
  } cases[] = {{std::make_unique<TRAviaSleep>(false), 18.147},
               {std::make_unique<TRRailSleep>(false), 11.3},
               {std::make_unique<TRAutoSleep>(false), 20.8}};
  for (const auto& c : cases) {
    ASSERT_TRUE(ApplyModelToDelone(*c.model, *field, &world, c.model->ModelAlias));
    EXPECT_NE(SeriesAt(*field, c.model->ModelAlias, 0), c.noInput);
    EXPECT_DOUBLE_EQ(SeriesAt(*field, c.model->ModelAlias, 1), c.noInput) << c.model->ModelAlias;
  }
}

TEST_F(RiskFieldApplyTest, RecursiveModelsStoreAPercentageAndKeepTheUsersPeriod) {
  auto field = NoiseField({{70, 60}});
  TRRecurseSS ss(false);
  ASSERT_TRUE(ApplyModelToDelone(ss, *field, &world, ss.ModelAlias));
  EXPECT_DOUBLE_EQ(SeriesAt(*field, "Rсс", 0), 100 * 0.007) << "Period 0 stores 100 Ro";
  TRRecurseSluh hearing(false);
  hearing.SetPropFromString("Period", "2");
  ASSERT_TRUE(ApplyModelToDelone(hearing, *field, &world, hearing.ModelAlias));
  EXPECT_EQ(hearing.Period(), 2);
  EXPECT_GT(SeriesAt(*field, "Rсл", 0), 100 * 0.023);
}

TEST_F(RiskFieldApplyTest, ASecondApplicationWritesOverTheSeriesAndARefusedNameWritesNothing) {
  auto field = NoiseField({{60, 50}});
  TRKrovoobrashenie circulatory(false);
  TRMiokard miokard(false);
  ASSERT_TRUE(ApplyModelToDelone(circulatory, *field, &world, circulatory.ModelAlias));
  const std::size_t series = field->ValuesNames.size();
  world.Saved = true;
  field->NeedResave = false;
  // A name the field refuses writes nothing and changes nothing.
  EXPECT_FALSE(ApplyModelToDelone(miokard, *field, &world, "O;R"));
  EXPECT_EQ(field->ValuesNames.size(), series);
  EXPECT_TRUE(world.Saved);
  EXPECT_FALSE(field->NeedResave);
  // Both want "OR": the command settled on writing over it.
  EXPECT_TRUE(ApplyModelToDelone(miokard, *field, &world, "OR"));
  EXPECT_EQ(field->ValuesNames.size(), series);
  EXPECT_NEAR(SeriesAt(*field, "OR", 0), 0.0000001 * 3600 + 0.006 + 0.0035, 1e-12);
  EXPECT_TRUE(ui->Shown().empty()) << "the model asks nothing";
}

// A node whose series are cut short (a field read with losses) stops the application there: the
// nodes before keep their values and the outcome names the model, the field and how far it came,
// for the command to tell.
TEST_F(RiskFieldApplyTest, ANodeThatFailsStopsTheApplicationAndTheOutcomeSaysWhere) {
  auto field = NoiseField({{60, 50}});
  field->Name = "Поле 1";
  field->NodesList[1]->Values.resize(5);
  TRRazdragenie annoyance(false);
  const TRiskFieldOutcome outcome = ApplyModelToDelone(annoyance, *field, &world, annoyance.ModelAlias);
  EXPECT_FALSE(outcome);
  EXPECT_EQ(outcome.Failure.rfind(
                "Модель \"Раздражение на шум\" применена к полю \"Поле 1\" не во всех узлах (1 из " +
                    std::to_string(field->NodesList.Count()) + "): ",
                0),
            0u)
      << outcome.Failure;
  EXPECT_NEAR(SeriesAt(*field, "R", 0), 7.727, 5e-4);
  EXPECT_TRUE(ui->Shown().empty()) << "the command tells";
}

}  // namespace
