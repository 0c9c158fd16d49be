// The runner entry: the process's command line, environment and the case catalogue in, an exit
// status out.
#pragma once

#include <span>
#include <string>

#include "cli_parse/case_descriptor.hpp"
#include "runner/environment.hpp"

namespace vesk::runner {

// The outside world of one invocation.
struct ProcessStreams {
  int stdout_fd = 1;
  int stderr_fd = 2;
  bool stdout_is_terminal = false;
};

// Parses the options, then prints the help, an error, a listing or the run's report. Returns the
// exit status: 0 after help, a listing or a run without failures; 101 otherwise.
// Memory that runs out on the runner's own thread ends the process as well: one error line on
// standard error and status 101 (a case that runs out of memory fails, as with any exception).
int run_runner(std::span<const std::string> argv, const Environment& env,
               std::span<const conformance::CaseDescriptor> catalogue, const ProcessStreams& io);

// Tells standard error that memory ran out, allocating nothing, and returns the exit status.
int out_of_memory(const ProcessStreams& io);

}  // namespace vesk::runner
