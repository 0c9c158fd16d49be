// Isolation, on the side of the run: each case runs in a child process of this same executable,
// started with the run's own command line and a request naming the case (isolated_child.hpp), and
// watched by the case's thread in the run loop. What the child writes to its standard output and
// error is the case's captured output; its outcome record gives the result; a child that dies
// by a signal or exits before handing one back fails the case with a note that says so; a child
// that outlives the critical limit of its case under `--ensure-time` is ended and fails the case
// for exceeding its time limit.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runner/isolation/child_process.hpp"
#include "runner/loop/case_launcher.hpp"

namespace vesk::runner {

// What every child of a run is started with, shared by the jobs that may outlive the launcher.
struct ChildTemplate {
  std::string program;
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
};

class IsolatedLauncher final : public CaseLauncher {
 public:
  // `arguments`: the run's command line as given, item 0 included; `catalogue` is the one the
  // child finds in its own executable.
  IsolatedLauncher(std::span<const std::string> arguments,
                   std::span<const CaseDescriptor> catalogue);

  std::unique_ptr<ThreadJob> job_for(const CaseLaunch& launch) override;
  // Kills the children still running, and any that a job starts later.
  void abandon() noexcept override;

 private:
  std::span<const CaseDescriptor> catalogue_;
  std::shared_ptr<const ChildTemplate> template_;
  std::shared_ptr<ChildProcesses> children_;
};

}  // namespace vesk::runner
