// POSIX has no interface for the processors a thread may run on: the loop is never kept local
// (the hand-over between processors that this saves on Linux stays), and a process is taken to
// share one processor when the system has only one online.
#include <unistd.h>

#include "runner/threads/processor_locality.hpp"

namespace vesk::runner {

struct ProcessorLocality::Processors {};

ProcessorLocality::ProcessorLocality(AfterRun after)
    : after_(after), single_(::sysconf(_SC_NPROCESSORS_ONLN) == 1) {}

ProcessorLocality::~ProcessorLocality() {
  if (after_ == AfterRun::kProgramGoesOn) {
    spread({});
  }
}

void ProcessorLocality::spread(std::span<const pthread_t> /*threads*/) {}

}  // namespace vesk::runner
