// POSIX alone: a pipe is made first and made close-on-exec after, a child's end is seen by
// looking, and the executable is found as the shell found it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>

#include "runner/isolation/child_process.hpp"
#include "runner/isolation/child_process_system.hpp"

namespace vesk::runner {
namespace {

// Held from the making of a pipe until both its ends are close-on-exec, and over the start of
// a child: a child that one thread starts never inherits the pipe that another is making. One
// for the process, as its descriptors are.
std::mutex& descriptor_inheritance() {
  static std::mutex lock;
  return lock;
}

bool set_flag(int fd, int get, int set, int flag) {
  const int flags = ::fcntl(fd, get);
  return flags >= 0 && ::fcntl(fd, set, flags | flag) == 0;
}

// A regular file that this process may execute.
bool executable_file(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

int open_child_pipe(int (&fds)[2]) {
  const std::lock_guard lock(descriptor_inheritance());
  if (::pipe(fds) != 0) return errno;
  for (const int fd : fds) {
    if (!set_flag(fd, F_GETFD, F_SETFD, FD_CLOEXEC) ||
        !set_flag(fd, F_GETFL, F_SETFL, O_NONBLOCK)) {
      const int error = errno;
      ::close(fds[0]);
      ::close(fds[1]);
      return error;
    }
  }
  return 0;
}

// Another number than its own, the first after the standard streams: where posix_spawn puts a
// descriptor in its own place as dup2 does, it stays close-on-exec (macOS) and would not reach
// the child; one put in another place never does.
int record_descriptor_in_child(int record_fd) {
  return record_fd == 3 ? 4 : 3;
}

int start_child(const std::function<int()>& spawn) {
  const std::lock_guard lock(descriptor_inheritance());
  return spawn();
}

int open_exit_descriptor(pid_t /*child*/) {
  return -1;
}

bool end_with_the_starting_thread() {
  return false;
}

// POSIX names no path of the running executable. A name with a slash is a path already (taken
// before any case runs, so from the directory it was started in); a bare name was found by a
// search of PATH, which is made again: the first executable regular file of that name, an empty
// entry standing for the current directory.
std::string own_executable(std::string_view argv0) {
  const std::string name(argv0);
  if (name.empty() || name.find('/') != std::string::npos) return name;
  const char* search = std::getenv("PATH");
  std::string_view entries = search != nullptr ? search : "";
  while (search != nullptr) {
    const std::size_t colon = entries.find(':');
    const std::string_view entry = entries.substr(0, colon);
    const std::string candidate = (entry.empty() ? "." : std::string(entry)) + "/" + name;
    if (executable_file(candidate)) return candidate;
    if (colon == std::string_view::npos) break;
    entries.remove_prefix(colon + 1);
  }
  return name;
}

}  // namespace vesk::runner
