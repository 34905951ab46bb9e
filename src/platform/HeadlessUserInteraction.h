#pragma once
// The service used when nobody is at the desk (batch runs, tests that do not care): it records
// every message and question, answers "No" and cancels every input box, and its progress runs
// are never cancelled. The records are guarded: tasks on other threads may add to them.

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/UserInteraction.h"

namespace platform {

// A progress run that only remembers where it stands.
class RecordingProgress : public IProgress {
 public:
  void Init(const std::string& caption, int min, int max) override;
  void SetPGVal(int pos) override;
  bool BreakCalc() const override { return breakCalc_.load(); }
  void Show() override { shown_ = true; }
  void Close() override { shown_ = false; }

  const std::string& Caption() const { return caption_; }
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  bool Shown() const { return shown_; }

 protected:
  // Read by calculation tasks; the rest of the run belongs to the UI thread.
  std::atomic<bool> breakCalc_{false};

 private:
  std::string caption_;
  int min_ = 0;
  int max_ = 0;
  int position_ = 0;
  bool shown_ = false;
};

class HeadlessUserInteraction : public IUserInteraction {
 public:
  void ShowMessage(const std::string& text) override;
  Answer AskYesNo(const std::string& text) override;
  Answer AskYesNoCancel(const std::string& text) override;
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
  IProgress& Progress() override { return progress_; }
  void ProcessMessages() override {}
  void Sleep(int) override {}
  // Closes the build-options window without OK (-1).
  int ChooseFieldBuildOption() override;
  void BeginWaitNotice() override;
  void EndWaitNotice() override;

  // How often the build options were offered, how often the wait notice opened, and whether
  // it is open now.
  int BuildOptionsShown() const { return buildOptionsShown_.load(); }
  int WaitNoticesShown() const { return waitNoticesShown_.load(); }
  bool WaitNoticeOpen() const { return waitNoticeOpen_.load(); }
  // Only counted: how many busy cursors stand.
  void SetBusyCursor(bool busy) override { busyCursors_ += busy ? 1 : -1; }
  int BusyCursorDepth() const { return busyCursors_; }
  // Records the question and gives no name.
  std::optional<std::string> AskFileName(const FileNameQuestion& question) override;
  // The file-name questions asked, in order.
  std::vector<FileNameQuestion> FileNameQuestions() const;

  // The records, in order. Read them on the UI thread once no task runs any more.
  const std::vector<ShownText>& Shown() const { return shown_; }
  // The texts of plain messages only, in order.
  std::vector<std::string> Messages() const;

 protected:
  void Record(ShownText::Kind kind, const std::string& text);
  // Guards the records here and the answer queues of derived services.
  mutable std::mutex mutex_;

 private:
  std::vector<ShownText> shown_;
  RecordingProgress progress_;
  std::atomic<int> buildOptionsShown_{0};
  std::atomic<int> waitNoticesShown_{0};
  std::atomic<bool> waitNoticeOpen_{false};
  int busyCursors_ = 0;
  std::vector<FileNameQuestion> fileQuestions_;
};

}  // namespace platform
