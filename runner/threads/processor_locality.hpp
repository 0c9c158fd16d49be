// Where case threads run.
//
// A new thread starts on whichever processor the system finds idle, and when it ends there, its
// kernel resources are kept for reuse on that processor, not on the one that creates the next
// case thread. For short cases this hand-over between processors costs more than the cases
// themselves. So the run loop keeps its own thread, and with it every case thread it starts
// (which inherits the setting, as do threads that a case starts), on the processor it runs on,
// until a case proves long enough to gain from the other processors; from then on every thread
// may run anywhere again. Where new threads do not inherit their creator's processors, the loop
// is never kept on one.
#pragma once

#include <pthread.h>

#include <memory>
#include <span>

#include "runner/threads/after_run.hpp"

namespace vesk::runner {

class ProcessorLocality {
 public:
  // Keeps the calling thread on its current processor when it may run on several; otherwise,
  // or when the system refuses, changes nothing.
  explicit ProcessorLocality(AfterRun after = AfterRun::kProgramGoesOn);
  // Spreads (below) when still local, unless the process ends after the run: what is left of
  // the process (its exit handlers, its static destructors) then ends on the loop's processor.
  ~ProcessorLocality();
  ProcessorLocality(const ProcessorLocality&) = delete;
  ProcessorLocality& operator=(const ProcessorLocality&) = delete;

  // Whether threads started from now on stay on the loop's processor.
  bool local() const { return local_; }
  // Whether threads started from now on run on the loop's processor: kept there, or the process
  // may run on that one processor only.
  bool sharing_one_processor() const { return local() || single_; }

  // Lets every thread of the process that is still kept on the loop's processor (the calling
  // thread, case threads and the threads they started) run on the processors the calling thread
  // was allowed before. Where the system does not list the process's threads, only the calling
  // thread and `threads` are changed. Once spread, the loop stays spread.
  void spread(std::span<const pthread_t> threads);

 private:
  // The system's sets of processors: those allowed at first and the one kept to while local.
  struct Processors;

  std::unique_ptr<Processors> processors_;
  AfterRun after_;
  bool single_ = false;  // the calling thread was allowed one processor only
  bool local_ = false;
};

}  // namespace vesk::runner
