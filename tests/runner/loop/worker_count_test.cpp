/*
 * Checks how the number of workers is chosen: the option first, then the variable, then the
 * available processors, and 1 when none is known. The processor count itself is checked against
 * the scheduler's affinity mask.
 */
#include "runner/loop/worker_count.hpp"

#include <gtest/gtest.h>
#include <sched.h>

#include <optional>
#include <thread>

namespace vesk::runner {
namespace {

struct WorkerRow {
  const char* label;
  std::optional<std::size_t> test_threads;
  std::optional<std::size_t> from_variable;
  std::optional<std::size_t> available;
  std::size_t expected;
};

TEST(ResolveWorkerCount, Table) {
  const WorkerRow rows[] = {
      {"option wins over variable and processors", 3, 5, 8, 3},
      {"variable when no option", std::nullopt, 5, 8, 5},
      {"processors when neither", std::nullopt, std::nullopt, 8, 8},
      {"one when nothing is known", std::nullopt, std::nullopt, std::nullopt, 1},
  };
  for (const WorkerRow& row : rows) {
    EXPECT_EQ(resolve_worker_count(row.test_threads, row.from_variable, row.available),
              row.expected)
        << row.label;
  }
}

// The count follows the affinity of the asking thread, not the machine's processor count.
TEST(AvailableParallelism, FollowsCpuAffinity) {
  if (VESK_PORTABLE_POSIX_BUILD) {
    GTEST_SKIP() << "the POSIX build without Linux's interfaces counts the processors online "
                    "(POSIX has no affinity calls)";
  }
  cpu_set_t all;
  CPU_ZERO(&all);
  // A pid of 0 asks for the calling thread's own mask.
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  ASSERT_EQ(available_parallelism(), static_cast<std::size_t>(CPU_COUNT(&all)));

  // CPU 0 may be barred to this thread, so the lowest permitted one is looked up: a mask of {2, 3}
  // gives 2.
  int first_cpu = 0;
  while (!CPU_ISSET(first_cpu, &all)) {
    ++first_cpu;
  }
  // Stays empty if pinning fails, and the last comparison then fails too.
  std::optional<std::size_t> pinned_count;
  // A thread of its own, so that the test's thread keeps its affinity.
  std::thread pinned([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first_cpu, &one);
    if (sched_setaffinity(0, sizeof one, &one) == 0) {
      pinned_count = available_parallelism();
    }
  });
  // The join orders the thread's write to pinned_count before the read below.
  pinned.join();
  EXPECT_EQ(pinned_count, std::optional<std::size_t>(1));
}

}  // namespace
}  // namespace vesk::runner
