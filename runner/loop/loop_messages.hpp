// Every text that the run loop itself writes: notes, stop messages, the failure report and the
// spawn failure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vesk/case_runner/case_model.hpp"

namespace vesk::runner::messages {

// Note of a case marked to stop that returned normally: ends in " at " + its location.
std::string note_returned_instead_of_stopping(const runner::CaseDescriptor& descriptor);

// Note of a case marked to stop with a text whose stop message lacks that text.
std::string note_stop_message_lacks_text(std::string_view message, std::string_view expected);

// Note of a case marked to stop with a text that stopped with something that is not text.
std::string note_stop_without_text(std::string_view expected);

// Note of a passing case whose thread then ended abnormally.
std::string note_thread_failed_after_success();

// Stop message of a case that threw a value that is neither a CaseStop nor a std::exception.
std::string stop_with_non_text_value();

// Stop message of a case whose thread was ended (exit or cancellation) while the case ran.
std::string stop_by_thread_end();

// The report written into a stopping case's output. Names the thread by the case's full name
// and a numeric id, gives the location and the message; ends with a line break. `with_hint`
// adds the line on getting a call stack (only the first report of the process has it).
std::string failure_report(std::string_view thread_name, std::uint64_t thread_id,
                           const runner::SourceLocation& location, std::string_view message,
                           bool with_hint);

// The internal failure when the system refuses a case thread for a reason other than a limit.
std::string spawn_failure(std::string_view system_message);

}  // namespace vesk::runner::messages
