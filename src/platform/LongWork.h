#pragma once
// The long work of the person's desk: a point's or a group's calculation, a field's run, a report
// that calculates, an import, an opening. One runs at a time, on the UI thread, between the steps
// of which the windows answer; and nothing the person does meanwhile may change or delete what the
// work reads. Every long work a command starts is one LongWork, begun by the feedback the command
// hands it (PersonFeedback, platform/Feedback.h), so that all of them pass through here.
//
// While a work runs, the gate the shell installs (app/WorkGate.h) lets the person's input reach
// only the progress window: input to every other window is refused with kWorkRunningText, and a
// window's closing waits until the work has ended and then happens, after the work was asked to
// stop when the window is the work's own or the main window. What the shell itself would start
// meanwhile (an automatic save) waits too (WhenNoLongWork). Without a gate (headless, the model's
// tests) nothing is held, since nobody acts.
//
// A work begun inside another is a fault of the program: no command can run while work runs.
// A test program aborts naming both works (AbortOnNestedWork); the program refuses the inner work
// with the word the person is shown (WorkRefused).

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// What a person is told when their input or a second work is refused while work runs.
inline constexpr const char* kWorkRunningText =
    "Идёт расчёт: дождитесь окончания или нажмите «Прервать операцию»";

// A work refused because another one runs.
class WorkRefused : public std::runtime_error {
 public:
  WorkRefused() : std::runtime_error(kWorkRunningText) {}
};

// A work that ended because the person asked it to stop: not a failure, nothing to tell.
class WorkStopped : public std::runtime_error {
 public:
  WorkStopped() : std::runtime_error("Операция прервана пользователем") {}
};

// What the shell does while a work runs (app/WorkGate.h in the program).
class ILongWorkGate {
 public:
  virtual ~ILongWorkGate() = default;
  // The work of that name has begun: from now on the person's input is held.
  virtual void WorkBegun(const std::string& name) = 0;
  // The work has ended: what was held happens once the command that ran the work has returned,
  // and then the actions that waited for it (TakeIdleActions).
  virtual void WorkEnded() = 0;
};

// Installs the gate (none: nothing is held) and returns the one it replaces. The caller keeps it; the UI thread only.
ILongWorkGate* InstallLongWorkGate(ILongWorkGate* gate);

// One long work, for the lifetime of this object (UI thread only).
class LongWork {
 public:
  // Begins the work of that name. When one runs already, a test program aborts naming both,
  // the program throws WorkRefused.
  explicit LongWork(std::string name);
  ~LongWork();
  LongWork(const LongWork&) = delete;
  LongWork& operator=(const LongWork&) = delete;
};

// Whether a work runs, and its name ("" when none).
bool LongWorkRunning();
std::string RunningWorkName();

// The person asked the running work to stop (the progress window's stop or close, a close of the
// work's window or of the program). The flag is cleared when a work begins; any thread may read it.
void AskRunningWorkToStop();
bool RunningWorkStopAsked();

// Runs the action now when no work runs, else after the running work has ended, in the order
// asked (an automatic save that falls due during a calculation). The gate runs those that waited;
// without one they run at the next call made when no work runs.
void WhenNoLongWork(std::function<void()> action);
// The actions that waited for the end of a work, taken out in order; the gate runs them.
std::vector<std::function<void()>> TakeIdleActions();

// A work begun inside another aborts the process, naming both (the test programs set it).
void AbortOnNestedWork(bool abort);

}  // namespace platform
