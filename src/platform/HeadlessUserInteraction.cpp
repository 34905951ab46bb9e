/*
 * Answers each question at once with a refusal and keeps what was asked for later reading. Texts
 * shown go through Record into one list and file-name questions into another, both under the same
 * mutex, while build options and wait notices are only counted in atomics.
 */
#include "platform/HeadlessUserInteraction.h"

#include <algorithm>

namespace platform {

// A maximum below the minimum is raised to it: 5 and 3 give the range 5 to 5. Clearing the break
// flag keeps an earlier cancel from stopping the new run.
void RecordingProgress::Init(const std::string& caption, int min, int max) {
  caption_ = caption;
  min_ = min;
  max_ = std::max(min, max);
  position_ = min;
  breakCalc_ = false;
}

void RecordingProgress::SetPGVal(int pos) {
  position_ = pos;
}

void HeadlessUserInteraction::ShowMessage(const std::string& text) {
  Record(ShownText::Kind::Message, text);
}

Answer HeadlessUserInteraction::AskYesNo(const std::string& text) {
  Record(ShownText::Kind::Question, text);
  return Answer::No;
}

Answer HeadlessUserInteraction::AskYesNoCancel(const std::string& text) {
  Record(ShownText::Kind::Question, text);
  return Answer::Cancel;
}

// The caller's value is left unchanged, and only the prompt is recorded, not the caption.
bool HeadlessUserInteraction::InputQuery(const std::string&, const std::string& prompt, std::string&) {
  Record(ShownText::Kind::Input, prompt);
  return false;
}

int HeadlessUserInteraction::ChooseFieldBuildOption() {
  ++buildOptionsShown_;
  return -1;
}

void HeadlessUserInteraction::BeginWaitNotice() {
  ++waitNoticesShown_;
  waitNoticeOpen_ = true;
}

void HeadlessUserInteraction::EndWaitNotice() {
  waitNoticeOpen_ = false;
}

// The mutex is not recursive, so a derived class must not hold it when it calls this.
void HeadlessUserInteraction::Record(ShownText::Kind kind, const std::string& text) {
  std::lock_guard lock(mutex_);
  shown_.push_back({kind, text});
}

std::vector<std::string> HeadlessUserInteraction::Messages() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  for (const ShownText& shown : shown_) {
    if (shown.kind == ShownText::Kind::Message) texts.push_back(shown.text);
  }
  return texts;
}

std::optional<std::string> HeadlessUserInteraction::AskFileName(const FileNameQuestion& question) {
  std::lock_guard lock(mutex_);
  fileQuestions_.push_back(question);
  return std::nullopt;
}

std::vector<FileNameQuestion> HeadlessUserInteraction::FileNameQuestions() const {
  std::lock_guard lock(mutex_);
  return fileQuestions_;
}

}  // namespace platform
