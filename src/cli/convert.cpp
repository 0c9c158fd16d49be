#include "cli/convert.hpp"

#include <string>
#include <utility>
#include <variant>

#include "cli/engine/parse_messages.hpp"
#include "cli/grammar/vesk_command.hpp"
#include "cli/path_bytes.hpp"
#include "cli/table_agreement.hpp"

namespace vesk::cli {

static_assert(each_record_matches_its_row<Commands, grammar::kTopLevelCommands>(),
              "the root's subcommands and the alternatives of Commands disagree");

namespace {

using engine::MatchedArg;
using engine::MatchedLevel;

// Where one conversion stands: the matched values it reads, and the failure that ends it.
struct Conversion {
  const MatchedLevel& level;
  std::optional<ParseFailure>& failure;
};

// The matched value of a required or defaulted field, or nothing.
const MatchedArg* value_of(const MatchedLevel& level, std::string_view id) {
  const MatchedArg* arg = level.find(id);
  return arg != nullptr && arg->present ? arg : nullptr;
}

// Records that the field `id` has no value, which ends the conversion.
bool missing_required(const Conversion& at, std::string_view id) {
  at.failure =
      ParseFailure{ParseFailureKind::MissingRequired, engine::messages::required_field_missing(id)};
  return false;
}

// One converter per field type, each filling the field from the argument with the same
// identifier and answering whether the conversion goes on. A failure is written into the
// conversion rather than returned, so that a record's fields compile to a short run of calls to
// these few functions, not to a copy of the conversion per field.
bool convert_field(const Conversion& at, std::string_view id, Text& field) {
  const MatchedArg* arg = value_of(at.level, id);
  if (arg == nullptr) return missing_required(at, id);
  field.assign(arg->text);
  return true;
}
bool convert_field(const Conversion& at, std::string_view id, OptionalText& field) {
  if (const MatchedArg* arg = value_of(at.level, id)) field.emplace(arg->text);
  return true;
}
bool convert_field(const Conversion& at, std::string_view id, OptionalPath& field) {
  if (const MatchedArg* arg = value_of(at.level, id)) field.emplace(path_from_bytes(arg->text));
  return true;
}
bool convert_field(const Conversion& at, std::string_view id, bool& field) {
  const MatchedArg* arg = value_of(at.level, id);
  if (arg == nullptr) return missing_required(at, id);
  field = arg->flag;
  return true;
}
bool convert_field(const Conversion& at, std::string_view id, std::uint64_t& field) {
  const MatchedArg* arg = value_of(at.level, id);
  if (arg == nullptr) return missing_required(at, id);
  field = arg->number;
  return true;
}
bool convert_field(const Conversion& at, std::string_view id, std::uint32_t& field) {
  const MatchedArg* arg = value_of(at.level, id);
  if (arg == nullptr) return missing_required(at, id);
  // The matcher has already checked the 32-bit range.
  field = static_cast<std::uint32_t>(arg->number);
  return true;
}
bool convert_field(const Conversion& at, std::string_view id, OptionalU64& field) {
  if (const MatchedArg* arg = value_of(at.level, id)) field = arg->number;
  return true;
}
bool convert_field(const Conversion& at, std::string_view id, TextList& field) {
  if (const MatchedArg* arg = value_of(at.level, id)) {
    const auto items = at.level.list_items(*arg);
    field.assign(items.begin(), items.end());
  }
  return true;
}
bool convert_field(const Conversion& at, std::string_view, LiveCommands& field) {
  at.failure = convert_live_commands(at.level.subcommand(), field);
  return !at.failure;
}

// Builds the fields in declaration order; the first that fails ends the conversion.
template <class Record>
void fill_record(Record& record, const Conversion& at) {
  bool going_on = true;
  for_each_field(record, [&](std::string_view id, auto& field) {
    going_on = going_on && convert_field(at, id, field);
  });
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
  std::optional<ParseFailure> failure;
  const Conversion at{*chosen, failure};
  const std::size_t position = chosen->position();
  const auto fill_if_chosen = [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
    if (position != I) return false;
    fill_record(out.template emplace<I>(), at);
    return true;
  };
  if (!(fill_if_chosen(std::integral_constant<std::size_t, Index>{}) || ...)) {
    failure = ParseFailure{ParseFailureKind::UnknownSubcommand,
                           engine::messages::subcommand_not_recognized(chosen->name())};
  }
  return failure;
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
