/*
 * Builds an argument vector and a set of environment variables from the input, has the runner
 * parse both, and checks the result it returns. decode sorts the pieces into the two parts of a
 * RunnerInput; check_run_options then looks at which alternative came back and applies the rule
 * for that one: line breaks in an error, control characters in a failure, a reason for help, or
 * consistent limits in a configured run through check_configuration. Other alternatives pass
 * unchecked. describe adds the whole decoded input to each violation's detail.
 */
#include "run_options_property.hpp"

#include <array>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "fuzz_input.hpp"
#include "runner/environment_variables.hpp"
#include "runner/options/parse_run_options.hpp"

namespace vesk::fuzz {

namespace {

constexpr char kVariableMarker = '\x01';

// decode picks by index, so adding, removing or reordering names changes which variable a saved
// input sets.
constexpr std::array<std::string_view, 9> kVariableNames{
    runner::variables::kUnstable, runner::variables::kNoCapture,
    runner::variables::kShuffle,  runner::variables::kShuffleSeed,
    runner::variables::kTimeUnit, runner::variables::kTimeIntegration,
    runner::variables::kTimeDoc,  runner::variables::kThreads,
    runner::variables::kMinStack};

struct RunnerInput {
  std::vector<std::string> argv{"cli_parse"};
  std::map<std::string, std::string, std::less<>> variables;
};

RunnerInput decode(std::string_view input) {
  RunnerInput decoded;
  for (const std::string_view piece : split_at_nul(input)) {
    if (!piece.empty() && piece.front() == kVariableMarker) {
      // A marker without a pick byte names no variable and is dropped.
      if (piece.size() < 2) continue;
      const auto pick = static_cast<unsigned char>(piece[1]);
      // A pick byte of 0x0a selects 10 % 9 = 1, kNoCapture. When two pieces pick the same
      // variable, the later value wins.
      decoded.variables.insert_or_assign(std::string(kVariableNames[pick % kVariableNames.size()]),
                                         std::string(piece.substr(2)));
    } else {
      decoded.argv.emplace_back(piece);
    }
  }
  return decoded;
}

// Whether `word` can ask for help in some position: -h or --help, the one-letter long form
// --h, or a cluster of short options that holds an h.
bool may_spell_help(std::string_view word) {
  if (word == "--help" || word == "--h") return true;
  // An h anywhere in the cluster is enough, so "-qh" counts; a lone "-" and longer long options
  // such as "--show" do not.
  return word.size() >= 2 && word[0] == '-' && word[1] != '-' &&
         word.find('h') != std::string_view::npos;
}

std::string describe(const RunnerInput& decoded) {
  std::string text;
  for (const std::string& word : decoded.argv) text += "[" + printable(word) + "]";
  for (const auto& [name, value] : decoded.variables) text += " " + name + "=" + printable(value);
  return text;
}

std::optional<Violation> check_configuration(const runner::RunOptions& options,
                                             const RunnerInput& decoded) {
  if (options.test_threads && *options.test_threads == 0) {
    return Violation{"run_options.zero_test_threads", describe(decoded)};
  }
  if (options.time_options) {
    for (const runner::TimeLimits& limits :
         {options.time_options->unit, options.time_options->integration,
          options.time_options->doc}) {
      // Equal warn and critical limits pass.
      if (limits.warn > limits.critical) {
        return Violation{"run_options.warn_above_critical", describe(decoded)};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Violation> check_run_options(std::string_view input) {
  const RunnerInput decoded = decode(input);
  const runner::ParseRunOptionsResult result = runner::parse_run_options(
      decoded.argv,
      runner::read_runner_environment(runner::Environment(decoded.variables)).settings);

  if (const auto* error = std::get_if<runner::OptionsError>(&result)) {
    if (error->message.find_first_of("\r\n") != std::string::npos) {
      return Violation{"run_options.error_has_line_break",
                       describe(decoded) + " gave the error " + printable(error->message)};
    }
    return std::nullopt;
  }
  if (const auto* failure = std::get_if<runner::InternalFailure>(&result)) {
    // The message echoes a variable's value; a raw control character in it would reach the
    // terminal of whoever reads the error.
    for (const char c : failure->message) {
      const auto byte = static_cast<unsigned char>(c);
      // A line feed is refused here as well, since 10 is below 0x20.
      if (byte < 0x20 || byte == 0x7f) {
        return Violation{"run_options.failure_has_control_character",
                         describe(decoded) + " gave the failure " + printable(failure->message)};
      }
    }
    return std::nullopt;
  }
  if (std::holds_alternative<runner::HelpRequested>(result)) {
    // The program name at index 0 is skipped; one word that could spell help is enough to justify
    // the result.
    for (std::size_t i = 1; i < decoded.argv.size(); ++i) {
      if (may_spell_help(decoded.argv[i])) return std::nullopt;
    }
    return Violation{"run_options.help_without_help_word", describe(decoded)};
  }
  if (const auto* run = std::get_if<runner::ConfiguredRun>(&result)) {
    return check_configuration(run->options, decoded);
  }
  return std::nullopt;
}

}  // namespace vesk::fuzz
