#pragma once
// What model code may ask of the person at the desk: messages, yes/no questions, input boxes,
// a progress run with a cancel flag, the busy cursor of a long operation, letting pending window
// events run and short pauses.
//
// Model code calls the free functions below; the program installs a window-backed service at
// start-up, tests install a scripted one, and everything else gets the headless default.
//
// Threads: the free functions may be called from any thread. On a thread that has a task
// message sink (a calculation task, see ScopedTaskMessageSink) messages and questions go to the
// sink and no dialog opens: a question then takes its safe answer (No, Cancel, no input).
// ProcessMessages does nothing off the UI thread, nor inside a calculation task that the pool
// happens to run on the UI thread (its events wait for the join). Every service is itself safe to call from
// any thread; the progress run belongs to the UI thread.

#include <memory>
#include <optional>
#include <string>

namespace platform {

// What was shown or asked of the person (or of a task's sink), in order.
struct ShownText {
  enum class Kind { Message, Question, Input };
  Kind kind;
  std::string text;
};

// Where the messages and questions of a calculation task go instead of a dialog; the UI thread
// shows them after the tasks have joined.
class ITaskMessageSink {
 public:
  virtual ~ITaskMessageSink() = default;
  virtual void Take(const ShownText& shown) = 0;
};

// Makes the sink the current thread's task sink for the lifetime of this object, then puts the
// previous one (usually none) back.
class ScopedTaskMessageSink {
 public:
  explicit ScopedTaskMessageSink(ITaskMessageSink& sink);
  ~ScopedTaskMessageSink();
  ScopedTaskMessageSink(const ScopedTaskMessageSink&) = delete;
  ScopedTaskMessageSink& operator=(const ScopedTaskMessageSink&) = delete;

 private:
  ITaskMessageSink* previous_;
};

// The current thread's task sink, or none.
ITaskMessageSink* TaskMessageSink();

// The UI thread is the thread that started the program; the windowed program confirms it at
// start-up. Both are safe from any thread.
void MarkUiThread();
bool OnUiThread();

// The answer to a question. Questions without "Cancel" answer Yes or No only.
enum class Answer { Yes, No, Cancel };

// A file-name question: the open or the save dialog of a command. The filter lists pairs of a
// caption and its patterns, all joined by "|" ("Проект Тишеград 3D|*.hgw"); the default extension
// (".hgw") is added to a typed name without one; the dialog starts in the initial folder.
struct FileNameQuestion {
  enum class Kind { Open, Save };
  Kind kind = Kind::Open;
  std::string filter;
  std::string defaultExt;
  std::string initialDir;
  // The preselected filter, counted from 0.
  int filterIndex = 0;
  // A save dialog asks before a chosen file is replaced, unless the command asks that itself
  // once the name is known (a person must not be asked twice).
  bool confirmOverwrite = true;
};

// A line of text to ask as data: a model operation that needs a name from the person says what to
// ask and what to propose, and the command asks it (InputQuery) and hands the answer on.
struct TextQuestion {
  std::string caption;
  std::string prompt;
  std::string proposal;
};

// One progress run of a long operation (the program's progress window).
class IProgress {
 public:
  virtual ~IProgress() = default;
  // Starts a run with that caption and range and clears the cancel flag; a maximum below the
  // minimum is raised to the minimum.
  virtual void Init(const std::string& caption, int min, int max) = 0;
  // Moves the run to pos and lets pending window events run (the cancel button among them).
  virtual void SetPGVal(int pos) = 0;
  // True once the person asked to stop; long operations read it after each step.
  virtual bool BreakCalc() const = 0;
  virtual void Show() = 0;
  virtual void Close() = 0;
};

class IUserInteraction {
 public:
  virtual ~IUserInteraction() = default;
  virtual void ShowMessage(const std::string& text) = 0;
  virtual Answer AskYesNo(const std::string& text) = 0;
  virtual Answer AskYesNoCancel(const std::string& text) = 0;
  // Asks for a line of text; value holds the proposal on entry and the answer on return.
  // False (value unchanged) when the person cancels.
  virtual bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) = 0;
  virtual IProgress& Progress() = 0;
  virtual void ProcessMessages() = 0;
  // Lets pending window events run except user input (painting, timers): a drawing shown step by
  // step repaints while the person cannot act on the model under it. Nothing by default.
  virtual void ProcessPaintMessages() {}
  virtual void Sleep(int milliseconds) = 0;
  // The build-options choice shown after a new calculated field was laid out ("Параметры
  // построения"): the chosen item, 0 "рассчитать поле ", 1 "сохранить сетку, затем расчитать
  // поле", 2 "только сохранить сетку"; -1 when the window is closed without OK.
  virtual int ChooseFieldBuildOption() = 0;
  // The wait notice of a long step that lets nothing else happen (a field's grid being built):
  // shown without waiting for the person, with the busy cursor; EndWaitNotice closes it and
  // puts the previous cursor back.
  virtual void BeginWaitNotice() = 0;
  virtual void EndWaitNotice() = 0;
  // Shows the busy (wait) cursor over the program's windows, or the normal one again; calls
  // nest. Nothing without windows.
  virtual void SetBusyCursor(bool busy) { (void)busy; }
  // Asks for the name of a file to open or to save; none when the person cancels.
  virtual std::optional<std::string> AskFileName(const FileNameQuestion& question) = 0;
};

