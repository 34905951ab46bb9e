#pragma once
// What a long operation of the model hands back while it runs, to the command that started it:
// its progress and the stop the person asked for, the busy cursor or wait notice of a step that
// shows no progress, the pause between the steps of something shown step by step, and the
// messages it tells and the yes/no questions it asks. The command hands one (a field's run, a
// point's or a group's calculation, a report that calculates as it writes, an import, a relief's
// making, a project's reading), so that the operation itself reaches no window and runs the same
// headless. The operation never lets window events run itself: the person's feedback lets the
// windows answer when the operation reports its progress or asks whether to stop, through the
// shell's gate of long work (platform/LongWork.h).
//
// The kinds:
// - PersonFeedback: a command's long work at the person's desk (a LongWork of the command's name
//   for its lifetime), through the desk services installed at start-up (the progress window, the
//   message boxes, the event loop); a test that installs a scripted person hands it too;
// - DeskFeedback: the same desk services without a work of its own, for a test that hands the
//   person's services to model code;
// - HeadlessFeedback: nobody at the desk (tests, the tool drivers, the benchmarks): it keeps what
//   it was told and asked, answers No, never stops unless told to, and lets no events run.
// A run that also saves what it calculates extends the interface (IFieldRunFeedback of a field's
// run); PersonFeedbackOf and HeadlessFeedbackOf give such an extension these parts.
//
// Threads: a feedback belongs to the thread of the command that handed it. The tasks of a parallel
// run do not call it; they keep their messages in their calculation's context.

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "platform/LongWork.h"
#include "platform/ScriptedUserInteraction.h"
#include "platform/UserInteraction.h"

namespace platform {

// What a step that shows no progress shows while it runs.
enum class WaitShown {
  // The busy cursor over the program's windows.
  Cursor,
  // The wait notice with the busy cursor (a step that lets nothing else happen).
  Notice
};

class IFeedback {
 public:
  virtual ~IFeedback() = default;
  // The operation's progress run: caption, range, position, and the stop the person asked for
  // (BreakCalc), read after each step.
  virtual IProgress& Progress() = 0;
  // Whether the person asked the operation to stop, read between the steps of an operation that
  // runs no progress of its own (a point's sources); the windows answer before it is read. An
  // operation that stops ends its step by throwing WorkStopped. Never called from a task.
  virtual bool StopAsked() = 0;
  // Shows the busy cursor or the wait notice until the matching EndWait; calls nest.
  virtual void BeginWait(WaitShown shown) = 0;
  virtual void EndWait(WaitShown shown) = 0;
  // Pauses between two steps shown one after the other, once the windows have shown the step.
  virtual void Pause(int milliseconds) = 0;
  // A message of the operation, told now.
  virtual void Tell(const std::string& message) = 0;
  // A yes/no question of the operation: true for Yes.
  virtual bool Ask(const std::string& question) = 0;
};

// Shows the busy cursor or the wait notice for the lifetime of this object.
class ScopedWait {
 public:
  ScopedWait(IFeedback& feedback, WaitShown shown) : feedback_(feedback), shown_(shown) {
    feedback_.BeginWait(shown_);
  }
  ~ScopedWait() { feedback_.EndWait(shown_); }
  ScopedWait(const ScopedWait&) = delete;
  ScopedWait& operator=(const ScopedWait&) = delete;

 private:
  IFeedback& feedback_;
  WaitShown shown_;
};

// The progress run of a work at the desk: the desk's progress window, whose stop is also the
// stop of the work asked by the shell (a close of the work's window or of the program). Its own
// stop flag counts only once this feedback has started a run: the window keeps the stop of the
// last run until the next begins.
class WorkProgress final : public IProgress {
 public:
  void Init(const std::string& caption, int min, int max) override {
    started_ = true;
    UI().Progress().Init(caption, min, max);
  }
  void SetPGVal(int pos) override { UI().Progress().SetPGVal(pos); }
  bool BreakCalc() const override { return RunningWorkStopAsked() || (started_ && UI().Progress().BreakCalc()); }
  void Show() override { UI().Progress().Show(); }
  void Close() override { UI().Progress().Close(); }

