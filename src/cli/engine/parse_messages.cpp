/*
 * Builds the failure texts of a command-line parse as owned strings, keeping no state between
 * calls. One function makes the body of a message, and with_usage then appends the usage tail,
 * which none of the bodies carries by itself. Words typed by the user pass through quoted, while
 * declared arguments are shown through argument_display.
 */
#include "cli/engine/parse_messages.hpp"

#include "cli/engine/help.hpp"
#include "cli/engine/values.hpp"
#include "common/concat.hpp"
#include "common/control_escapes.hpp"

namespace vesk::cli::engine::messages {

namespace {

std::string quoted(std::string_view word) {
  return concat({"'", displayable_bytes(word), "'"});
}

}  // namespace

std::string with_usage(std::string_view text, std::string_view usage) {
  return concat({text, "\n\nUsage: ", usage, "\n\nFor more information, try '--help'."});
}

// `similar` goes in verbatim, without the escaping that `word` gets, so it has to be a declared
// name; nullopt leaves the tip out.
std::string unrecognized_subcommand(std::string_view word,
                                    std::optional<std::string_view> similar) {
  std::string text = concat({"unrecognized subcommand ", quoted(word)});
  if (similar) text += concat({"\n\n  tip: a similar subcommand exists: '", *similar, "'"});
  return text;
}

std::string unexpected_argument(std::string_view word) {
  std::string text = concat({"unexpected argument ", quoted(word), " found"});
  // For `-x` the tip says to use '-- -x'. A lone `-` gets no tip, because is_dash_word does not
  // count it.
  if (is_dash_word(word)) {
    text += concat(
        {"\n\n  tip: to pass ", quoted(word), " as a value, use '-- ", displayable_bytes(word), "'"});
  }
  return text;
}

std::string value_for_flag(std::string_view value, const ArgSpec& flag) {
  return concat({"unexpected value ", quoted(value), " for '", argument_display(flag),
                 "' found; no more were expected"});
}

std::string used_multiple_times(const ArgSpec& arg) {
  return concat({"the argument '", argument_display(arg), "' cannot be used multiple times"});
}

std::string value_missing(const ArgSpec& arg) {
  return concat({"a value is required for '", argument_display(arg), "' but none was supplied"});
}

std::string invalid_number(std::string_view value, const ArgSpec& arg, std::string_view reason) {
  return concat({"invalid value ", quoted(value), " for '", argument_display(arg), "': ", reason});
}

std::string invalid_utf8(const ArgSpec& arg) {
  return concat({"invalid UTF-8 was found in the value of '", argument_display(arg), "'"});
}

std::string cannot_be_used_with(const ArgSpec& arg, const ArgSpec& other) {
  return concat({"the argument '", argument_display(arg), "' cannot be used with '",
                 argument_display(other), "'"});
}

// The pointers are dereferenced unchecked, so none may be null. An empty span would leave the
// heading with nothing below it.
std::string required_arguments_missing(std::span<const ArgSpec* const> missing) {
  std::string text = "the following required arguments were not provided:";
  for (const ArgSpec* arg : missing) text += concat({"\n  ", argument_display(*arg)});
  return text;
}

std::string subcommand_required(std::string_view command_path, Slice<CommandSpec> subcommands) {
  std::string names;
  for (const CommandSpec& sub : subcommands) {
    // Skipping before the separator is added keeps a hidden entry from leaving a stray comma:
    // `start`, a hidden one and `stop` give "start, stop".
    if (sub.hidden) continue;
    names += names.empty() ? "" : ", ";
    names += sub.name;
  }
  return concat({"'", command_path, "' requires a subcommand but one was not provided\n",
                 "  [subcommands: ", names, "]"});
}

// The identifier is shown as declared, so the text ends in `self_id` and not in `<SELF_ID>`.
std::string required_field_missing(std::string_view id) {
  return concat({"the following required argument was not provided: ", id});
}

std::string no_subcommand_chosen() {
  return "a subcommand is required but one was not provided";
}

std::string subcommand_not_recognized(std::string_view name) {
  return concat({"the subcommand '", name, "' wasn't recognized"});
}

}  // namespace vesk::cli::engine::messages
