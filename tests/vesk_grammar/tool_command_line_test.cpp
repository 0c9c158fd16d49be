// vesk-grammar's own command line: its engine's errors on standard error with status 2, help and
// version on standard output with status 0, and output that cannot be written reported as an
// error rather than ended by a signal.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/engine/matcher.hpp"
#include "tool_command.hpp"
#include "tool_process.hpp"

namespace vesk::grammar_test {
namespace {

// What the engine itself says about the words on vesk-grammar's table.
cli::engine::ParseFailure engine_failure(const std::vector<std::string>& words) {
  // The path stands where argv[0] would. The other elements are views into `words`, which must
  // therefore outlive the match.
  std::vector<std::string_view> args{VESK_GRAMMAR_PATH};
  args.insert(args.end(), words.begin(), words.end());
  cli::engine::MatchResult matched;
  auto failure = cli::engine::match(grammar_tool::kVeskGrammar, args, matched);
  // Accepted words leave no failure to return, so a wrong test row ends in this exception instead
  // of dereferencing an empty result.
  if (!failure) throw std::logic_error("the words were accepted");
  return *failure;
}

struct BadInput {
  // Becomes the last part of the test's name, so it must be unique among the rows and hold only
  // letters, digits and underscores.
  std::string name;
  std::vector<std::string> words;
  cli::engine::FailureKind kind;
};

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

// The words are matched twice, once in this process and once by the tool, and the two must agree.
// The expected kind is checked first, because agreement alone would also pass if both reported the
// wrong error.
TEST_P(BadInputTest, EngineErrorOnStandardErrorWithStatus2) {
  const BadInput& input = GetParam();
  const cli::engine::ParseFailure failure = engine_failure(input.words);
  EXPECT_EQ(failure.kind, input.kind);
  const ProcessOutcome outcome = run_tool(input.words);
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.exit_status, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "error: " + failure.message + "\n");
}

// Each row pairs words with the kind of failure they must give. For example, {"man", "extra"} must
// fail as UnexpectedArgument, and its test name ends in word_after_man.
INSTANTIATE_TEST_SUITE_P(
    Words, BadInputTest,
    ::testing::Values(
        BadInput{
            "unknown_shell", {"completion", "bosh"}, cli::engine::FailureKind::UnknownSubcommand},
        BadInput{"unknown_subcommand", {"manual"}, cli::engine::FailureKind::UnknownSubcommand},
        BadInput{"no_words", {}, cli::engine::FailureKind::SubcommandMissing},
        BadInput{"completion_without_shell",
                 {"completion"},
                 cli::engine::FailureKind::SubcommandMissing},
        BadInput{"word_after_man", {"man", "extra"}, cli::engine::FailureKind::UnexpectedArgument},
        BadInput{"dash_word_before_vesk_words",
                 {"parse", "--json", "--help-me"},
                 cli::engine::FailureKind::UnexpectedArgument},
        BadInput{"json_twice", {"parse", "--json", "--json"}, cli::engine::FailureKind::Conflict}),
    [](const auto& info) { return info.param.name; });

TEST(ToolCommandLineTest, HelpAndVersionOnStandardOutputWithStatus0) {
  // The first element spells out its type because the braced list's element type is deduced from
  // it; the nested braces after it give nothing to deduce from.
  for (const std::vector<std::string>& words : {std::vector<std::string>{"--help"},
                                                {"help", "parse"},
                                                {"completion", "bash", "-h"},
                                                {"--version"}}) {
    const ProcessOutcome outcome = run_tool(words);
    EXPECT_EQ(outcome.exit_status, 0) << words.front();
    EXPECT_EQ(outcome.err, "");
    // The engine hands back help and version text as a ParseFailure too, so engine_failure serves
    // here as well. Unlike a real error, the message is printed without the "error: " prefix.
    EXPECT_EQ(outcome.out, engine_failure(words).message + "\n");
  }
}

// The words after `parse` are read by vesk's grammar, so --all belongs to `live stop` and not to
// vesk-grammar itself.
TEST(ToolCommandLineTest, ParseWithoutJsonShowsTheTextForm) {
  const ProcessOutcome outcome = run_tool({"parse", "live", "stop", "--all"});
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_EQ(outcome.out, "Live { command: Stop { id: None, all: true } }\n");
}

class UnwritableOutputTest : public ::testing::TestWithParam<e2e::StdoutSetup> {};

// Writing to a pipe with no reader raises SIGPIPE, which by default ends the process. `exited`
// tells that apart from a normal end with status 1. The list covers different commands, and --help
// adds text that comes from the engine.
TEST_P(UnwritableOutputTest, IsAnErrorNotASignal) {
  for (const std::vector<std::string>& words : {std::vector<std::string>{"man"},
                                                {"markdown"},
                                                {"completion", "fish"},
                                                {"parse", "--json", "send", "t"},
                                                {"--help"}}) {
    const ProcessOutcome outcome = run_tool(words, GetParam());
    EXPECT_TRUE(outcome.exited) << words.front() << " ended by signal " << outcome.signal;
    EXPECT_EQ(outcome.exit_status, 1) << words.front();
    // Only the fixed start of the message is compared, since the reason after the colon depends on
    // how standard output is broken.
    EXPECT_NE(outcome.err.find("vesk-grammar: cannot write the output: "), std::string::npos)
        << outcome.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Stdout, UnwritableOutputTest,
                         ::testing::Values(e2e::StdoutSetup::DevFull, e2e::StdoutSetup::Closed,
                                           e2e::StdoutSetup::ReaderGone),
                         [](const auto& info) {
                           // These strings end the test names, so each setup needs its own;
                           // ReaderGone takes the default branch.
                           switch (info.param) {
                             case e2e::StdoutSetup::DevFull:
                               return std::string("full");
                             case e2e::StdoutSetup::Closed:
                               return std::string("closed");
                             default:
                               return std::string("reader_gone");
                           }
                         });

}  // namespace
}  // namespace vesk::grammar_test
