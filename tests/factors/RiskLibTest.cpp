// The twelve health-risk models: their values at the documented points, the setter rules in both
// modes, the property tables, the recursive steps, the combined model's forwarding and the reset
// of the level inputs.
#include "factors/RiskLib.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/HeadlessUserInteraction.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"

namespace {

// Drives the risk models of RiskLib through the text interface that windows use: inputs go in by
// name with SetPropFromString, come back through the typed getters or Properties, and Risk
// evaluates the result. The flag given to a model's constructor selects silent mode, which changes
// which values the setters accept. The tests share a fixture that installs a headless user
// interaction, so a message shown by a model would be recorded and can be asserted absent. The
// expected numbers are literals or short formulas worked out beside the check.
class RiskLibTest : public ::testing::Test {
 protected:
  RiskLibTest() {
    auto owned = std::make_unique<platform::HeadlessUserInteraction>();
    // The raw pointer has to be taken before the move; afterwards the scope holds the object, and
    // ui stays usable only as long as scope lives.
    ui = owned.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(owned));
  }
  platform::HeadlessUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
};

// Writes the inputs in the order given and then evaluates. The texts returned by SetPropFromString
// are dropped, so a refused input shows up only as a risk computed from the value the model held
// before.
double RiskAt(TCustomRisk& model, std::initializer_list<std::pair<const char*, const char*>> inputs) {
  for (const auto& [name, value] : inputs) model.SetPropFromString(name, value);
  return model.Risk();
}

// The points include the ends of accepted ranges and places where a formula changes its behaviour.
// The annoyance midpoint is 10.4 / 0.132 = 78.7878..., where the exponent is 0 and the risk is 100
// / 2 = 50. Aircraft at 50 is 18.147 - 0.956*50 + 0.0149*2500 = 7.597.
TEST_F(RiskLibTest, DirectModelsGiveTheirValuesAtTheDocumentedPoints) {
  const struct {
    const char* name;
    std::unique_ptr<TCustomRisk> model;
    std::initializer_list<std::pair<const char*, const char*>> inputs;
    double expected;
    // Matches the precision of the expected literal: rounded values get half a unit of their last
    // digit. A tolerance of 0 demands exactly 0, which is how the floor of the night annoyance
    // model is pinned down at 30 and 42.
    double tolerance;
  } cases[] = {
      {"annoyance at 0", std::make_unique<TRRazdragenie>(false), {{"Lden", "0"}}, 0.003043, 5e-7},
      {"annoyance at the midpoint", std::make_unique<TRRazdragenie>(false), {{"Lden", "78.78787878787878"}}, 50, 1e-9},
      {"circulatory at 55", std::make_unique<TRKrovoobrashenie>(false), {{"Lday", "55"}}, 1.000195, 5e-7},
      {"circulatory at 80", std::make_unique<TRKrovoobrashenie>(false), {{"Lday", "80"}}, 1.47512, 5e-6},
      {"night annoyance at 42", std::make_unique<TRNightRazdragenie>(false), {{"Lden", "42"}}, 0, 0},
      {"night annoyance at 30 floors at 0", std::make_unique<TRNightRazdragenie>(false), {{"Lden", "30"}}, 0, 0},
      {"night annoyance at 60", std::make_unique<TRNightRazdragenie>(false), {{"Lden", "60"}}, 10.3148, 5e-5},
      {"aircraft at 0", std::make_unique<TRAviaSleep>(false), {{"Lnight", "0"}}, 18.147, 1e-12},
      {"railway at 0", std::make_unique<TRRailSleep>(false), {{"Lnight", "0"}}, 11.3, 1e-12},
      {"road at 0", std::make_unique<TRAutoSleep>(false), {{"Lnight", "0"}}, 20.8, 1e-12},
      {"aircraft at 50", std::make_unique<TRAviaSleep>(false), {{"Lnight", "50"}}, 7.597, 1e-9},
      {"railway at 50", std::make_unique<TRRailSleep>(false), {{"Lnight", "50"}}, 2.775, 1e-9},
      {"road at 50", std::make_unique<TRAutoSleep>(false), {{"Lnight", "50"}}, 5.55, 1e-9},
      {"motility at 0", std::make_unique<TRBadSleep>(false), {{"Lnight", "0"}, {"Age", "0"}}, 0.0587, 1e-12},
      {"motility at 40 and 30", std::make_unique<TRBadSleep>(false), {{"Lnight", "40"}, {"Age", "30"}}, 0.0398, 5e-5},
      {"myocardial at 0", std::make_unique<TRMiokard>(false), {{"Lday", "0"}}, 0.0035, 1e-12},
      {"myocardial at 70", std::make_unique<TRMiokard>(false), {{"Lday", "70"}}, 0.01099, 1e-9},
  };
  for (const auto& c : cases) EXPECT_NEAR(RiskAt(*c.model, c.inputs), c.expected, c.tolerance) << c.name;
  EXPECT_TRUE(ui->Messages().empty());
}

