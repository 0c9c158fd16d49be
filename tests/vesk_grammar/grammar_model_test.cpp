// The model of the grammar: written, read back and written again it is the same document; read,
// it parses every probe line as vesk's records do; and each kind of bad model is refused with
// what is wrong and where.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "cli/grammar/vesk_command.hpp"
#include "cli/text_form.hpp"
#include "grammar_model.hpp"
#include "json_form.hpp"
#include "model_reading.hpp"
#include "tree_parse.hpp"
#include "vesk/grammar.hpp"
#include "witness_search.hpp"

namespace vesk::grammar_test {
namespace {

using cli::grammar::kVesk;
using grammar_tool::LoadedGrammar;
using grammar_tool::ModelError;

// Written anew from kVesk on each call, so an edit made for one bad model never shows in the next.
std::string builtin_model() {
  return grammar_tool::model_document(kVesk);
}

// Gives the grammar of a successful reading, or throws the described error so that the test fails
// with the reason. The reference leads into what `reading` holds, so callers keep the reading in a
// variable for as long as they use the grammar.
const LoadedGrammar& loaded(const grammar_tool::ModelReading& reading) {
  if (const auto* error = std::get_if<ModelError>(&reading)) {
    throw std::runtime_error(grammar_tool::describe(*error, "model"));
  }
  return *std::get<0>(reading);
}

// Comparing the two documents as text covers whatever the model writes, with no list of members to
// keep up to date here. The version is checked apart, through its own accessor.
TEST(GrammarModelTest, ReadBackAndWrittenAgainIsTheSameDocument) {
  const std::string model = builtin_model();
  const auto reading = grammar_tool::model_from_text(model);
  EXPECT_EQ(grammar_tool::model_document(loaded(reading).root()), model);
  EXPECT_EQ(loaded(reading).vesk_version(), kVesk.version);
}

// What `vesk-grammar parse [--json]` prints for the built-in grammar, without the line break.
std::string builtin_parse(const std::vector<std::string_view>& args, bool json) {
  // The expected side comes from parse_cli and the forms of its typed records, not from the tree
  // parser that the test compares with it.
  const cli::ParseOutcome outcome = cli::parse_cli(args);
  if (json) return grammar_tool::json_form(outcome);
  if (const auto* failure = std::get_if<cli::ParseFailure>(&outcome)) {
    return std::string(cli::to_string(failure->kind)) + "\n" + failure->message;
  }
  const auto& command = std::get<cli::Cli>(outcome).command;
  // A line can parse to a record that has no command, as `vesk --` does; its text is None.
  return command ? cli::text_form(*command) : "None";
}

// Appends the probe lines of `command`, then those of the commands below it, depth first. `names`
// is the path from the root to `command`, empty for the root itself. Hidden subcommands are walked
// too, since nothing here leaves them out.
void every_command(const cli::engine::CommandSpec& command, std::vector<std::string>& names,
                   std::vector<std::vector<std::string>>& lines) {
  for (auto& line : grammar_tool::probe_lines(kVesk, names)) lines.push_back(std::move(line));
  for (const cli::engine::CommandSpec& sub : command.subcommands) {
    names.emplace_back(sub.name);
    every_command(sub, names, lines);
    // Undoes the push above, so that the next sibling starts from the parent's path: after `live
    // start` the path is `live` again.
    names.pop_back();
  }
}

TEST(GrammarModelTest, ParsesEveryProbeLineAsTheRecordsDo) {
  const auto reading = grammar_tool::model_from_text(builtin_model());
  const LoadedGrammar& grammar = loaded(reading);
  // Lines written by hand beside the generated probes: a bare root, `--` at two levels, help
  // before and after a command, a misspelt subcommand, bytes that are not UTF-8, a repeated flag
  // and two flags together.
  std::vector<std::vector<std::string>> lines = {
      {"vesk"},
      {"vesk", "--"},
      {"vesk", "--version"},
      {"vesk", "help", "live", "start"},
      {"vesk", "live", "help"},
      {"vesk", "live"},
      {"vesk", "live", "--", "start"},
      {"vesk", "live", "strat"},
      {"vesk", "send", "t", "\xff"},
      {"vesk", "new-alarm", "me", "10m", "--message-file", "/tmp/\xff", "a", "b"},
      {"vesk", "list", "--all", "--all"},
      {"vesk", "live", "list", "--all", "--offline"},
  };
  std::vector<std::string> names;
  every_command(kVesk, names, lines);
  // Only 12 lines are written by hand, so this fails if the probe search yields few or none and
  // the loop below would prove little.
  ASSERT_GT(lines.size(), 400u);
  std::size_t records = 0;
  for (const std::vector<std::string>& line : lines) {
    // The views point into the strings of `line`, which `lines` keeps unchanged during the loop.
    const std::vector<std::string_view> args(line.begin(), line.end());
    const grammar_tool::TreeOutcome outcome = grammar_tool::parse_with(grammar.tree(), args);
    records += outcome.is_record() ? 1 : 0;
    // For a refusal the text holds both the kind and the message, so the two parsers must agree on
    // the wording too. A mismatch also prints the number of words in the line.
    EXPECT_EQ(grammar_tool::text_of(outcome), builtin_parse(args, false)) << line.size();
    EXPECT_EQ(grammar_tool::json_of(outcome), builtin_parse(args, true)) << line.size();
  }
  // The probes reach records, not only refusals.
  EXPECT_GT(records, lines.size() / 3);
}

// One malformed document and the error it must give. A `where` of just "root" accepts any place
// below the root, for edits whose exact place the row does not fix.
struct BadModel {
  std::string name;
  std::string text;
  std::string where;  // the start of ModelError::where
  std::string what;   // a part of ModelError::what
};

// GoogleTest finds this overload by the argument's type and prints the name; without it a failure
// would dump the raw bytes of the struct.
void PrintTo(const BadModel& model, std::ostream* out) {
  *out << model.name;
}

// The built-in model with the first `from` replaced by `to`.
std::string edited(const std::string& from, const std::string& to) {
  std::string model = builtin_model();
  const std::size_t at = model.find(from);
  // Without this check, a change in how the model is written would leave the text unedited, and
  // the row would hold a valid model.
  if (at == std::string::npos) throw std::logic_error("no " + from);
  return model.replace(at, from.size(), to);
}

// The same for the first `from` after the first `anchor`.
std::string edited_after(const std::string& anchor, const std::string& from,
                         const std::string& to) {
  std::string model = builtin_model();
  // If the anchor is missing, the inner find gives npos, and a search that starts at npos finds
  // nothing, so the one check below covers both texts.
  const std::size_t at = model.find(from, model.find(anchor));
  if (at == std::string::npos) throw std::logic_error("no " + from);
  return model.replace(at, from.size(), to);
}

// Runs while GoogleTest collects the parameters, before any test body, so a throw from edited
// shows up there and not as one failed row.
std::vector<BadModel> bad_models() {
  // Brackets that match, 100000 deep: the JSON is well formed and only its depth is wrong, so the
  // reader has to limit nesting itself.
  std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The array stays unclosed, because two rows finish it differently: too_many_arguments closes it
  // after all the entries, root_with_arguments cuts it after the first entry and closes it there.
  std::string many_args = "\"arguments\": [";
  // Seventeen entries, one more than the limit of 16 that the row expects. Their identifiers and
  // long names run from a0 to a16, so no two clash.
  for (int i = 0; i < 17; ++i) {
    many_args +=
        std::string(i ? ", " : "") + R"({"id": "a)" + std::to_string(i) +
        R"(", "form": "flag", "long": "a)" + std::to_string(i) +
        R"(", "short": null, "value_name": null, "type": "flag", "range": null, "default": null, "required": false, "conflicts_with": null, "help": "", "position": null})";
  }
  return {
      {"empty", "", "line 1, column 1", "not JSON"},
      {"not_json", "{\"schema\": tru}", "line 1, column", "not JSON"},
      {"deep_nesting", deep, "the document", "nested deeper"},
      {"duplicate_key",
       edited(R"("schema_version": 1,)", R"("schema_version": 1, "schema_version": 1,)"),
       "the document", "\"schema_version\" stands twice"},
      {"newer_schema", edited(R"("schema_version": 1,)", R"("schema_version": 2,)"),
       "the document.schema_version", "newer than this vesk-grammar reads (1)"},
      {"huge_schema_version",
       edited(R"("schema_version": 1,)", R"("schema_version": 184467440737095516160000,)"),
       "the document.schema_version", "not a schema version"},
      {"number_beyond_a_double", edited(R"("schema_version": 1,)", R"("schema_version": 1e400,)"),
       "the document", "number overflow"},
      {"fractional_schema_version", edited(R"("schema_version": 1,)", R"("schema_version": 1.5,)"),
       "the document.schema_version", "not a schema version"},
      {"other_schema", edited(R"("vesk-grammar-model")", R"("other")"), "the document.schema",
       "not \"vesk-grammar-model\""},
      {"missing_member", edited(R"("hidden": false,)", ""), "root \"vesk\"",
       "the member \"hidden\" is missing"},
      {"ill_typed_member", edited(R"("hidden": false,)", R"("hidden": "no",)"),
       "root \"vesk\".hidden", "is a string, not a boolean"},
      {"unknown_member", edited(R"("hidden": false,)", R"("hidden": false, "colour": 1,)"),
       "root \"vesk\"", "unknown member \"colour\""},
      {"control_byte_in_name", edited(R"("name": "setup")", R"("name": "se\u0007tup")"),
       "root \"vesk\".subcommands[0].name", "a control character"},
      {"control_bytes_in_help", edited(R"("about": "Register)", R"("about": "\u001b[2JRegister)"),
       "root \"vesk\".subcommands[0] \"setup\".about", "holds a control character"},
      {"line_break_in_a_default", edited(R"("default": "listen")", R"("default": "lis\nten")"),
       "root \"vesk\".subcommands[0] \"setup\".arguments[1] \"mode\".default",
       "holds a control character"},
      {"non_utf8_in_help",
       edited(R"("about": "Register)",
              "\"about\": \"Reg\xff"
              "ister"),
       "line ", "not JSON"},
      {"two_arguments_of_one_name", edited(R"("id": "mode",)", R"("id": "id",)"),
       "root \"vesk\".subcommands[0] \"setup\".arguments[1] \"id\".id",
       "also the identifier of root \"vesk\".subcommands[0] \"setup\".arguments[0] \"id\""},
      {"two_subcommands_of_one_name", edited(R"("name": "poll")", R"("name": "setup")"),
       "root \"vesk\".subcommands[1] \"setup\"", "as an earlier subcommand is"},
      {"subcommand_named_help", edited(R"("name": "poll")", R"("name": "help")"),
       "root \"vesk\".subcommands[1] \"help\".name", "the engine gives"},
      {"unknown_type", edited(R"("type": "text")", R"("type": "float")"),
       "root \"vesk\".subcommands[0] \"setup\".arguments[0] \"id\".type", "not one of"},
      {"default_not_a_number", edited(R"("default": "500")", R"("default": "5x")"), "root",
       "invalid digit"},
      {"default_too_large",
       edited(R"("default": "500")", R"("default": "99999999999999999999999999")"), "root",
       "too large"},
      {"wrong_position", edited(R"("position": 1)", R"("position": 18446744073709551615)"),
       "root \"vesk\".subcommands[0] \"setup\".arguments[1] \"mode\".position", "is not 1"},
      {"long_name_not_derived", edited(R"("long": "all")", R"("long": "every")"), "root",
       "the identifier with"},
      {"short_h", edited(R"("short": "m")", R"("short": "h")"), "root",
       "which the engine takes itself"},
      {"too_many_arguments", edited(R"("arguments": [],)", many_args + "],"), "root \"vesk\"",
       "more than the 16"},
      {"conflict_with_nothing", edited(R"("conflicts_with": "all")", R"("conflicts_with": "none")"),
       "root", "names no other argument"},
      {"positional_after_list",
       edited_after(R"("name": "context-save")", R"("form": "positional")", R"("form": "list")"),
       "root \"vesk\".subcommands[15] \"live\".subcommands[6] \"context-save\".arguments[1]",
       "follows a list"},
      {"root_with_arguments",
       edited(R"("arguments": [],)", many_args.substr(0, many_args.find("}, ") + 1) + "],"),
       "root.arguments", "takes no arguments"},
  };
}

class BadModelTest : public ::testing::TestWithParam<BadModel> {};

TEST_P(BadModelTest, IsRefusedWithWhatAndWhere) {
  const BadModel& model = GetParam();
  const auto reading = grammar_tool::model_from_text(model.text);
  const auto* error = std::get_if<ModelError>(&reading);
  // Ends the test when the bad model was accepted, before the null pointer is used below.
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->where.starts_with(model.where)) << error->where;
  EXPECT_NE(error->what.find(model.what), std::string::npos) << error->what;
}

// The row's name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores and no name twice.
INSTANTIATE_TEST_SUITE_P(Models, BadModelTest, ::testing::ValuesIn(bad_models()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vesk::grammar_test
