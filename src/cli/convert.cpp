#include "cli/convert.hpp"

#include <iterator>
#include <string>
#include <utility>
#include <variant>

#include "cli/engine/parse_messages.hpp"
#include "cli/grammar/vesk_command.hpp"
#include "cli/table_agreement.hpp"

namespace vesk::cli {

static_assert(records_match_table<Commands>(grammar::kVesk.subcommands),
              "the root's subcommands and the alternatives of Commands disagree");

namespace {

using engine::MatchedArg;
using engine::MatchedLevel;

ParseFailure missing_required(std::string_view id) {
  return {ParseFailureKind::MissingRequired, engine::messages::required_field_missing(id)};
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
  for_each_field(record, [&](std::string_view id, auto& field) {
    if (!failure) failure = convert(id, field);
  });
  return failure;
}

// Fills the alternative at `Index` from the matched values of its subcommand.
template <class Variant, std::size_t Index>
std::optional<ParseFailure> fill_alternative(Variant& out, const MatchedLevel& level) {
  return fill_record(out.template emplace<Index>(), level);
}

// The chosen subcommand's position among its command's subcommands selects the variant: the
// command table and the records agree position by position (table_agreement.hpp). A position
// beyond the variants can only come from a tree other than vesk's own.
template <class Variant, std::size_t... Index>
std::optional<ParseFailure> convert_variant(std::optional<MatchedLevel> chosen, Variant& out,
                                            std::index_sequence<Index...>) {
  if (!chosen) {
    return ParseFailure{ParseFailureKind::SubcommandMissing,
                        engine::messages::no_subcommand_chosen()};
  }
  using Fill = std::optional<ParseFailure> (*)(Variant&, const MatchedLevel&);
  static constexpr Fill kFills[] = {&fill_alternative<Variant, Index>...};
  const std::size_t position = chosen->position();
  if (position >= std::size(kFills)) {
    return ParseFailure{ParseFailureKind::UnknownSubcommand,
                        engine::messages::subcommand_not_recognized(chosen->name())};
  }
  return kFills[position](out, *chosen);
}

template <class Variant>
std::optional<ParseFailure> convert_variant(std::optional<MatchedLevel> chosen, Variant& out) {
  return convert_variant(chosen, out, std::make_index_sequence<std::variant_size_v<Variant>>{});
}

}  // namespace

std::optional<ParseFailure> convert_commands(std::optional<MatchedLevel> chosen, Commands& out) {
  return convert_variant(chosen, out);
}

std::optional<ParseFailure> convert_live_commands(std::optional<MatchedLevel> chosen,
                                                  LiveCommands& out) {
  return convert_variant(chosen, out);
}

}  // namespace vesk::cli
