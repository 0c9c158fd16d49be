/*
 * Builds each text by plain concatenation and returns it as a new string, without writing anything
 * out itself. The views and references passed in are copied into the result, so a text stays valid
 * after its arguments are gone. The notes and stop messages carry no closing line break;
 * failure_report ends its text with one.
 */
#include "runner/loop/loop_messages.hpp"

namespace vesk::runner::messages {

std::string note_returned_instead_of_stopping(const runner::CaseDescriptor& descriptor) {
  // With source_path "a.cpp", start_line 3 and start_col 5 the note ends in " at a.cpp:3:5".
  return "the case returned normally although it is marked to stop at " +
         std::string(descriptor.source_path) + ":" + std::to_string(descriptor.start_line) + ":" +
         std::to_string(descriptor.start_col);
}

std::string note_stop_message_lacks_text(std::string_view message, std::string_view expected) {
  return "the case stopped, but its message `" + std::string(message) +
         "` does not contain the expected text `" + std::string(expected) + "`";
}

std::string note_stop_without_text(std::string_view expected) {
  return "the case stopped with a value that is not text, expected a message containing `" +
         std::string(expected) + "`";
}

std::string note_thread_failed_after_success() {
  return "the case passed, but its thread ended abnormally afterwards";
}

std::string stop_with_non_text_value() {
  return "the case stopped by throwing a value that is not text";
}

std::string stop_by_thread_end() {
  return "the case's thread was ended (exited or cancelled) before the case returned";
}

std::string failure_report(std::string_view thread_name, std::uint64_t thread_id,
                           const runner::SourceLocation& location, std::string_view message,
                           bool with_hint) {
  // The message starts on a line below the heading, and a break is added after it even when it
  // already ends in one.
  std::string report = "case thread '" + std::string(thread_name) + "' (id " +
                       std::to_string(thread_id) + ") failed at " + std::string(location.file) +
                       ":" + std::to_string(location.line) + ":" + std::to_string(location.column) +
                       ":\n" + std::string(message) + "\n";
  // Comes after the message's line break, so the hint starts a line of its own.
  if (with_hint) {
    report +=
        "hint: for a call stack, run this case alone (--exact NAME --test-threads 1) under a "
        "debugger that stops where the failure is thrown\n";
  }
  return report;
}

std::string spawn_failure(std::string_view system_message) {
  return "failed to spawn thread to run test: " + std::string(system_message);
}

}  // namespace vesk::runner::messages
