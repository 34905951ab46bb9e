// How a field's run ended and what its command offers after it, shared by the runs of every kind
// of field (noise/calculation/NoiseFieldCalculation.cpp, factors/FactorFieldCalc.cpp), and the
// nodes a run calculates.

#include "world/fields/FieldCalc.h"

#include <vector>

#include "core/Delone.h"
#include "world/fields/FieldNodeLoop.h"

std::vector<TNode*> NodesToCalculate(const TDelone& dl, bool all) {
  std::vector<TNode*> nodes;
  nodes.reserve(static_cast<size_t>(dl.NodesList.Count()));
  for (TNode* node : dl.NodesList)
    if (all || !node->Calculated) nodes.push_back(node);
  return nodes;
}

TFieldRunOutcome FinishedFirstRun(TDelone* dl, bool RecalcAll) {
  return {.End = TFieldCalcEnd::Finished, .Save = RecalcAll ? TFieldRunSave::SaveField : TFieldRunSave::None, .Field = dl};
}

void OfferToSaveFieldRun(const TFieldRunOutcome& run, IFieldRunFeedback& feedback) {
  if (run.End != TFieldCalcEnd::Finished || run.Save == TFieldRunSave::None) return;
  if (!feedback.Ask(kSaveFieldRunQuestion)) return;
  if (run.Save == TFieldRunSave::ResaveField) {
    feedback.ResaveField(*run.Field);
  } else {
    feedback.SaveActiveField();
  }
}
