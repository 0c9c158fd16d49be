// The notes and errors of cases run in child processes of their own.
#pragma once

#include <string>
#include <string_view>

namespace vesk::runner::messages {

// Note of a case whose process was ended by a signal before it handed back an outcome.
std::string note_child_killed(int signal);
// Note of a case whose process exited before it handed back an outcome.
std::string note_child_exited(int status);
// Note of a passing case whose process then ended by a signal or with a status other than 0.
std::string note_child_failed_after_success(int signal, int status);
// Note of a case whose process could not be started.
std::string note_child_not_started(std::string_view system_message);

// The refusal of a child process whose request names no case of its catalogue.
std::string isolated_case_request_invalid(std::string_view request);

}  // namespace vesk::runner::messages
