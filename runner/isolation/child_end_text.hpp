// How a case's child process ended, as the notes of an isolated case say it: the signal that
// ended it (on POSIX), or the status it exited with. A Windows process that meets a fault exits
// with the exception's code as its status, which is named as such.
#pragma once

#include <string>

namespace vesk::runner::messages {

// "was ended by signal SIGSEGV (11)" or "exited with status 3"; `signal` is 0 for an exit.
std::string child_end_text(int signal, int status);

}  // namespace vesk::runner::messages
