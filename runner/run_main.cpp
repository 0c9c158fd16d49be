#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "runner/runner_entry.hpp"
#include "runner/runner_environment.hpp"
#include "vesk/case_runner.hpp"

namespace vesk::runner {

int run_main(int argc, char** argv, std::span<const CaseDescriptor> catalogue) {
  // A reader that goes away, or a file that reaches the size limit, is an output error that the
  // runner reports, not a reason to die.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  ProcessStreams io;
  io.stdout_is_terminal = ::isatty(io.stdout_fd) == 1;
  RunnerExit exit;
  try {
    const std::vector<std::string> args(argv, argv + argc);
    exit = run_runner(args, read_process_environment(), catalogue, io);
  } catch (const std::bad_alloc&) {  // taking in the arguments and the environment
    exit.status = out_of_memory(io);
  }
  if (exit.cases_left_running) {
    // Their threads cannot be stopped, and the program's objects must not be destroyed under
    // them: the process ends here, with what C streams hold written out.
    std::fflush(nullptr);
    std::_Exit(exit.status);
  }
  return exit.status;
}

}  // namespace vesk::runner
