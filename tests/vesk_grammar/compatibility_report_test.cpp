// vesk-grammar's model commands as a process: a model or an accept list that is not valid is one
// line on standard error with status 2 and no output; an accepted break passes while an
// unintended one fails, and an entry that matches nothing is reported as stale; hostile names
// stay inside their Markdown cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/grammar/vesk_command.hpp"
#include "common/control_escapes.hpp"
#include "grammar_model.hpp"
#include "scratch_directory.hpp"
#include "tool_process.hpp"

namespace vesk::grammar_test {
namespace {

// Gives the built-in grammar's model with the first occurrence of `from` replaced. A missing
// `from` throws, so a change in the model's layout cannot leave a test working on an unedited
// model.
std::string model_with(const std::string& from, const std::string& to) {
  std::string model = grammar_tool::model_document(cli::grammar::kVesk);
  const std::size_t at = model.find(from);
  if (at == std::string::npos) throw std::logic_error("no " + from);
  return model.replace(at, from.size(), to);
}

// One line on standard error, naming the program, with no byte below 0x20 but its line break.
void expect_one_error_line(const ProcessOutcome& outcome, const std::string& start) {
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.exit_status, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_TRUE(outcome.err.starts_with("vesk-grammar: " + start)) << outcome.err;
  EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
  // The range stops before the last byte, so together with the count of 1 above the only line
  // break must be the final one. The cast keeps bytes from 0x80 up, which are negative in a signed
  // char, from counting as control characters.
  EXPECT_TRUE(std::none_of(outcome.err.begin(), outcome.err.end() - 1, [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  })) << outcome.err;
}

TEST(CompatibilityReportTest, BadModelsAreOneErrorLineWithStatus2) {
  e2e::ScratchDirectory work;
  const std::string bad = (work.path() / "bad.json").string();
  // The raw escape byte and the invalid UTF-8 byte 0xFF would break the one-line check if the
  // message repeated them unescaped.
  write_file(bad, "{\n  \"schema\": \"\x1b[31m\xff\"}");
  const std::string missing = (work.path() / "missing\x1b[31m.json").string();
  const std::string good = (work.path() / "good.json").string();
  write_file(good, grammar_tool::model_document(cli::grammar::kVesk));
  // The rows cover a malformed file, a missing file and a directory given as the model, and for
  // diff a bad file in first and in second place.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"parse", "--model", bad, "live"},
        {"parse", "--model", missing},
        {"parse", "--model", work.path().string(), "x"},
        {"diff", bad},
        {"diff", good, missing}}) {
    SCOPED_TRACE(words.front());
    // The file to blame follows --model in a parse command and is the last word of a diff: for
    // {"diff", good, missing} it is `missing`. Its name is expected in escaped form, since one of
    // them holds an escape byte.
    const std::string file = words[0] == "parse" ? words[2] : words.back();
    expect_one_error_line(run_tool(words), escape_controls(file) + ": ");
  }
  expect_one_error_line(run_tool({"diff", "--format", "yaml", good}), "--format: ");
}

TEST(CompatibilityReportTest, ParseWithTheModelPrintsWhatTheBuiltInGrammarPrints) {
  e2e::ScratchDirectory work;
  const std::string model = (work.path() / "model.json").string();
  const ProcessOutcome written = run_tool({"model"});
  ASSERT_EQ(written.exit_status, 0);
  write_file(model, written.out);
  // The rows mix a valid command line, a misspelt subcommand, an argument with a byte that is not
  // UTF-8, and help, so that failures and their messages are compared as well as successes.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"live", "start", "waffle", "--period", "600"},
        {"--", "--version"},
        {"live", "strat"},
        {"new-alarm", "me", "10m", "--message-file", "/tmp/\xff", "a"},
        {"help", "send"}}) {
    for (const bool json : {false, true}) {
      std::vector<std::string> builtin{"parse"};
      if (json) builtin.push_back("--json");
      std::vector<std::string> with_model = builtin;
      // The option goes right after "parse", ahead of --json and the words under test, as in
      // "parse --model FILE --json live strat". Placed after the words, it could be taken for one
      // of them.
      with_model.insert(with_model.begin() + 1, {"--model", model});
      builtin.insert(builtin.end(), words.begin(), words.end());
      with_model.insert(with_model.end(), words.begin(), words.end());
      const ProcessOutcome expected = run_tool(builtin);
      const ProcessOutcome outcome = run_tool(with_model);
      EXPECT_EQ(outcome.out, expected.out) << words.front();
      EXPECT_EQ(outcome.err, expected.err);
      EXPECT_EQ(outcome.exit_status, expected.exit_status);
    }
  }
}

