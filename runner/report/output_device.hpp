// Where a report goes: a sink of text pieces, each written out completely before the call
// returns, so that a watcher of a pipe sees every piece without delay.
#pragma once

#include <string_view>

namespace vesk::runner {

class OutputDevice {
 public:
  virtual ~OutputDevice() = default;
  // Writes the whole piece and flushes it; throws OutputError when the device refuses it.
  virtual void write(std::string_view piece) = 0;
};

// An output device over an open file descriptor (standard output in the runner). It does not own
// the descriptor. A reader that went away yields OutputError(EPIPE), never a SIGPIPE death.
class FdOutputDevice final : public OutputDevice {
 public:
  explicit FdOutputDevice(int fd) : fd_(fd) {}
  void write(std::string_view piece) override;

 private:
  int fd_;
};

}  // namespace vesk::runner
