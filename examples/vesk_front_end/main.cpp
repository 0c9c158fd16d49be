// vesk's entry: its own command line through vesk's grammar, then the subcommand it names.
//   help or version: the text on standard output, status 0
//   a fault in the words: the message on standard error, status 2
//   a command: its subcommand's status
#include <cstdio>
#include <string_view>
#include <variant>
#include <vector>

#include <vesk/grammar.hpp>

#include "subcommands.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string_view> words(argv, argv + argc);
  const vesk::cli::ParseOutcome outcome = vesk::cli::parse_cli(words);

  if (const auto* failure = std::get_if<vesk::cli::ParseFailure>(&outcome)) {
    const bool informational = vesk::cli::is_informational(failure->kind);
    // The message is the text alone; the line is the caller's to end.
    std::fprintf(informational ? stdout : stderr, "%s\n", failure->message.c_str());
    return informational ? 0 : 2;
  }
  const vesk::cli::Cli& cli = std::get<vesk::cli::Cli>(outcome);
  if (!cli.command) return 0;  // "vesk --": nothing asked
  return std::visit([](const auto& command) { return vesk_front_end::run(command); }, *cli.command);
}
