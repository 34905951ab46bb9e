#include "platform/UserInteraction.h"

#include <atomic>
#include <thread>

#include "platform/ErrorText.h"
#include "platform/HeadlessUserInteraction.h"

namespace platform {
namespace {

// The thread that ran the program's static initialisation, i.e. the thread of main().
std::atomic<std::thread::id> uiThread{std::this_thread::get_id()};

// The task sink of the calling thread.
thread_local ITaskMessageSink* taskSink = nullptr;

HeadlessUserInteraction& BuiltInDefault() {
  static HeadlessUserInteraction service;
  return service;
}

// The installed service, owned here; null means the built-in default.
std::unique_ptr<IUserInteraction>& InstalledService() {
  static std::unique_ptr<IUserInteraction> service;
  return service;
}

// Readers on calculation threads see either the old or the new service, never a torn pointer.
std::atomic<IUserInteraction*>& Current() {
  static std::atomic<IUserInteraction*> current{nullptr};
  return current;
}

}  // namespace

IUserInteraction& UI() {
  IUserInteraction* service = Current().load(std::memory_order_acquire);
  return service ? *service : BuiltInDefault();
}

std::unique_ptr<IUserInteraction> InstallUserInteraction(std::unique_ptr<IUserInteraction> service) {
  Current().store(service.get(), std::memory_order_release);
  std::unique_ptr<IUserInteraction> previous = std::move(InstalledService());
  InstalledService() = std::move(service);
  return previous;
}

void MarkUiThread() {
  uiThread.store(std::this_thread::get_id());
}

bool OnUiThread() {
  return uiThread.load() == std::this_thread::get_id();
}

ScopedTaskMessageSink::ScopedTaskMessageSink(ITaskMessageSink& sink) : previous_(taskSink) {
  taskSink = &sink;
}

ScopedTaskMessageSink::~ScopedTaskMessageSink() {
  taskSink = previous_;
}

ITaskMessageSink* TaskMessageSink() {
  return taskSink;
}

void ShowMessage(const std::string& text) {
  if (ITaskMessageSink* sink = TaskMessageSink()) {
    sink->Take({ShownText::Kind::Message, text});
    return;
  }
  UI().ShowMessage(text);
}

bool AskYes(const std::string& text) {
  if (ITaskMessageSink* sink = TaskMessageSink()) {
    sink->Take({ShownText::Kind::Question, text});
    return false;
  }
  return UI().AskYesNo(text) == Answer::Yes;
}

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  if (ITaskMessageSink* sink = TaskMessageSink()) {
    sink->Take({ShownText::Kind::Input, prompt});
    return false;
  }
  return UI().InputQuery(caption, prompt, value);
}

int ChooseFieldBuildOption() {
  if (ITaskMessageSink* sink = TaskMessageSink()) {
    sink->Take({ShownText::Kind::Question, "Параметры построения"});
    return -1;
  }
  return UI().ChooseFieldBuildOption();
}

std::optional<std::string> AskFileName(const FileNameQuestion& question) {
  if (ITaskMessageSink* sink = TaskMessageSink()) {
    sink->Take({ShownText::Kind::Question, question.filter});
    return std::nullopt;
  }
  return UI().AskFileName(question);
}

ScopedWaitNotice::ScopedWaitNotice() {
  UI().BeginWaitNotice();
  ProcessMessages();
}

ScopedWaitNotice::~ScopedWaitNotice() {
  try {
    UI().EndWaitNotice();
    ProcessMessages();
  } catch (...) {
    // A destructor passes no failure on: closing the notice failed, and the person is told so.
    ShowMessage(CurrentErrorText());
  }
}

void ProcessMessages(PendingEvents which) {
  // A task never lets the window act on the model it reads, whichever thread runs it.
  if (!OnUiThread() || TaskMessageSink() != nullptr) return;
  if (which == PendingEvents::PaintOnly) {
    UI().ProcessPaintMessages();
  } else {
    UI().ProcessMessages();
  }
}

ScopedBusyCursor::ScopedBusyCursor() : shown_(OnUiThread()) {
  if (shown_) UI().SetBusyCursor(true);
}

ScopedBusyCursor::~ScopedBusyCursor() {
  if (shown_) UI().SetBusyCursor(false);
}

ScopedUserInteraction::ScopedUserInteraction(std::unique_ptr<IUserInteraction> service)
    : previous_(InstallUserInteraction(std::move(service))) {}

ScopedUserInteraction::~ScopedUserInteraction() {
  InstallUserInteraction(std::move(previous_));
}

}  // namespace platform
