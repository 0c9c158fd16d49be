// The abbreviation of a signal's name, without "SIG": "SEGV" for SIGSEGV. From the C library
// where it has a table of them (glibc), else from the signals that POSIX names.
#pragma once

namespace vesk::runner {

// Null for a number that names no signal known here.
const char* signal_abbreviation(int signal);

}  // namespace vesk::runner
