#include <stdlib.h>

#include "runner/loop/exit_watch.hpp"
#include "runner/loop/process_end_report.hpp"

namespace vesk::runner {
namespace {

void on_exit_called(int status, void* /*unused*/) {
  if (!watching()) return;  // the program's own exit after the run, or a forked process's
  end_the_process(end_of_kind(ProcessEnd::Kind::Exit, status));
}

}  // namespace

void watch_exit_calls() {
#ifdef __GLIBC__
  ::on_exit(&on_exit_called, nullptr);
#endif
}

}  // namespace vesk::runner
