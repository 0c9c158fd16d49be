// Synthetic catalogues for the run loop's tests: descriptors with static storage (a case thread
// left behind by fail-fast may outlive the test) and helpers to select and run them.
#pragma once

#include <atomic>
#include <span>
#include <string_view>
#include <vector>

#include "runner/loop/run_loop_system.hpp"
#include "runner/options/select_cases.hpp"
#include "vesk/case_runner/case_model.hpp"

namespace vesk::runner::testing {

inline constexpr std::string_view kTestSource = "tests\\loop";

constexpr runner::CaseDescriptor test_case(
    std::string_view name, runner::CaseEntry entry,
    runner::ExpectStopMode expect_stop = runner::ExpectStopMode::No,
    std::string_view expect_stop_text = {}) {
  runner::CaseDescriptor descriptor;
  descriptor.name = name;
  descriptor.expect_stop = expect_stop;
  descriptor.expect_stop_text = expect_stop_text;
  descriptor.source_path = kTestSource;
  descriptor.start_line = 1;
  descriptor.start_col = 4;
  descriptor.end_line = 1;
  descriptor.end_col = static_cast<std::uint32_t>(4 + name.size());
  descriptor.entry = entry;
  return descriptor;
}

inline std::vector<SelectedCase> select_all(std::span<const runner::CaseDescriptor> cases) {
  std::vector<SelectedCase> selection;
  for (const runner::CaseDescriptor& descriptor : cases) {
    selection.push_back(SelectedCase{&descriptor, false});
  }
  return selection;
}

// A flag that cases wait on. Trivially destructible, so a case thread left behind may still wait
// on it while the test process ends. A wait has no time limit: a run loop that never opens the
// gate hangs the test, and the test's time limit in CTest reports it.
class Gate {
 public:
  void open() {
    open_.store(true);
    open_.notify_all();
  }
  // For a test that runs its cases more than once.
  void close() { open_.store(false); }
  void wait() const { open_.wait(false); }

 private:
  std::atomic<bool> open_{false};
};

}  // namespace vesk::runner::testing
