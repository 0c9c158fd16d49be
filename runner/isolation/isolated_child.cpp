/*
 * Runs one catalogue case in a process started for it and sends the outcome back through a
 * descriptor. The request is decoded and matched against the catalogue by index and name before
 * its descriptor is taken up; then streams and fault handling are set up, and the ordinary run
 * loop runs the case with one worker. RecordReport turns the loop's completion callback into the
 * encoded record.
 */
#include "runner/isolation/isolated_child.hpp"

#include <unistd.h>

#include <cstdio>

#include "runner/isolation/child_faults.hpp"
#include "runner/isolation/child_streams.hpp"
#include "runner/isolation/isolated_case_request.hpp"
#include "runner/isolation/isolation_messages.hpp"
#include "runner/isolation/outcome_record.hpp"
#include "runner/loop/case_execution.hpp"
#include "runner/loop/run_loop.hpp"
#include "runner/loop/stack_size.hpp"
#include "runner/report/output_device.hpp"

namespace vesk::runner {
namespace {

constexpr int kFailure = 101;

// Hands the one outcome of the child's run to the run that started it.
class RecordReport final : public RunReport {
 public:
  RecordReport(int record_fd, bool hint_offered)
      : record_fd_(record_fd), hint_offered_(hint_offered) {}

  void on_case_done(const CompletedCase& done, const RunState& /*state*/) override {
    OutcomeRecord record;
    record.result = done.result;
    record.exec_time = done.exec_time;
    // The claim alone does not say who used the hint: it is also set when the run withheld the
    // hint and this process claimed it beforehand. Only both together mean that this child's
    // report carried it.
    record.hint_used = hint_offered_ && first_failure_report_claimed();
    try {
      FdOutputDevice(record_fd_).write(encode_outcome_record(record));
    } catch (const OutputError&) {  // the run is gone: nobody reads the record
    }
    ::close(record_fd_);
  }

 private:
  int record_fd_;
  bool hint_offered_;
};

}  // namespace

ChildRun run_isolated_child(std::string_view request_value, const RunOptions& options,
                            const RunnerEnvironment& env, std::span<const CaseDescriptor> catalogue,
                            AfterRun after) {
  const std::optional<IsolatedCaseRequest> request = decode_isolated_case_request(request_value);
  // The bounds check must come before the name is read: with 5 cases, index 5 is refused without
  // touching the catalogue.
  const std::optional<int> record_fd = request && request->index < catalogue.size() &&
                                               catalogue[request->index].name == request->name
                                           ? take_record_pipe(request->record_fd)
                                           : std::nullopt;
  if (!record_fd) return {kFailure, messages::isolated_case_request_invalid(request_value)};
  end_with_the_run(*record_fd);
  // Whatever the case writes reaches the run's pipe at once, also when the process dies next.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  write_standard_streams_as_bytes();
  end_on_unhandled_faults();
  // The hint goes to the first claimer in the process, so claiming it before the case starts keeps
  // it out of the case's failure report.
  if (!request->hint_offered) claim_first_failure_report();

  const SelectedCase selected{&catalogue[request->index], false};
  RunLoopConfig config;
  config.workers = 1;
  // Without a capture, the failure report goes straight to standard error, and so to the run.
  config.capture = false;
  config.time_options = options.time_options;
  config.stack_size = stack_size_from_variable(env.settings.min_stack);
  config.after_run = after;
  RecordReport report(*record_fd, request->hint_offered);
  execute_run(config, std::span(&selected, 1), 0, report);
  return {};
}

}  // namespace vesk::runner
