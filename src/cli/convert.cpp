#include "cli/convert.hpp"

#include <string>
#include <utility>
#include <variant>

namespace vesk::cli {

namespace {

using engine::MatchedArg;
using engine::MatchedLevel;

ParseFailure missing_required(std::string_view id) {
  return {ParseFailureKind::MissingRequired,
          "the following required argument was not provided: " + std::string(id)};
}

// The matched value of a required or defaulted field, or nothing.
const MatchedArg* value_of(const MatchedLevel& level, std::string_view id) {
  const MatchedArg* arg = level.find(id);
  return arg != nullptr && arg->present ? arg : nullptr;
}

// One overload per field type: each fills the field from the argument with the same identifier.
struct FieldConverter {
  const MatchedLevel& level;

  std::optional<ParseFailure> operator()(std::string_view id, Text& field) const {
    const MatchedArg* arg = value_of(level, id);
    if (arg == nullptr) return missing_required(id);
    field.assign(arg->text);
    return std::nullopt;
  }
  std::optional<ParseFailure> operator()(std::string_view id, OptionalText& field) const {
    if (const MatchedArg* arg = value_of(level, id)) field.emplace(arg->text);
    return std::nullopt;
  }
  std::optional<ParseFailure> operator()(std::string_view id, OptionalPath& field) const {
    if (const MatchedArg* arg = value_of(level, id)) field.emplace(std::string(arg->text));
    return std::nullopt;
  }
  std::optional<ParseFailure> operator()(std::string_view id, bool& field) const {
    const MatchedArg* arg = value_of(level, id);
    if (arg == nullptr) return missing_required(id);
    field = arg->flag;
    return std::nullopt;
  }
  std::optional<ParseFailure> operator()(std::string_view id, std::uint64_t& field) const {
    const MatchedArg* arg = value_of(level, id);
    if (arg == nullptr) return missing_required(id);
    field = arg->number;
    return std::nullopt;
  }
  std::optional<ParseFailure> operator()(std::string_view id, std::uint32_t& field) const {
    const MatchedArg* arg = value_of(level, id);
    if (arg == nullptr) return missing_required(id);
    // The matcher has already checked the 32-bit range.
    field = static_cast<std::uint32_t>(arg->number);
    return std::nullopt;
  }
  std::optional<ParseFailure> operator()(std::string_view id, OptionalU64& field) const {
    if (const MatchedArg* arg = value_of(level, id)) field = arg->number;
    return std::nullopt;
  }
  std::optional<ParseFailure> operator()(std::string_view id, TextList& field) const {
    if (const MatchedArg* arg = value_of(level, id)) {
      const auto items = level.list_items(*arg);
      field.assign(items.begin(), items.end());
    }
    return std::nullopt;
  }
  std::optional<ParseFailure> operator()(std::string_view, LiveCommands& field) const {
    return convert_live_commands(level.subcommand(), field);
  }
};

// Builds the fields in declaration order; the first that fails ends the conversion.
template <class Record>
std::optional<ParseFailure> fill_record(Record& record, const MatchedLevel& level) {
  std::optional<ParseFailure> failure;
  const FieldConverter convert{level};
  Record::for_each_field(record, [&](std::string_view id, auto& field) {
    if (!failure) failure = convert(id, field);
  });
  return failure;
}

// Compares the chosen name with the variants' names in declaration order; the first that is
// equal selects the variant.
template <class Variant, std::size_t... Index>
std::optional<ParseFailure> convert_variant(std::optional<MatchedLevel> chosen, Variant& out,
                                            std::index_sequence<Index...>) {
  if (!chosen) {
    return ParseFailure{ParseFailureKind::SubcommandMissing,
                        "a subcommand is required but one was not provided"};
  }
  const std::string_view name = chosen->name();
  std::optional<ParseFailure> failure;
  bool selected = false;
  const auto try_variant = [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
    if (selected || std::variant_alternative_t<I, Variant>::command_name != name) return;
    selected = true;
    failure = fill_record(out.template emplace<I>(), *chosen);
  };
  (try_variant(std::integral_constant<std::size_t, Index>{}), ...);
  if (!selected) {
    return ParseFailure{ParseFailureKind::UnknownSubcommand,
                        "the subcommand '" + std::string(name) + "' wasn't recognized"};
  }
  return failure;
}

template <class Variant>
std::optional<ParseFailure> convert_variant(std::optional<MatchedLevel> chosen, Variant& out) {
  return convert_variant(chosen, out, std::make_index_sequence<std::variant_size_v<Variant>>{});
}

template <class Variant, std::size_t... Index>
bool names_variant(std::string_view name, std::index_sequence<Index...>) {
  return ((std::variant_alternative_t<Index, Variant>::command_name == name) || ...);
}

}  // namespace

std::optional<ParseFailure> convert_commands(std::optional<MatchedLevel> chosen, Commands& out) {
  return convert_variant(chosen, out);
}

std::optional<ParseFailure> convert_live_commands(std::optional<MatchedLevel> chosen,
                                                  LiveCommands& out) {
  return convert_variant(chosen, out);
}

bool is_top_level_command(std::string_view name) {
  return names_variant<Commands>(name, std::make_index_sequence<std::variant_size_v<Commands>>{});
}

}  // namespace vesk::cli
