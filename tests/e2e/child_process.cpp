// Spawning through posix_spawn (fork and exec for a confined child) and collecting both output
// pipes with poll().
#include "child_process.hpp"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace vesk::e2e {
namespace {

// A run of all cases under the sanitizers takes well under a second; this only stops a hang.
constexpr auto kRunLimit = std::chrono::seconds(120);
// How long a late reader waits for the child to wait for room, should that not be observable.
constexpr auto kLateReaderLimit = std::chrono::seconds(10);

// Takes the error number as an argument because the posix_spawn family returns it instead of
// setting errno.
[[noreturn]] void fail(const std::string& what, int error) {
  throw std::runtime_error(what + ": " + std::strerror(error));
}

// Sole owner of a file descriptor, closed on destruction. The value -1 means "none"; a move leaves
// -1 behind so that the number is closed once. drain() also reads -1 as "this stream has ended".
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
  ~Descriptor() { reset(); }
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Descriptor read_end;
  Descriptor write_end;
};

Pipe make_pipe() {
  int fds[2];
  // O_CLOEXEC keeps these originals out of the executed program. dup2 onto 0, 1 or 2 makes a copy
  // without the flag, so the child keeps just its standard streams and cannot hold a reading end
  // of its own pipe open.
  if (::pipe2(fds, O_CLOEXEC) != 0) fail("pipe2", errno);
  Pipe pipe;
  pipe.read_end = Descriptor(fds[0]);
  pipe.write_end = Descriptor(fds[1]);
  return pipe;
}

// Owns the list of descriptor changes for posix_spawn. The calls here only record; the child
// carries the actions out later, in the order they were added.
class FileActions {
 public:
  FileActions() {
    if (const int error = ::posix_spawn_file_actions_init(&actions_)) fail("file actions", error);
  }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  ~FileActions() { ::posix_spawn_file_actions_destroy(&actions_); }

  void open(int fd, const char* path, int flags) {
    check(::posix_spawn_file_actions_addopen(&actions_, fd, path, flags, 0));
  }
  void dup2(int from, int to) { check(::posix_spawn_file_actions_adddup2(&actions_, from, to)); }
  void close(int fd) { check(::posix_spawn_file_actions_addclose(&actions_, fd)); }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  static void check(int error) {
    if (error != 0) fail("file action", error);
  }
  posix_spawn_file_actions_t actions_;
};

