#include "runner/loop/case_execution.hpp"

#include <cxxabi.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "runner/case_model/case_thread.hpp"
#include "runner/loop/case_result.hpp"
#include "runner/loop/loop_messages.hpp"
#include "runner/loop/output_capture.hpp"
#include "runner/threads/current_thread.hpp"

namespace vesk::runner {
namespace {

// One per process by nature: the hint belongs to the process's first failure report.
std::atomic<bool>& first_report_flag() {
  static std::atomic<bool> claimed{false};
  return claimed;
}

// Into the case's capture when it has one, else straight to standard error in one piece. A case
// that ran out of memory may leave none for its report: it then goes without one, and the
// outcome still says that the case failed.
void write_failure_report(const runner::CaseDescriptor& descriptor,
                          const runner::SourceLocation& location, std::string_view message,
                          std::string* capture = current_capture()) {
  try {
    const std::string report = messages::failure_report(
        descriptor.name, current_thread_id(), location, message, claim_first_failure_report());
    if (capture != nullptr) {
      capture->append(report);
    } else {
      std::fwrite(report.data(), 1, report.size(), stderr);
    }
  } catch (const std::bad_alloc&) {
  }
}

// A stop's message as the outcome keeps it; without memory for the copy, the stop has no text.
std::optional<std::string> kept_message(std::string_view message) {
  try {
    return std::string(message);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

runner::SourceLocation case_location(const runner::CaseDescriptor& descriptor) {
  return {descriptor.source_path, descriptor.start_line, descriptor.start_col};
}

void send_outcome(CaseTask& task, std::string&& captured, const CaseEnd& end,
                  std::optional<std::chrono::nanoseconds> exec_time) {
  if (task.outcome_sent) return;
  task.outcome_sent = true;
  CaseOutcome& outcome = task.slot.front();
  outcome.number = task.number;
  outcome.done.descriptor = task.descriptor;
  try {
    outcome.done.result = case_result(*task.descriptor, end, exec_time, task.time_options);
  } catch (const std::bad_alloc&) {  // no memory for the note: the case fails without one
    outcome.done.result = CaseResult{CaseResultKind::Failed, {}};
  }
  outcome.done.exec_time = exec_time;
  outcome.done.output = std::move(captured);
  task.channel->send(task.slot);
}

}  // namespace

void CaseTask::take_up(const CaseLaunch& launch, OutcomeChannel::Slot outcome_slot) {
  number = launch.number;
  descriptor = launch.descriptor;
  capture = launch.capture;
  time_options = launch.time_options;
  clock = launch.clock;
  if (channel != launch.channel) channel = launch.channel;
  slot = std::move(outcome_slot);
  captured.clear();
  started_at = {};
  outcome_sent = false;
}

void CaseTask::run() {
  CaseEnd end;
  std::optional<std::chrono::nanoseconds> exec_time;
  {
    std::optional<ScopedCapture> scoped_capture;
    if (capture) {
      scoped_capture.emplace(captured);
    }
    const CaseThreadMark mark(*descriptor);
    started_at = clock->now();
    const auto stop_clock = [&] {
      if (time_options) {
        exec_time = clock->now() - started_at;
      }
    };
    try {
      descriptor->entry();
      stop_clock();
    } catch (const runner::CaseStop& stop) {
      stop_clock();
      end = CaseEnd{true, kept_message(stop.message())};
      write_failure_report(*descriptor, stop.location(), stop.message());
    } catch (const std::exception& error) {
      stop_clock();
      end = CaseEnd{true, kept_message(error.what())};
      write_failure_report(*descriptor, case_location(*descriptor), error.what());
    } catch (...) {
      stop_clock();
      if (abi::__cxa_current_exception_type() == nullptr) {
        // No C++ exception: the unwinding that ends the thread (pthread_exit, cancellation). It
        // must go on, but the case's outcome goes out first.
        end = CaseEnd{true, messages::stop_by_thread_end()};
        write_failure_report(*descriptor, case_location(*descriptor), *end.message);
        scoped_capture.reset();
        send_outcome(*this, std::move(captured), end, exec_time);
        throw;
      }
      end = CaseEnd{true, std::nullopt};
      write_failure_report(*descriptor, case_location(*descriptor),
                           messages::stop_with_non_text_value());
    }
  }
  send_outcome(*this, std::move(captured), end, exec_time);
}

void CaseTask::ended_inside_run() noexcept {
  if (outcome_sent) return;
  std::optional<std::chrono::nanoseconds> exec_time;
  if (time_options) exec_time = clock->now() - started_at;
  CaseEnd end{true, std::nullopt};
  try {
    end.message = messages::stop_by_thread_end();
  } catch (const std::bad_alloc&) {  // the case fails without the text
  }
  // The thread's own storage may be gone already (its exit handlers run in no set order): the
  // capture is reached through the task, not through the thread's record of it.
  write_failure_report(*descriptor, case_location(*descriptor),
                       end.message ? std::string_view(*end.message) : std::string_view(),
                       capture ? &captured : nullptr);
  send_outcome(*this, std::move(captured), end, exec_time);
}

bool claim_first_failure_report() {
  return !first_report_flag().exchange(true);
}

bool first_failure_report_claimed() {
  return first_report_flag().load();
}

}  // namespace vesk::runner
