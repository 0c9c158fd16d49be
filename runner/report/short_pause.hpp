// The pause of a thread that waits for a flag held by another.
#pragma once

namespace vesk::runner {

// Sleeps for about a millisecond. Allocates nothing and is safe in a signal handler (POSIX) and
// in an exception handler (Windows).
void pause_a_millisecond() noexcept;

}  // namespace vesk::runner
