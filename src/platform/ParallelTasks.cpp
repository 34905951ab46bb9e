#include "platform/ParallelTasks.h"

#include <utility>

namespace platform {

namespace {

// One task of a group as the task library keeps it. The library builds it in memory of its own,
// which it hands out again once a task has ended: the constructor first takes up what was done
// in that memory before (the library orders that, but out of the sanitizer's sight), then fills
// the record and hands it to the task, which reads nothing of it before taking that up. Its own
// address is therefore its tag, and its members are set only in the constructor's body.
class GroupTask {
 public:
  GroupTask(std::function<void()>* task, const char* done) { Set(task, done); }
  GroupTask(GroupTask&& other) noexcept { Set(std::exchange(other.task_, nullptr), other.done_); }
  GroupTask(const GroupTask&) = delete;
  GroupTask& operator=(const GroupTask&) = delete;
  GroupTask& operator=(GroupTask&&) = delete;
  ~GroupTask() {
    taskorder::HappensAfter(this);
    delete task_;
    taskorder::HappensBefore(this);
  }

  void operator()() const {
    taskorder::HappensAfter(this);
    (*task_)();
    taskorder::HappensBefore(done_);
  }

 private:
  void Set(std::function<void()>* task, const char* done) {
    taskorder::HappensAfter(this);
    task_ = task;
    done_ = done;
    taskorder::HappensBefore(this);
  }

  std::function<void()>* task_;
  const char* done_;
};

}  // namespace

void TaskGroup::Run(std::function<void()> task) {
  group_.run(GroupTask(new std::function<void()>(std::move(task)), &done_));
}

void TaskGroup::Wait() {
  group_.wait();
  taskorder::HappensAfter(&done_);
}

}  // namespace platform
