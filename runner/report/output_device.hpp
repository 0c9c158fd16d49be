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
// the descriptor. A reader that went away yields OutputError(EPIPE), never a SIGPIPE death.
class FdOutputDevice final : public OutputDevice {
 public:
  explicit FdOutputDevice(int fd);
  void write(std::string_view piece) override;

 private:
  int fd_;
  bool sigpipe_ignored_;  // then a closed pipe already reports EPIPE without any guarding
};

// Collects the pieces of one report event and writes them with one system call when the event
// ends (`flush`), so that a watcher still sees every event complete and without delay.
class EventBufferedOutput final : public OutputDevice {
 public:
  explicit EventBufferedOutput(OutputDevice& target) : target_(target) {}
  void write(std::string_view piece) override { pending_.append(piece); }
  // Writes what the event produced; throws OutputError when the target refuses it.
  void flush();

 private:
  OutputDevice& target_;
  std::string pending_;
};

}  // namespace vesk::runner
