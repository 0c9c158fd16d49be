// Starts an executable in a controlled setting and collects what it wrote and how it ended.
#pragma once

#include <string>
#include <vector>

namespace vesk::e2e {

// Where the child's standard output goes.
enum class StdoutSetup {
  Pipe,        // captured
  DevFull,     // every write fails with "no space"
  Closed,      // descriptor 1 is not open at all
  ReaderGone,  // a pipe whose reading end was closed before the child started
};

struct SpawnRequest {
  std::string program = {};                   // path that is executed
  std::vector<std::string> arguments = {};    // the whole argument vector, item 0 included
  std::vector<std::string> environment = {};  // "NAME=value" items; nothing else is inherited
  StdoutSetup stdout_setup = StdoutSetup::Pipe;
};

struct ProcessOutcome {
  std::string out;  // empty unless standard output was a captured pipe
  std::string err;
  bool exited = false;  // ended by exit(); otherwise by a signal
  int exit_status = -1;
  int signal = 0;
  bool timed_out = false;  // killed by the driver after waiting too long
};

// Runs the request to its end. Standard input is /dev/null, SIGPIPE starts at its default action
// so that the child's own handling of a vanished reader is what gets tested. Failures to start
// the child throw std::runtime_error.
ProcessOutcome run_process(const SpawnRequest& request);

}  // namespace vesk::e2e
