// The words of the command line that run_main runs, one implementation for each system.
#pragma once

#include <string>
#include <vector>

namespace vesk::runner {

// The `argc` items of `argv` (every one known to be there) as the runner's words, item 0 the
// program's name.
//
// On POSIX they are argv's own bytes. On Windows a command line is 16-bit text, and the C runtime
// gives main its words converted to the ANSI code page: a character outside that page becomes
// '?' or a look-alike ("α" becomes "a"), so that a filter or a file name would no longer be the
// one given. When `argv` holds the words that the C runtime made for main (as many, and each one
// the same: main's own vector, or a copy of it), they are therefore read again from the process's
// 16-bit command line and held as bytes in the form of common/wide_text.hpp: every character in
// UTF-8, a surrogate that pairs with nothing in three bytes that are not valid UTF-8. Item 0 is
// then the program's name as the command line gives it; a run in isolation finds the executable
// itself by the system's own record of it, not by that name. Any other vector, such as one that
// a program builds of words of its own or main's vector once the program has taken words out of
// it or changed one, is taken as it is, its bytes read as UTF-8: the caller's words are the ones
// run.
std::vector<std::string> command_words(int argc, char** argv);

}  // namespace vesk::runner
