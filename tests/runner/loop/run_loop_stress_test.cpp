// Many trivial cases through the run loop: no outcome lost or reported twice, whatever the
// worker count; and, disabled by default, the runner's per-case overhead.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "recording_report.hpp"
#include "runner/loop/run_loop.hpp"
#include "runner/loop/worker_count.hpp"
#include "test_cases.hpp"

namespace vesk::runner {
namespace {

void passes() {}
void stops() {
  throw runner::CaseStop("stress failure", {testing::kTestSource, 3, 4});
}

// Names and descriptors that live for the whole process, as the real catalogue does.
class SyntheticCatalogue {
 public:
  // Every third case passes, every third stops, every third is ignored (when `mixed`).
  SyntheticCatalogue(std::size_t size, bool mixed) {
    for (std::size_t i = 0; i < size; ++i) {
      names_.push_back("case_" + std::to_string(i));
    }
    for (std::size_t i = 0; i < size; ++i) {
      const bool failing = mixed && i % 3 == 1;
      descriptors_.push_back(testing::test_case(names_[i], failing ? &stops : &passes));
    }
    for (std::size_t i = 0; i < size; ++i) {
      selection_.push_back(SelectedCase{&descriptors_[i], mixed && i % 3 == 2});
    }
  }
  std::span<const SelectedCase> selection() const { return selection_; }

 private:
  std::deque<std::string> names_;
  std::deque<runner::CaseDescriptor> descriptors_;
  std::vector<SelectedCase> selection_;
};

TEST(RunLoopStress, TenThousandCasesEachReportedOnce) {
  constexpr std::size_t kCases = 10'000;
  static const SyntheticCatalogue catalogue(kCases, true);
  for (std::size_t workers : {2u, 8u, 64u}) {
    RunLoopConfig config;
    config.workers = workers;
    testing::RecordingReport report;
    const RunState state = execute_run(config, catalogue.selection(), 0, report);

    std::vector<int> begun(kCases, 0);
    std::vector<int> done(kCases, 0);
    for (const std::string& event : report.events) {
      const std::size_t underscore = event.find('_');
      const std::size_t number = std::stoul(event.substr(underscore + 1));
      ASSERT_LT(number, kCases) << event;
      std::vector<int>& counts = event.starts_with("begin ") ? begun : done;
      ++counts[number];
      if (&counts == &done) {
        ASSERT_EQ(begun[number], 1) << event << " before its begin";
      }
    }
    EXPECT_EQ(std::count(begun.begin(), begun.end(), 1), static_cast<long>(kCases)) << workers;
    EXPECT_EQ(std::count(done.begin(), done.end(), 1), static_cast<long>(kCases)) << workers;
    EXPECT_EQ(state.total, kCases);
    EXPECT_EQ(state.passed, 3334u) << workers;
    EXPECT_EQ(state.failed, 3333u) << workers;
    EXPECT_EQ(state.ignored, 3333u) << workers;
    EXPECT_EQ(state.passed + state.failed + state.ignored, kCases);
    EXPECT_EQ(state.passed_cases.size() + state.failed_cases.size() + state.ignored_cases.size(),
              kCases);
  }
}

// A writer that does nothing, so that only the loop's own cost is measured.
class SilentReport : public RunReport {};

// Prints the wall time per trivial case; asserts nothing about time. Run with
//   runner_loop_tests --gtest_also_run_disabled_tests --gtest_filter='*PerCaseOverhead*'
TEST(RunLoopTiming, DISABLED_PerCaseOverhead) {
  const std::size_t workers = available_parallelism().value_or(1);
  for (std::size_t size : {1'000u, 10'000u, 100'000u}) {
    const SyntheticCatalogue catalogue(size, false);
    RunLoopConfig config;
    config.workers = workers;
    SilentReport report;
    const auto start = std::chrono::steady_clock::now();
    const RunState state = execute_run(config, catalogue.selection(), 0, report);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(state.passed, size);
    const double micros = std::chrono::duration<double, std::micro>(elapsed).count();
    std::printf("%zu cases, %zu workers: %.1f ms in all, %.2f us per case\n", size, workers,
                micros / 1000.0, micros / static_cast<double>(size));
  }
}

}  // namespace
}  // namespace vesk::runner
