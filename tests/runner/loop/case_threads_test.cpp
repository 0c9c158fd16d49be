// Who frees a case thread's job: the loop's thread, to which the join hands it back, the case
// thread itself when the loop has let it go first, the loop's thread when the case thread had
// ended before.
#include "runner/threads/case_threads.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "runner/clock/monotonic_clock.hpp"

namespace vesk::runner {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kStackSize = 256 * 1024;

// Where the job was freed, and a gate that holds its run until opened.
struct JobTrace {
  std::atomic<bool> released{false};
  std::atomic<bool> freed{false};
  std::thread::id freed_on;
  bool end_by_thread_exit = false;
};

class TracedJob final : public ThreadJob {
 public:
  explicit TracedJob(JobTrace& trace) : trace_(trace) {}
  ~TracedJob() override {
    trace_.freed_on = std::this_thread::get_id();
    trace_.freed.store(true);
  }
  std::string_view name() const override { return "traced"; }
  void run() override {
    while (!trace_.released.load()) std::this_thread::yield();
    if (trace_.end_by_thread_exit) pthread_exit(nullptr);
  }

 private:
  JobTrace& trace_;
};

const ThreadCreator kCreate = [](pthread_t* thread, const pthread_attr_t* attributes,
                                 void* (*body)(void*), void* argument) {
  return pthread_create(thread, attributes, body, argument);
};

struct Started {
  pthread_t thread{};
  const ThreadJob* job = nullptr;  // to be read only while neither side can have freed it
};

Started start(CaseThreads& threads, JobTrace& trace) {
  std::unique_ptr<ThreadJob> job = std::make_unique<TracedJob>(trace);
  const ThreadJob* const raw = job.get();
  const std::optional<pthread_t> thread = threads.start(job);
  EXPECT_TRUE(thread.has_value());
  EXPECT_EQ(job, nullptr);  // taken over
  return {thread.value_or(pthread_t{}), raw};
}

void wait_until(const std::atomic<bool>& flag) {
  while (!flag.load()) std::this_thread::sleep_for(1ms);
}

TEST(CaseThreads, TheLoopFreesTheJobAfterTheJoin) {
  for (const bool thread_exit : {false, true}) {
    SCOPED_TRACE(thread_exit ? "ended by pthread_exit" : "returned");
    JobTrace trace;
    trace.end_by_thread_exit = thread_exit;
    CaseThreads threads(kStackSize, 1h, kCreate, steady_clock());
    const Started started = start(threads, trace);
    trace.released.store(true);
    std::unique_ptr<ThreadJob> job;
    EXPECT_EQ(threads.join(started.thread, job),
              thread_exit ? ThreadEnd::kEndedOtherwise : ThreadEnd::kReturned);
    EXPECT_EQ(job.get(), started.job);  // handed back, not freed
    EXPECT_FALSE(trace.freed.load());
    job.reset();
    ASSERT_TRUE(trace.freed.load());
    EXPECT_EQ(trace.freed_on, std::this_thread::get_id());
  }
}

TEST(CaseThreads, AThreadLetGoWhileRunningFreesItsJobAtItsEnd) {
  for (const bool ran_before : {false, true}) {
    SCOPED_TRACE(ran_before ? "a job that ran on a thread joined before" : "a new job");
    JobTrace trace;
    {
      CaseThreads threads(kStackSize, 1h, kCreate, steady_clock());
      if (ran_before) {
        std::unique_ptr<ThreadJob> job = std::make_unique<TracedJob>(trace);
        trace.released.store(true);
        const std::optional<pthread_t> first = threads.start(job);
        ASSERT_TRUE(first.has_value());
        ASSERT_EQ(threads.join(*first, job), ThreadEnd::kReturned);
        trace.released.store(false);
        ASSERT_TRUE(threads.start(job).has_value());
      } else {
        start(threads, trace);
      }
    }  // lets the thread go
    EXPECT_FALSE(trace.freed.load());
    trace.released.store(true);
    wait_until(trace.freed);
    EXPECT_NE(trace.freed_on, std::this_thread::get_id());
  }
}

TEST(CaseThreads, TheJobOfAThreadThatEndedBeforeItWasLetGoIsFreedThen) {
  JobTrace trace;
  trace.released.store(true);
  std::optional<CaseThreads> threads;
  threads.emplace(kStackSize, 1h, kCreate, steady_clock());
  const Started started = start(*threads, trace);
  // Not joined: only letting it go frees the job from now on.
  while (started.job->hold.load() != ThreadJob::Hold::kEnded) std::this_thread::sleep_for(1ms);
  EXPECT_FALSE(trace.freed.load());
  threads.reset();
  ASSERT_TRUE(trace.freed.load());
  EXPECT_EQ(trace.freed_on, std::this_thread::get_id());
}

}  // namespace
}  // namespace vesk::runner
