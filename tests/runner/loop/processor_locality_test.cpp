/*
 * Checks how ProcessorLocality confines its creating thread to one processor and gives the
 * processors back, by spread() or by its end. On Linux a new thread inherits the affinity mask of
 * the thread that starts it, so threads started meanwhile are confined as well. The tests compare
 * masks read from the kernel before, during and after.
 */
#include "runner/threads/processor_locality.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

namespace vesk::runner {
namespace {

cpu_set_t allowed_processors() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  // Process id 0 stands for the calling thread, not the whole process, so the answer depends on
  // where this is called.
  sched_getaffinity(0, sizeof allowed, &allowed);
  return allowed;
}

int processor_count_of(pthread_t thread) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  pthread_getaffinity_np(thread, sizeof allowed, &allowed);
  return CPU_COUNT(&allowed);
}

// A thread that waits until it is destroyed.
class WaitingThread {
 public:
  WaitingThread() : thread_([this] { wait(); }) {}
  ~WaitingThread() {
    release_.store(true);
    thread_.join();
  }
  pthread_t handle() { return thread_.native_handle(); }

 private:
  void wait() const {
    while (!release_.load()) std::this_thread::yield();
  }
  // Declared before thread_, so it is initialised before the new thread starts to read it.
  std::atomic<bool> release_{false};
  std::thread thread_;
};

TEST(ProcessorLocality, ThreadsStartedWhileLocalShareOneProcessorUntilSpread) {
  if (VESK_PORTABLE_POSIX_BUILD)
    GTEST_SKIP()
        << "the POSIX build without Linux's interfaces keeps no thread on a processor (POSIX has "
           "no affinity calls)";
  const cpu_set_t before = allowed_processors();
  if (CPU_COUNT(&before) < 2) {
    GTEST_SKIP() << "this process may run on one processor only";
  }
  {
    ProcessorLocality locality;
    ASSERT_TRUE(locality.local());
    EXPECT_EQ(processor_count_of(pthread_self()), 1);
    WaitingThread started;
    EXPECT_EQ(processor_count_of(started.handle()), 1);
    // Started by a case thread: unknown to the loop, found among the process's threads.
    std::optional<WaitingThread> grandchild;
    std::thread([&] { grandchild.emplace(); }).join();
    EXPECT_EQ(processor_count_of(grandchild->handle()), 1);
    // Kept on another processor on purpose: left there.
    WaitingThread elsewhere;
    cpu_set_t other;
    CPU_ZERO(&other);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      // Takes the first allowed processor other than the current one: with 0, 1 and 2 allowed and
      // this thread on 0, it takes 1.
      if (CPU_ISSET(cpu, &before) && cpu != sched_getcpu()) {
        CPU_SET(cpu, &other);
        break;
      }
    }
    ASSERT_EQ(pthread_setaffinity_np(elsewhere.handle(), sizeof other, &other), 0);

    // Neither grandchild nor elsewhere is listed, so what happens to them rests on what spread()
    // finds itself.
    const pthread_t threads[] = {started.handle()};
    locality.spread(threads);
    EXPECT_FALSE(locality.local());
    EXPECT_EQ(processor_count_of(pthread_self()), CPU_COUNT(&before));
    EXPECT_EQ(processor_count_of(started.handle()), CPU_COUNT(&before));
    EXPECT_EQ(processor_count_of(grandchild->handle()), CPU_COUNT(&before));
    EXPECT_EQ(processor_count_of(elsewhere.handle()), 1);
  }
  const cpu_set_t after = allowed_processors();
  EXPECT_TRUE(CPU_EQUAL(&before, &after));
}

// No spread() is called, so the destructor alone has to restore the mask.
TEST(ProcessorLocality, EndingWhileLocalRestoresTheProcessors) {
  const cpu_set_t before = allowed_processors();
  { ProcessorLocality locality; }
  const cpu_set_t after = allowed_processors();
  EXPECT_TRUE(CPU_EQUAL(&before, &after));
}

TEST(ProcessorLocality, AThreadOnOneProcessorStaysAsItIs) {
  // Runs on a thread of its own, because the mask narrowed here is not widened again and would
  // otherwise stay with the thread that runs the tests.
  std::thread([] {
    const int current = sched_getcpu();
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(current, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    {
      ProcessorLocality locality;
      EXPECT_FALSE(locality.local());
    }
    const cpu_set_t after = allowed_processors();
    EXPECT_TRUE(CPU_EQUAL(&one, &after));
  }).join();
}

}  // namespace
}  // namespace vesk::runner
