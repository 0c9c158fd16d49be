// The runner entry: the process's command line, environment and the case catalogue in, an exit
// status out.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "runner/runner_environment.hpp"
#include "runner/threads/after_run.hpp"
#include "vesk/case_runner/case_model.hpp"

namespace vesk::runner {

// The outside world of one invocation.
struct ProcessStreams {
  int stdout_fd = 1;
  int stderr_fd = 2;
  bool stdout_is_terminal = false;
};

// How the runner ended: the exit status (0 after help, a listing or a run without failures; 101
// otherwise), and whether fail-fast left cases running on threads that nothing can stop.
struct RunnerExit {
  int status = 0;
  bool cases_left_running = false;
};

// Parses the options, then prints the help, an error, a listing or the run's report.
// Memory that runs out on the runner's own thread ends the run as well: one error line on
// standard error and status 101 (a case that runs out of memory fails, as with any exception).
// `after` tells what follows a run of the cases (see AfterRun).
RunnerExit run_runner(std::span<const std::string> argv, const RunnerEnvironment& env,
                      std::span<const CaseDescriptor> catalogue, const ProcessStreams& io,
                      AfterRun after = AfterRun::kProgramGoesOn);

// Writes "error: " + `message` as one line to standard error and returns the exit status of a
// refusal, 101.
int error_line(const ProcessStreams& io, std::string_view message);

// Tells standard error that memory ran out, allocating nothing, and returns the exit status.
int out_of_memory(const ProcessStreams& io);

}  // namespace vesk::runner
