// The job held by a thread-specific key, whose handler alone is reached by a thread that ends
// inside the job without leaving it through its frames: the Windows thread library's
// pthread_exit and the system's ExitThread, and a POSIX thread library that does not unwind
// (musl's pthread_exit runs the cancellation clean-up handlers and the key handlers, no C++
// destructor). A key's handler rather than a thread_local object's destructor: on Windows the
// storage of thread_local objects may be given back before those destructors run. Where such an
// end jumps past the thread's frames, the job is still freed by the loop after the join; a
// thread that the loop has let go leaves it allocated then, one small object for each thread
// ended so.
#include <pthread.h>

#include <system_error>

#include "runner/threads/case_threads.hpp"
#include "runner/threads/thread_exit_hold.hpp"

namespace vesk::runner {
namespace {

extern "C" void end_job_inside_run(void* job) {
  // POSIX calls the handler for a value that is set only, but the Windows thread library for a
  // null one too.
  if (job != nullptr) static_cast<ThreadJob*>(job)->ended_inside_run();
}

// Made once for the process, by the first thread start, and never deleted: case threads may
// still end while the process does. A refusal throws std::system_error.
pthread_key_t job_at_thread_exit() {
  static const pthread_key_t key = [] {
    pthread_key_t made{};
    if (const int error = pthread_key_create(&made, &end_job_inside_run); error != 0) {
      throw std::system_error(error, std::generic_category());
    }
    return made;
  }();
  return key;
}

}  // namespace

void prepare_thread_exit_hold() {
  job_at_thread_exit();
}

ThreadExitHold::ThreadExitHold(ThreadJob& job) {
  pthread_setspecific(job_at_thread_exit(), &job);
}

ThreadExitHold::~ThreadExitHold() {
  pthread_setspecific(job_at_thread_exit(), nullptr);
}

}  // namespace vesk::runner
