/*
 * Pins the calling thread through Linux affinity calls; the mask saved in allowed_ doubles as the
 * flag that a pin is in force.
 */
#include "runner/loop/processor_locality.hpp"

namespace vesk::runner {

ProcessorLocality::ProcessorLocality() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2) {
    return;
  }
  const int current = sched_getcpu();
  if (current < 0 || current >= CPU_SETSIZE || !CPU_ISSET(current, &allowed)) {
    return;
  }
  cpu_set_t here;
  CPU_ZERO(&here);
  CPU_SET(current, &here);
  // Saved only once the pin holds, so after a refusal spread returns at once.
  if (sched_setaffinity(0, sizeof here, &here) == 0) {
    allowed_ = allowed;
  }
}

ProcessorLocality::~ProcessorLocality() {
  // Must run on the constructing thread: pid 0 in spread means the caller.
  spread({});
}

void ProcessorLocality::spread(std::span<const pthread_t> threads) {
  if (!allowed_) {
    return;
  }
  // Refusals change nothing that matters: the thread keeps running, only on one processor.
  sched_setaffinity(0, sizeof *allowed_, &*allowed_);
  for (const pthread_t thread : threads) {
    pthread_setaffinity_np(thread, sizeof *allowed_, &*allowed_);
  }
  // Cleared last, as the calls above read the mask.
  allowed_.reset();
}

}  // namespace vesk::runner
