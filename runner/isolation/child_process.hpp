// A child process that runs one case, seen from the run that started it: started with its
// standard output and error on one pipe (or on the runner's own, without capture) and with one
// more pipe for its outcome record, then watched until it ends, read all along, and ended by
// force when it outlives its time limit.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runner/clock/monotonic_clock.hpp"

namespace vesk::runner {

// The children of a run still running, so that a run that ends early (fail-fast, an output
// error) leaves none behind: once abandoned, every child is killed, those started later too,
// and the run waits (a little) for their ends to be collected.
class ChildProcesses {
 public:
  // How the system names a running child: its process id on POSIX, its process handle on
  // Windows.
  using Id = std::intptr_t;

  // Before a child is started: false once the run is abandoned, and then no child may start.
  // After true, `add` or `start_failed` must follow: until then an abandoning run waits, for a
  // child that the system starts meanwhile would otherwise outlive it.
  bool begin_start();
  void start_failed();
  // The child just started. Whether it may go on; false once the run is abandoned (the child
  // has been killed, and is still to be removed once it has ended).
  bool add(Id child);
  // Once the child has ended: `collect` reaps it (on POSIX) while no kill can reach its id,
  // which the system may give to another process as soon as it is reaped.
  void remove(Id child, const std::function<void()>& collect = {});
  // Kills every child, and those still being started once they are; then waits up to `wait`
  // for the threads that watch them to see them end and collect them.
  void kill_all(std::chrono::milliseconds wait = std::chrono::milliseconds(1000)) noexcept;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::set<Id> running_;
  std::size_t starting_ = 0;
  bool abandoned_ = false;
};

// Ends a running child at once: SIGKILL on POSIX, TerminateProcess on Windows.
void kill_child(ChildProcesses::Id child) noexcept;

struct ChildStart {
  std::string program;                   // the executable, by path
  std::vector<std::string> arguments;    // item 0 included
  std::vector<std::string> environment;  // "NAME=value" items, the whole environment
  bool capture = true;  // standard output and error to the run; else they are the runner's own
  // The one variable that tells the child what to do, given the descriptor number on which the
  // child writes its outcome record (on Windows the value of the inherited pipe handle).
  std::function<std::string(int record_fd)> request;
};

struct ChildEnd {
  bool started = false;  // false: the system refused the child; `start_error` says why
  int start_error = 0;
  bool exited = false;     // by exit; otherwise by a signal (never on Windows)
  int status = 0;          // exit status; on Windows the whole 32-bit exit code
  int signal = 0;          // the signal that ended it
  bool over_time = false;  // ended by the run, for outliving `limit`
  std::string output;      // what it wrote to its standard output and error, with capture
  std::string record;      // what it wrote on its record descriptor
  std::chrono::nanoseconds elapsed{0};  // from its start to its end
};

// Starts the child and watches it to its end. With `limit`, a child still running that long
// after its start is asked to end (SIGTERM) and, after a short grace, killed (on Windows, which
// has no request to end that a program without a window must receive, it is ended at once).
ChildEnd run_child(const ChildStart& start, std::optional<std::chrono::nanoseconds> limit,
                   ChildProcesses& children, const MonotonicClock& clock);

// The path by which this process's own executable can be started again, whatever its name:
// `argv0` only where the system offers nothing better.
std::string own_executable(std::string_view argv0);

// The process's whole environment, as "NAME=value" items, without the variable `leave_out`.
std::vector<std::string> process_environment_without(std::string_view leave_out);

}  // namespace vesk::runner
