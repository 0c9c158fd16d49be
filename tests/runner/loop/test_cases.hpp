// Synthetic catalogues for the run loop's tests: descriptors with static storage (a case thread
// left behind by fail-fast may outlive the test) and helpers to select and run them.
#pragma once

#include <atomic>
#include <chrono>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "case_model/case_descriptor.hpp"
#include "runner/loop/run_loop_threads.hpp"
#include "runner/options/select_cases.hpp"

namespace vesk::runner::testing {

inline constexpr std::string_view kTestSource = "tests\\loop";

constexpr conformance::CaseDescriptor test_case(
    std::string_view name, conformance::CaseEntry entry,
    conformance::ExpectStopMode expect_stop = conformance::ExpectStopMode::No,
    std::string_view expect_stop_text = {}) {
  conformance::CaseDescriptor descriptor;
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

inline std::vector<SelectedCase> select_all(std::span<const conformance::CaseDescriptor> cases) {
  std::vector<SelectedCase> selection;
  for (const conformance::CaseDescriptor& descriptor : cases) {
    selection.push_back(SelectedCase{&descriptor, false});
  }
  return selection;
}

// A flag that cases wait on. Trivially destructible, so a case thread left behind may still
// poll it while the test process ends.
class Gate {
 public:
  void open() { open_.store(true); }
  // True when the gate opened within `limit`.
  bool wait_for(std::chrono::milliseconds limit) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!open_.load()) {
      if (std::chrono::steady_clock::now() >= until) {
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

 private:
  std::atomic<bool> open_{false};
};

}  // namespace vesk::runner::testing
