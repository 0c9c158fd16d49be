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

// Holds the flag for one write or flush.
class DeferredOutput::Hold {
 public:
  explicit Hold(std::atomic<bool>& busy) : busy_(busy) {
    while (busy_.exchange(true, std::memory_order_acquire)) {
      // Only a sealed output is ever busy on another thread: the process is about to end.
      const timespec pause{0, 1'000'000};
      ::nanosleep(&pause, nullptr);
    }
  }
  ~Hold() { busy_.store(false, std::memory_order_release); }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  std::atomic<bool>& busy_;
};

void DeferredOutput::write(std::string_view piece) {
  const Hold hold(busy_);
  pending_.append(piece);
}

void DeferredOutput::flush() {
  const Hold hold(busy_);
  if (pending_.empty()) return;
  // Written while held, so that a crash meanwhile finds either all of it pending or none.
  struct Drop {
    std::string& text;
    ~Drop() { text.clear(); }
  } drop{pending_};
  target_.write(pending_);
}

std::string_view DeferredOutput::seal() noexcept {
  // A write to a slow reader may take a while; a writer stuck for good gets two seconds.
  constexpr int kWaits = 2000;
  const timespec pause{0, 1'000'000};
  for (int wait = 0; busy_.exchange(true, std::memory_order_acquire); ++wait) {
    if (wait == kWaits) return {};
    ::nanosleep(&pause, nullptr);
  }
  return pending_;
}

}  // namespace vesk::runner
