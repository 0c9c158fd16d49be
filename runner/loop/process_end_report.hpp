// The report of a process end that a ProcessEndWatch saw, shared by the watches of every system:
// what ended the process, said in one line on standard error, then the end itself. Safe on the
// thread that ends the process, in a signal handler too: no allocation, no lock, only writes to
// the two descriptors of the scene.
#pragma once

#include <string>
#include <string_view>

#include "vesk/case_runner/case_model.hpp"

#include "runner/loop/process_end_watch.hpp"

namespace vesk::runner {

// What ended the process, as the report's line says it.
struct ProcessEnd {
  enum class Kind { Signal, Exit, QuickExit, Terminate, OutsideFailure, SystemException };
  Kind kind = Kind::Signal;
  long number = 0;             // the signal, exit's status, or the system exception's code
  bool number_known = true;    // false for an exit whose status the system does not pass on
  std::string_view name = {};  // the signal's or the system exception's name
  // For std::terminate: the exception's what(), when it is a std::exception.
  enum class Exception { None, Text, NotText } exception = Exception::None;
  std::string_view what = {};
};

// Writes some of `text` to descriptor `fd` as it is, with what is safe in a signal handler and on
// the little stack left after a stack overflow; what was written, or -1. Each system's watch
// has its own.
long write_for_report(int fd, std::string_view text) noexcept;
// Ends the process with `status` at once: no destructor, no exit handler, no buffer flushed.
[[noreturn]] void end_process_now(int status) noexcept;

// Whether this process's run is watched now (on POSIX, not in a process that a case forked).
// Each system's watch has its own.
bool watching() noexcept;
// The report of `end` by the first thread that ends the process, then the end itself; a thread
// that comes later waits for it. Each system's watch has its own.
[[noreturn]] void end_the_process(const ProcessEnd& end) noexcept;

// std::terminate and fail on a thread of no case, watched alike on every system while a watch
// lives; the terminate handler found before serves the ends that are not the run's.
void watch_terminate_and_outside_failures() noexcept;
void unwatch_terminate_and_outside_failures() noexcept;

ProcessEnd end_of_kind(ProcessEnd::Kind kind, long number = 0);

// The end by std::terminate, with the exception being handled, if any. Not for a signal handler:
// the exception is looked at.
ProcessEnd terminate_end() noexcept;

// Writes what the report had accepted for standard output, then the line that names the case of
// the calling thread (or the cases running) and what ended the process, then the case's captured
// output; ends the process with status 101 without running any destructor or exit handler.
[[noreturn]] void report_process_end(const ProcessEndScene* scene, const ProcessEnd& end) noexcept;

// The same for a thread that runs the case `descriptor` (none for a thread of no case) with the
// captured output `captured` (none without capture), written by another thread: for an end whose
// own thread has no stack left to write it.
[[noreturn]] void report_process_end_of(const ProcessEndScene* scene, const ProcessEnd& end,
                                        const CaseDescriptor* descriptor,
                                        const std::string* captured) noexcept;

}  // namespace vesk::runner
