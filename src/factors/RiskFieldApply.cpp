/*
 * Runs a risk model over the nodes of a noise field: each node's day and night levels go in
 * through WriteLevels, and Risk() comes back into the series whose index AddToNamesArray returned.
 */
#include "factors/RiskFieldApply.h"

#include "core/Delone.h"
#include "factors/RiskLib.h"
#include "noise/model/SoundValues.h"
#include "world/Architect.h"

namespace {

// A node with too few values reads as 0 instead of failing.
double NodeValue(const TNode& node, int series) {
  return series < static_cast<int>(node.Values.size()) ? node.Values[static_cast<std::size_t>(series)] : 0.0;
}

}  // namespace

TRiskFieldOutcome ApplyModelToDelone(TCustomRisk& model, TDelone& field, TWorld* world,
                                     const std::string& seriesName) {
  model.SlientMode = true;
  const int series = field.AddToNamesArray(seriesName, 0);
  if (series < 0) return {};
  field.NeedResave = true;
  if (world != nullptr) world->Saved = false;
  const bool percent = IsRecurseModel(model);
  std::size_t done = 0;
  try {
    for (TNode* node : field.NodesList) {
      const double day = NodeValue(*node, kDayEquivalentSeries);
      const double night = NodeValue(*node, kNightEquivalentSeries);
      model.WriteLevels(DayNightToLden(day, night), day, night);
      const double value = model.Risk();
      // The checked at() throws for a node without a slot for the new series, which ends the loop
      // with done holding the number of finished nodes.
      node->Values.at(static_cast<std::size_t>(series)) = percent ? value * 100 : value;
      ++done;
    }
  } catch (const std::exception& e) {
    return {false, "Модель \"" + model.ModelName + "\" применена к полю \"" + field.Name +
                       "\" не во всех узлах (" + std::to_string(done) + " из " +
                       std::to_string(field.NodesList.Count()) + "): " + e.what()};
  }
  return {true, {}};
}
