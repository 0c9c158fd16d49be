#include "runner/isolation/isolation_messages.hpp"

#include <string.h>

namespace vesk::runner::messages {
namespace {

// "SIGSEGV (11)", or the number alone for a signal without an abbreviation.
std::string signal_text(int signal) {
  const char* name = ::sigabbrev_np(signal);
  const std::string number = std::to_string(signal);
  return name != nullptr ? "SIG" + std::string(name) + " (" + number + ")" : number;
}

std::string how_it_ended(int signal, int status) {
  return signal != 0 ? "was ended by signal " + signal_text(signal)
                     : "exited with status " + std::to_string(status);
}

}  // namespace

std::string note_child_killed(int signal) {
  return "the case's process " + how_it_ended(signal, 0) + " before the case ended";
}

std::string note_child_exited(int status) {
  return "the case's process " + how_it_ended(0, status) + " before the case ended";
}

std::string note_child_failed_after_success(int signal, int status) {
  return "the case passed, but its process then " + how_it_ended(signal, status);
}

std::string note_child_not_started(std::string_view system_message) {
  return "the case's process could not be started: " + std::string(system_message);
}

std::string isolated_case_request_invalid(std::string_view request) {
  return "this process was started to run one case in isolation, but the request `" +
         std::string(request) + "` names no case of this program";
}

}  // namespace vesk::runner::messages
