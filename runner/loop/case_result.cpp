#include "runner/loop/case_result.hpp"

#include "runner/loop/loop_messages.hpp"

namespace vesk::runner {
namespace {

CaseResult failed_with_note(std::string note) {
  return CaseResult{CaseResultKind::FailedWithNote, std::move(note)};
}

CaseResult result_by_marking(const runner::CaseDescriptor& descriptor, const CaseEnd& end) {
  using runner::ExpectStopMode;
  switch (descriptor.expect_stop) {
    case ExpectStopMode::No:
      return CaseResult{end.stopped ? CaseResultKind::Failed : CaseResultKind::Passed, {}};
    case ExpectStopMode::Yes:
      if (end.stopped) {
        return CaseResult{CaseResultKind::Passed, {}};
      }
      return failed_with_note(messages::note_returned_instead_of_stopping(descriptor));
    case ExpectStopMode::YesWithText:
      if (!end.stopped) {
        return failed_with_note(messages::note_returned_instead_of_stopping(descriptor));
      }
      if (!end.message) {
        return failed_with_note(messages::note_stop_without_text(descriptor.expect_stop_text));
      }
      if (end.message->find(descriptor.expect_stop_text) == std::string::npos) {
        return failed_with_note(
            messages::note_stop_message_lacks_text(*end.message, descriptor.expect_stop_text));
      }
      return CaseResult{CaseResultKind::Passed, {}};
  }
  return CaseResult{CaseResultKind::Failed, {}};
}

}  // namespace

CaseResult case_result(const runner::CaseDescriptor& descriptor, const CaseEnd& end,
                       std::optional<std::chrono::nanoseconds> exec_time,
                       const std::optional<TimeOptions>& time_options) {
  CaseResult result = result_by_marking(descriptor, end);
  // The limit is judged once the case has returned: a case thread in the runner's process cannot
  // be stopped from outside without leaving its state behind, so a case that runs on is only
  // noticed (after 60 s, on_case_slow) and fails for its time when it ends. A child process of
  // --isolate is ended at the limit instead (isolated_launcher.hpp).
  if (result.kind == CaseResultKind::Passed && time_options && time_options->excess_is_failure &&
      exec_time &&
      time_reached(*exec_time, time_options->limits_for(descriptor.case_kind).critical)) {
    result.kind = CaseResultKind::TimeLimitExceeded;
  }
  return result;
}

}  // namespace vesk::runner
