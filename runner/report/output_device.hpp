// Where a report goes: a sink of text pieces, each written out completely before the call
// returns, so that a watcher of a pipe sees every piece without delay.
#pragma once

#include <string>
#include <string_view>

namespace vesk::runner {

class OutputDevice {
 public:
  virtual ~OutputDevice() = default;
  // Writes the whole piece and flushes it; throws OutputError when the device refuses it.
  virtual void write(std::string_view piece) = 0;
};

// An output device over an open file descriptor (standard output in the runner). It does not own
// the descriptor. A reader that went away yields OutputError(EPIPE), never a SIGPIPE death; a
// descriptor made non-blocking that is full (EAGAIN) is waited on until it takes the rest.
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
class DeferredOutput final : public OutputDevice {
 public:
  explicit DeferredOutput(OutputDevice& target) : target_(target) {}
  void write(std::string_view piece) override { pending_.append(piece); }
  // Writes what was collected; throws OutputError when the target refuses it.
  void flush();

 private:
  OutputDevice& target_;
  std::string pending_;
};

}  // namespace vesk::runner
