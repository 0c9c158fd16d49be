// The run loop with the system's thread creation passed in, so that a test can make the system
// refuse a case thread.
#pragma once

#include "runner/loop/case_thread.hpp"
#include "runner/loop/run_loop.hpp"

namespace vesk::runner {

// As execute_run, creating case threads through `create`. Throws InternalFailure when a case
// thread cannot be created for a reason other than a thread limit.
RunState execute_run(const RunLoopConfig& config, std::span<const SelectedCase> selection,
                     std::size_t filtered_out, RunReport& report, LogFile* log,
                     const ThreadCreator& create);

}  // namespace vesk::runner