// The formula text is compared whole, so changing a coefficient of the model means changing the
// string as well.
TEST_F(RiskLibTest, TheAircraftFormulaReadsThePublishedConstant) {
  TRAviaSleep model(false);
  EXPECT_EQ(model.ModelFormula, "HSD = 18.147 - 0.956*Lnight + 0.0149*Lnight^2");
  EXPECT_EQ(model.ModelAlias, "HSD_avia,%");
}

// A recursive model starts from Ro and applies one step per unit of Period. The columns hold the
// risk after 0, 1, 2 and 50 steps at Lden 70, with Ckoef left at its starting value.
TEST_F(RiskLibTest, RecursiveModelsGrowStepByStepFromRo) {
  const struct {
    std::unique_ptr<TCustomRisk> model;
    double ro, one, two, fifty;
  } cases[] = {{std::make_unique<TRRecurseSluh>(false), 0.023, 0.023639, 0.024285, 0.064641},
               {std::make_unique<TRRecurseSS>(false), 0.007, 0.010187, 0.013483, 0.465748},
               {std::make_unique<TRRecurseNS>(false), 0.02855, 0.029692, 0.030839, 0.092879}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model->ModelAlias);
    TCustomRisk& m = *c.model;
    m.SetPropFromString("Lden", "70");
    EXPECT_DOUBLE_EQ(m.Risk(), c.ro) << "Period 0 gives Ro";
    m.SetPropFromString("Period", "1");
    EXPECT_NEAR(m.Risk(), c.one, 5e-7);
    // Evaluating twice with unchanged inputs must give the same number. If Risk kept its running
    // value between calls, this second call would return the two-step risk, 0.024285 instead of
    // 0.023639 for the first model.
    EXPECT_NEAR(m.Risk(), c.one, 5e-7) << "every call starts from Ro";
    m.SetPropFromString("Period", "2");
    EXPECT_NEAR(m.Risk(), c.two, 5e-7);
    m.SetPropFromString("Period", "50");
    EXPECT_NEAR(m.Risk(), c.fifty, 5e-7);
  }
  TRRecurseSum sum(false);
  sum.SetPropFromString("Lden", "70");
  sum.SetPropFromString("Period", "1");
  // The parts combine as independent risks, not as a sum: 1 - (1 - 0.023639)(1 - 0.010187)(1 -
  // 0.029692) = 0.06228, while plain addition would give 0.06352.
  EXPECT_NEAR(sum.Risk(), 0.06228, 5e-6);
  // With Lden 0 each step only multiplies R by 1 + k1*C.
  TRRecurseSluh quiet(false);
  quiet.SetPropFromString("Period", "3");
  // Three steps from Ro 0.023 give 0.023 * 1.0118^3, about 0.02382. The tight tolerance shows that
  // no term depending on the level is left at Lden 0.
  EXPECT_NEAR(quiet.Risk(), 0.023 * std::pow(1.0118, 3), 1e-12);
}

