/*
 * Gives the run loop jobs that each start a child process, wait for its end and turn what it left
 * behind into the case's outcome. A job builds the start data from the shared template, hands it
 * to run_child, judges the returned end and sends the result on the launch's channel. Jobs share
 * ownership of the template and the process set with the launcher, since they may outlive it. The
 * claim on the hint line travels both ways: into the child with the request, and back with its
 * record.
 */
#include "runner/isolation/isolated_launcher.hpp"

#include <system_error>
#include <utility>

#include "runner/environment_variables.hpp"
#include "runner/isolation/isolated_case_request.hpp"
#include "runner/isolation/isolation_messages.hpp"
#include "runner/isolation/outcome_record.hpp"
#include "runner/loop/case_execution.hpp"

namespace vesk::runner {
namespace {

// The case's thread in the run loop: starts the child, watches it to its end and sends the
// outcome.
class ChildCaseJob final : public ThreadJob {
 public:
  ChildCaseJob(const CaseLaunch& launch, std::size_t index,
               std::shared_ptr<const ChildTemplate> child_template,
               std::shared_ptr<ChildProcesses> children)
      : launch_(launch),
        index_(index),
        template_(std::move(child_template)),
        children_(std::move(children)) {}

  std::string_view name() const override { return launch_.descriptor->name; }

  void run() override {
    const ChildEnd end = run_child(start(), limit(), *children_, *launch_.clock);
    CaseOutcome& outcome = slot_.front();
    // Number and descriptor are filled in before judging, so that the outcome is still matched to
    // its case when judging runs out of memory.
    outcome.number = launch_.number;
    outcome.done.descriptor = launch_.descriptor;
    try {
      judge(end, outcome.done);
    } catch (const std::bad_alloc&) {  // no memory for the note: the case fails without one
      // An empty note needs no allocation, so this fallback cannot fail in the same way.
      outcome.done.result = CaseResult{CaseResultKind::Failed, {}};
    }
    launch_.channel->send(slot_);
  }

 private:
  ChildStart start() const {
    ChildStart start;
    start.program = template_->program;
    start.arguments = template_->arguments;
    start.environment = template_->environment;
    start.capture = launch_.capture;
    IsolatedCaseRequest request;
    request.index = index_;
    request.name = std::string(launch_.descriptor->name);
    // Once a failure report in this run has claimed the hint, children started later are told to
    // leave it out.
    request.hint_offered = !first_failure_report_claimed();
    // The descriptor is known only when the child is being started, so the request is completed in
    // this callback. It holds its own copy of `request`, because the local one is gone once this
    // function returns.
    start.request = [request](int record_fd) mutable {
      request.record_fd = record_fd;
      return std::string(variables::kIsolatedCase) + "=" + encode_isolated_case_request(request);
    };
    return start;
  }

  // Under `--ensure-time`, the critical limit of the case's kind: a child still running then has
  // failed already and is ended.
  std::optional<std::chrono::nanoseconds> limit() const {
    // No limit means that the child may run for as long as its case takes.
    const std::optional<TimeOptions>& time = launch_.time_options;
    if (!time || !time->excess_is_failure) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        time->limits_for(launch_.descriptor->case_kind).critical);
  }

  // The order of the checks decides the result: a child that never started has nothing else to
  // judge, and one ended for its time counts as over the limit even if it left a record. Only then
  // is the record decoded, and without a valid one the way the process ended makes the note.
  void judge(const ChildEnd& end, CompletedCase& done) const {
    done.output = end.output;
    // The time measured from outside is a fallback, replaced below by the child's own measurement:
    // with 120 ms here and 95 ms in the record, the case reports 95 ms.
    if (launch_.time_options) done.exec_time = end.elapsed;
    if (!end.started) {
      done.result = {
          CaseResultKind::FailedWithNote,
          messages::note_child_not_started(std::system_category().message(end.start_error))};
      return;
    }
    if (end.over_time) {
      done.result = {CaseResultKind::TimeLimitExceeded, {}};
      return;
    }
    const std::optional<OutcomeRecord> record = decode_outcome_record(end.record);
    if (!record) {
      done.result = {CaseResultKind::FailedWithNote, end.exited
                                                         ? messages::note_child_exited(end.status)
                                                         : messages::note_child_killed(end.signal)};
      return;
    }
    // Carries the child's claim over to this process, so that children started from now on are not
    // offered the hint again.
    if (record->hint_used) claim_first_failure_report();
    done.result = record->result;
    if (record->exec_time) done.exec_time = record->exec_time;
    const bool ended_well = end.exited && end.status == 0;
    // Only a pass is overturned: a recorded pass followed by exit status 3 becomes a failure with
    // a note, while a recorded failure keeps its own result and note.
    if (done.result.kind == CaseResultKind::Passed && !ended_well) {
      done.result = {CaseResultKind::FailedWithNote,
                     messages::note_child_failed_after_success(end.signal, end.status)};
    }
  }

  CaseLaunch launch_;
  std::size_t index_;
  std::shared_ptr<const ChildTemplate> template_;
  std::shared_ptr<ChildProcesses> children_;
  OutcomeChannel::Slot slot_ = OutcomeChannel::make_slot();  // so that sending cannot fail
};

}  // namespace

// The request variable is taken out of the inherited environment because each job supplies its own
// setting of it.
IsolatedLauncher::IsolatedLauncher(std::span<const std::string> arguments,
                                   std::span<const CaseDescriptor> catalogue)
    : catalogue_(catalogue),
      template_(std::make_shared<ChildTemplate>(
          ChildTemplate{own_executable(arguments.empty() ? std::string_view() : arguments.front()),
                        std::vector<std::string>(arguments.begin(), arguments.end()),
                        process_environment_without(variables::kIsolatedCase)})),
      children_(std::make_shared<ChildProcesses>()) {}

std::unique_ptr<ThreadJob> IsolatedLauncher::job_for(const CaseLaunch& launch) {
  // The subtraction is valid only while the descriptor points into `catalogue_` itself, not to a
  // copy: the fourth element gives index 3, which the child looks up in its own catalogue.
  const auto index = static_cast<std::size_t>(launch.descriptor - catalogue_.data());
  return std::make_unique<ChildCaseJob>(launch, index, template_, children_);
}

// Acts on the set the jobs share, so it also reaches jobs that run on after the launcher is gone.
void IsolatedLauncher::abandon() noexcept {
  children_->kill_all();
}

}  // namespace vesk::runner
