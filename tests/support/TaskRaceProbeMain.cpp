// The self-check of the ThreadSanitizer build (scripts/test --tsan): two tasks of one
// platform::ParallelFor write one plain variable on two threads, one after the other and never at
// the same time. Nothing orders the two writes, so the sanitizer must report a race; if the task
// helpers ordered every finished task before every later one, it would stay silent and the
// parallel tests could not find such races. The script fails unless the race is reported.
//
// The tasks wait for each other through relaxed atomics only, which the sanitizer does not take
// for ordering.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <tbb/global_control.h>
#include <tbb/task_arena.h>

#include "platform/ParallelTasks.h"

namespace {

long shared = 0;
std::atomic<int> arrived{0};
std::atomic<bool> firstWritten{false};

// Waits (relaxed) until the condition holds; false after ten seconds.
template <typename Condition>
bool WaitFor(const Condition& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

void Probe(std::atomic<bool>& twoThreads) {
  platform::ParallelFor(2, [&](std::size_t i) {
    arrived.fetch_add(1, std::memory_order_relaxed);
    // Both tasks running at once: they are on two threads.
    if (!WaitFor([] { return arrived.load(std::memory_order_relaxed) == 2; })) {
      twoThreads.store(false, std::memory_order_relaxed);
      return;
    }
    if (i == 0) {
      shared = 1;
      firstWritten.store(true, std::memory_order_relaxed);
      return;
    }
    if (!WaitFor([] { return firstWritten.load(std::memory_order_relaxed); })) return;
    // The first task has ended by now; the second write comes from a task started after that.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    platform::ParallelFor(1, [](std::size_t) { shared = 2; });
  });
}

}  // namespace

int main() {
  // Two threads even on a machine with one processor.
  const tbb::global_control threads(tbb::global_control::max_allowed_parallelism, 2);
  tbb::task_arena arena(2);
  std::atomic<bool> twoThreads{true};
  arena.execute([&] { Probe(twoThreads); });
  if (!twoThreads.load(std::memory_order_relaxed)) {
    std::fprintf(stderr, "the probe's two tasks did not run on two threads\n");
    return 2;
  }
  std::printf("%ld\n", shared);
  return 0;
}
