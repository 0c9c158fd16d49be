// What follows a run of cases, which decides what the run gives back when it ends.
#pragma once

namespace vesk::runner {

enum class AfterRun {
  // The program goes on, and may run cases again: the run gives back all it took for itself
  // (the lent stacks unmapped, the loop's thread let run on all its processors again).
  kProgramGoesOn,
  // The process ends right after the run (the program's exit handlers and static destructors
  // still run): what the end of the process gives back anyway is left to it.
  kProcessEnds,
};

}  // namespace vesk::runner
