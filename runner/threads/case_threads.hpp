// The threads that cases run on, behind one seam: each is created with its case's name and the
// configured stack size, on a stack lent from one case to the next (case_stacks.hpp), and kept on
// the run loop's processor until a case proves long enough to gain from the others
// (processor_locality.hpp). The run loop only starts, joins and lets them spread.
#pragma once

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runner/clock/monotonic_clock.hpp"
#include "runner/threads/after_run.hpp"
#include "runner/threads/case_stacks.hpp"
#include "runner/threads/processor_locality.hpp"

namespace vesk::runner {

// The system's thread creation; a parameter so that a test can make it refuse.
using ThreadCreator =
    std::function<int(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)>;

// What a case thread runs. Once started, it goes back to the loop's thread with the join, to be
// freed or run again there, or, for a thread that the loop lets go (it may outlive the run loop),
// it is freed by the case thread when it ends: a thread that frees nothing and allocates nothing
// never makes a malloc arena of its own.
class ThreadJob {
 public:
  virtual ~ThreadJob() = default;
  // The thread's name: the case's.
  virtual std::string_view name() const = 0;
  virtual void run() = 0;
  // Called by the thread's exit handlers when the thread ends inside `run` without leaving it
  // through its frames first: on Windows the thread library's pthread_exit may jump past them,
  // running no destructor and no handler in them, and the system's ExitThread ends the thread
  // where it is. The job finishes what `run` would have, once whatever comes after (frames
  // unwound all the same). It is not destroyed then. Where the thread library always unwinds
  // (glibc), nothing holds the job for those handlers and this is never called
  // (thread_exit_hold.hpp). Nothing by default.
  virtual void ended_inside_run() noexcept {}

  // Set by CaseThreads when the thread's stack comes with a signal stack: the thread handles
  // signals there while `run` runs (on a stack of its own otherwise).
  SignalStack signal_stack;

  // Who frees the job once its thread has started: whichever of the thread's end and the loop's
  // letting go comes second (CaseThreads).
  enum class Hold { kRunning, kEnded, kLetGo };
  std::atomic<Hold> hold{Hold::kRunning};
};

enum class ThreadEnd {
  kReturned,        // the job returned
  kEndedOtherwise,  // pthread_exit or cancellation, also from a thread-exit handler
  kNotJoined,       // the system refused the join; the thread may still run
};

class CaseThreads {
 public:
  // `stack_size`: the bytes asked for each stack. Threads stay on the loop's processor until
  // one of them has run `spread_after` by `clock`. `after` tells whether the stacks and the
  // processors are given back at the end (see CaseStacks and ProcessorLocality).
  CaseThreads(std::size_t stack_size, std::chrono::nanoseconds spread_after,
              const ThreadCreator& create, const MonotonicClock& clock,
              AfterRun after = AfterRun::kProgramGoesOn)
      : stack_size_(stack_size),
        spread_after_(spread_after),
        create_(create),
        clock_(clock),
        after_(after),
        stacks_(thread_stack_size(stack_size), after) {}
  // Threads not joined (the run ended early: fail-fast, an output error, a failed start) are
  // detached: they finish on their own, holding only what they own (their lent stacks
  // included), and end with the process at the latest.
  ~CaseThreads();
  CaseThreads(const CaseThreads&) = delete;
  CaseThreads& operator=(const CaseThreads&) = delete;

  // Starts `job` on a new thread, which takes it over: on a lent stack, else on a stack of the
  // configured size that the thread library allocates. Absent when the system refuses
  // the thread for a lack of resources (EAGAIN, a thread limit): `job` stays with the caller,
  // who runs it on its own thread. Any other refusal throws std::system_error with the
  // system's error.
  std::optional<pthread_t> start(std::unique_ptr<ThreadJob>& job);

  // While the threads run on the loop's processor, lets the threads started there run before
  // the loop goes on: a short case then ends at once and the loop finds its outcome without
  // waiting for it, where waiting costs a wake-up and a join that blocks. A case that blocks or
  // runs on gives the processor back to the loop. Elsewhere it does nothing.
  void give_way() const;

  // Waits for a started thread to end and tells how it ended; its stack goes to the next, and
  // its job to `job`. A thread not joined (kNotJoined) keeps its job, and `job` is left empty.
  ThreadEnd join(pthread_t thread, std::unique_ptr<ThreadJob>& job);

  // When the threads should be let spread over the processors: absent once they may, or
  // while no started thread is running.
  std::optional<MonotonicClock::TimePoint> spread_due() const;
  // Lets them spread when that time has come.
  void spread_when_due();

 private:
  struct Running {
    pthread_t handle{};
    std::optional<CaseStack> stack;
    MonotonicClock::TimePoint spread_due;
    ThreadJob* job = nullptr;  // handed back by the join, see ThreadJob
  };

  std::size_t stack_size_;
  std::chrono::nanoseconds spread_after_;
  const ThreadCreator& create_;
  const MonotonicClock& clock_;
  AfterRun after_;
  CaseStacks stacks_;
  std::vector<Running> running_;  // in start order, so the first is due to spread first
  // Made when the first thread starts: a run that starts none leaves the processors alone.
  std::optional<ProcessorLocality> locality_;
};

// The name given to the system: at most 15 bytes, cut only between whole UTF-8 characters. The
// failure report keeps the full case name.
std::string system_thread_name(std::string_view case_name);

}  // namespace vesk::runner
