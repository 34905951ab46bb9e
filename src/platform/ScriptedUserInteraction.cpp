/*
 * Plays back prepared answers to the questions a program asks, and makes a progress run cancel or
 * fail at a chosen step. Each question goes to the headless base first and then takes the front
 * entry of its queue; both yes/no questions draw on one queue. The queues are guarded by the
 * inherited mutex_, which this code does not hold during a base call.
 */
#include "platform/ScriptedUserInteraction.h"
#include <stdexcept>

namespace platform {

void ScriptedProgress::Init(const std::string& caption, int min, int max) {
  RecordingProgress::Init(caption, min, max);
  // Only the count restarts: a cancel or failure step set earlier applies to the next run too.
  steps_ = 0;
}

void ScriptedProgress::SetPGVal(int pos) {
  RecordingProgress::SetPGVal(pos);
  ++steps_;
  // With cancelAfter_ at 3 the third call and every later one raise the flag, while failAt_ at 3
  // throws on the third call alone, after the base call and the count.
  if (cancelAfter_ > 0 && steps_ >= cancelAfter_) breakCalc_ = true;
  if (failAt_ > 0 && steps_ == failAt_) throw std::runtime_error(failure_);
}

void ScriptedUserInteraction::QueueAnswer(Answer answer) {
  std::lock_guard lock(mutex_);
  answers_.push_back(answer);
}

void ScriptedUserInteraction::QueueInput(std::optional<std::string> text) {
  std::lock_guard lock(mutex_);
  inputs_.push_back(std::move(text));
}

void ScriptedUserInteraction::QueueBuildOption(int item) {
  std::lock_guard lock(mutex_);
  buildOptions_.push_back(item);
}

int ScriptedUserInteraction::ChooseFieldBuildOption() {
  const int fallback = HeadlessUserInteraction::ChooseFieldBuildOption();
  std::lock_guard lock(mutex_);
  if (buildOptions_.empty()) return fallback;
  const int item = buildOptions_.front();
  buildOptions_.pop_front();
  return item;
}

void ScriptedUserInteraction::QueueFileName(std::optional<std::string> fileName) {
  std::lock_guard lock(mutex_);
  fileNames_.push_back(std::move(fileName));
}

std::optional<std::string> ScriptedUserInteraction::AskFileName(const FileNameQuestion& question) {
  HeadlessUserInteraction::AskFileName(question);
  std::lock_guard lock(mutex_);
  if (fileNames_.empty()) return std::nullopt;
  std::optional<std::string> name = std::move(fileNames_.front());
  fileNames_.pop_front();
  return name;
}

int ScriptedUserInteraction::PendingAnswers() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(answers_.size());
}

int ScriptedUserInteraction::PendingInputs() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(inputs_.size());
}

std::optional<Answer> ScriptedUserInteraction::NextAnswer() {
  std::lock_guard lock(mutex_);
  if (answers_.empty()) return std::nullopt;
  Answer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

Answer ScriptedUserInteraction::AskYesNo(const std::string& text) {
  Answer fallback = HeadlessUserInteraction::AskYesNo(text);
  std::optional<Answer> scripted = NextAnswer();
  if (!scripted) return fallback;
  // A queued Cancel becomes No, since this question has no third answer; the entry is used up all
  // the same.
  return *scripted == Answer::Yes ? Answer::Yes : Answer::No;
}

Answer ScriptedUserInteraction::AskYesNoCancel(const std::string& text) {
  Answer fallback = HeadlessUserInteraction::AskYesNoCancel(text);
  return NextAnswer().value_or(fallback);
}

bool ScriptedUserInteraction::InputQuery(const std::string& caption, const std::string& prompt,
                                         std::string& value) {
  HeadlessUserInteraction::InputQuery(caption, prompt, value);
  std::lock_guard lock(mutex_);
  if (inputs_.empty()) return false;
  std::optional<std::string> text = std::move(inputs_.front());
  inputs_.pop_front();
  // A queued cancel is used up as well, and value gets nothing from the queue.
  if (!text) return false;
  value = std::move(*text);
  return true;
}

}  // namespace platform
