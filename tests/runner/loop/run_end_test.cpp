// What a run gives back as it ends: the stacks it lent its case threads, and the processors of
// the loop's thread, which it kept on one while the cases were short. A run after which the
// process ends leaves both to the end of the process.
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "mapping_permissions.hpp"
#include "recording_report.hpp"
#include "runner/loop/run_loop.hpp"
#include "test_cases.hpp"

namespace vesk::runner {
namespace {

using testing::permissions_at;

// Where the last case ran: an address in the frame of its entry, on its thread's stack.
std::atomic<std::uintptr_t> g_case_frame{0};

void notes_its_frame() {
  g_case_frame.store(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
}

constexpr CaseDescriptor kCases[] = {testing::test_case("notes_its_frame", notes_its_frame)};

cpu_set_t allowed_processors() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  sched_getaffinity(0, sizeof allowed, &allowed);
  return allowed;
}

struct RunEnd {
  AfterRun after;
  bool gives_back;  // the stack unmapped, the loop's thread on all its processors again
  const char* name;
};

void PrintTo(const RunEnd& row, std::ostream* out) {
  *out << row.name;
}

class WhatARunGivesBack : public ::testing::TestWithParam<RunEnd> {};

TEST_P(WhatARunGivesBack, AsItEnds) {
  const RunEnd& row = GetParam();
  // On a thread of its own, whose processors are nobody else's.
  std::thread([&] {
    const cpu_set_t before = allowed_processors();
    RunLoopConfig config;
    config.after_run = row.after;
    // The case counts as short however slowly it runs (a sanitizer, a loaded machine): the
    // threads never spread during the run, so only its end can give the processors back.
    config.spread_after = std::chrono::hours(1);
    const std::vector<SelectedCase> selection = testing::select_all(kCases);
    testing::RecordingReport report;
    g_case_frame.store(0);
    EXPECT_TRUE(execute_run(config, selection, 0, report).succeeded());
    ASSERT_NE(g_case_frame.load(), 0U);
    EXPECT_EQ(permissions_at(g_case_frame.load()) == "unmapped", row.gives_back)
        << permissions_at(g_case_frame.load());
    const cpu_set_t after = allowed_processors();
    // Without Linux's interfaces the loop keeps its thread on no processor.
    if (!VESK_PORTABLE_POSIX_BUILD && CPU_COUNT(&before) >= 2) {
      EXPECT_EQ(CPU_COUNT(&after), row.gives_back ? CPU_COUNT(&before) : 1);
    } else {
      EXPECT_TRUE(CPU_EQUAL(&before, &after));
    }
  }).join();
}

INSTANTIATE_TEST_SUITE_P(AfterRun, WhatARunGivesBack,
                         ::testing::Values(RunEnd{AfterRun::kProgramGoesOn, true, "ProgramGoesOn"},
                                           RunEnd{AfterRun::kProcessEnds, false, "ProcessEnds"}),
                         [](const ::testing::TestParamInfo<RunEnd>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vesk::runner
