// Which case the calling thread runs for the runner, and how the process ends when `fail` is
// called on a thread that runs none. The runner marks each case's own thread for as long as the
// case's entry runs; `fail` reads the mark to choose between stopping the case and ending the
// process.
#pragma once

#include "vesk/case_runner/case_model.hpp"

namespace vesk::runner {

// While alive, the calling thread runs `descriptor`'s case. Nests: the previous mark is restored.
class CaseThreadMark {
 public:
  explicit CaseThreadMark(const CaseDescriptor& descriptor) noexcept;
  ~CaseThreadMark();
  CaseThreadMark(const CaseThreadMark&) = delete;
  CaseThreadMark& operator=(const CaseThreadMark&) = delete;

 private:
  const CaseDescriptor* previous_;
};

// The case that the calling thread runs, or null on any other thread. Reads one thread-local
// pointer: safe in a signal handler.
const CaseDescriptor* running_case() noexcept;

// Ends the process after `fail` was called on a thread that runs no case; the message has been
// written to standard error already. When it returns (the process is not the one it watches),
// the default end follows.
using OutsideFailureEnd = void (*)() noexcept;

// Set by a run for as long as it reports crashes; null (the default) ends the process with
// status 101 after writing out the C streams.
void set_outside_failure_end(OutsideFailureEnd end) noexcept;

}  // namespace vesk::runner
