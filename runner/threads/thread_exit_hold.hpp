// What a case thread's exit handlers can reach of its job while the job runs. Where the thread
// library ends a thread by unwinding its frames (glibc's pthread_exit and cancellation), the
// thread's own frames finish the job and there is nothing to hold. Elsewhere (the Windows thread
// library's pthread_exit and the system's ExitThread may end a thread past its frames; POSIX
// alone does not promise the unwinding) a thread-specific key holds the job, and its handler
// hands the end to the job (ThreadJob::ended_inside_run).
#pragma once

namespace vesk::runner {

class ThreadJob;

// Made before the first case thread starts, where a refusal can be thrown (std::system_error).
void prepare_thread_exit_hold();

// Holds `job` for the exit handlers from its construction to its destruction, on the job's
// thread; the destruction takes it back (the job was left through its frames).
class ThreadExitHold {
 public:
  explicit ThreadExitHold(ThreadJob& job);
  ~ThreadExitHold();
  ThreadExitHold(const ThreadExitHold&) = delete;
  ThreadExitHold& operator=(const ThreadExitHold&) = delete;
};

}  // namespace vesk::runner
