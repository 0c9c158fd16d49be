// cli_parse: runs the conformance cases of vesk's command line.
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli_parse/catalogue.hpp"
#include "runner/environment.hpp"
#include "runner/runner_entry.hpp"

int main(int argc, char** argv) {
  // A reader that goes away is an output error that the runner reports, not a reason to die.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> args(argv, argv + argc);
  vesk::runner::ProcessStreams io;
  io.stdout_is_terminal = ::isatty(io.stdout_fd) == 1;
  const int status = vesk::runner::run_runner(args, vesk::runner::Environment::from_process(),
                                              vesk::conformance::cli_parse_catalogue(), io);
  // Cases that fail-fast left running end with the process; nothing waits for them.
  std::exit(status);
}