// The combined model holds its own inputs and three part models, Rsl, Rss and Rns. A write by name
// must reach all four, because the risk is computed from the parts; a part left behind would mix
// different exposures in one result.
TEST_F(RiskLibTest, TheCombinedModelForwardsItsInputsToItsParts) {
  TRRecurseSum sum(false);
  EXPECT_EQ(sum.Rsl->PeriodType(), TRecursePeriod::Year);
  sum.SetPropFromString("PeriodType", "месяц");
  // The casts bring the differing pointer types to one base, which the braced list needs to have a
  // single element type.
  for (const TRecurseInputs* m : {static_cast<const TRecurseInputs*>(&sum), static_cast<const TRecurseInputs*>(sum.Rsl.get()),
                                  static_cast<const TRecurseInputs*>(sum.Rss.get()),
                                  static_cast<const TRecurseInputs*>(sum.Rns.get())}) {
    // Writing the unit also sets the coefficient: a month counts as 0.083333 of a year, that is
    // 1/12.
    EXPECT_DOUBLE_EQ(m->Ckoef(), 0.083333);
    EXPECT_EQ(m->PeriodType(), TRecursePeriod::Month);
  }
  sum.SetPropFromString("Lden", "65");
  sum.SetPropFromString("Period", "4");
  EXPECT_DOUBLE_EQ(sum.Rns->Lden(), 65);
  EXPECT_EQ(sum.Rss->Period(), 4);
  // A refused value reaches no part.
  EXPECT_EQ(sum.SetPropFromString("Lden", "-1"), "Значение Lden не может быть меньше нуля! Повторите ввод.");
  // The value 65 is still there, so the check for a negative level comes before the forwarding.
  EXPECT_DOUBLE_EQ(sum.Rsl->Lden(), 65);
  EXPECT_EQ(sum.SetPropFromString("Lden", "66"), "") << "an accepted write gives no refusal";
  // A write of PeriodType overwrites a Ckoef written before it.
  sum.SetPropFromString("Ckoef", "0.5");
  EXPECT_DOUBLE_EQ(sum.Rsl->Ckoef(), 0.5);
  // The order of these two writes matters: the unit comes last and puts 1 in place of 0.5. A
  // caller who wants a coefficient of their own has to write it after the unit.
  sum.SetPropFromString("PeriodType", "год");
  EXPECT_DOUBLE_EQ(sum.Rsl->Ckoef(), 1);
}

// In interactive mode a refusal comes back as the return value of SetPropFromString, and an
// accepted write returns an empty string. The model itself shows nothing, so the caller has to
// pass the text on.
TEST_F(RiskLibTest, InteractiveWritesTellRefusalsAndKeepTheValue) {
  const struct {
    std::unique_ptr<TCustomRisk> model;
    const char* input;
    const char* refused;
    const char* message;
  } cases[] = {
      {std::make_unique<TRRazdragenie>(false), "Lden", "-1", "Значение Lden не может быть меньше нуля! Повторите ввод."},
      {std::make_unique<TRKrovoobrashenie>(false), "Lday", "54.9",
       "Значение Lday не может быть меньше 55 дБА! Повторите ввод."},
      {std::make_unique<TRKrovoobrashenie>(false), "Lday", "80.1",
       "Значение Lday не может быть больше 80 дБА! Повторите ввод."},
      {std::make_unique<TRAutoSleep>(false), "Lnight", "-3", "Значение Lnight не может быть меньше нуля! Повторите ввод."},
      {std::make_unique<TRBadSleep>(false), "Age", "-1", "Возраст (Age) не может быть меньше нуля! Повторите ввод."},
      {std::make_unique<TRMiokard>(false), "Lday", "-1", "Lday не может быть меньше нуля! Повторите ввод."},
      {std::make_unique<TRRecurseSS>(false), "Ckoef", "-1", "Значение C не может быть меньше нуля! Повторите ввод."},
      {std::make_unique<TRRecurseSS>(false), "Period", "-1", "Период расчёта не может быть меньше нуля! Повторите ввод."},
      {std::make_unique<TRRecurseSS>(false), "Ro", "-0.1", "Начальный риск (Ro) не может быть меньше нуля! Повторите ввод."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.model->ModelAlias) + " " + c.input);
    const auto before = c.model->Properties();
    EXPECT_EQ(c.model->SetPropFromString(c.input, c.refused), c.message);
    const auto after = c.model->Properties();
    // The whole table is compared, not just the input written, so a refused write may not disturb
    // a neighbouring input either.
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i].Value, before[i].Value);
  }
  // 0 is accepted interactively.
  TRRecurseNS ns(false);
  EXPECT_EQ(ns.SetPropFromString("Ro", "0"), "");
  EXPECT_DOUBLE_EQ(ns.Ro(), 0);
  EXPECT_TRUE(ui->Messages().empty()) << "the window tells";
}

