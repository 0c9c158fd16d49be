// The part of the watch of a process end that sees a case call exit: with the status it passes
// where the C library tells it (glibc's on_exit), else without (atexit).
#pragma once

namespace vesk::runner {

// Registers the handler that reports a call of exit as the end of the run while the run is
// watched (watching()); once for the process, since exit handlers cannot be taken back.
void watch_exit_calls();

}  // namespace vesk::runner
