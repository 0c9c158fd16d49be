/*
 * Meets the three process requests with POSIX calls that act on the process as a whole or on one
 * descriptor.
 */
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "runner/process_setup.hpp"

namespace vesk::runner {

void report_write_signals_as_errors() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

bool is_terminal(int fd) {
  return ::isatty(fd) == 1;
}

// The name is copied into a string because unsetenv needs a terminating null, which a string_view
// does not promise.
void forget_variable(std::string_view name) {
  ::unsetenv(std::string(name).c_str());
}

}  // namespace vesk::runner