// Silent mode is made for feeding many levels in a row: a 0 is ignored without a word and the
// earlier value stays. A caller going from one point to the next therefore has to call ResetLevels
// first, or a missing level would take over the value of the previous point.
TEST_F(RiskLibTest, SilentWritesDropZeroAndKeepTheEarlierValue) {
  TRKrovoobrashenie circulatory(true);
  // The starting level is 55, the lower end of the interactive range, and not 0.
  EXPECT_DOUBLE_EQ(circulatory.Lday(), 55);
  circulatory.SetPropFromString("Lday", "40");
  EXPECT_DOUBLE_EQ(circulatory.Lday(), 40) << "no 55 to 80 range when silent";
  circulatory.SetPropFromString("Lday", "0");
  EXPECT_DOUBLE_EQ(circulatory.Lday(), 40);
  TRBadSleep motility(true);
  motility.SetPropFromString("Lnight", "45");
  motility.SetPropFromString("Age", "30");
  motility.SetPropFromString("Lnight", "0");
  motility.SetPropFromString("Age", "0");
  EXPECT_DOUBLE_EQ(motility.Lnight(), 45);
  EXPECT_DOUBLE_EQ(motility.Age(), 30);
  TRRecurseSluh hearing(true);
  hearing.SetPropFromString("Lden", "60");
  hearing.SetPropFromString("Period", "3");
  // The loop writes 0 to four inputs; Lden and Period keep what was written above, while Ckoef and
  // Ro keep their starting values 1 and 0.023.
  for (const char* input : {"Lden", "Period", "Ckoef", "Ro"}) hearing.SetPropFromString(input, "0");
  EXPECT_DOUBLE_EQ(hearing.Lden(), 60);
  EXPECT_EQ(hearing.Period(), 3);
  EXPECT_DOUBLE_EQ(hearing.Ckoef(), 1);
  EXPECT_DOUBLE_EQ(hearing.Ro(), 0.023);
  // The annoyance model stores 0 for a negative level, silent or not at evaluation.
  TRRazdragenie annoyance(true);
  annoyance.SetPropFromString("Lden", "70");
  annoyance.SetPropFromString("Lden", "-5");
  EXPECT_DOUBLE_EQ(annoyance.Lden(), 0);
  EXPECT_TRUE(ui->Messages().empty());
}

// The order of the models in MakeRiskModels is part of what is checked, since the tests here
// address models by index. A model inserted in the middle shifts the name lists, the recursive
// range and the indices used below.
TEST_F(RiskLibTest, PropertyTablesListTheDeclaredInputsOnly) {
  const auto models = MakeRiskModels(false);
  ASSERT_EQ(models.size(), 12u);
  const std::vector<std::vector<std::string>> names = {
      {"Lden"}, {"Lday"}, {"Lden"}, {"Lnight"}, {"Lnight"}, {"Lnight"}, {"Lnight", "Age"},
      {"Lden", "Period", "Ro", "Ckoef", "PeriodType"}, {"Lden", "Period", "Ro", "Ckoef", "PeriodType"},
      {"Lden", "Period", "Ro", "Ckoef", "PeriodType"}, {"Lden", "Period", "Ckoef", "PeriodType"}, {"Lday"}};
  for (std::size_t i = 0; i < models.size(); ++i) {
    std::vector<std::string> listed;
    for (const TRiskProperty& p : models[i]->Properties()) listed.push_back(p.Name);
    EXPECT_EQ(listed, names[i]) << models[i]->ModelName;
    // Indices 7 to 10 are the three recursive models and their combination.
    EXPECT_EQ(IsRecurseModel(*models[i]), i >= 7 && i <= 10) << i;
  }
  // Two models share the alias OR, so an alias does not identify a model on its own.
  EXPECT_EQ(models[1]->ModelAlias, models[11]->ModelAlias);
  EXPECT_EQ(models[1]->ModelAlias, "OR");
  EXPECT_EQ(models[6]->ModelAlias, "М");
  EXPECT_EQ(models[10]->ModelAlias, "Rсумм.(сл,cc,нс)");
  // Values are written in the program's number form.
  models[7]->SetPropFromString("Lden", "62,5");
  // A decimal comma is accepted on input, and the value is written back with a point.
  EXPECT_EQ(models[7]->Properties()[0].Value, "62.5");
  EXPECT_EQ(models[7]->Properties()[4].Value, "год");
  // Unknown names are ignored; texts that are no numbers raise.
  models[0]->SetPropFromString("Lnight", "50");
  EXPECT_THROW(models[0]->SetPropFromString("Lden", "abc"), EConvertError);
  EXPECT_THROW(models[0]->SetPropFromString("Lden", ""), EConvertError);
  // An unknown unit raises like a malformed number does; it is not reported through the returned
  // text.
  EXPECT_THROW(models[7]->SetPropFromString("PeriodType", "век"), EConvertError);
}

