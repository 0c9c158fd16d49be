// Runs several programs side by side, one process at a time, in interleaved rounds, and prints
// the median wall and CPU time of each in milliseconds.
//
//   process_rounds ROUNDS RUNS -- NAME PROGRAM [ARGUMENT...] -- NAME PROGRAM [ARGUMENT...] ...
//
// Every round starts each program RUNS times in turn, in the order given, after one unmeasured
// start of each (the page cache and the allocator warm up). Each process is started directly
// (posix_spawn, no shell) with standard input and output on /dev/null and standard error
// inherited; the wall time runs from the spawn to the return of wait4, the CPU time is the
// user plus system time that wait4 reports for the child. One line per program on standard
// output: NAME, median wall ms, median CPU ms, tab-separated. A program that cannot be started
// or that exits otherwise than with status 0 ends the measurement with status 1.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

struct Program {
  std::string name;
  std::vector<char*> argv;  // null-terminated
  std::vector<double> wall_ms;
  std::vector<double> cpu_ms;
};

double monotonic_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double timeval_ms(const timeval& time) {
  return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool parse_count(std::string_view text, int& count) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc() && end == text.data() + text.size() && count > 0;
}

// Runs the program once; false when it could not be started or did not exit with status 0.
bool run_once(Program& program, const posix_spawn_file_actions_t& actions, bool keep) {
  pid_t child = 0;
  const double start = monotonic_ms();
  const int error =
      posix_spawn(&child, program.argv[0], &actions, nullptr, program.argv.data(), environ);
  if (error != 0) {
    std::fprintf(stderr, "process_rounds: cannot start %s: %s\n", program.argv[0],
                 std::strerror(error));
    return false;
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) {
    std::perror("process_rounds: wait4");
    return false;
  }
  const double end = monotonic_ms();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "process_rounds: %s ended with status %d\n", program.name.c_str(), status);
    return false;
  }
  if (keep) {
    program.wall_ms.push_back(end - start);
    program.cpu_ms.push_back(timeval_ms(usage.ru_utime) + timeval_ms(usage.ru_stime));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 0;
  int runs = 0;
  if (argc < 4 || !parse_count(argv[1], rounds) || !parse_count(argv[2], runs) ||
      std::string_view(argv[3]) != "--") {
    std::fprintf(stderr,
                 "usage: process_rounds ROUNDS RUNS -- NAME PROGRAM [ARGUMENT...] -- ...\n");
    return 2;
  }
  std::vector<Program> programs;
  for (int i = 3; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--") {
      if (i + 1 == argc) break;
      programs.push_back(Program{argv[++i], {}, {}, {}});
    } else {
      programs.back().argv.push_back(argv[i]);
    }
  }
  for (Program& program : programs) {
    if (program.argv.empty()) {
      std::fprintf(stderr, "process_rounds: %s has no program\n", program.name.c_str());
      return 2;
    }
    program.argv.push_back(nullptr);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  for (Program& program : programs) {
    if (!run_once(program, actions, false)) return 1;
  }
  for (int round = 0; round < rounds; ++round) {
    for (Program& program : programs) {
      for (int run = 0; run < runs; ++run) {
        if (!run_once(program, actions, true)) return 1;
      }
    }
  }
  for (const Program& program : programs) {
    std::printf("%s\t%.3f\t%.3f\n", program.name.c_str(), median(program.wall_ms),
                median(program.cpu_ms));
  }
  return 0;
}