 private:
  bool started_ = false;
};

// The person's desk, through the services the program (or a test) installed: the progress window,
// the event loop, the busy cursor and wait notice, the message boxes. A message or question raised
// on a calculation task's thread goes to its task sink, as the platform's own calls do.
template <class Base = IFeedback>
class DeskFeedbackOf : public Base {
 public:
  IProgress& Progress() override { return progress_; }
  // The windows answer, the progress window's stop among them, which stops the running work.
  bool StopAsked() override {
    ProcessMessages();
    return RunningWorkStopAsked();
  }
  void BeginWait(WaitShown shown) override {
    if (shown == WaitShown::Notice) {
      notices_.push_back(std::make_unique<ScopedWaitNotice>());
    } else if (OnUiThread()) {
      UI().SetBusyCursor(true);
      ++cursors_;
    }
  }
  void EndWait(WaitShown shown) override {
    if (shown == WaitShown::Notice) {
      // The platform's notice takes itself off and tells a failure to close instead of passing it
      // on, since a step's wait ends in a destructor.
      if (!notices_.empty()) notices_.pop_back();
    } else if (cursors_ > 0) {
      --cursors_;
      UI().SetBusyCursor(false);
    }
  }
  void Pause(int milliseconds) override {
    ProcessMessages(PendingEvents::PaintOnly);
    UI().Sleep(milliseconds);
  }
  void Tell(const std::string& message) override { ShowMessage(message); }
  bool Ask(const std::string& question) override { return AskYes(question); }

 private:
  WorkProgress progress_;
  // The busy cursors this feedback showed and has not taken off yet.
  int cursors_ = 0;
  // The wait notices it showed and has not taken off yet.
  std::vector<std::unique_ptr<ScopedWaitNotice>> notices_;
};
using DeskFeedback = DeskFeedbackOf<>;

// A command's long work at the person's desk: the desk's feedback for the lifetime of a LongWork
// of the command's name («Расчёт точки «РТ-1»»), during which the shell holds the person's input
// to every window but the progress window. Made by the command that starts the work, on the UI
// thread; one at a time (see LongWork).
template <class Base = IFeedback>
class PersonFeedbackOf : public DeskFeedbackOf<Base> {
 public:
  explicit PersonFeedbackOf(std::string work) : work_(std::move(work)) {}

 private:
  LongWork work_;
};
using PersonFeedback = PersonFeedbackOf<>;

// The feedback when nobody is at the desk: it keeps the messages and questions in order (a
// question answered No), its progress run only remembers where it stands and stops after the
// steps a test set, its stop is asked after the checks a test set, and it counts the checks of
// the stop and the waits it was asked for.
template <class Base = IFeedback>
class HeadlessFeedbackOf : public Base {
 public:
  IProgress& Progress() override { return progress_; }
  bool StopAsked() override {
    ++stopChecks_;
    return stopAtCheck_ > 0 && stopChecks_ >= stopAtCheck_;
  }
  void BeginWait(WaitShown) override { ++waits_; }
  void EndWait(WaitShown) override { --waits_; }
  void Pause(int) override {}
  void Tell(const std::string& message) override { Keep(ShownText::Kind::Message, message); }
  bool Ask(const std::string& question) override {
    Keep(ShownText::Kind::Question, question);
    return false;
  }

  // The progress run, which a test may tell to stop after some steps.
  ScriptedProgress& ProgressRun() { return progress_; }
  // The stop is asked from the check of that number on, counted from 1 (0: never).
  void StopAtCheck(int check) { stopAtCheck_ = check; }
  // What was told and asked, in order.
  const std::vector<ShownText>& Shown() const { return shown_; }
  // The messages only, in order.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const ShownText& shown : shown_)
      if (shown.kind == ShownText::Kind::Message) texts.push_back(shown.text);
    return texts;
  }
  // How often the operation asked whether to stop.
  int StopChecks() const { return stopChecks_; }
  // The waits begun and not yet ended.
  int OpenWaits() const { return waits_; }

 private:
  void Keep(ShownText::Kind kind, const std::string& text) { shown_.push_back({kind, text}); }

  ScriptedProgress progress_;
  std::vector<ShownText> shown_;
  int stopChecks_ = 0;
  int stopAtCheck_ = 0;
  int waits_ = 0;
};
using HeadlessFeedback = HeadlessFeedbackOf<>;

}  // namespace platform