// The service in force. Never null: the headless default stands until one is installed.
IUserInteraction& UI();

// Installs a service and returns the one it replaces (null for the built-in default).
// Installing null restores the headless default. Done at start-up or in a test, never while
// calculations run on other threads.
std::unique_ptr<IUserInteraction> InstallUserInteraction(std::unique_ptr<IUserInteraction> service);

// Installs a service for the lifetime of this object and restores the previous one after.
class ScopedUserInteraction {
 public:
  explicit ScopedUserInteraction(std::unique_ptr<IUserInteraction> service);
  ~ScopedUserInteraction();
  ScopedUserInteraction(const ScopedUserInteraction&) = delete;
  ScopedUserInteraction& operator=(const ScopedUserInteraction&) = delete;

 private:
  std::unique_ptr<IUserInteraction> previous_;
};

// The calls model code makes, routed to the current thread's task sink when it has one.
void ShowMessage(const std::string& text);
// True only for a "Yes"; a task sink answers No.
bool AskYes(const std::string& text);
// A task sink cancels (false, value unchanged).
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);
// The build-options choice of a new field (IUserInteraction::ChooseFieldBuildOption); a task
// sink closes it (-1).
int ChooseFieldBuildOption();
// The file-name question (IUserInteraction::AskFileName); a task sink cancels it.
std::optional<std::string> AskFileName(const FileNameQuestion& question);

// Shows the wait notice with the busy cursor for the lifetime of this object, letting pending
// window events run once after it opened and once after it closed.
class ScopedWaitNotice {
 public:
  ScopedWaitNotice();
  ~ScopedWaitNotice();
  ScopedWaitNotice(const ScopedWaitNotice&) = delete;
  ScopedWaitNotice& operator=(const ScopedWaitNotice&) = delete;
};

// Which pending window events may run.
enum class PendingEvents { All, PaintOnly };
// Lets pending window events run; nothing off the UI thread or on a thread with a task sink.
void ProcessMessages(PendingEvents which = PendingEvents::All);

// The busy cursor for the lifetime of this object (a long operation on the UI thread); nothing
// off the UI thread.
class ScopedBusyCursor {
 public:
  ScopedBusyCursor();
  ~ScopedBusyCursor();
  ScopedBusyCursor(const ScopedBusyCursor&) = delete;
  ScopedBusyCursor& operator=(const ScopedBusyCursor&) = delete;

 private:
  bool shown_;
};

}  // namespace platform
