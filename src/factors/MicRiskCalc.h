#pragma once
// The health risks at one calculation point, as its risk window shows them: the eight direct
// models at the point's levels, and the four recursive models over a number of steps of a unit.
// The models' level inputs are reset before the point's levels are written, so that a point
// without a day or night result is not evaluated with the levels of an earlier one; what the
// user set (age, period, unit) stays.

#include <memory>
#include <string>
#include <vector>

#include "factors/RiskLib.h"

class TMicrofObj;

namespace micrisk {

struct TPointLevels {
  double Lden = 0;
  double Lday = 0;
  double Lnight = 0;
};

// Lday and Lnight are the point's day and night equivalent levels, Lden the level of the two.
TPointLevels LevelsOf(const TMicrofObj& point);

// The step units the window offers, in its order.
const std::vector<std::string>& PeriodTypeNames();

// A risk as the window shows it ("0.####").
std::string RiskText(double value);

// The twelve models of the window, silent, each once.
class TMicRiskModels {
 public:
  TMicRiskModels();

  // Annoyance, circulatory disease, night annoyance, sleep disturbance by aircraft, railway and
  // road noise, sleep motility, myocardial infarction.
  const std::vector<std::unique_ptr<TCustomRisk>>& OtherRisksList() const { return other_; }
  // Hearing, cardiovascular, nervous system, and their combination.
  const std::vector<std::unique_ptr<TRecurseInputs>>& RecurseList() const { return recurse_; }

  // Resets the direct models' levels and writes Lden, Lday and Lnight into each (a model takes
  // the names it has).
  void WriteLevels(const TPointLevels& levels);
  // The risk of every recursive model after 1..steps steps of the unit, one row per model;
  // afterwards each model stands at Period = steps.
  std::vector<std::vector<double>> RecurseRisks(const TPointLevels& levels, int steps, const std::string& periodType);

 private:
  std::vector<std::unique_ptr<TCustomRisk>> other_;
  std::vector<std::unique_ptr<TRecurseInputs>> recurse_;
};

// The text of a cell of the aggregated table: row 0 is the header ("t" and the aliases), column
// 0 the step numbers, the other cells each model's risk after that many steps. Cells are made as
// they are shown: a table of hundreds of thousands of steps costs no more than its results.
std::string RecurseTableCell(const std::vector<std::string>& aliases, const std::vector<std::vector<double>>& results,
                             int row, int col);

}  // namespace micrisk
