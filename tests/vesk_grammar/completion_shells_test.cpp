// One table of command lines, completed by the real shells with the scripts that vesk-grammar
// prints: bash (with and without the bash-completion package), zsh through a pseudo-terminal with
// a real Tab, and fish. Every shell must offer exactly what the grammar table says.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "expected_offers.hpp"
#include "scratch_directory.hpp"
#include "shell_words.hpp"
#include "tool_process.hpp"

namespace vesk::grammar_test {
namespace {

struct Row {
  std::string name;
  std::string line;  // words so far; a trailing blank completes an empty word
  std::function<Offers()> expected;
  // For a value joined to this option with "=": fish offers the whole word, option and value;
  // bash and zsh, for which "=" breaks the word, only the value.
  std::string joined_to = {};
};

Offers as_shown_by(Shell shell, const Row& row) {
  Offers offers = row.expected();
  if (shell != Shell::Fish || row.joined_to.empty()) return offers;
  Offers joined;
  for (const std::string& offer : offers) joined.insert(row.joined_to + "=" + offer);
  return joined;
}

// The files of the directory the shells complete in.
const Offers kFiles{"notes.txt", "drafts"};

std::vector<Row> table() {
  return {
      {"root", "vesk ", [] { return subcommands_of(command_at({})); }},
      {"root_prefix", "vesk li",
       [] { return starting_with(subcommands_of(command_at({})), "li"); }},
      {"root_options", "vesk -", [] { return options_of(command_at({})); }},
      {"no_hidden_command", "vesk hook", [] { return Offers{}; }},
      {"no_alias", "vesk deli", [] { return Offers{}; }},
      {"send", "vesk send ", [] { return Offers{}; }},
      {"send_options", "vesk send -", [] { return options_of(command_at({"send"})); }},
      {"send_flag_given", "vesk send target --deferred -",
       [] { return options_of(command_at({"send"}), {"deferred"}); }},
      {"send_through_alias", "vesk deliver target --",
       [] { return starting_with(options_of(command_at({"send"})), "--"); }},
      {"hidden_command_options", "vesk stash myid -",
       [] { return options_of(command_at({"stash"})); }},
      {"live", "vesk live ", [] { return subcommands_of(command_at({"live"})); }},
      {"live_prefix", "vesk live s",
       [] { return starting_with(subcommands_of(command_at({"live"})), "s"); }},
      {"live_start", "vesk live start ", [] { return Offers{}; }},
      {"live_start_options", "vesk live start waffle -",
       [] {
         return options_of(command_at({"live", "start"}));
       }},
      {"live_start_unsigned_value", "vesk live start waffle --period ", [] { return Offers{}; }},
      {"live_start_joined_value_given", "vesk live start --period=600 -",
       [] {
         return options_of(command_at({"live", "start"}), {"period"});
       }},
      {"live_signoff_m", "vesk live signoff myid -m ", [] { return Offers{}; }},
      {"live_signoff_options", "vesk live signoff myid -",
       [] {
         return options_of(command_at({"live", "signoff"}));
       }},
      {"live_signoff_m_given", "vesk live signoff myid -mdone -",
       [] {
         return options_of(command_at({"live", "signoff"}), {"message"});
       }},
      {"live_list_conflict", "vesk live list --all -",
       [] {
         return options_of(command_at({"live", "list"}), {"all"});
       }},
      {"live_list_conflict_other_way", "vesk live list --offline -",
       [] {
         return options_of(command_at({"live", "list"}), {"offline"});
       }},
      {"new_alarm_message_file", "vesk new-alarm --message-file ", [] { return kFiles; }},
      {"new_alarm_message_file_prefix", "vesk new-alarm --message-file no",
       [] { return starting_with(kFiles, "no"); }},
      {"new_alarm_message_file_joined", "vesk new-alarm me 10m --message-file=no",
       [] { return starting_with(kFiles, "no"); }, "--message-file"},
      {"live_start_unsigned_joined", "vesk live start waffle --period=", [] { return Offers{}; }},
      {"poll_unsigned_joined", "vesk poll --timeout=", [] { return Offers{}; }},
      // A command of the completion function that fails would end a shell with errexit on.
      {"send_after_target", "vesk send target ", [] { return Offers{}; }},
      {"new_alarm_before_list", "vesk new-alarm self 10m -",
       [] { return options_of(command_at({"new-alarm"})); }},
      {"new_alarm_list_started", "vesk new-alarm self 10m words -", [] { return Offers{}; }},
      {"after_double_dash", "vesk live stop -- -", [] { return Offers{}; }},
      {"after_help_flag", "vesk --help ", [] { return Offers{}; }},
      {"help_subcommand", "vesk help ", [] { return Offers{}; }},
  };
}

class CompletionShellsTest : public ::testing::TestWithParam<Shell> {};

TEST_P(CompletionShellsTest, OffersWhatTheGrammarTableSays) {
  const e2e::ScratchDirectory scripts;
  const e2e::ScratchDirectory work;
  write_completion_scripts(scripts.path());
  write_file(work.path() / "notes.txt", "");
  std::filesystem::create_directory(work.path() / "drafts");

  const std::vector<Row> rows = table();
  std::vector<std::string> lines;
  for (const Row& row : rows) lines.push_back(row.line);
  const std::vector<Offers> offers = shell_offers(GetParam(), scripts.path(), work.path(), lines);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(offers[i], as_shown_by(GetParam(), rows[i]))
        << rows[i].name << ": \"" << rows[i].line << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(Shells, CompletionShellsTest, ::testing::ValuesIn(kShells),
                         [](const auto& info) {
                           std::string name = shell_name(info.param);
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// Readline itself splits the words at "=" and puts the completion after the last one: a value
// joined to its option that holds a "=" of its own is completed there, without the part before
// it standing twice (once "--message-file=a=a\\=body.txt"). With and without the bash-completion
// package, typed into an interactive bash with a real Tab.
TEST(BashReadline, CompletesAJoinedValueThatHoldsAnEqualsSign) {
  const e2e::ScratchDirectory scripts;
  const e2e::ScratchDirectory work;
  write_completion_scripts(scripts.path());
  write_file(work.path() / "a=body.txt", "");
  for (const std::string package : {"0", "1"}) {
    const ProcessOutcome outcome =
        run_program({"zsh", "-f", std::string(VESK_GRAMMAR_SHELLS_DIR) + "/type_in_bash.zsh",
                     (scripts.path() / "vesk.bash").string(), package, work.path().string(),
                     "vesk new-alarm me 10m --message-file=a=b"},
                    scripts.path());
    ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "@@\nvesk new-alarm me 10m --message-file=a=body.txt \n")
        << "package " << package;
  }
}

// Help texts reach the fish script inside single quotes: fish must read back each text exactly,
// whatever backslashes and quotes it holds.
TEST(FishQuoting, ReadsBackEveryText) {
  const e2e::ScratchDirectory home;
  const std::vector<std::string> texts = {"a \\\\ pair", "ends in \\", "\\' escaped quote",
                                          "it's",        "C:\\dir",    "\\\\\\"};
  std::string script = "printf '%s\\n'";
  for (const std::string& text : texts) script += " " + grammar_tool::fish_single_quoted(text);
  const ProcessOutcome outcome = run_program({"fish", "--no-config", "-c", script}, home.path());
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
  std::string expected;
  for (const std::string& text : texts) expected += text + "\n";
  EXPECT_EQ(outcome.out, expected);
}

}  // namespace
}  // namespace vesk::grammar_test
