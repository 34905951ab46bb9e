#pragma once
// Running independent calculation tasks on oneTBB and waiting for all of them.
//
// Besides running the tasks, the two helpers make the start and the end of a run visible to
// ThreadSanitizer: the task library is not built with it, so the synchronisation inside it is
// hidden from the sanitizer. Before the tasks start the caller releases a process-wide gate, each
// task acquires it first and releases it when done, and the caller acquires it after the join:
// everything written before the run is seen by every task, everything a task wrote is seen after
// the join, exactly as the library guarantees. Outside a sanitizer build these are two atomic
// operations per task.

#include <atomic>
#include <cstddef>
#include <functional>

#include <tbb/parallel_for.h>
#include <tbb/task_group.h>

namespace platform {

// The gate of every run (see above).
extern std::atomic<unsigned> taskRunGate;

// Runs fn(i) for every i in [0, count) on the task pool; returns when all calls are done.
template <typename Fn>
void ParallelFor(std::size_t count, const Fn& fn) {
  const auto body = [&fn](std::size_t i) {
    (void)taskRunGate.load(std::memory_order_acquire);
    fn(i);
    taskRunGate.fetch_add(1, std::memory_order_release);
  };
  taskRunGate.fetch_add(1, std::memory_order_release);
  tbb::parallel_for(std::size_t{0}, count, body);
  (void)taskRunGate.load(std::memory_order_acquire);
}

// A group of tasks, all started by Run and joined by Wait (which the destructor also does).
class TaskGroup {
 public:
  ~TaskGroup() { Wait(); }
  void Run(std::function<void()> task);
  void Wait();

 private:
  tbb::task_group group_;
};

}  // namespace platform
