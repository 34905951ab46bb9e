#include "support/ThreadsAtExit.h"

#include <dirent.h>
#include <tbb/global_control.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

namespace {

// The names of the process's threads but the one asking.
std::vector<std::string> OtherThreads() {
  std::vector<std::string> names;
  const std::string own = std::to_string(::gettid());
  DIR* tasks = ::opendir("/proc/self/task");
  if (tasks == nullptr) return names;
  while (const dirent* task = ::readdir(tasks)) {
    const std::string id = task->d_name;
    if (id == "." || id == ".." || id == own) continue;
    std::ifstream comm("/proc/self/task/" + id + "/comm");
    std::string name;
    std::getline(comm, name);
    names.push_back(name + " (" + id + ")");
  }
  ::closedir(tasks);
  return names;
}

// The longest a thread may take to end once it was told to; only a thread that never ends takes
// that long.
constexpr auto kEnding = std::chrono::seconds(60);

void WaitForTheOtherThreadsToEnd() {
  // A thread whose wait has returned (a QThread: its run is over) or that was joined is still ending
  // in the system a moment later; the statics' destructors ran just before.
  const auto until = std::chrono::steady_clock::now() + kEnding;
  std::vector<std::string> left = OtherThreads();
  while (!left.empty() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    left = OtherThreads();
  }
  if (left.empty()) return;
  std::string list;
  for (const std::string& name : left) list += " " + name;
  std::fprintf(stderr, "Threads still run as the process ends, before the leak check:%s\n", list.c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

std::unique_ptr<tbb::task_scheduler_handle>& Workers() {
  static std::unique_ptr<tbb::task_scheduler_handle> workers;
  return workers;
}

}  // namespace

void EndThreadsBeforeTheLeakCheck() {
  // Registered first, the check runs last of the program's own exit handlers: after those of the
  // statics made during the run, before the leak check's, which the sanitizer registered earlier.
  std::atexit(WaitForTheOtherThreadsToEnd);
  // The task workers are ended with the scheduler this handle holds.
  Workers() = std::make_unique<tbb::task_scheduler_handle>(tbb::attach{});
}

void EndTaskWorkers() {
  auto& workers = Workers();
  if (workers == nullptr) return;
  if (!tbb::finalize(*workers, std::nothrow)) std::fprintf(stderr, "The task workers did not end\n");
  workers.reset();
}

}  // namespace testsupport
