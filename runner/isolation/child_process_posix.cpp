#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "runner/isolation/child_process.hpp"
#include "runner/isolation/child_process_system.hpp"

extern char** environ;

namespace vesk::runner {
namespace {

using Clock = MonotonicClock;

// How long a child asked to end may take before it is killed.
constexpr std::chrono::milliseconds kGrace(500);
// Without a descriptor that tells when the child ends, how often to look: a millisecond after
// the start, then twice as long after each look, every kExitLookInterval at the longest. A short
// case ends within a millisecond, and a child that has closed its pipes is mostly about to end.
constexpr std::chrono::milliseconds kFirstExitLook(1);
constexpr std::chrono::milliseconds kExitLookInterval(10);

class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    reset();
    fd_ = std::exchange(other.fd_, -1);
    return *this;
  }
  ~Descriptor() { reset(); }
  int get() const { return fd_; }
  bool open() const { return fd_ >= 0; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Descriptor read;
  Descriptor write;
};

// Both ends close on exec: only the descriptors put in place for one child reach it, never
// those of a child that another thread starts at the same time.
std::optional<Pipe> open_pipe(int& error) {
  int fds[2];
  error = open_child_pipe(fds);
  if (error != 0) {
    return std::nullopt;
  }
  // Only the run's end is non-blocking; the child writes as to any pipe.
  ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) & ~O_NONBLOCK);
  return Pipe{Descriptor(fds[0]), Descriptor(fds[1])};
}

// Reads what is there; false at the end of the pipe or on an error.
bool read_available(const Descriptor& from, std::string& into) {
  std::array<char, 16384> buffer;
  while (true) {
    const ssize_t got = ::read(from.get(), buffer.data(), buffer.size());
    if (got > 0) {
      into.append(buffer.data(), static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

// Whether the child has ended, leaving it unreaped.
bool has_ended(pid_t child) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == child;
}

// Waits for the child to end without reaping it: until it is reaped, an abandoning run can still
// kill it, and cannot kill another process that has its id.
void await_end(pid_t child) {
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) < 0 &&
         errno == EINTR) {
  }
}

int poll_timeout(std::optional<Clock::TimePoint> wake, std::optional<std::chrono::nanoseconds> look,
                 const Clock& clock) {
  std::chrono::nanoseconds wait = look.value_or(std::chrono::nanoseconds::max());
  if (wake) wait = std::min(wait, std::max(*wake - clock.now(), std::chrono::nanoseconds(0)));
  if (wait == std::chrono::nanoseconds::max()) return -1;
  // Rounded up, so that the wake-up is never early.
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count());
}

