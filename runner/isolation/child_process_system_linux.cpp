#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "runner/isolation/child_process.hpp"
#include "runner/isolation/child_process_system.hpp"

namespace vesk::runner {

// Both flags are set as the pipe is made: no child that another thread starts meanwhile can
// inherit it.
int open_child_pipe(int (&fds)[2]) {
  return ::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0 ? 0 : errno;
}

// Its own number: glibc's posix_spawn takes the close-on-exec flag off a descriptor that is
// put in its own place.
int record_descriptor_in_child(int record_fd) {
  return record_fd;
}

int start_child(const std::function<int()>& spawn) {
  return spawn();
}

bool end_with_the_starting_thread() {
  return ::prctl(PR_SET_PDEATHSIG, SIGKILL) == 0;
}

int open_exit_descriptor(pid_t child) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
#else
  (void)child;
  return -1;
#endif
}

std::string own_executable(std::string_view argv0) {
  constexpr const char* kSelf = "/proc/self/exe";
  if (::access(kSelf, X_OK) == 0) return kSelf;
  return std::string(argv0);
}

}  // namespace vesk::runner