class SpawnAttributes {
 public:
  SpawnAttributes() {
    if (const int error = ::posix_spawnattr_init(&attributes_)) fail("spawn attributes", error);
    // An ignored signal and a blocked signal mask both survive exec. Resetting SIGPIPE and
    // emptying the mask makes the child's behaviour independent of how the test process was
    // started.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigset_t none;
    sigemptyset(&none);
    ::posix_spawnattr_setsigdefault(&attributes_, &defaults);
    ::posix_spawnattr_setsigmask(&attributes_, &none);
    ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

// Builds the null-terminated array that exec expects. The pointers borrow from `items`, which must
// stay alive and unchanged while the array is in use.
std::vector<char*> pointers_to(const std::vector<std::string>& items) {
  std::vector<char*> pointers;
  for (const std::string& item : items) pointers.push_back(const_cast<char*>(item.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Reads both pipes until each reaches its end or the deadline passes; true when both ended.
// `out_reader_leaves`: standard output is closed after its first byte has been read.
bool drain(Descriptor& out, Descriptor& err, std::string& out_text, std::string& err_text,
           bool out_reader_leaves) {
  const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
  while (out.get() >= 0 || err.get() >= 0) {
    // poll skips an entry whose descriptor is negative and reports no events for it, so a stream
    // that was reset drops out without changing the array.
    pollfd fds[2] = {{out.get(), POLLIN, 0}, {err.get(), POLLIN, 0}};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The descriptors stay open on this path; the caller still has to kill the child. A poll that
    // merely times out finds no events below and comes back to this test.
    if (left.count() <= 0) return false;
    const int ready = ::poll(fds, 2, static_cast<int>(left.count()));
    if (ready < 0) {
      if (errno == EINTR) continue;
      fail("poll", errno);
    }
    Descriptor* descriptors[2] = {&out, &err};
    std::string* texts[2] = {&out_text, &err_text};
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const bool last_byte = i == 0 && out_reader_leaves;
      // With a leaving reader just one byte is taken, and the reset below then closes the reading
      // end, so that further writes by the child fail with EPIPE or raise SIGPIPE.
      const ssize_t count = ::read(fds[i].fd, buffer, last_byte ? 1 : sizeof buffer);
      if (count > 0) {
        texts[i]->append(buffer, static_cast<std::size_t>(count));
        if (last_byte) descriptors[i]->reset();
      } else if (count == 0 || errno != EINTR) {
        descriptors[i]->reset();
      }
    }
  }
  return true;
}

// Fills the pipe behind `fd` without blocking and leaves it non-blocking; returns the bytes
// written.
std::size_t fill_without_blocking(int fd) {
  if (::fcntl(fd, F_SETPIPE_SZ, static_cast<int>(kSmallPipeBytes)) < 0) fail("F_SETPIPE_SZ", errno);
  // The flag belongs to the open file description, which dup2 shares, so the child's standard
  // output is non-blocking as well.
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) fail("O_NONBLOCK", errno);
  // Writes this small are atomic on a pipe: each goes in whole or fails with EAGAIN. A 4096-byte
  // pipe would take eight of them and have no room left for even one byte.
  const std::string filler(512, '#');
  std::size_t filled = 0;
  while (true) {
    const ssize_t count = ::write(fd, filler.data(), filler.size());
    if (count > 0) {
      filled += static_cast<std::size_t>(count);
    } else if (errno == EAGAIN) {
      return filled;
    } else if (errno != EINTR) {
      fail("filling the pipe", errno);
    }
  }
}

// Whether the child has ended; it stays to be waited for.
bool has_ended(pid_t pid) {
  siginfo_t info{};
  // With WNOHANG the call also returns 0 when the child is still running, and si_pid then stays 0,
  // hence the comparison. WNOWAIT leaves the status for the waitpid in run_process().
  return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

// Whether the child's main thread is blocked in poll, as a writer that waits for room is.
bool waits_in_poll(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  if (!(file >> number)) return false;  // "running", or not readable
#ifdef SYS_poll
  if (number == SYS_poll) return true;
#endif
  // Some architectures have no poll system call, and the C library's poll() goes through ppoll
  // there.
  return number == SYS_ppoll;
}

// Looks every 5 ms and returns quietly once the limit has passed, so a system that hides the
// child's system call only makes the run slower.
void wait_for_child_to_wait_or_end(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + kLateReaderLimit;
  while (!has_ended(pid) && !waits_in_poll(pid) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Why a confined child did not get to exec: the step and its error, sent through a pipe that
// exec closes.
struct ChildSetupFailure {
  // Index into kChildSteps.
  int step = 0;
  int error = 0;
};

// The order must match the numbers given to report_from_child(), not the order of the steps: the
// file size limit is 6 although it is set before the groups.
constexpr const char* kChildSteps[] = {"descriptors", "process limit", "groups",         "group",
                                       "user",        "exec",          "file size limit"};

[[noreturn]] void report_from_child(int status_fd, int step) {
  // errno is copied first, before the write can change it. The child then leaves through _exit,
  // which neither runs the parent's exit handlers nor flushes its copied stdio buffers.
  const ChildSetupFailure failure{step, errno};
  [[maybe_unused]] const ssize_t ignored = ::write(status_fd, &failure, sizeof failure);
  ::_exit(127);
}

// For a child that is confined or limited. Between fork and exec only async-signal-safe calls:
// everything is prepared before the fork.
pid_t spawn_by_fork(const SpawnRequest& request, int out_fd, int err_fd) {
  const std::optional<Confinement>& confinement = request.confinement;
  if (confinement && request.stdout_setup != StdoutSetup::Pipe) {
    throw std::runtime_error("a confined child needs a captured standard output");
  }
  const std::vector<char*> argv = pointers_to(request.arguments);
  const std::vector<char*> envp = pointers_to(request.environment);
  const rlim_t processes =
      confinement ? confinement->process_limit.value_or(RLIM_INFINITY) : RLIM_INFINITY;
  const rlimit process_limit{processes, processes};
  const rlim_t bytes = request.file_size_limit.value_or(RLIM_INFINITY);
  const rlimit file_size_limit{bytes, bytes};
  // Both ends are close-on-exec: a successful exec closes the child's writing end and the parent
  // reads end of file, while a failed step sends a ChildSetupFailure first.
  Pipe status = make_pipe();
  const pid_t pid = ::fork();
  if (pid < 0) fail("fork", errno);
  if (pid == 0) {
    const int status_fd = status.write_end.get();
    const int in_fd = ::open("/dev/null", O_RDONLY);
    if (in_fd < 0 || ::dup2(in_fd, STDIN_FILENO) < 0 || ::dup2(out_fd, STDOUT_FILENO) < 0 ||
        ::dup2(err_fd, STDERR_FILENO) < 0) {
      report_from_child(status_fd, 0);
    }
    // Exec resets handlers but keeps ignored signals ignored. With SIGXFSZ at its default, a write
    // beyond the file size limit ends the child by signal instead of failing with EFBIG.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &default_action, nullptr);
    ::sigaction(SIGXFSZ, &default_action, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (request.file_size_limit && ::setrlimit(RLIMIT_FSIZE, &file_size_limit) != 0) {
      report_from_child(status_fd, 6);
    }
    if (confinement) {
      if (confinement->process_limit && ::setrlimit(RLIMIT_NPROC, &process_limit) != 0) {
        report_from_child(status_fd, 1);
      }
      // The user is changed last, because without root's privileges setgroups and setgid would be
      // refused.
      if (::setgroups(0, nullptr) != 0) report_from_child(status_fd, 2);
      if (::setgid(confinement->group) != 0) report_from_child(status_fd, 3);
      if (::setuid(confinement->user) != 0) report_from_child(status_fd, 4);
    }
    ::execve(request.program.c_str(), argv.data(), envp.data());
    // Reached only when execve has failed, since on success it does not return.
    report_from_child(status_fd, 5);
  }
  // The parent's own copy has to go before the read, which would otherwise never see the end of
  // the pipe.
  status.write_end.reset();
  ChildSetupFailure failure;
  ssize_t count = 0;
  do {
    count = ::read(status.read_end.get(), &failure, sizeof failure);
  } while (count < 0 && errno == EINTR);
  // A full record means that the program never started. The child is reaped before the throw, so
  // no zombie stays behind, and the exception carries the child's errno.
  if (count == static_cast<ssize_t>(sizeof failure)) {
    int ignored = 0;
    ::waitpid(pid, &ignored, 0);
    throw std::system_error(failure.error, std::generic_category(),
                            std::string("child, ") + kChildSteps[failure.step]);
  }
  return pid;
}

}  // namespace

// Prepares standard output, starts the child, reads both streams to their end or the time limit,
// and only then reaps it. Waiting first could deadlock, as a child with more output than a pipe
// holds blocks until somebody reads.
ProcessOutcome run_process(const SpawnRequest& request) {
  Pipe err_pipe = make_pipe();
  Pipe out_pipe;
  std::size_t filler = 0;  // bytes in the pipe before the child starts
  FileActions actions;
  actions.open(STDIN_FILENO, "/dev/null", O_RDONLY);
  switch (request.stdout_setup) {
    case StdoutSetup::Pipe:
      out_pipe = make_pipe();
      // F_SETPIPE_SZ returns the capacity actually set, which may be rounded up. It must be exact,
      // as a larger pipe could swallow the output before the reader leaves.
      if (request.reader_leaves_after_first_byte &&
          ::fcntl(out_pipe.write_end.get(), F_SETPIPE_SZ, static_cast<int>(kSmallPipeBytes)) !=
              static_cast<int>(kSmallPipeBytes)) {
        fail("F_SETPIPE_SZ", errno);
      }
      actions.dup2(out_pipe.write_end.get(), STDOUT_FILENO);
      break;
    // Here and for Closed, out_pipe stays empty, so drain() follows standard error alone.
    case StdoutSetup::DevFull:
      actions.open(STDOUT_FILENO, "/dev/full", O_WRONLY);
      break;
    case StdoutSetup::Closed:
      actions.close(STDOUT_FILENO);
      break;
    case StdoutSetup::ReaderGone:
      out_pipe = make_pipe();
      // Closed before the child starts, so that its very first write already finds no reader.
      out_pipe.read_end.reset();
      actions.dup2(out_pipe.write_end.get(), STDOUT_FILENO);
      break;
    case StdoutSetup::FullNonBlockingPipe:
      out_pipe = make_pipe();
      filler = fill_without_blocking(out_pipe.write_end.get());
      actions.dup2(out_pipe.write_end.get(), STDOUT_FILENO);
      break;
    case StdoutSetup::AppendToFile:
      // Held as the writing end of a pipe would be, so that the child gets it the same way.
      out_pipe.write_end = Descriptor(::open(
          request.stdout_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0666));
      if (out_pipe.write_end.get() < 0) fail("open " + request.stdout_file, errno);
      actions.dup2(out_pipe.write_end.get(), STDOUT_FILENO);
      break;
  }
  actions.dup2(err_pipe.write_end.get(), STDERR_FILENO);

  pid_t pid = 0;
  // posix_spawn has no attributes for resource limits or supplementary groups, so these requests
  // fork. That route takes the descriptors directly and does not use `actions`.
  if (request.confinement || request.file_size_limit) {
    pid = spawn_by_fork(request, out_pipe.write_end.get(), err_pipe.write_end.get());
  } else {
    SpawnAttributes attributes;
    const std::vector<char*> argv = pointers_to(request.arguments);
    const std::vector<char*> envp = pointers_to(request.environment);
    if (const int error = ::posix_spawn(&pid, request.program.c_str(), actions.get(),
                                        attributes.get(), argv.data(), envp.data())) {
      fail("posix_spawn " + request.program, error);
    }
  }
  // Only the child may hold the writing ends, so that the pipes end when it does.
  out_pipe.write_end.reset();
  err_pipe.write_end.reset();

  // Reading at once would make room before the child had met the full pipe.
  if (request.stdout_setup == StdoutSetup::FullNonBlockingPipe) wait_for_child_to_wait_or_end(pid);
  ProcessOutcome outcome;
  outcome.timed_out = !drain(out_pipe.read_end, err_pipe.read_end, outcome.out, outcome.err,
                             request.reader_leaves_after_first_byte);
  // The filler was written first and so is read first: after 4096 filler bytes and "ok", 4098
  // bytes were read and "ok" remains.
  outcome.out.erase(0, filler);
  // Must come before waitpid, which would block for as long as a hanging child lives.
  if (outcome.timed_out) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) fail("waitpid", errno);
  }
  outcome.exited = WIFEXITED(status);
  if (outcome.exited) outcome.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  return outcome;
}

}  // namespace vesk::e2e
