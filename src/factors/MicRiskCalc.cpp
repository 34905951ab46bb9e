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
  // Computed from the two fields just filled, so it has to come after them.
  levels.Lden = DayNightToLden(levels.Lday, levels.Lnight);
  return levels;
}

const std::vector<std::string>& PeriodTypeNames() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<std::string> names{"год", "месяц", "неделя", "день", "час"};
  return names;
}

std::string RiskText(double value) {
  return FormatFloat("0.####", value);
}

TMicRiskModels::TMicRiskModels() {
  constexpr bool kSilent = true;
  // The order here is the order of the rows RecurseRisks returns, and so of the columns in
  // RecurseTableCell; the aliases must be listed in the same order.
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
  // All three are plain doubles, so swapped arguments would still compile; the order is Lden,
  // Lday, Lnight.
  for (const auto& model : other_) model->WriteLevels(levels.Lden, levels.Lday, levels.Lnight);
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
    // The run got steps as an argument; Period is written only after it, to leave the model at the
    // last step.
    model->SetPropFromString("Period", std::to_string(steps));
  }
  return results;
}

// Columns after the first map to results[col - 1] and rows after the header to step row - 1: row
// 3, column 2 reads results[1][2], the second model's risk after three steps. A cell without a
// matching alias or result gives an empty text.
std::string RecurseTableCell(const std::vector<std::string>& aliases, const std::vector<std::vector<double>>& results,
                             int row, int col) {
  if (row < 0 || col < 0) return {};
  if (row == 0) return col == 0 ? "t" : col <= static_cast<int>(aliases.size()) ? aliases[static_cast<std::size_t>(col - 1)] : "";
  if (col == 0) return std::to_string(row);
  if (col > static_cast<int>(results.size())) return {};
  const std::vector<double>& model = results[static_cast<std::size_t>(col - 1)];
  const auto step = static_cast<std::size_t>(row - 1);
  return step < model.size() ? RiskText(model[step]) : std::string();
}

}  // namespace micrisk
