// Isolation, on the side of the child: a process that a run in isolation started to run one
// case. It runs that case as a run of one would, on a thread of its own, but without capture:
// its standard output and error are the run's pipe, unbuffered, so that nothing the case wrote
// is lost when the process dies. Its outcome goes to the run as one record (outcome_record.hpp);
// it touches none of the files of the run (log file, test engine files), which are the run's.
#pragma once

#include <span>
#include <string_view>

#include "runner/run_options.hpp"
#include "runner/runner_environment.hpp"
#include "runner/threads/after_run.hpp"
#include "vesk/case_runner/case_model.hpp"

namespace vesk::runner {

struct ChildRun {
  int status = 0;
  // When the request names no case of `catalogue`: the error line's message, status 101.
  std::optional<std::string> error;
};

// Runs the case that `request` (the private variable's value) names, with `options` as the run
// parsed them from the same command line; `after` tells what follows (see AfterRun).
ChildRun run_isolated_child(std::string_view request, const RunOptions& options,
                            const RunnerEnvironment& env, std::span<const CaseDescriptor> catalogue,
                            AfterRun after = AfterRun::kProgramGoesOn);

}  // namespace vesk::runner
