// Starts an executable in a controlled setting and collects what it wrote and how it ended.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vesk::e2e {

// Where the child's standard output goes.
enum class StdoutSetup {
  Pipe,        // captured
  DevFull,     // every write fails with "no space"
  Closed,      // descriptor 1 is not open at all
  ReaderGone,  // a pipe whose reading end was closed before the child started
  // A captured pipe of kSmallPipeBytes, made non-blocking (as a process supervisor may leave it)
  // and filled before the child starts; its reader comes late: only once the child waits for
  // room in it or has ended. The filler is not part of ProcessOutcome::out.
  FullNonBlockingPipe,
  // Appended to the file SpawnRequest::stdout_file (created when missing), as `>>` does.
  AppendToFile,
};

// The pipe size of a captured standard output whose reader leaves after the first byte: the
// child cannot write more than this before it notices that the reader is gone.
inline constexpr std::size_t kSmallPipeBytes = 4096;

// An unprivileged child: it runs as `user` and `group`, with no supplementary groups and, when
// given, a limit on the processes and threads of that user (RLIMIT_NPROC), all set between fork
// and exec. The superuser ignores that limit, hence the change of user.
struct Confinement {
  unsigned user = 65534;  // nobody
  unsigned group = 65534;
  std::optional<unsigned long> process_limit = std::nullopt;
};

struct SpawnRequest {
  std::string program = {};                   // path that is executed
  std::vector<std::string> arguments = {};    // the whole argument vector, item 0 included
  std::vector<std::string> environment = {};  // "NAME=value" items; nothing else is inherited
  StdoutSetup stdout_setup = StdoutSetup::Pipe;
  // With StdoutSetup::Pipe: the pipe holds kSmallPipeBytes, and the driver reads the first byte
  // that the child writes and then closes its end.
  bool reader_leaves_after_first_byte = false;
  // With StdoutSetup::Pipe only.
  std::optional<Confinement> confinement = std::nullopt;
  // With StdoutSetup::AppendToFile.
  std::string stdout_file = {};
  // With StdoutSetup::Pipe or AppendToFile: a limit on the size of the files the child writes
  // (RLIMIT_FSIZE, soft and hard), set between fork and exec; SIGXFSZ starts at its default
  // action, which ends the child unless it handles the signal.
  std::optional<unsigned long> file_size_limit = std::nullopt;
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
// the child throw std::runtime_error; a confined child that cannot take on its confinement or
// cannot execute the program throws std::system_error with the system's error code.
ProcessOutcome run_process(const SpawnRequest& request);

}  // namespace vesk::e2e