// ResetLevels clears the noise levels between two points but leaves what a person has set: age,
// period, Ro and unit. The models are silent, so writing 0 could not do this job.
TEST_F(RiskLibTest, AResetGivesEachModelItsNoInputValueAndKeepsTheUsersSettings) {
  auto models = MakeRiskModels(true);
  // All names are written to all models; a model ignores the names it does not declare, so no
  // table of inputs per model is needed.
  for (auto& m : models) {
    m->SetPropFromString("Lden", "70");
    m->SetPropFromString("Lday", "70");
    m->SetPropFromString("Lnight", "60");
    m->SetPropFromString("Age", "40");
    m->SetPropFromString("Period", "5");
    m->SetPropFromString("Ro", "0.05");
    m->SetPropFromString("PeriodType", "неделя");
  }
  for (auto& m : models) m->ResetLevels();
  EXPECT_NEAR(models[0]->Risk(), 0.003043, 5e-7);
  // This is the risk at 55, so the circulatory model goes back to its lower limit, whereas the
  // myocardial model checked at the end goes back to 0.
  EXPECT_NEAR(models[1]->Risk(), 1.000195, 5e-7);
  EXPECT_DOUBLE_EQ(models[3]->Risk(), 18.147);
  EXPECT_DOUBLE_EQ(models[4]->Risk(), 11.3);
  EXPECT_DOUBLE_EQ(models[5]->Risk(), 20.8);
  auto& motility = static_cast<TRBadSleep&>(*models[6]);
  EXPECT_DOUBLE_EQ(motility.Age(), 40);
  auto& hearing = static_cast<TRRecurseSluh&>(*models[7]);
  EXPECT_DOUBLE_EQ(hearing.Lden(), 0);
  EXPECT_EQ(hearing.Period(), 5);
  EXPECT_DOUBLE_EQ(hearing.Ro(), 0.05);
  EXPECT_EQ(hearing.PeriodType(), TRecursePeriod::Week);
  // The week's coefficient, 1/52, survives together with the unit.
  EXPECT_DOUBLE_EQ(hearing.Ckoef(), 0.019231);
  auto& sum = static_cast<TRRecurseSum&>(*models[10]);
  EXPECT_DOUBLE_EQ(sum.Rss->Lden(), 0);
  EXPECT_EQ(sum.Rss->Period(), 5);
  EXPECT_DOUBLE_EQ(static_cast<TRMiokard&>(*models[11]).Lday(), 0);
}

// A result of -1 marks an evaluation that failed, so callers have to test for it before using the
// number as a risk.
TEST_F(RiskLibTest, AnOverflowGivesMinusOneAndTheCombinedModelLeavesItOut) {
  TRRazdragenie annoyance(true);
  annoyance.SetLden(1e6);
  // A huge level alone is no failure here: the exponent is strongly negative, exp goes to 0 and
  // the risk settles at 100.
  EXPECT_DOUBLE_EQ(annoyance.Risk(), 100);
  TRRecurseSluh hearing(true);
  hearing.SetLden(1e300);
  hearing.SetPeriod(3);
  // The level times the coefficient, 1e300 * 1e300, exceeds the range of a double, which is what
  // makes the steps fail.
  hearing.SetCkoef(1e300);
  EXPECT_DOUBLE_EQ(hearing.Risk(), -1);
  TRRecurseSum sum(true);
  // The part is written directly, past the forwarding, so only Rsl fails and the other two keep
  // ordinary inputs.
  sum.Rsl->SetLden(1e300);
  sum.Rsl->SetPeriod(3);
  sum.Rsl->SetCkoef(1e300);
  const double ss = sum.Rss->Risk();
  const double ns = sum.Rns->Risk();
  // The failed part is skipped in the product. Taken as a risk, its -1 would contribute a factor
  // of 1 - (-1) = 2 and spoil the total.
  EXPECT_NEAR(sum.Risk(), 1 - (1 - ss) * (1 - ns), 1e-15);
}

}  // namespace
