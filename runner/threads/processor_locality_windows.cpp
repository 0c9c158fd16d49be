#include <windows.h>

#include <bit>
#include <cstdint>

#include "runner/threads/processor_locality.hpp"

namespace vesk::runner {

// A Windows thread starts on the processors of its process, not on those of the thread that
// creates it, so keeping the loop's thread on one processor would not keep the case threads
// with it: the loop is never kept local here (the hand-over between processors that this saves
// on Linux stays), and only tells whether the process may run on a single processor.
struct ProcessorLocality::Processors {};

ProcessorLocality::ProcessorLocality(AfterRun after) : after_(after) {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  // The mask covers the process's processor group; a process that spans several groups gets
  // none (zero), and runs on more than one processor.
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) != 0) {
    single_ = std::popcount(static_cast<std::uintptr_t>(process)) == 1;
  }
}

ProcessorLocality::~ProcessorLocality() {
  if (after_ == AfterRun::kProgramGoesOn) {
    spread({});
  }
}

void ProcessorLocality::spread(std::span<const pthread_t> /*threads*/) {}

}  // namespace vesk::runner
