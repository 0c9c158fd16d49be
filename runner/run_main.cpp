#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "runner/environment_variables.hpp"
#include "runner/loop/output_capture.hpp"
#include "runner/loop/standard_iostreams.hpp"
#include "runner/process_setup.hpp"
#include "runner/process_words.hpp"
#include "runner/runner_entry.hpp"
#include "runner/runner_environment.hpp"
#include "vesk/case_runner.hpp"

namespace vesk::runner {
namespace {

// The runner writes its text to the descriptors themselves: what the program wrote before it and
// what still waits in a stream's buffer goes out first.
void hand_over_earlier_output() {
  const StandardIostreams iostreams = standard_iostreams();
  if (iostreams.out != nullptr) iostreams.out->flush();
  if (iostreams.log != nullptr) iostreams.log->flush();
  std::fflush(stdout);
  std::fflush(stderr);
}

// Why `argc` and `argv` make no argument vector; nothing when they make one. A count of 0 makes
// the empty vector whatever `argv` is.
std::optional<std::string> argument_vector_fault(int argc, char** argv) {
  if (argc < 0) return "the argument count is negative (" + std::to_string(argc) + ")";
  if (argc > 0 && argv == nullptr) {
    return "the argument vector is null, but the argument count is " + std::to_string(argc);
  }
  for (int i = 0; i < argc; ++i) {
    if (argv[i] == nullptr) {
      return "the argument vector holds a null entry at position " + std::to_string(i);
    }
  }
  return std::nullopt;
}

RunnerExit run_arguments(int argc, char** argv, std::span<const CaseDescriptor> catalogue,
                         const ProcessStreams& io, AfterRun after) {
  if (const auto fault = argument_vector_fault(argc, argv))
    return {.status = error_line(io, *fault)};
  const std::vector<std::string> args = command_words(argc, argv);
  const RunnerEnvironment env = read_process_environment();
  // A child process that runs one case for a run in isolation: the processes that the case
  // starts are none of the run's.
  if (env.isolated_case) forget_variable(variables::kIsolatedCase);
  return run_runner(args, env, catalogue, io, after);
}

// The work of run_main; `after` tells what follows the run.
int run_command_line(int argc, char** argv, std::span<const CaseDescriptor> catalogue,
                     AfterRun after) {
  hand_over_earlier_output();
  report_write_signals_as_errors();
  ProcessStreams io;
  io.stdout_is_terminal = is_terminal(io.stdout_fd);
  RunnerExit exit;
  // Running out of memory is all that can still be thrown here: the runner catches its own
  // errors, and the vector is taken in only once every entry is known to be there.
  try {
    exit = run_arguments(argc, argv, catalogue, io, after);
  } catch (const std::bad_alloc&) {  // taking in the arguments and the environment
    exit.status = out_of_memory(io);
  }
  if (exit.cases_left_running) {
    // Their threads cannot be stopped, and the program's objects must not be destroyed under
    // them: the process ends here, with what C streams hold written out. The output routing
    // stays, for those threads may still write.
    std::fflush(nullptr);
    std::_Exit(exit.status);
  }
  remove_output_routing();
  return exit.status;
}

}  // namespace

int run_main(int argc, char** argv, std::span<const CaseDescriptor> catalogue) {
  return run_command_line(argc, argv, catalogue, AfterRun::kProgramGoesOn);
}

void run_main_and_exit(int argc, char** argv, std::span<const CaseDescriptor> catalogue) {
  std::exit(run_command_line(argc, argv, catalogue, AfterRun::kProcessEnds));
}

}  // namespace vesk::runner
