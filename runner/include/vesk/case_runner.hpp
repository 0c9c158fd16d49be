// The case runner for any catalogue of cases: filters, listing, worker threads with captured
// output, four report formats, colour, a log file, shuffling, time limits, the test engines'
// protocols, and exit status 0 or 101.
//
//   void adds_up() { if (1 + 1 != 2) vesk::runner::fail("1 + 1 is not 2"); }
//
//   int main(int argc, char** argv) {
//     static const vesk::runner::CaseDescriptor cases[] = {
//         vesk::runner::describe_case("adds_up", adds_up),
//     };
//     return vesk::runner::run_main(argc, argv, cases);
//   }
//
// The program's `--help` lists the options; cases are matched and reported by name. A main that
// does nothing after the run may call run_main_and_exit instead, which ends a little sooner.
#pragma once

#include <span>

#include "vesk/case_runner/case_model.hpp"
#include "vesk/case_runner/helper_thread.hpp"

// The library is built with hidden symbols; what this header declares is its interface.
#pragma GCC visibility push(default)
namespace vesk::runner {

// Runs the program's command line over `catalogue` (constant data that lives for the whole
// process; cases are listed and run in its order) and returns the exit status: 0 after help, a
// listing or a run without failures, 101 otherwise. Reads the process's environment, writes the
// report to standard output and errors to standard error, and treats a reader that goes away or
// a file-size limit as an output error, not as a reason to die (SIGPIPE and SIGXFSZ are ignored
// from the first call on).
//
// `argc` items of `argv` make the command line, item 0 the program's name; an `argc` of 0 is an
// empty one (no name, no options: a plain run), whatever `argv` is. A negative `argc`, a null
// `argv` with items to read, or a null item is refused with one `error:` line and status 101.
// On Windows, where main's words reach it converted to the ANSI code page (a character outside
// it lost or changed into a look-alike), a vector that holds main's words as the C runtime made
// them (main's own `argv`, or a copy) is read again from the process's 16-bit command line, each
// word in UTF-8; a vector with other words (one the program builds, or main's once the program
// has taken words out or changed one) is run as it is, its bytes taken as UTF-8.
// None of the runner's own exceptions leaves run_main: running out of memory is an `error:` line
// and status 101 too.
//
// The standard streams are flushed first (std::cout, std::clog, stdout, stderr), so that what
// the program wrote before comes out ahead of the runner's text. A run that captures output
// routes the standard streams for its duration; when run_main returns, stdout and stderr hold
// the program's FILE* values again and std::cout, std::cerr and std::clog their own buffers, so
// that the program may go on writing, or call run_main again.
//
// When a run ends while cases are still running (fail-fast, or an output error that stops the
// run), their threads cannot be stopped: run_main then ends the process itself with the run's
// status (std::_Exit, after flushing C streams), instead of returning into a program whose
// objects those cases may still use.
int run_main(int argc, char** argv, std::span<const CaseDescriptor> catalogue);

// Does what `std::exit(run_main(argc, argv, catalogue))` does: the same output, files and exit
// status, and the program's exit handlers and static destructors run, after which C streams are
// flushed. For a main that ends with the run: what the process's end gives back anyway, the run
// leaves to it. The stacks of the case threads stay mapped, and on Linux, where the run keeps its
// thread on one processor while the cases are short, the thread stays there: the exit handlers
// run on that processor, as do threads and processes that they start.
[[noreturn]] void run_main_and_exit(int argc, char** argv,
                                    std::span<const CaseDescriptor> catalogue);

}  // namespace vesk::runner
#pragma GCC visibility pop
