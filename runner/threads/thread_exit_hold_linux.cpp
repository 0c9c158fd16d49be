// glibc ends a thread by pthread_exit or cancellation only by unwinding its frames (a forced
// unwinding that runs every destructor and catch-all handler on the way), so the job's own
// frames see such an end and nothing is held for the exit handlers: a thread that sets no
// thread-specific value also spares the thread library's walk of its key table at its end.
#include "runner/threads/thread_exit_hold.hpp"

namespace vesk::runner {

void prepare_thread_exit_hold() {}

ThreadExitHold::ThreadExitHold(ThreadJob& /*job*/) {}

ThreadExitHold::~ThreadExitHold() = default;

}  // namespace vesk::runner
