#include "runner/report/output_device.hpp"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <optional>

#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include "runner/report/run_report.hpp"

namespace vesk::runner {

namespace {

// Keeps SIGPIPE blocked on this thread while a piece is written, and swallows the SIGPIPE that a
// closed pipe raises, so that the write reports EPIPE instead of ending the process. A SIGPIPE
// that was already pending before is left alone for its owner.
class SigpipeGuard {
 public:
  SigpipeGuard() {
    sigemptyset(&pipe_only_);
    sigaddset(&pipe_only_, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    if (sigpending(&pending) == 0) already_pending_ = sigismember(&pending, SIGPIPE) == 1;
    blocked_ = pthread_sigmask(SIG_BLOCK, &pipe_only_, &previous_) == 0;
  }
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;

  void swallow_raised_sigpipe() {
    if (!blocked_ || already_pending_) return;
    const timespec no_wait{0, 0};
    while (sigtimedwait(&pipe_only_, nullptr, &no_wait) == -1 && errno == EINTR) {
    }
  }

  ~SigpipeGuard() {
    if (blocked_) pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }

 private:
  sigset_t pipe_only_;
  sigset_t previous_;
  bool already_pending_ = false;
  bool blocked_ = false;
};

bool sigpipe_is_ignored() {
  struct sigaction current {};
  return sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// Waits until `fd` can take more bytes. A descriptor that its owner made non-blocking (a pipe
// shared with a process supervisor, say) refuses a write with EAGAIN while it is full; the
// report waits for the reader as it would on a blocking descriptor. Returns false when the wait
// ended for another reason (an error or a hang-up on the descriptor), which the next write
// reports.
bool wait_until_writable(int fd) {
  pollfd entry{fd, POLLOUT, 0};
  while (::poll(&entry, 1, -1) < 0) {
    if (errno != EINTR && errno != EAGAIN) throw OutputError(errno);
  }
  if ((entry.revents & POLLNVAL) != 0) throw OutputError(EBADF);
  return (entry.revents & POLLOUT) != 0;
}

}  // namespace

FdOutputDevice::FdOutputDevice(int fd) : fd_(fd), sigpipe_ignored_(sigpipe_is_ignored()) {}

void FdOutputDevice::write(std::string_view piece) {
  if (piece.empty()) return;
  std::optional<SigpipeGuard> guard;
  if (!sigpipe_ignored_) guard.emplace();
  const char* next = piece.data();
  std::size_t left = piece.size();
  bool woken_without_room = false;
  while (left > 0) {
    const ssize_t written = ::write(fd_, next, left);
    if (written < 0) {
      const int error = errno;
      if (error == EINTR) continue;
      if (error == EAGAIN || error == EWOULDBLOCK) {
        // A wait that found no room and a write that still would block: waiting again would
        // only spin.
        if (woken_without_room) throw OutputError(error);
        woken_without_room = !wait_until_writable(fd_);
        continue;
      }
      if (error == EPIPE && guard) guard->swallow_raised_sigpipe();
      throw OutputError(error);
    }
    if (written == 0) throw OutputError(EIO);  // no progress and no reason: give up, never spin
    woken_without_room = false;
    next += written;
    left -= static_cast<std::size_t>(written);
  }
}

}  // namespace vesk::runner
