// The C library's atexit, which every system has, passes its handlers no status: the report of a
// case that calls exit names none. For POSIX without glibc's on_exit, and for Windows.
#include <cstdlib>

#include "runner/loop/exit_watch.hpp"
#include "runner/loop/process_end_report.hpp"

namespace vesk::runner {
namespace {

void on_exit_called() {
  if (!watching()) return;  // the program's own exit after the run, or a forked process's
  ProcessEnd end = end_of_kind(ProcessEnd::Kind::Exit);
  end.number_known = false;
  end_the_process(end);
}

}  // namespace

void watch_exit_calls() {
  std::atexit(&on_exit_called);
}

}  // namespace vesk::runner
