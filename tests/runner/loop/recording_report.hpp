// A report writer that records the run loop's events, for the run loop's tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "runner/report/run_report.hpp"

namespace vesk::runner {

// Readable results in test failure messages.
inline void PrintTo(CaseResultKind kind, std::ostream* out) {
  constexpr const char* kNames[] = {"Passed", "Failed", "FailedWithNote", "Ignored",
                                    "TimeLimitExceeded"};
  *out << kNames[static_cast<int>(kind)];
}

}  // namespace vesk::runner

namespace vesk::runner::testing {

struct RecordedDone {
  CompletedCase done;
  std::size_t counted = 0;  // passed + failed + ignored in the state handed along
};

class RecordingReport : public RunReport {
 public:
  // "begin NAME", "slow NAME", "done NAME" in call order.
  std::vector<std::string> events;
  std::vector<RecordedDone> outcomes;
  std::size_t run_begin_calls = 0;
  std::size_t announced_count = 0;
  std::optional<std::uint64_t> announced_seed;
  std::function<void(const runner::CaseDescriptor&)> on_slow;  // called after recording
  std::function<void(const CompletedCase&)> on_done;           // called after recording
  // events.size() at each flush, so a flush after the event at index i holds a value above i.
  std::vector<std::size_t> flushes;
  std::function<void()> on_flush;  // called after recording

  void on_run_begin(std::size_t case_count, std::optional<std::uint64_t> seed) override {
    ++run_begin_calls;
    announced_count = case_count;
    announced_seed = seed;
  }
  void on_case_begin(const runner::CaseDescriptor& descriptor) override {
    events.push_back("begin " + std::string(descriptor.name));
  }
  void on_case_slow(const runner::CaseDescriptor& descriptor) override {
    events.push_back("slow " + std::string(descriptor.name));
    if (on_slow) {
      on_slow(descriptor);
    }
  }
  void on_case_done(const CompletedCase& done, const RunState& state) override {
    events.push_back("done " + std::string(done.descriptor->name));
    outcomes.push_back(RecordedDone{done, state.passed + state.failed + state.ignored});
    if (on_done) {
      on_done(done);
    }
  }
  void flush() override {
    flushes.push_back(events.size());
    if (on_flush) {
      on_flush();
    }
  }
  // Whether a flush came after `event` and before anything else was reported.
  bool flushed_right_after(std::string_view event) const;

  // The outcome of the named case; fails the test when there is not exactly one.
  const CompletedCase& outcome_of(std::string_view name) const;
  std::map<std::string, CaseResultKind> results() const;
};

}  // namespace vesk::runner::testing