TEST(CompatibilityReportTest, AcceptedBreaksPassUnintendedOnesFailStaleEntriesAreShown) {
  e2e::ScratchDirectory work;
  const std::string old_model = (work.path() / "old.json").string();
  write_file(old_model, grammar_tool::model_document(cli::grammar::kVesk));
  // `send` loses its alias and `ring` its alias: two breaks, one of them accepted.
  const std::string new_model = (work.path() / "new.json").string();
  // The raw strings must match the model's line breaks and indentation exactly. Only `deliver` is
  // removed at this point.
  std::string edited = model_with(R"("aliases": [
          "deliver"
        ],)",
                                  R"("aliases": [],)");
  // The offset is used much later, so `edited` must not change in between. It is checked for npos
  // just before that use.
  const std::size_t ask = edited.find(R"("aliases": [
          "ask"
        ],)");
  write_file(new_model, edited);
  const std::string accept = (work.path() / "accept.txt").string();
  write_file(accept,
             "# accepted for 2.0\n"
             "alias-removed | send (alias deliver) | nobody used it\n"
             "\n"
             "argument-removed | live start --period | an entry that matches nothing\n");

  // Without an accept list the removed alias fails the comparison, and the witness is a command
  // line that used it.
  const ProcessOutcome unaccepted = run_tool({"diff", old_model, new_model});
  EXPECT_EQ(unaccepted.exit_status, 1) << unaccepted.err;
  EXPECT_NE(unaccepted.out.find("witness: vesk deliver 1\n"), std::string::npos) << unaccepted.out;

  const ProcessOutcome accepted = run_tool({"diff", "--accept", accept, old_model, new_model});
  EXPECT_EQ(accepted.exit_status, 0) << accepted.out;
  EXPECT_NE(accepted.out.find("breaking, accepted: alias-removed at send (alias deliver)\n"
                              "  The alias deliver is gone; a command line that uses it is "
                              "refused.\n  accepted: nobody used it\n"),
            std::string::npos)
      << accepted.out;
  EXPECT_NE(accepted.out.find("stale accept entry: line 4: argument-removed | live start "
                              "--period matches no difference"),
            std::string::npos)
      << accepted.out;

  // The second break is not accepted: the comparison fails again.
  ASSERT_NE(ask, std::string::npos);
  // Now `ask` goes too. The accept list names only `deliver`, so one break remains unaccepted.
  edited.replace(ask,
                 std::string(R"("aliases": [
          "ask"
        ],)")
                     .size(),
                 R"("aliases": [],)");
  write_file(new_model, edited);
  const ProcessOutcome one_left = run_tool({"diff", "--accept", accept, old_model, new_model});
  EXPECT_EQ(one_left.exit_status, 1);
  EXPECT_NE(one_left.out.find("breaking: alias-removed at ring (alias ask)"), std::string::npos)
      << one_left.out;
}

TEST(CompatibilityReportTest, AcceptListsThatAreNotListsAreRefused) {
  e2e::ScratchDirectory work;
  const std::string model = (work.path() / "model.json").string();
  write_file(model, grammar_tool::model_document(cli::grammar::kVesk));
  const std::string accept = (work.path() / "accept.txt").string();
  for (const auto& [text, reason] : std::vector<std::pair<std::string, std::string>>{
           {"alias-removed | send (alias deliver)\n", "line 1: not RULE | PATH | REASON"},
           {"\n\nalias-removed | send | \n", "line 3: gives no reason"},
           {"a | b | c\x1b[2J\n", "line 1: holds a control character"},
           {"a | b | \xff\n", "is not UTF-8 text"}}) {
    write_file(accept, text);
    // The model is the built-in grammar's own, so the accept list is the only thing that can be
    // refused.
    const ProcessOutcome outcome = run_tool({"diff", "--accept", accept, model});
    expect_one_error_line(outcome, accept + ": " + reason);
  }
}

TEST(CompatibilityReportTest, HostileNamesStayInsideTheirMarkdownCells) {
  e2e::ScratchDirectory work;
  const std::string old_model = (work.path() / "old.json").string();
  // The old model alone has this command name, so the comparison with the built-in grammar reports
  // it as removed. Its pipe and backtick both have a meaning in Markdown tables.
  std::string model = model_with(R"("name": "whoami")", R"("name": "who|am`i")");
  const std::size_t at = model.find(R"("id": "target")");
  // The search starts at the `target` id so that the help text changed is the first empty one
  // after it; 10 is the length of the text replaced.
  model.replace(model.find(R"("help": "")", at), 10, R"("help": "*old*")");
  write_file(old_model, model);
  const ProcessOutcome outcome = run_tool({"diff", "--format", "markdown", old_model});
  EXPECT_EQ(outcome.exit_status, 1) << outcome.err;
  // A sentence that names <TARGET> is not read as an HTML tag.
  EXPECT_NE(outcome.out.find("| `help-changed` | `send <TARGET>` | The help text of the "
                             "positional argument &lt;TARGET&gt; changed. | cosmetic |"),
            std::string::npos)
      << outcome.out;
  // A bare pipe would end the table cell and a backtick would close the code span, so the one is
  // escaped and the other shown as an apostrophe.
  EXPECT_NE(outcome.out.find("| `command-removed` | `who\\|am'i` |"), std::string::npos)
      << outcome.out;
  // The witness keeps the real name, in single quotes because a shell would otherwise act on the
  // pipe and the backtick.
  EXPECT_NE(outcome.out.find("$ vesk 'who|am`i'\n"), std::string::npos) << outcome.out;
}

}  // namespace
}  // namespace vesk::grammar_test
