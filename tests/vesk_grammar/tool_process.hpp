// Running vesk-grammar, the shells and the linters as child processes for the tests.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "child_process.hpp"

namespace vesk::grammar_test {

using e2e::ProcessOutcome;

// PATH of the machine, HOME in `home`, and nothing else.
std::vector<std::string> plain_environment(const std::filesystem::path& home);

// vesk-grammar with `words` after its name.
ProcessOutcome run_tool(const std::vector<std::string>& words,
                        e2e::StdoutSetup stdout_setup = e2e::StdoutSetup::Pipe);

// A program found on PATH, e.g. {"mandoc", "-T", "lint", file}.
ProcessOutcome run_program(const std::vector<std::string>& arguments,
                           const std::filesystem::path& home);

// `text` written to `path`.
void write_file(const std::filesystem::path& path, const std::string& text);

// The three completion scripts, written by vesk-grammar into `directory` under the names the
// shells load them by: vesk.bash, _vesk and vesk.fish.
void write_completion_scripts(const std::filesystem::path& directory);

enum class Shell { BashWithPackage, BashAlone, Zsh, Fish };
inline constexpr Shell kShells[] = {Shell::BashWithPackage, Shell::BashAlone, Shell::Zsh,
                                    Shell::Fish};
std::string shell_name(Shell shell);

// What `shell` offers for each command line of `lines` (words separated by single blanks, a
// trailing blank for an empty last word), run in `work_dir` with the scripts of `scripts_dir`.
// A file name offered with a trailing "/" is taken without it.
std::vector<std::set<std::string>> shell_offers(Shell shell,
                                                const std::filesystem::path& scripts_dir,
                                                const std::filesystem::path& work_dir,
                                                const std::vector<std::string>& lines);

}  // namespace vesk::grammar_test
