// cli_parse: runs the conformance cases of vesk's command line.
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "cli_parse/catalogue.hpp"
#include "runner/environment.hpp"
#include "runner/runner_entry.hpp"

int main(int argc, char** argv) {
  // A reader that goes away is an output error that the runner reports, not a reason to die.
  std::signal(SIGPIPE, SIG_IGN);
  // Nor is a file-size limit: a write beyond it fails with EFBIG, reported as a full disk is.
  std::signal(SIGXFSZ, SIG_IGN);
  vesk::runner::ProcessStreams io;
  io.stdout_is_terminal = ::isatty(io.stdout_fd) == 1;
  int status = 0;
  try {
    const std::vector<std::string> args(argv, argv + argc);
    status = vesk::runner::run_runner(args, vesk::runner::Environment::from_process(),
                                      vesk::conformance::cli_parse_catalogue(), io);
  } catch (const std::bad_alloc&) {  // taking in the arguments and the environment
    status = vesk::runner::out_of_memory(io);
  }
  // Cases that fail-fast left running end with the process; nothing waits for them.
  std::exit(status);
}
