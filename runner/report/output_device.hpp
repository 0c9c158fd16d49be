// Where a report goes: a sink of text pieces, each written out completely before the call
// returns, so that a watcher of a pipe sees every piece without delay.
#pragma once

#include <atomic>
#include <span>
#include <string>
#include <string_view>

namespace vesk::runner {

class OutputDevice {
 public:
  virtual ~OutputDevice() = default;
  // Writes the whole piece and flushes it; throws OutputError when the device refuses it.
  virtual void write(std::string_view piece) = 0;
  // The pieces in order, as `write` would write each; a device that collects takes them in one
  // step.
  virtual void write_pieces(std::span<const std::string_view> pieces) {
    for (const std::string_view piece : pieces) {
      if (!piece.empty()) write(piece);
    }
  }
  // Writes what the device holds back, for a device that collects pieces; throws OutputError
  // like `write`. A device that writes each piece at once holds nothing.
  virtual void flush() {}
};

// An output device over an open file descriptor (standard output in the runner). It does not own
// the descriptor. A reader that went away yields OutputError(EPIPE), never a SIGPIPE death; a
// descriptor made non-blocking that is full (EAGAIN) is waited on until it takes the rest. On
// Windows, which has no signals, a pipe whose reader went away fails the write with EPIPE too,
// and the bytes go to the descriptor's handle untranslated, whatever the descriptor's text mode.
class FdOutputDevice final : public OutputDevice {
 public:
  explicit FdOutputDevice(int fd);
  void write(std::string_view piece) override;

 private:
  int fd_;
  bool sigpipe_ignored_;  // then a closed pipe already reports EPIPE without any guarding
};

// Collects pieces and writes them with one system call at `flush`; the owner decides when, so
// that a watcher still sees every event complete and without delay.
//
// What it holds is also reachable from a thread that is ending the process (a case that
// crashed): `seal` hands over whatever has been collected and not yet written, so that a crash
// loses nothing the report had accepted. Collecting and flushing take a lock of one atomic flag
// for that; the owner's thread alone writes and flushes, so the lock is never contended outside
// a crash.
class DeferredOutput final : public OutputDevice {
 public:
  explicit DeferredOutput(OutputDevice& target) : target_(target) {}
  void write(std::string_view piece) override;
  void write_pieces(std::span<const std::string_view> pieces) override;
  // Writes what was collected; throws OutputError when the target refuses it. What was
  // collected is dropped either way.
  void flush() override;

  // For the end of the process, on any thread and in a signal handler: waits a bounded time for
  // a write or flush in progress on the owner's thread, then returns what is collected and not
  // yet written (empty when the wait ran out), and takes nothing more from then on: later
  // writes and flushes wait for the process to end. Allocates nothing; async-signal-safe.
  std::string_view seal() noexcept;

 private:
  class Hold;

  OutputDevice& target_;
  std::string pending_;
  std::atomic<bool> busy_{false};
};

}  // namespace vesk::runner
