#include "runner/threads/case_threads.hpp"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "runner/threads/current_thread.hpp"
#include "runner/threads/stack_pages.hpp"
#include "runner/threads/thread_exit_hold.hpp"

namespace vesk::runner {
namespace {

// What a case thread's body returns; any other exit value means the thread ended otherwise.
const char kNormalEnd = 0;

void* normal_end() {
  return const_cast<char*>(&kNormalEnd);
}

// Frees the job when the loop has let the thread go; otherwise the loop frees it after the join.
// A destructor, so that it also runs when the thread is ended by pthread_exit or cancellation.
class EndOfThread {
 public:
  explicit EndOfThread(ThreadJob& job) : job_(job) {}
  ~EndOfThread() {
    if (job_.hold.exchange(ThreadJob::Hold::kEnded) == ThreadJob::Hold::kLetGo) delete &job_;
  }
  EndOfThread(const EndOfThread&) = delete;
  EndOfThread& operator=(const EndOfThread&) = delete;

 private:
  ThreadJob& job_;
};

// Lets the thread of `job` go: it frees the job at its end, or the job is freed here when the
// thread has ended already.
void let_go(ThreadJob* job) {
  if (job != nullptr && job->hold.exchange(ThreadJob::Hold::kLetGo) == ThreadJob::Hold::kEnded) {
    delete job;
  }
}

void* case_thread_main(void* raw_job) {
  ThreadJob& job = *static_cast<ThreadJob*>(raw_job);
  const EndOfThread end(job);
  name_current_thread(job.name());
  {
    // Lent with its stack; a stack of the thread library's gets one of its own.
    const ScopedSignalStack signal_stack(job.signal_stack);
    const ThreadExitHold held(job);
    job.run();
  }
  return normal_end();
}

constexpr std::size_t kSystemThreadNameBytes = 15;

// Creates the thread on `stack`, else on a stack of `stack_size` bytes from the thread library;
// absent with `error` set when that fails.
std::optional<pthread_t> create_thread(std::unique_ptr<ThreadJob>& job,
                                       const std::optional<CaseStack>& stack,
                                       std::size_t stack_size, const ThreadCreator& create,
                                       int& error) {
  prepare_thread_exit_hold();  // here, where a refusal can be thrown
  pthread_attr_t attributes;
  error = pthread_attr_init(&attributes);
  if (error != 0) {
    return std::nullopt;
  }
  if (stack) {
    error = pthread_attr_setstack(&attributes, stack->base, stack->size);
  } else {
    const std::size_t own_size = thread_stack_size(stack_size);
    // A stack larger than the system can be asked for is one that it cannot give.
    error = own_size <= maximum_thread_stack_size()
                ? pthread_attr_setstacksize(&attributes, own_size)
                : EAGAIN;
  }
  job->signal_stack = stack ? stack->signal_stack : SignalStack{};
  pthread_t thread{};
  if (error == 0) {
    error = create(&thread, &attributes, &case_thread_main, job.get());
  }
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    return std::nullopt;
  }
  job.release();  // freed by CaseThreads or by the thread from now on, see ThreadJob
  return thread;
}

// A thread limit (EAGAIN) leaves the job to the caller; any other refusal ends the run.
std::nullopt_t refused(int error) {
  if (error == EAGAIN) {
    return std::nullopt;
  }
  throw std::system_error(error, std::generic_category());
}

}  // namespace

CaseThreads::~CaseThreads() {
  for (const Running& thread : running_) {
    pthread_detach(thread.handle);
    let_go(thread.job);
  }
}

std::optional<pthread_t> CaseThreads::start(std::unique_ptr<ThreadJob>& job) {
  if (!locality_) {
    locality_.emplace(after_);
  }
  const MonotonicClock::TimePoint now = clock_.now();
  ThreadJob* const started = job.get();
  // A job may have run on a thread before (the loop runs its own again once they are joined).
  started->hold.store(ThreadJob::Hold::kRunning, std::memory_order_relaxed);
  int error = 0;
  std::optional<CaseStack> stack = stacks_.lend();
  std::optional<pthread_t> thread;
  if (stack) {
    thread = create_thread(job, stack, stack_size_, create_, error);
    if (!thread) {
      stacks_.give_back(*stack);
      stack.reset();
      if (error != EINVAL) {
        return refused(error);
      }
      // The stack cannot hold what the thread library places on it (thread-local storage, more
      // of it under a sanitizer); a stack that the library allocates is sized for that.
      stacks_.stop_lending();
    }
  }
  if (!thread) {
    thread = create_thread(job, std::nullopt, stack_size_, create_, error);
    if (!thread) {
      return refused(error);
    }
  }
  running_.push_back(Running{*thread, stack, now + spread_after_, started});
  return thread;
}

ThreadEnd CaseThreads::join(pthread_t thread, std::unique_ptr<ThreadJob>& job_back) {
  const auto found = std::find_if(running_.begin(), running_.end(), [&](const Running& running) {
    return pthread_equal(running.handle, thread) != 0;
  });
  std::optional<CaseStack> stack;
  ThreadJob* job = nullptr;
  if (found != running_.end()) {
    stack = found->stack;
    job = found->job;
    running_.erase(found);
  }
  void* exit_value = nullptr;
  if (pthread_join(thread, &exit_value) != 0) {
    job_back.reset();
    let_go(job);
    return ThreadEnd::kNotJoined;  // its stack stays lent
  }
  job_back.reset(job);  // to this thread, which allocated it
  if (stack) {
    stacks_.give_back(*stack);
  }
  return exit_value == normal_end() ? ThreadEnd::kReturned : ThreadEnd::kEndedOtherwise;
}

void CaseThreads::give_way() const {
  if (locality_ && locality_->sharing_one_processor() && !running_.empty()) {
    sched_yield();
  }
}

std::optional<MonotonicClock::TimePoint> CaseThreads::spread_due() const {
  if (!locality_ || !locality_->local() || running_.empty()) {
    return std::nullopt;
  }
  return running_.front().spread_due;
}

void CaseThreads::spread_when_due() {
  const std::optional<MonotonicClock::TimePoint> due = spread_due();
  if (!due || *due > clock_.now()) {
    return;
  }
  std::vector<pthread_t> handles(running_.size());
  std::ranges::transform(running_, handles.begin(), &Running::handle);
  locality_->spread(handles);
}

std::string system_thread_name(std::string_view case_name) {
  if (case_name.size() <= kSystemThreadNameBytes) {
    return std::string(case_name);
  }
  std::size_t cut = kSystemThreadNameBytes;
  // Back off over continuation bytes (10xxxxxx) so that no character is split.
  while (cut > 0 && (static_cast<unsigned char>(case_name[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  return std::string(case_name.substr(0, cut));
}

}  // namespace vesk::runner
