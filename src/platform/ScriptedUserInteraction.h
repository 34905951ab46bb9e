#pragma once
// A service with answers given in advance, for tests: questions take the queued answers in
// order, input boxes the queued texts; once a queue runs dry it answers like the headless
// default ("No", cancel). The progress run can be told to report a cancel after some steps.

#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "platform/HeadlessUserInteraction.h"

namespace platform {

class ScriptedProgress : public RecordingProgress {
 public:
  // The cancel flag rises at the given step count of SetPGVal calls after Init (0: never).
  void CancelAfterSteps(int steps) { cancelAfter_ = steps; }
  // The SetPGVal call of that count after Init fails with the error (the windows answering the
  // step failed; 0: never).
  void FailAtStep(int step, std::string error) {
    failAt_ = step;
    failure_ = std::move(error);
  }
  void Init(const std::string& caption, int min, int max) override;
  void SetPGVal(int pos) override;
  int Steps() const { return steps_; }

 private:
  int cancelAfter_ = 0;
  int steps_ = 0;
  int failAt_ = 0;
  std::string failure_;
};

class ScriptedUserInteraction : public HeadlessUserInteraction {
 public:
  void QueueAnswer(Answer answer);
  // A text for the next input box; nullopt stands for the person pressing "Cancel".
  void QueueInput(std::optional<std::string> text);
  // The item for the next build-options window (-1: closed without OK).
  void QueueBuildOption(int item);
  // The answer to the next file-name question; nullopt stands for "Cancel".
  void QueueFileName(std::optional<std::string> fileName);

  Answer AskYesNo(const std::string& text) override;
  Answer AskYesNoCancel(const std::string& text) override;
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
  int ChooseFieldBuildOption() override;
  std::optional<std::string> AskFileName(const FileNameQuestion& question) override;
  IProgress& Progress() override { return progress_; }
  ScriptedProgress& ScriptedProgressRun() { return progress_; }

  int PendingAnswers() const;
  int PendingInputs() const;

 private:
  std::optional<Answer> NextAnswer();

  std::deque<Answer> answers_;
  std::deque<std::optional<std::string>> inputs_;
  std::deque<int> buildOptions_;
  std::deque<std::optional<std::string>> fileNames_;
  ScriptedProgress progress_;
};

}  // namespace platform
