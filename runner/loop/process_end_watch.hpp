// While a run goes on, a case that ends the process is still reported: a fatal signal (a bad
// address, a bus error, an illegal instruction, an arithmetic fault, abort), a stack overflow,
// std::terminate (an exception out of a destructor or a noexcept function), exit, quick_exit,
// or `fail` on a thread that runs no case. The run cannot go on after that, but before the
// process ends:
// - everything the report had accepted for standard output is written there;
// - standard error gets one line that names the case of the thread that ended the process (or,
//   for a thread that is no case's own, the cases running then) and what ended it, followed by
//   the case's captured output up to that moment;
// - the process ends with status 101, without running any destructor or exit handler: the files
//   that tell a test engine that the run is under way (TEST_PREMATURE_EXIT_FILE) stay behind.
//
// Everything happens on the thread that ends the process, with what is safe there even in a
// signal handler: no allocation, no lock, only writes to the two descriptors. (On Windows a
// stack overflow's report is written by a thread of the watch's own while the overflowing
// thread waits: too little stack is left there.) A second thread that ends the process
// meanwhile waits for the first to finish.
#pragma once

#include <cstddef>
#include <memory>

#include "runner/loop/running_case_board.hpp"
#include "runner/report/output_device.hpp"

namespace vesk::runner {

// What the report of a process end reads. It must outlive the watch.
struct ProcessEndScene {
  int stdout_fd = 1;
  int stderr_fd = 2;
  DeferredOutput* console = nullptr;          // what the report has collected for standard output
  const RunningCaseBoard* running = nullptr;  // the cases running, for a thread of no case
};

// Watches the process for as long as it lives, then puts back the handlers it replaced. One
// watch at a time: a watch made while another is active watches nothing.
class ProcessEndWatch {
 public:
  explicit ProcessEndWatch(const ProcessEndScene& scene);
  ~ProcessEndWatch();
  ProcessEndWatch(const ProcessEndWatch&) = delete;
  ProcessEndWatch& operator=(const ProcessEndWatch&) = delete;

 private:
  struct Replaced;
  std::unique_ptr<Replaced> replaced_;  // null when this watch watches nothing
};

}  // namespace vesk::runner
