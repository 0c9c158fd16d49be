// What the start and the watch of a child on POSIX (child_process_posix.cpp) take from the
// system beyond what every POSIX system has: Linux's own interfaces, or POSIX alone (the
// portable build). own_executable (child_process.hpp) is one of them too.
#pragma once

#include <sys/types.h>

#include <functional>

namespace vesk::runner {

// Opens a pipe whose two ends are both close-on-exec and non-blocking: `fds[0]` reads, `fds[1]`
// writes. 0, or the system's error.
int open_child_pipe(int (&fds)[2]);

// Starts a child through `spawn`, which returns 0 or the system's error, so that the child
// inherits no pipe that another thread is opening meanwhile; returns what `spawn` returns.
int start_child(const std::function<int()>& spawn);

// The number that the record pipe's writing end `record_fd` takes in the child, where the start
// of the child puts it without close-on-exec (posix_spawn_file_actions_adddup2).
int record_descriptor_in_child(int record_fd);

// A descriptor that becomes readable when `child` ends, for the caller to close; -1 where the
// system gives none: the child's end is then looked for at intervals.
int open_exit_descriptor(pid_t child);

// In the child: asks the system to kill this process once the thread that started it ends (the
// run's thread that watches the child, until it has reaped it; all of them when the run is
// killed). False where the system takes no such request.
bool end_with_the_starting_thread();

}  // namespace vesk::runner
