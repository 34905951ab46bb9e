/*
 * Holds what a calculation gathers: source states, messages and failed sources, beside its
 * protocol flags. A run's context can produce task contexts that have the protocol switched off.
 * States stay here, keyed by source address, until CopyStatesToSources writes them into the
 * commander's sources.
 */
#include "noise/model/CalcContext.h"

#include <utility>

#include "noise/model/ExcelReport.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/Feedback.h"

// The global switches are read once here, so later changes to them do not reach this context.
TCalcContext::TCalcContext(TExcelReport* report, platform::IFeedback* feedback)
    : feedback_(feedback),
      report_(report),
      protocolOn_(ExcelProtocolOn.load()),
      protocolDetail_(ExcelProtocolDetail.load()) {}

TCalcContext TCalcContext::TaskOfRun(const TCalcContext& run) {
  TCalcContext task(nullptr);
  task.protocolOn_ = false;
  task.protocolDetail_ = false;
  task.propagation_ = run.propagation_;
  task.sharedPreparationDone_ = true;
  return task;
}

void TCalcContext::StopWhenAsked() const {
  if (feedback_ != nullptr && feedback_->StopAsked()) throw platform::WorkStopped();
}

void TCalcContext::Message(const std::string& text) {
  messages_.push_back({platform::ShownText::Kind::Message, text});
}

void TCalcContext::Take(const platform::ShownText& shown) {
  messages_.push_back(shown);
}

TSoundCalcState& TCalcContext::State(const TSoundObj& snd) {
  // Creates a default state on first use, whereas FindState returns null.
  return states_[&snd];
}

const TSoundCalcState* TCalcContext::FindState(const TSoundObj& snd) const {
  auto found = states_.find(&snd);
  return found != states_.end() ? &found->second : nullptr;
}

void TCalcContext::CopyStatesToSources(TSoundCommander& commander) const {
  if (states_.empty()) return;
  for (const auto& snd : commander.Sounds) {
    if (const TSoundCalcState* state = FindState(*snd)) snd->CalcState = *state;
  }
}

void TCalcContext::ContributionFailed(const TSoundObj& snd) {
  // The insertion succeeds only the first time, so repeated failures list a source once.
  if (failed_.insert(&snd).second) failedNames_.push_back(snd.Name);
}
