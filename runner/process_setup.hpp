// What run_main asks of the process before a run, one implementation for each system.
#pragma once

#include <string_view>

namespace vesk::runner {

// A reader that goes away, or a file that reaches the size limit, makes a write fail (EPIPE,
// EFBIG), an output error that the runner reports, instead of ending the process with a signal.
// Windows has neither signal: nothing to do there.
void report_write_signals_as_errors();

// Whether the descriptor `fd` is a terminal: on Windows, a console (the NUL device, which the C
// runtime also calls a character device, is none).
bool is_terminal(int fd);

// Takes the variable `name` out of the process's environment, so that the processes that a case
// starts do not see it.
void forget_variable(std::string_view name);

}  // namespace vesk::runner
