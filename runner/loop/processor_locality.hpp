// Where case threads run.
//
// A new thread starts on whichever processor the system finds idle, and when it ends there, its
// kernel resources are kept for reuse on that processor, not on the one that creates the next
// case thread. For short cases this hand-over between processors costs more than the cases
// themselves. So the run loop keeps its own thread, and with it every case thread it starts
// (which inherits the setting), on the processor it runs on, until a case proves long enough
// to gain from the other processors; from then on every thread may run anywhere again.
#pragma once

#include <pthread.h>
#include <sched.h>

#include <optional>
#include <span>

namespace vesk::runner {

class ProcessorLocality {
 public:
  // Keeps the calling thread on its current processor when it may run on several; otherwise,
  // or when the system refuses, changes nothing.
  ProcessorLocality();
  // Lets the calling thread run anywhere again (as `spread` without threads).
  ~ProcessorLocality();
  ProcessorLocality(const ProcessorLocality&) = delete;
  ProcessorLocality& operator=(const ProcessorLocality&) = delete;

  // Whether threads started from now on stay on the loop's processor.
  bool local() const { return allowed_.has_value(); }

  // Lets the calling thread and `threads` (case threads started while local) run on every
  // processor they were allowed before. Once spread, the loop stays spread.
  void spread(std::span<const pthread_t> threads);

 private:
  std::optional<cpu_set_t> allowed_;  // the calling thread's processors before, while local
};

}  // namespace vesk::runner