class SpawnActions {
 public:
  SpawnActions() { ::posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  // `from` as the child's `to`, without close-on-exec (record_descriptor_in_child says where).
  void put(int from, int to) { ::posix_spawn_file_actions_adddup2(&actions_, from, to); }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// The child starts as a program started by a shell does: no signal blocked, and the two signals
// that the run ignores (a reader that goes away, a file-size limit) at their defaults again.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    ::posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigemptyset(&none);
    sigset_t ignored_by_the_run;
    sigemptyset(&ignored_by_the_run);
    sigaddset(&ignored_by_the_run, SIGPIPE);
    sigaddset(&ignored_by_the_run, SIGXFSZ);
    ::posix_spawnattr_setsigmask(&attributes_, &none);
    ::posix_spawnattr_setsigdefault(&attributes_, &ignored_by_the_run);
    ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

std::vector<char*> pointers_to(std::vector<std::string>& items) {
  std::vector<char*> pointers;
  pointers.reserve(items.size() + 1);
  for (std::string& item : items) pointers.push_back(item.data());
  pointers.push_back(nullptr);
  return pointers;
}

ChildEnd refused(int error) {
  ChildEnd end;
  end.start_error = error;
  return end;
}

}  // namespace

void kill_child(ChildProcesses::Id child) noexcept {
  ::kill(static_cast<pid_t>(child), SIGKILL);
}

ChildEnd run_child(const ChildStart& start, std::optional<std::chrono::nanoseconds> limit,
                   ChildProcesses& children, const MonotonicClock& clock) {
  int error = 0;
  std::optional<Pipe> record = open_pipe(error);
  if (!record) return refused(error);
  std::optional<Pipe> output;
  SpawnActions actions;
  if (start.capture) {
    output = open_pipe(error);
    if (!output) return refused(error);
    actions.put(output->write.get(), STDOUT_FILENO);
    actions.put(output->write.get(), STDERR_FILENO);
  }
  const int child_record = record_descriptor_in_child(record->write.get());
  actions.put(record->write.get(), child_record);

  std::vector<std::string> arguments = start.arguments;
  std::vector<std::string> environment = start.environment;
  environment.push_back(start.request(child_record));
  const std::vector<char*> argv = pointers_to(arguments);
  const std::vector<char*> envp = pointers_to(environment);

  if (!children.begin_start()) return refused(ECANCELED);
  const Clock::TimePoint started_at = clock.now();
  pid_t child = -1;
  const SpawnAttributes attributes;
  error = start_child([&] {
    return ::posix_spawn(&child, start.program.c_str(), actions.get(), attributes.get(),
                         argv.data(), envp.data());
  });
  if (error != 0) {
    children.start_failed();
    return refused(error);
  }
  record->write.reset();
  if (output) output->write.reset();
  children.add(child);

  ChildEnd end;
  end.started = true;
  const Descriptor exit_descriptor(open_exit_descriptor(child));
  const std::optional<Clock::TimePoint> due =
      limit ? std::optional(started_at + *limit) : std::nullopt;
  std::optional<Clock::TimePoint> kill_at;
  std::optional<std::chrono::nanoseconds> look;
  if (!exit_descriptor.open()) look = kFirstExitLook;
  const auto open_pipes = [&] {
    return static_cast<int>(record->read.open()) + static_cast<int>(output && output->read.open());
  };
  while (!has_ended(child)) {
    std::array<pollfd, 3> watched{};
    nfds_t count = 0;
    const std::array<const Descriptor*, 3> readable{&record->read, output ? &output->read : nullptr,
                                                    &exit_descriptor};
    for (const Descriptor* fd : readable) {
      if (fd != nullptr && fd->open()) watched[count++] = pollfd{fd->get(), POLLIN, 0};
    }
    const std::optional<Clock::TimePoint> wake =
        kill_at ? kill_at : (end.over_time ? std::nullopt : due);
    if (::poll(watched.data(), count, poll_timeout(wake, look, clock)) < 0 && errno != EINTR) {
      await_end(child);  // the watch has failed: the child's end is all there is to wait for
      break;
    }
    if (look) look = std::min<std::chrono::nanoseconds>(*look * 2, kExitLookInterval);
    const int open_before = open_pipes();
    if (record->read.open() && !read_available(record->read, end.record)) record->read.reset();
    if (output && output->read.open() && !read_available(output->read, end.output)) {
      output->read.reset();
    }
    // A pipe that the child closed, mostly by ending: the next look comes soon again.
    if (look && open_pipes() < open_before) look = kFirstExitLook;
    const Clock::TimePoint now = clock.now();
    if (due && !end.over_time && now >= *due) {
      end.over_time = true;
      ::kill(child, SIGTERM);
      kill_at = now + kGrace;
    } else if (kill_at && now >= *kill_at) {
      ::kill(child, SIGKILL);
      kill_at.reset();
    }
  }
  end.elapsed = clock.now() - started_at;
  int status = 0;
  children.remove(child, [&] {
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  });
  end.exited = WIFEXITED(status);
  end.status = end.exited ? WEXITSTATUS(status) : 0;
  end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  // All it wrote is in the pipes now; a process it left behind may hold them open still.
  if (record->read.open()) read_available(record->read, end.record);
  if (output && output->read.open()) read_available(output->read, end.output);
  return end;
}

std::vector<std::string> process_environment_without(std::string_view leave_out) {
  std::vector<std::string> items;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view item(*entry);
    if (item.size() > leave_out.size() && item.starts_with(leave_out) &&
        item[leave_out.size()] == '=') {
      continue;
    }
    items.emplace_back(item);
  }
  return items;
}

}  // namespace vesk::runner
