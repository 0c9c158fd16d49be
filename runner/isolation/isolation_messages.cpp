/*
 * Words the notes and errors of isolated cases, leaving the description of how a process ended to
 * child_end_text, which takes the signal first and the exit status second.
 */
#include "runner/isolation/isolation_messages.hpp"

#include "runner/isolation/child_end_text.hpp"

namespace vesk::runner::messages {

// A killed process has no exit status, so 0 fills that place.
std::string note_child_killed(int signal) {
  return "the case's process " + child_end_text(signal, 0) + " before the case ended";
}

std::string note_child_exited(int status) {
  return "the case's process " + child_end_text(0, status) + " before the case ended";
}

// Takes both values, since after a pass the process may have ended either way.
std::string note_child_failed_after_success(int signal, int status) {
  return "the case passed, but its process then " + child_end_text(signal, status);
}

std::string note_child_not_started(std::string_view system_message) {
  return "the case's process could not be started: " + std::string(system_message);
}

std::string isolated_case_request_invalid(std::string_view request) {
  return "this process was started to run one case in isolation, but the request `" +
         std::string(request) + "` names no case of this program";
}

}  // namespace vesk::runner::messages
