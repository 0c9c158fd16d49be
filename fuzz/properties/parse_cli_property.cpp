/*
 * Runs the command-line parser twice on one word list and checks what comes out of both the
 * failing and the succeeding path. check_parse_cli builds the words from the input, compares the
 * two outcomes, and then branches: a failure has its message checked for control characters and
 * bad UTF-8, a record has its command's text form checked for line breaks and bad UTF-8. The first
 * broken property is returned, with describe and describe_words turning words and outcomes into
 * escaped text for the detail.
 */
#include "parse_cli_property.hpp"

#include <string>
#include <variant>
#include <vector>

#include "cli/text_form.hpp"
#include "fuzz_input.hpp"
#include "utf8_decoding.hpp"
#include "vesk/grammar.hpp"

namespace vesk::fuzz {

namespace {

std::string describe(const cli::ParseOutcome& outcome) {
  if (const auto* failure = std::get_if<cli::ParseFailure>(&outcome)) {
    return "failure " + std::string(cli::to_string(failure->kind)) + ": " +
           printable(failure->message);
  }
  const auto& command = std::get<cli::Cli>(outcome).command;
  // The not_repeatable report can reach this with a record that has no command, so the command is
  // tested before it is dereferenced.
  return command ? "record " + printable(cli::text_form(*command)) : "record without command";
}

std::string describe_words(const std::vector<std::string_view>& args) {
  std::string text;
  for (const std::string_view word : args) text += "[" + printable(word) + "]";
  return text;
}

// Whether a failure's message could move a terminal's cursor or send it a control sequence: every
// echoed word has its control characters escaped, so only the message's own line feeds remain.
bool has_control_character(std::string_view message) {
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    // A tab counts as a control character here, a line feed does not, and bytes from 0x80 up pass,
    // since the UTF-8 check in check_parse_cli judges them.
    if ((byte < 0x20 && c != '\n') || byte == 0x7f) return true;
  }
  return false;
}

}  // namespace

std::optional<Violation> check_parse_cli(std::string_view input) {
  std::vector<std::string_view> args{"vesk"};
  for (const std::string_view word : split_at_nul(input)) args.push_back(word);

  const cli::ParseOutcome first = cli::parse_cli(args);
  const cli::ParseOutcome second = cli::parse_cli(args);
  if (first != second) {
    return Violation{"parse_cli.not_repeatable", describe_words(args) + " gave " + describe(first) +
                                                     ", then " + describe(second)};
  }
  const auto* record = std::get_if<cli::Cli>(&first);
  if (record == nullptr) {
    const std::string& message = std::get<cli::ParseFailure>(first).message;
    if (has_control_character(message)) {
      return Violation{"parse_cli.message_control_character",
                       describe_words(args) + " gave " + describe(first)};
    }
    if (!is_valid_utf8(message)) {
      return Violation{"parse_cli.message_invalid_utf8",
                       describe_words(args) + " gave " + describe(first)};
    }
    return std::nullopt;
  }
  if (!record->command) {
    // Only "--" alone reaches the root's end with a word given and no subcommand chosen.
    if (args.size() == 2 && args[1] == "--") return std::nullopt;
    return Violation{"parse_cli.record_without_command", describe_words(args)};
  }
  const std::string form = cli::text_form(*record->command);
  // Stricter than for a failure message: here a line feed counts as a fault as well.
  if (form.find_first_of("\r\n") != std::string::npos) {
    return Violation{"parse_cli.text_form_line_break",
                     describe_words(args) + " renders as " + printable(form)};
  }
  if (!is_valid_utf8(form)) {
    return Violation{"parse_cli.text_form_invalid_utf8",
                     describe_words(args) + " renders as " + printable(form)};
  }
  return std::nullopt;
}

}  // namespace vesk::fuzz
