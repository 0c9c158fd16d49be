#include "runner/loop/processor_locality.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace vesk::runner {
namespace {

cpu_set_t allowed_processors() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  sched_getaffinity(0, sizeof allowed, &allowed);
  return allowed;
}

int processor_count_of(pthread_t thread) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  pthread_getaffinity_np(thread, sizeof allowed, &allowed);
  return CPU_COUNT(&allowed);
}

TEST(ProcessorLocality, ThreadsStartedWhileLocalShareOneProcessorUntilSpread) {
  const cpu_set_t before = allowed_processors();
  if (CPU_COUNT(&before) < 2) {
    GTEST_SKIP() << "this process may run on one processor only";
  }
  {
    ProcessorLocality locality;
    ASSERT_TRUE(locality.local());
    EXPECT_EQ(processor_count_of(pthread_self()), 1);
    std::atomic<bool> release{false};
    std::thread started([&] {
      while (!release.load()) std::this_thread::yield();
    });
    EXPECT_EQ(processor_count_of(started.native_handle()), 1);

    const pthread_t threads[] = {started.native_handle()};
    locality.spread(threads);
    EXPECT_FALSE(locality.local());
    EXPECT_EQ(processor_count_of(started.native_handle()), CPU_COUNT(&before));
    EXPECT_EQ(processor_count_of(pthread_self()), CPU_COUNT(&before));
    release.store(true);
    started.join();
  }
  const cpu_set_t after = allowed_processors();
  EXPECT_TRUE(CPU_EQUAL(&before, &after));
}

TEST(ProcessorLocality, EndingWhileLocalRestoresTheProcessors) {
  const cpu_set_t before = allowed_processors();
  { ProcessorLocality locality; }
  const cpu_set_t after = allowed_processors();
  EXPECT_TRUE(CPU_EQUAL(&before, &after));
}

TEST(ProcessorLocality, AThreadOnOneProcessorStaysAsItIs) {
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
