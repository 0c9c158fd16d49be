// Every text that a parse of a command line can fail with, in one place: the matcher's own
// messages, the fixed texts of the conversion into records, and the usage tail that completes
// both. A word from the command line is shown quoted, with its control characters escaped and
// its stray bytes replaced, so that a message sends nothing to a terminal but text.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/engine/command_spec.hpp"

namespace vesk::cli::engine::messages {

// `text`, then the usage line of the command concerned and a pointer to its help:
// "...\n\nUsage: vesk setup <ID> [MODE]\n\nFor more information, try '--help'."
std::string with_usage(std::string_view text, std::string_view usage);

// Matching; `arg` is shown as usage shows it ("<ID>", "--timeout <TIMEOUT>").
std::string unrecognized_subcommand(std::string_view word, std::optional<std::string_view> similar);
std::string unexpected_argument(std::string_view word);
std::string value_for_flag(std::string_view value, const ArgSpec& flag);
std::string used_multiple_times(const ArgSpec& arg);
std::string value_missing(const ArgSpec& arg);
std::string invalid_number(std::string_view value, const ArgSpec& arg, std::string_view reason);
std::string invalid_utf8(const ArgSpec& arg);
std::string cannot_be_used_with(const ArgSpec& arg, const ArgSpec& other);
// `missing` in declaration order.
std::string required_arguments_missing(std::span<const ArgSpec* const> missing);
// `command_path` as usage starts it ("vesk live"); `subcommands` are listed unless hidden.
std::string subcommand_required(std::string_view command_path, Slice<CommandSpec> subcommands);

// The conversion of matched values into records.
std::string required_field_missing(std::string_view id);
std::string no_subcommand_chosen();
std::string subcommand_not_recognized(std::string_view name);

}  // namespace vesk::cli::engine::messages
