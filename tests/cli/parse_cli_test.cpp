// The root command, the messaging commands and the conversion into records.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "cli/convert.hpp"
#include "cli/engine/command_spec.hpp"
#include "cli/engine/matcher.hpp"
#include "cli/grammar/vesk_command.hpp"
#include "parse_table.hpp"

namespace vesk::cli {
namespace {

using testing::outcome_of;
using testing::parse_row_name;
using testing::ParseRow;

// Exercises the parser at three depths. The table goes through outcome_of and pins records and
// failure kinds; the help and message tests go through failure_of and pin the exact wording a user
// sees; the conversion tests skip parse_cli and run the matcher and the converter themselves on a
// command tree built here, to reach failures that vesk's own tree rules out. The last tests check
// that concurrent calls do not influence each other and that kinds outside the enumeration are
// handled.
class RootAndMessaging : public ::testing::TestWithParam<ParseRow> {};

TEST_P(RootAndMessaging, ParsesAsTheManualSays) {
  // Only the kind of a failure is visible here. Wording is left to the tests built on failure_of,
  // so changing a message does not touch the table.
  EXPECT_EQ(outcome_of(GetParam().words), GetParam().expected);
}

// Some neighbouring rows differ by one detail that decides the outcome. "--pulse-interval 0" gives
// Some(0), which is not the None of a missing option, and "-1" there is a MissingValue because a
// dash word is not taken as the value. --offline and --all conflict in either order, so both
// orders have a row. deliver and ask yield the Send and Ring records: an alias leaves no trace in
// the result. In SendInvalidUtf8 the byte c3 opens a two-byte sequence that 28, a plain "(",
// cannot continue, while an empty target is valid text and is accepted.
const ParseRow kRows[] = {
    // The root command.
    {"NoWordGivesHelp", {}, "!HelpWhenEmpty"},
    {"UnknownSubcommand", {"foobar"}, "!UnknownSubcommand"},
    {"CaseMatters", {"Setup"}, "!UnknownSubcommand"},
    {"NoPrefixMatching", {"set"}, "!UnknownSubcommand"},
    {"UnknownOption", {"--bogus"}, "!UnexpectedArgument"},
    {"Version", {"--version"}, "!VersionRequested"},
    {"ShortVersion", {"-V"}, "!VersionRequested"},
    {"NoVersionOnSubcommands", {"setup", "--version"}, "!UnexpectedArgument"},
    {"Help", {"--help"}, "!HelpRequested"},
    {"HelpSubcommand", {"help"}, "!HelpRequested"},
    {"HelpOfSubcommand", {"help", "setup"}, "!HelpRequested"},
    {"HelpOfLiveSubcommand", {"help", "live", "start"}, "!HelpRequested"},
    // `help` is a subcommand: its words are matched like any other's.
    {"HelpSubcommandHelpFlag", {"help", "-h"}, "!HelpRequested"},
    {"HelpSubcommandLongHelpFlag", {"help", "--help"}, "!HelpRequested"},
    {"HelpSubcommandUnknownOption", {"help", "--bogus"}, "!UnexpectedArgument"},
    {"HelpSubcommandHasNoVersion", {"help", "-V"}, "!UnexpectedArgument"},
    {"HelpOfNameAfterDoubleDash", {"help", "--", "setup"}, "!HelpRequested"},
    {"HelpOfHelpFlagAfterDoubleDash", {"help", "--", "-h"}, "!UnknownSubcommand"},
    {"HelpNameInvalidUtf8", {"help", "\xff"}, "!BadValue"},
    // The names after `help` lead down the tree; one that does not is unknown there.
    {"HelpOfUnknownName", {"help", "nope"}, "!UnknownSubcommand"},
    {"HelpOfTwoTopLevelNames", {"help", "setup", "poll"}, "!UnknownSubcommand"},
    {"HelpOfHelp", {"help", "help"}, "!HelpRequested"},
    {"HelpOfHelpThenAName", {"help", "help", "setup"}, "!UnknownSubcommand"},
    {"EmptyWord", {""}, "!UnknownSubcommand"},
    {"LoneDash", {"-"}, "!UnknownSubcommand"},
    // "--" is a word, so the root's help-when-empty does not apply, and no subcommand follows.
    {"DoubleDashAloneGivesNoCommand", {"--"}, "<no command>"},
    {"DoubleDashMakesWordsPositional", {"--", "setup"}, "!UnexpectedArgument"},
    // setup
    {"SetupDefaultMode", {"setup", "testid"}, R"(Setup { id: "testid", mode: "listen" })"},
    {"SetupMode", {"setup", "testid", "wait"}, R"(Setup { id: "testid", mode: "wait" })"},
    {"SetupWithoutId", {"setup"}, "!MissingRequired"},
    {"SetupThirdWord", {"setup", "testid", "wait", "extra"}, "!UnexpectedArgument"},
    // poll
    {"PollMinimal",
     {"poll", "myid"},
     R"(Poll { id: "myid", mode: "listen", setup: false, live: false, psyche: false, timeout: 500, session_id: None, pulse_interval: None, once: false })"},
    {"PollFlagsAfter",
     {"poll", "myid", "listen", "--setup", "--live", "--psyche"},
     R"(Poll { id: "myid", mode: "listen", setup: true, live: true, psyche: true, timeout: 500, session_id: None, pulse_interval: None, once: false })"},
    {"PollFlagsBefore",
     {"poll", "--setup", "--live", "--psyche", "myid", "listen"},
     R"(Poll { id: "myid", mode: "listen", setup: true, live: true, psyche: true, timeout: 500, session_id: None, pulse_interval: None, once: false })"},
    {"PollEverything",
     {"poll", "myid", "wait", "--once", "--timeout=0", "--session-id", "abc-123-uuid",
      "--pulse-interval", "0"},
     R"(Poll { id: "myid", mode: "wait", setup: false, live: false, psyche: false, timeout: 0, session_id: Some("abc-123-uuid"), pulse_interval: Some(0), once: true })"},
    {"PollLargestTimeout",
     {"poll", "myid", "--timeout", "18446744073709551615"},
     R"(Poll { id: "myid", mode: "listen", setup: false, live: false, psyche: false, timeout: 18446744073709551615, session_id: None, pulse_interval: None, once: false })"},
    {"PollTimeoutTooLarge", {"poll", "myid", "--timeout", "18446744073709551616"}, "!BadValue"},
    {"PollTimeoutNotANumber", {"poll", "myid", "--timeout", "soon"}, "!BadValue"},
    {"PollPulseNegative", {"poll", "myid", "--pulse-interval", "-1"}, "!MissingValue"},
    {"PollSessionIdLast", {"poll", "myid", "--session-id"}, "!MissingValue"},
    {"PollTimeoutTwice", {"poll", "myid", "--timeout", "1", "--timeout", "2"}, "!Conflict"},
    {"PollFlagWithValue", {"poll", "myid", "--once=true"}, "!SurplusValue"},
    {"PollWithoutId", {"poll"}, "!MissingRequired"},
    // send and its alias
    {"SendWithoutFrom",
     {"send", "target"},
     R"(Send { target: "target", from: None, reply_to: None, deferred: false })"},
    {"SendReplyToIsNoPositional",
     {"send", "target", "--reply-to", "myid"},
     R"(Send { target: "target", from: None, reply_to: Some("myid"), deferred: false })"},
    {"SendDeferred",
     {"send", "target", "from", "--deferred"},
     R"(Send { target: "target", from: Some("from"), reply_to: None, deferred: true })"},
    {"DeliverIsSend",
     {"deliver", "target", "from"},
     R"(Send { target: "target", from: Some("from"), reply_to: None, deferred: false })"},
    {"SendWithoutTarget", {"send"}, "!MissingRequired"},
    {"SendInvalidUtf8", {"send", "\xc3\x28"}, "!BadValue"},
    {"SendEmptyTarget",
     {"send", ""},
     R"(Send { target: "", from: None, reply_to: None, deferred: false })"},
    // ring and its alias
    {"Ring", {"ring", "target", "from"}, R"(Ring { target: "target", from: Some("from") })"},
    {"AskIsRing", {"ask", "target", "from"}, R"(Ring { target: "target", from: Some("from") })"},
    {"RingThirdWord", {"ring", "a", "b", "c"}, "!UnexpectedArgument"},
    // list
    {"List", {"list"}, "List { all: false, offline: false, here: false }"},
    {"ListAllHere", {"list", "--all", "--here"}, "List { all: true, offline: false, here: true }"},
    {"ListOfflineAll", {"list", "--offline", "--all"}, "!Conflict"},
    {"ListAllOffline", {"list", "--all", "--offline"}, "!Conflict"},
    {"ListFlagWithValue", {"list", "--all=yes"}, "!SurplusValue"},
    {"ListWord", {"list", "extra"}, "!UnexpectedArgument"},
    // whoami, stop, reply
    {"Whoami", {"whoami"}, "Whoami"},
    {"WhoamiWord", {"whoami", "x"}, "!UnexpectedArgument"},
    {"StopAlone", {"stop"}, "Stop { id: None, all: false }"},
    {"StopAll", {"stop", "--all"}, "Stop { id: None, all: true }"},
    {"StopIdAll", {"stop", "myid", "--all"}, R"(Stop { id: Some("myid"), all: true })"},
    {"StopAllTwice", {"stop", "--all", "--all"}, "!Conflict"},
    {"StopSecondWord", {"stop", "a", "b"}, "!UnexpectedArgument"},
    {"HiddenReplyParses",
     {"reply", "sender", "myid"},
     R"(Reply { sender: "sender", my_id: Some("myid") })"},
    {"ReplyWithoutSender", {"reply"}, "!MissingRequired"},
};

// Row names become test names, so they must be unique within kRows. The prefix Table keeps these
// apart from other instantiations.
INSTANTIATE_TEST_SUITE_P(Table, RootAndMessaging, ::testing::ValuesIn(kRows), parse_row_name);

// Unlike outcome_of, this takes the program name as its first word, because some callers test how
// that name is shown. It returns the whole failure, so the message can be checked too.
ParseFailure failure_of(std::initializer_list<std::string_view> args) {
  auto outcome = parse_cli(args);
  EXPECT_TRUE(std::holds_alternative<ParseFailure>(outcome));
  // EXPECT_TRUE records a failure but does not stop the test. Returning an empty ParseFailure lets
  // the caller go on to its own comparisons, where std::get on a parsed record would throw.
  return std::holds_alternative<ParseFailure>(outcome) ? std::get<ParseFailure>(outcome)
                                                       : ParseFailure{};
}

TEST(RootHelp, ListsVisibleCommandsOnly) {
  const std::string help = failure_of({"vesk", "--help"}).message;
  // 63 is the length of the expected text: 38 characters of description, 21 of usage and two
  // blank-line pairs of 2 each. Change the number together with the text.
  EXPECT_EQ(help.substr(0, 63),
            "Carrier vesk messaging for Claude Code\n\nUsage: vesk [COMMAND]\n\n");
  // The newline, two spaces and trailing space match a line of the command list; the bare word
  // could also occur inside a description.
  EXPECT_NE(help.find("\n  send "), std::string::npos);
  // These three still parse, as their rows in the table show. Hiding affects the listing alone.
  for (std::string_view hidden : {"\n  reply ", "\n  deliver ", "\n  ask "}) {
    EXPECT_EQ(help.find(hidden), std::string::npos) << hidden;
  }
  // An empty command line fails with another kind, HelpWhenEmpty, but must carry the same text as
  // --help.
  EXPECT_EQ(failure_of({"vesk"}).message, help);
  EXPECT_EQ(failure_of({"vesk", "help"}).message, help);
}

TEST(RootHelp, HelpOfASubcommandShowsItsArgumentsAndDefaults) {
  const std::string help = failure_of({"vesk", "help", "poll"}).message;
  // Both spellings must give identical text, so the checks below hold for either one.
  EXPECT_EQ(help, failure_of({"vesk", "poll", "--help"}).message);
  EXPECT_NE(help.find("Usage: vesk poll [OPTIONS] <ID> [MODE]"), std::string::npos);
  // The default shown must agree with the one applied: the row PollMinimal gets mode "listen" when
  // the word is left out.
  EXPECT_NE(help.find("[MODE]  [default: listen]"), std::string::npos);
  EXPECT_NE(
      help.find("--timeout <TIMEOUT>                TCP accept timeout in milliseconds (default: "
                "500) [default: 500]"),
      std::string::npos);
}

// `help` has a help of its own, under the root and under `live`; "--" before a name changes
// nothing about whose help it is.
TEST(RootHelp, HelpSubcommandHasItsOwnHelp) {
  const std::string help_of_help = failure_of({"vesk", "help", "-h"}).message;
  // The full text is compared, so this also proves that help's own options list has no version
  // flag, matching the row HelpSubcommandHasNoVersion.
  EXPECT_EQ(help_of_help,
            "Print this message or the help of the given subcommand(s)\n\n"
            "Usage: vesk help [COMMAND]...\n\n"
            "Arguments:\n"
            "  [COMMAND]...  Print help for the subcommand(s)\n\n"
            "Options:\n"
            "  -h, --help  Print help");
  EXPECT_EQ(failure_of({"vesk", "help", "--help"}).message, help_of_help);
  // The path to the command, "vesk live help", must appear in the usage line, not just the last
  // name.
  EXPECT_NE(failure_of({"vesk", "live", "help", "-h"})
                .message.find("\n\nUsage: vesk live help [COMMAND]...\n\n"),
            std::string::npos);
  EXPECT_EQ(failure_of({"vesk", "help", "--", "setup"}).message,
            failure_of({"vesk", "setup", "--help"}).message);
  // `help` names itself as it names every other subcommand.
  EXPECT_EQ(failure_of({"vesk", "help", "help"}).message, help_of_help);
  // Under live there are three ways to ask for help's own help. All must agree, whether the first
  // help is the root's or the one belonging to live.
  const std::string live_help_of_help = failure_of({"vesk", "live", "help", "-h"}).message;
  EXPECT_EQ(failure_of({"vesk", "live", "help", "help"}).message, live_help_of_help);
  EXPECT_EQ(failure_of({"vesk", "help", "live", "help"}).message, live_help_of_help);
  EXPECT_EQ(failure_of({"vesk", "help", "live", "start"}).message,
            failure_of({"vesk", "live", "start", "--help"}).message);
}

TEST(RootMessages, EchoedWordsShowNoControlCharacter) {
  EXPECT_EQ(failure_of({"vesk", "live", "\x1b]0;x\a"}).message,
            "unrecognized subcommand '\\u{1b}]0;x\\u{7}'\n\n"
            "Usage: vesk live <COMMAND>\n\n"
            "For more information, try '--help'.");
}

TEST(RootMessages, ListItemThatIsNoTextNamesTheList) {
  // e2 80 is the start of a three-byte UTF-8 sequence with its last byte absent. The message names
  // the argument as the usage line writes it and does not echo the unreadable word.
  EXPECT_EQ(failure_of({"vesk", "new-alarm", "me", "5m", "\xe2\x80"}).message,
            "invalid UTF-8 was found in the value of '[MESSAGE]...'\n\n"
            "Usage: vesk new-alarm [OPTIONS] <SELF_ID> <TIME_SPEC> [MESSAGE]...\n\n"
            "For more information, try '--help'.");
}

TEST(RootMessages, VersionAndProgramName) {
  // The directory of the program path must not show. The version is a literal here, so it has to
  // be updated whenever the reported version changes.
  EXPECT_EQ(failure_of({"/opt/bin/vesk", "-V"}).message, "vesk 1.10.21");
  // Usage follows the name the program was started under, here vesk-dev, with its directory
  // dropped.
  EXPECT_NE(failure_of({"/opt/bin/vesk-dev", "setup"}).message.find("Usage: vesk-dev setup"),
            std::string::npos);
  // With an empty span there is not even a program name to read; the result must be the same kind
  // as for "vesk" alone.
  EXPECT_EQ(std::get<ParseFailure>(parse_cli(std::span<const std::string_view>())).kind,
            ParseFailureKind::HelpWhenEmpty);
}

// The conversion guards matched results that matching through vesk's own tree cannot produce;
// a tree of the test's own produces them. A subcommand's position selects the variant, so the
// stray tree is vesk's own with three changes: `setup` declares no `id`, `live` neither requires
// a subcommand nor has the help-when-empty setting and offers one subcommand beyond its records,
// and the root offers one subcommand beyond its own.
namespace stray {
using engine::command;
using engine::CommandSpec;

// The position of vesk's subcommand `name`; a name vesk lacks does not compile.
consteval std::size_t position_of(std::string_view name) {
  // Looking the index up by name keeps the replacements in kCommands on the right entries when
  // vesk's commands are reordered.
  for (std::size_t i = 0; i < std::size(grammar::kTopLevelCommands); ++i) {
    if (grammar::kTopLevelCommands[i].name == name) return i;
  }
  // The function is consteval, so reaching this throw makes the call no constant expression and
  // the build stops; nothing is thrown at run time.
  throw "vesk has no such subcommand";
}

// A Slice does not carry its length in its type, so the caller has to state N, and it must equal
// the number of commands passed. A smaller N would make the copy run past the array, and a larger
// one would leave default entries in the middle.
template <std::size_t N>
constexpr std::array<CommandSpec, N + 1> with_one_more(engine::Slice<CommandSpec> commands,
                                                       CommandSpec extra) {
  std::array<CommandSpec, N + 1> all{};
  std::copy(commands.begin(), commands.end(), all.begin());
  // The extra entry goes last, so every copied command keeps its position.
  all[N] = extra;
  return all;
}

// "frobnicate" lands one position past the last real subcommand of live, where the conversion has
// no record for it.
constexpr auto kLiveSubcommands = with_one_more<std::size(grammar::kLiveSubcommands)>(
    grammar::kLiveSubcommands, command("frobnicate"));
// Entries are overwritten in place, which changes what setup and live accept without moving any
// command. "mystery" takes the position after the last real one.
constexpr auto kCommands = [] {
  auto commands = with_one_more<std::size(grammar::kTopLevelCommands)>(grammar::kTopLevelCommands,
                                                                       command("mystery"));
  commands[position_of("setup")] = command("setup");
  commands[position_of("live")] = command("live").with_subcommands(kLiveSubcommands);
  return commands;
}();
// The root gets subcommands and no further settings, so a command line without words matches and
// reaches the conversion with no subcommand chosen.
constexpr CommandSpec kRoot = command("vesk").with_subcommands(kCommands);
}  // namespace stray

// Takes the words after the program name and returns the conversion's failure, or nothing if the
// conversion succeeds. The parameter is a copy, so putting "vesk" in front does not affect the
// caller.
std::optional<ParseFailure> convert_stray(std::vector<std::string_view> words) {
  words.insert(words.begin(), "vesk");
  engine::MatchResult matched;
  // A value from match is a matching failure. The words must get past the matcher, or the test
  // would not be about the conversion at all.
  EXPECT_FALSE(engine::match(stray::kRoot, words, matched).has_value());
  Commands commands;
  return convert_commands(matched.root().subcommand(), commands);
}

TEST(Conversion, FailsWithItsFixedMessages) {
  // An empty optional never equals a ParseFailure, so a conversion that wrongly succeeds fails
  // these comparisons too.
  EXPECT_EQ(convert_stray({}), (ParseFailure{ParseFailureKind::SubcommandMissing,
                                             "a subcommand is required but one was not provided"}));
  EXPECT_EQ(convert_stray({"mystery"}),
            (ParseFailure{ParseFailureKind::UnknownSubcommand,
                          "the subcommand 'mystery' wasn't recognized"}));
  // The replaced setup declares no arguments, so the matcher accepts it bare and it is the
  // conversion that notices the absent id.
  EXPECT_EQ(convert_stray({"setup"}),
            (ParseFailure{ParseFailureKind::MissingRequired,
                          "the following required argument was not provided: id"}));
  EXPECT_EQ(convert_stray({"live"}),
            (ParseFailure{ParseFailureKind::SubcommandMissing,
                          "a subcommand is required but one was not provided"}));
  // The message names the innermost word, "frobnicate", without the "live" before it.
  EXPECT_EQ(convert_stray({"live", "frobnicate"}),
            (ParseFailure{ParseFailureKind::UnknownSubcommand,
                          "the subcommand 'frobnicate' wasn't recognized"}));
}

TEST(Conversion, MessageIsCompletedWithTheRootsUsage) {
  // The conversion's messages are bare sentences. This step appends the usage of the given command
  // and the closing hint, each after a blank line.
  EXPECT_EQ(engine::complete_with_usage("a subcommand is required but one was not provided",
                                        stray::kRoot, "vesk"),
            "a subcommand is required but one was not provided\n\nUsage: vesk [COMMAND]\n\n"
            "For more information, try '--help'.");
}

// Eight threads make 500 calls each, 4000 in all, mixing a successful parse with a failing one.
TEST(ParseCli, KeepsNoStateBetweenCallsOnManyThreads) {
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // t is captured by value because the loop changes it while the threads run. mismatches is
    // captured by reference and is atomic, as several threads may count at once.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) {
        // Adding t shifts the pattern: at i = 0 thread 0 parses send and thread 1 parses the
        // conflicting list. Both within a thread and across threads, a leftover from one kind of
        // call would show up in the other.
        const bool even = (i + t) % 2 == 0;
        const std::string got = even ? outcome_of({"send", "target", "from"})
                                     : outcome_of({"list", "--all", "--offline"});
        const std::string want =
            even
                ? R"(Send { target: "target", from: Some("from"), reply_to: None, deferred: false })"
                : "!Conflict";
        if (got != want) ++mismatches;
      }
    });
  }
  // Joining comes before the count is read, so no increment is missed, and before the vector is
  // destroyed, since destroying a thread that is still joinable ends the program.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

// A kind read from outside (a number cast to the enumeration) that is no enumerator has no name
// and is not informational; reading its row would run past the table.
TEST(ParseFailureKinds, ValuesThatAreNoEnumeratorHaveNoName) {
  EXPECT_EQ(to_string(ParseFailureKind::HelpRequested), "HelpRequested");
  EXPECT_TRUE(is_informational(ParseFailureKind::VersionRequested));
  // None of these numbers may belong to an enumerator. If a new named kind takes one of them, this
  // loop fails and needs a different number.
  for (const int value : {11, 30, 255}) {
    const auto kind = static_cast<ParseFailureKind>(value);
    EXPECT_EQ(to_string(kind), "") << value;
    EXPECT_FALSE(is_informational(kind)) << value;
  }
}

}  // namespace
}  // namespace vesk::cli
