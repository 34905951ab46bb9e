#include "platform/ParallelTasks.h"

#include <utility>

namespace platform {

std::atomic<unsigned> taskRunGate{0};

void TaskGroup::Run(std::function<void()> task) {
  auto body = [task = std::move(task)] {
    (void)taskRunGate.load(std::memory_order_acquire);
    task();
    taskRunGate.fetch_add(1, std::memory_order_release);
  };
  taskRunGate.fetch_add(1, std::memory_order_release);
  group_.run(std::move(body));
}

void TaskGroup::Wait() {
  group_.wait();
  (void)taskRunGate.load(std::memory_order_acquire);
}

}  // namespace platform
