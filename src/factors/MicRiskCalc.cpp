// The health risks at one calculation point.

#include "factors/MicRiskCalc.h"

#include "noise/model/NoiseLib.h"
#include "noise/model/SoundValues.h"
#include "platform/NumberFormat.h"

namespace micrisk {

TPointLevels LevelsOf(const TMicrofObj& point) {
  TPointLevels levels;
  levels.Lday = point.Lp.Day.La;
  levels.Lnight = point.Lp.Night.La;
  levels.Lden = DayNightToLden(levels.Lday, levels.Lnight);
  return levels;
}

const std::vector<std::string>& PeriodTypeNames() {
  static const std::vector<std::string> names{"год", "месяц", "неделя", "день", "час"};
  return names;
}

std::string RiskText(double value) {
  return FormatFloat("0.####", value);
}

TMicRiskModels::TMicRiskModels() {
  constexpr bool kSilent = true;
  recurse_.push_back(std::make_unique<TRRecurseSluh>(kSilent));
  recurse_.push_back(std::make_unique<TRRecurseSS>(kSilent));
  recurse_.push_back(std::make_unique<TRRecurseNS>(kSilent));
  recurse_.push_back(std::make_unique<TRRecurseSum>(kSilent));
  other_.push_back(std::make_unique<TRRazdragenie>(kSilent));
  other_.push_back(std::make_unique<TRKrovoobrashenie>(kSilent));
  other_.push_back(std::make_unique<TRNightRazdragenie>(kSilent));
  other_.push_back(std::make_unique<TRAviaSleep>(kSilent));
  other_.push_back(std::make_unique<TRRailSleep>(kSilent));
  other_.push_back(std::make_unique<TRAutoSleep>(kSilent));
  other_.push_back(std::make_unique<TRBadSleep>(kSilent));
  other_.push_back(std::make_unique<TRMiokard>(kSilent));
}

void TMicRiskModels::WriteLevels(const TPointLevels& levels) {
  for (const auto& model : other_) {
    model->ResetLevels();
    model->SetPropFromString("Lden", FloatToStr(levels.Lden));
    model->SetPropFromString("Lday", FloatToStr(levels.Lday));
    model->SetPropFromString("Lnight", FloatToStr(levels.Lnight));
  }
}

std::vector<std::vector<double>> TMicRiskModels::RecurseRisks(const TPointLevels& levels, int steps,
                                                              const std::string& periodType) {
  std::vector<std::vector<double>> results;
  for (const auto& model : recurse_) {
    model->ResetLevels();
    model->SetPropFromString("Lden", FloatToStr(levels.Lden));
    model->SetPropFromString("PeriodType", periodType);
    // One run records every step: the risk after t steps is the risk of Period t.
    results.push_back(model->RiskSteps(steps));
    model->SetPropFromString("Period", std::to_string(steps));
  }
  return results;
}

std::vector<std::vector<std::string>> RecurseTableRows(const std::vector<std::string>& aliases,
                                                       const std::vector<std::vector<double>>& results) {
  std::vector<std::vector<std::string>> rows;
  if (results.empty()) return rows;
  std::vector<std::string> header{"t"};
  header.insert(header.end(), aliases.begin(), aliases.end());
  rows.push_back(std::move(header));
  for (std::size_t t = 0; t < results.front().size(); ++t) {
    std::vector<std::string> row{std::to_string(t + 1)};
    for (const std::vector<double>& model : results) row.push_back(t < model.size() ? RiskText(model[t]) : "");
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace micrisk
