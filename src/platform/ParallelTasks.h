#pragma once
// Running independent calculation tasks on oneTBB and waiting for all of them.
//
// Besides running the tasks, the two helpers tell ThreadSanitizer what the task library
// guarantees: the library comes without the sanitizer, so the synchronisation inside it is hidden
// from it. Each run says exactly two things: everything the caller did before it started a task
// happens before that task, and every task happens before the join. Nothing orders two tasks
// with each other, so a race between two tasks is reported even when they did not overlap in
// time. Outside a sanitizer build the annotations are empty.

#include <cstddef>
#include <functional>

#include <tbb/parallel_for.h>
#include <tbb/task_group.h>

#if defined(__SANITIZE_THREAD__)
#define HG_TASK_ANNOTATIONS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define HG_TASK_ANNOTATIONS 1
#endif
#endif

#if defined(HG_TASK_ANNOTATIONS)
#include <sanitizer/tsan_interface.h>
#endif

namespace platform {

namespace taskorder {

// What was done before HappensBefore(tag) happens before what follows HappensAfter(tag).
#if defined(HG_TASK_ANNOTATIONS)
inline void HappensBefore(const void* tag) { __tsan_release(const_cast<void*>(tag)); }
inline void HappensAfter(const void* tag) { __tsan_acquire(const_cast<void*>(tag)); }
#else
inline void HappensBefore(const void*) {}
inline void HappensAfter(const void*) {}
#endif

}  // namespace taskorder

// The body of a ParallelFor: the task library runs it by reference from every task, so its own
// address tags the start of the run (no task reads a member of it before acquiring that), and a
// member's address tags the end.
template <typename Fn>
class ParallelForBody {
 public:
  explicit ParallelForBody(const Fn& fn) : fn_(fn) {}
  void operator()(std::size_t i) const {
    taskorder::HappensAfter(this);
    fn_(i);
    taskorder::HappensBefore(&end_);
  }
  const void* EndTag() const { return &end_; }

 private:
  const Fn& fn_;
  const char end_ = 0;
};

// Runs fn(i) for every i in [0, count) on the task pool; returns when all calls are done.
template <typename Fn>
void ParallelFor(std::size_t count, const Fn& fn) {
  const ParallelForBody<Fn> body(fn);
  taskorder::HappensBefore(&body);
  tbb::parallel_for(std::size_t{0}, count, body);
  taskorder::HappensAfter(body.EndTag());
}

// A group of tasks, all started by Run and joined by Wait (which the destructor also does).
class TaskGroup {
 public:
  ~TaskGroup() { Wait(); }
  // The task sees what the caller did before this call, not what it does after.
  void Run(std::function<void()> task);
  void Wait();

 private:
  tbb::task_group group_;
  // Released by every task when it ends, acquired by Wait.
  const char done_ = 0;
};

}  // namespace platform
