/*
 * Builds command lines and environments for child processes, runs them through e2e::run_process
 * and turns their output into values the tests can compare. The tool under test is started by its
 * configured path with a fixed date, while other programs are looked up on PATH and given a small
 * environment rooted in a chosen home. To test completion, write_completion_scripts must fill a
 * directory first; shell_offers then passes it to a driver script for the chosen shell and parses
 * what the driver prints. Setup problems such as a missing program, a failed write or a failing
 * driver are thrown as std::runtime_error, whereas run_tool and run_program leave the child's exit
 * status to the caller.
 */
#include "tool_process.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vesk::grammar_test {

namespace {

// Takes the first executable match in PATH order. The fallback for an unset PATH is the one
// plain_environment uses, so parent and child search the same directories.
std::string on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream directories(path != nullptr ? path : "/usr/bin:/bin");
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(directory) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  throw std::runtime_error(program + " is not installed (scripts/install-deps.sh installs it)");
}

// Removes carriage returns and blanks from the end only: "stop \r" becomes "stop", while leading
// blanks and tabs stay.
std::string trimmed(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

}  // namespace

// The XDG directories are placed under `home` so that shells do not pick up the settings of the
// user running the tests.
std::vector<std::string> plain_environment(const std::filesystem::path& home) {
  const char* path = std::getenv("PATH");
  return {"PATH=" + std::string(path != nullptr ? path : "/usr/bin:/bin"),
          "HOME=" + home.string(),
          "XDG_CONFIG_HOME=" + (home / "config").string(),
          "XDG_DATA_HOME=" + (home / "data").string(),
          "TERM=xterm",
          "LC_ALL=C.UTF-8"};
}

ProcessOutcome run_tool(const std::vector<std::string>& words, e2e::StdoutSetup stdout_setup) {
  std::vector<std::string> arguments{VESK_GRAMMAR_PATH};
  arguments.insert(arguments.end(), words.begin(), words.end());
  // The words go to the tool as separate arguments with no shell in between, so they need no
  // quoting. The fixed SOURCE_DATE_EPOCH, 2023-11-14, keeps the manual page's date the same
  // whatever day the tests run.
  return e2e::run_process({.program = VESK_GRAMMAR_PATH,
                           .arguments = arguments,
                           .environment = {"SOURCE_DATE_EPOCH=1700000000"},
                           .stdout_setup = stdout_setup});
}

ProcessOutcome run_program(const std::vector<std::string>& arguments,
                           const std::filesystem::path& home) {
  // The first argument is both the name looked up and the child's argv[0], so `arguments` must not
  // be empty.
  return e2e::run_process({.program = on_path(arguments.front()),
                           .arguments = arguments,
                           .environment = plain_environment(home)});
}

void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Flushing here brings out a failed open or a full disk as an exception, before a child process
  // reads an incomplete file.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

void write_completion_scripts(const std::filesystem::path& directory) {
  const std::pair<const char*, const char*> scripts[] = {
      {"bash", "vesk.bash"}, {"zsh", "_vesk"}, {"fish", "vesk.fish"}};
  for (const auto& [shell, file] : scripts) {
    const ProcessOutcome outcome = run_tool({"completion", shell});
    // Stops before writing, so the output of a failed run is never saved as a completion script.
    if (outcome.exit_status != 0) throw std::runtime_error(outcome.err);
    write_file(directory / file, outcome.out);
  }
}

std::string shell_name(Shell shell) {
  switch (shell) {
    case Shell::BashWithPackage:
      return "bash with bash-completion";
    case Shell::BashAlone:
      return "bash alone";
    case Shell::Zsh:
      return "zsh";
    case Shell::Fish:
      break;
  }
  return "fish";
}

// Element i of the result belongs to lines[i]. Being sets, the offers lose their order and
// duplicates. Output of "@@", "start<tab>Begin", "stop", "@@" yields {start, stop} for the first
// line and an empty set for the second.
std::vector<std::set<std::string>> shell_offers(Shell shell,
                                                const std::filesystem::path& scripts_dir,
                                                const std::filesystem::path& work_dir,
                                                const std::vector<std::string>& lines) {
  const std::string drivers = VESK_GRAMMAR_SHELLS_DIR;
  std::vector<std::string> arguments;
  switch (shell) {
    case Shell::BashWithPackage:
    case Shell::BashAlone:
      arguments = {"bash",
                   "--norc",
                   "--noprofile",
                   drivers + "/complete_bash.sh",
                   (scripts_dir / "vesk.bash").string(),
                   shell == Shell::BashWithPackage ? "1" : "0",
                   work_dir.string()};
      break;
    case Shell::Zsh:
      arguments = {"zsh", "-f", drivers + "/complete_zsh.zsh", scripts_dir.string(),
                   work_dir.string()};
      break;
    case Shell::Fish:
      arguments = {"fish", "--no-config", drivers + "/complete_fish.fish",
                   (scripts_dir / "vesk.fish").string(), work_dir.string()};
      break;
  }
  // Each command line is passed as one argument, which preserves the trailing blank that stands
  // for an empty last word.
  arguments.insert(arguments.end(), lines.begin(), lines.end());
  const ProcessOutcome outcome = run_program(arguments, scripts_dir);
  if (!outcome.exited || outcome.exit_status != 0) {
    throw std::runtime_error(shell_name(shell) + " failed: " + outcome.err);
  }
  std::vector<std::set<std::string>> offers;
  std::stringstream out(outcome.out);
  std::string line;
  while (std::getline(out, line)) {
    // Trimming comes before the comparison so that a marker ending in a carriage return still
    // counts.
    line = trimmed(line);
    if (line == "@@") {
      offers.emplace_back();
      continue;
    }
    // Without a tab, find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('\t'));  // fish: the description follows a tab
    // The size check keeps a lone "/" from becoming empty.
    if (line.size() > 1 && line.back() == '/') line.pop_back();
    // Anything printed before the first marker belongs to no command line and is dropped.
    if (!offers.empty() && !line.empty()) offers.back().insert(line);
  }
  // A missing or extra marker would pair offers with the wrong command lines, so a count that
  // differs is an error that shows the raw output.
  if (offers.size() != lines.size()) {
    throw std::runtime_error(shell_name(shell) + " answered " + std::to_string(offers.size()) +
                             " of " + std::to_string(lines.size()) + " lines: " + outcome.out +
                             outcome.err);
  }
  return offers;
}

}  // namespace vesk::grammar_test
