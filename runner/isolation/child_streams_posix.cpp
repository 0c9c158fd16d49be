#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runner/isolation/child_process_system.hpp"
#include "runner/isolation/child_streams.hpp"

namespace vesk::runner {

std::optional<int> take_record_pipe(int number) {
  struct stat status {};
  if (::fstat(number, &status) != 0 || !S_ISFIFO(status.st_mode)) return std::nullopt;
  if (::fcntl(number, F_SETFD, FD_CLOEXEC) != 0) return std::nullopt;
  return number;
}

void end_with_the_run(int record_fd) {
  if (!end_with_the_starting_thread()) return;
  // A run that had gone before the request was made sends no signal: then nobody reads the
  // record pipe any more.
  pollfd record{record_fd, POLLOUT, 0};
  if (::poll(&record, 1, 0) == 1 && (record.revents & (POLLERR | POLLHUP)) != 0) {
    ::kill(::getpid(), SIGKILL);
  }
}

void write_standard_streams_as_bytes() {}  // POSIX translates nothing

}  // namespace vesk::runner
