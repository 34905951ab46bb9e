#include "platform/LongWork.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

// The state of the UI thread's one work; only the stop flag is read from other threads.
struct TWorkState {
  ILongWorkGate* gate = nullptr;
  bool running = false;
  std::string name;
  std::vector<std::function<void()>> idleActions;
  bool abortOnNested = false;
};

TWorkState& State() {
  static TWorkState state;
  return state;
}

std::atomic<bool>& StopFlag() {
  static std::atomic<bool> stop{false};
  return stop;
}

[[noreturn]] void AbortNested(const std::string& inner, const std::string& outer) {
  std::fprintf(stderr, "long work «%s» was begun inside the running work «%s»\n", inner.c_str(), outer.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace

ILongWorkGate* InstallLongWorkGate(ILongWorkGate* gate) {
  return std::exchange(State().gate, gate);
}

LongWork::LongWork(std::string name) {
  TWorkState& state = State();
  if (state.running) {
    if (state.abortOnNested) AbortNested(name, state.name);
    throw WorkRefused();
  }
  state.running = true;
  state.name = std::move(name);
  StopFlag() = false;
  if (state.gate != nullptr) state.gate->WorkBegun(state.name);
}

LongWork::~LongWork() {
  TWorkState& state = State();
  state.running = false;
  state.name.clear();
  // The gate runs what waited once the command that ran the work has returned (a destructor
  // runs no action that may fail).
  if (state.gate != nullptr) state.gate->WorkEnded();
}

bool LongWorkRunning() {
  return State().running;
}

std::string RunningWorkName() {
  return State().name;
}

void AskRunningWorkToStop() {
  if (State().running) StopFlag() = true;
}

bool RunningWorkStopAsked() {
  return StopFlag().load();
}

void WhenNoLongWork(std::function<void()> action) {
  TWorkState& state = State();
  state.idleActions.push_back(std::move(action));
  if (state.running) return;
  // Without a gate what waited for the end of a work runs at the next call made outside one.
  for (std::function<void()>& waiting : TakeIdleActions()) waiting();
}

std::vector<std::function<void()>> TakeIdleActions() {
  return std::exchange(State().idleActions, {});
}

void AbortOnNestedWork(bool abort) {
  State().abortOnNested = abort;
}

}  // namespace platform
