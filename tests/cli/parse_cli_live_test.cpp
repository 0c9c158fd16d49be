// The `live` command and its sixteen subcommands: every field, default and failure kind, and the
// help listings of `live` and of the root.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/grammar/vesk_command.hpp"
#include "parse_table.hpp"

namespace vesk::cli::testing {
namespace {

// Runs command lines that begin with live through the parser and compares each result, rendered as
// text, with the text in a table row. A row expects either the parsed record or a failure kind.
// The second half calls parse_cli directly with --help, cuts the command names out of the returned
// message with listed_commands and checks which names appear and in what order.
class LiveCommand : public ::testing::TestWithParam<ParseRow> {};

TEST_P(LiveCommand, ParsesToItsRecordOrFailure) {
  // Comparing text lets one test body cover records of different types, and a mismatch shows both
  // renderings in full. The row's words start at "live", without the program name that the direct
  // parse_cli calls further down pass first.
  EXPECT_EQ(outcome_of(GetParam().words), GetParam().expected);
}

// Each row holds a test name, the words and the expected text. A leading "!" marks a failure kind;
// otherwise the text is the record, with None for an absent optional. Limits come in pairs:
// --period 18446744073709551615 is the largest 64-bit value and parses, one more is BadValue.
// "pulse-wait -1" is UnexpectedArgument, not BadValue, since the dash word is never taken as the
// number. "stop myid --all" parses with both fields set, whereas "list --offline --all" is a
// Conflict in either order. Trailing lists take dash words only after their first plain word.
const ParseRow kLiveRows[] = {
    // The live command itself: help when nothing follows, a subcommand required otherwise.
    {"LiveAlone", {"live"}, "!HelpWhenEmpty"},
    {"LiveOnlyDoubleDash", {"live", "--"}, "!SubcommandMissing"},
    {"LiveUnknownSubcommand", {"live", "frobnicate"}, "!UnknownSubcommand"},
    {"LiveCapitalisedName", {"live", "Start"}, "!UnknownSubcommand"},
    {"LiveNamePrefix", {"live", "rev"}, "!UnknownSubcommand"},
    {"LiveHelpOfStart", {"live", "help", "start"}, "!HelpRequested"},
    {"LiveHelpHelpFlag", {"live", "help", "-h"}, "!HelpRequested"},
    {"LiveHelpLongHelpFlag", {"live", "help", "--help"}, "!HelpRequested"},
    {"LiveHelpOfHelp", {"live", "help", "help"}, "!HelpRequested"},
    {"LiveStartHelpFlag", {"live", "start", "-h"}, "!HelpRequested"},
    {"LiveVersionFlag", {"live", "--version"}, "!UnexpectedArgument"},

    {"Start",
     {"live", "start", "waffle"},
     R"(Live { command: Start { id: "waffle", period: None } })"},
    {"StartPeriod",
     {"live", "start", "waffle", "--period", "600"},
     R"(Live { command: Start { id: "waffle", period: Some(600) } })"},
    {"StartPeriodJoined",
     {"live", "start", "waffle", "--period=600"},
     R"(Live { command: Start { id: "waffle", period: Some(600) } })"},
    {"StartPeriodBeforeId",
     {"live", "start", "--period", "600", "waffle"},
     R"(Live { command: Start { id: "waffle", period: Some(600) } })"},
    {"StartPeriodZero",
     {"live", "start", "w", "--period", "0"},
     R"(Live { command: Start { id: "w", period: Some(0) } })"},
    {"StartLargestPeriod",
     {"live", "start", "w", "--period", "18446744073709551615"},
     R"(Live { command: Start { id: "w", period: Some(18446744073709551615) } })"},
    {"StartPeriodAbove64Bits",
     {"live", "start", "w", "--period", "18446744073709551616"},
     "!BadValue"},
    {"StartPeriodNotNumber", {"live", "start", "w", "--period", "abc"}, "!BadValue"},
    {"StartPeriodFraction", {"live", "start", "w", "--period", "1.5"}, "!BadValue"},
    {"StartPeriodWithoutValue", {"live", "start", "w", "--period"}, "!MissingValue"},
    {"StartPeriodTwice", {"live", "start", "w", "--period", "5", "--period", "6"}, "!Conflict"},
    {"StartWithoutId", {"live", "start"}, "!MissingRequired"},
    {"StartSecondWord", {"live", "start", "a", "b"}, "!UnexpectedArgument"},
    {"StartUndeclaredFlag", {"live", "start", "w", "--all"}, "!UnexpectedArgument"},

    {"StopId",
     {"live", "stop", "myid"},
     R"(Live { command: Stop { id: Some("myid"), all: false } })"},
    {"StopAll", {"live", "stop", "--all"}, "Live { command: Stop { id: None, all: true } }"},
    {"StopIdAndAll",
     {"live", "stop", "myid", "--all"},
     R"(Live { command: Stop { id: Some("myid"), all: true } })"},
    {"StopAlone", {"live", "stop"}, "Live { command: Stop { id: None, all: false } }"},
    {"StopSecondWord", {"live", "stop", "a", "b"}, "!UnexpectedArgument"},
    {"StopUndeclaredPeriod", {"live", "stop", "--period", "5"}, "!UnexpectedArgument"},
    {"StopAllTwice", {"live", "stop", "--all", "--all"}, "!Conflict"},
    {"StopAllWithValue", {"live", "stop", "--all=true"}, "!SurplusValue"},

    {"ListDefaults",
     {"live", "list"},
     "Live { command: List { all: false, offline: false, here: false } }"},
    {"ListOfflineHere",
     {"live", "list", "--offline", "--here"},
     "Live { command: List { all: false, offline: true, here: true } }"},
    {"ListAllHere",
     {"live", "list", "--here", "--all"},
     "Live { command: List { all: true, offline: false, here: true } }"},
    {"ListOfflineThenAll", {"live", "list", "--offline", "--all"}, "!Conflict"},
    {"ListAllThenOffline", {"live", "list", "--all", "--offline"}, "!Conflict"},
    {"ListPositionalWord", {"live", "list", "extra"}, "!UnexpectedArgument"},

    {"Commune",
     {"live", "commune", "selfid"},
     R"(Live { command: Commune { self_id: Some("selfid") } })"},
    {"CommuneWithoutId", {"live", "commune"}, "Live { command: Commune { self_id: None } }"},
    // An empty word is a value, unlike a missing one.
    {"CommuneEmptyId",
     {"live", "commune", ""},
     R"(Live { command: Commune { self_id: Some("") } })"},
    {"CommuneSecondWord", {"live", "commune", "a", "b"}, "!UnexpectedArgument"},
    {"CommuneUndeclaredFlag", {"live", "commune", "--all"}, "!UnexpectedArgument"},

    {"PulseWait", {"live", "pulse-wait", "120"}, "Live { command: PulseWait { seconds: 120 } }"},
    {"PulseWaitZero", {"live", "pulse-wait", "0"}, "Live { command: PulseWait { seconds: 0 } }"},
    {"PulseWaitWithoutSeconds", {"live", "pulse-wait"}, "!MissingRequired"},
    {"PulseWaitNotNumber", {"live", "pulse-wait", "abc"}, "!BadValue"},
    {"PulseWaitFraction", {"live", "pulse-wait", "2.5"}, "!BadValue"},
    {"PulseWaitAbove64Bits", {"live", "pulse-wait", "18446744073709551616"}, "!BadValue"},
    {"PulseWaitNegative", {"live", "pulse-wait", "-1"}, "!UnexpectedArgument"},
    {"PulseWaitSecondNumber", {"live", "pulse-wait", "1", "2"}, "!UnexpectedArgument"},
    {"PulseWaitUndeclaredPeriod", {"live", "pulse-wait", "--period", "5"}, "!UnexpectedArgument"},

    {"ListPsyches", {"live", "list-psyches"}, "Live { command: ListPsyches }"},
    {"ListPsychesWord", {"live", "list-psyches", "selfid"}, "!UnexpectedArgument"},

    {"ContextSave",
     {"live", "context-save", "selfid", "summary", "text"},
     R"(Live { command: ContextSave { self_id: "selfid", summary: ["summary", "text"] } })"},
    {"ContextSaveWithoutSummary",
     {"live", "context-save", "selfid"},
     R"(Live { command: ContextSave { self_id: "selfid", summary: [] } })"},
    {"ContextSaveDashWordAfterSummaryStarts",
     {"live", "context-save", "selfid", "text", "--all"},
     R"(Live { command: ContextSave { self_id: "selfid", summary: ["text", "--all"] } })"},
    {"ContextSaveDashWordBeforeSummary",
     {"live", "context-save", "selfid", "--all", "text"},
     "!UnexpectedArgument"},
    {"ContextSaveWithoutId", {"live", "context-save"}, "!MissingRequired"},
    {"ContextSaveSummaryInvalidUtf8", {"live", "context-save", "x", "\xff"}, "!BadValue"},
    {"ContextSaveLaterSummaryWordInvalidUtf8",
     {"live", "context-save", "x", "ok", "\xff"},
     "!BadValue"},

    {"PsycheDownload",
     {"live", "psyche-download", "selfid"},
     R"(Live { command: PsycheDownload { self_id: Some("selfid") } })"},
    {"PsycheDownloadWithoutId",
     {"live", "psyche-download"},
     "Live { command: PsycheDownload { self_id: None } }"},
    {"PsycheDownloadSecondWord", {"live", "psyche-download", "a", "b"}, "!UnexpectedArgument"},
    {"ClearPsyche",
     {"live", "clear-psyche", "selfid"},
     R"(Live { command: ClearPsyche { self_id: Some("selfid") } })"},
    {"ClearPsycheWithoutId",
     {"live", "clear-psyche"},
     "Live { command: ClearPsyche { self_id: None } }"},
    {"ClearPsycheSecondWord", {"live", "clear-psyche", "a", "b"}, "!UnexpectedArgument"},

    {"SuppressDrift",
     {"live", "suppress-drift", "selfid", "waffle"},
     R"(Live { command: SuppressDrift { self_id: "selfid", project: "waffle" } })"},
    {"SuppressDriftWithoutProject", {"live", "suppress-drift", "selfid"}, "!MissingRequired"},
    {"SuppressDriftThirdWord", {"live", "suppress-drift", "a", "b", "c"}, "!UnexpectedArgument"},

    {"Revive",
     {"live", "revive", "myid"},
     R"(Live { command: Revive { id: "myid", period: None } })"},
    {"RevivePeriod",
     {"live", "revive", "myid", "--period", "300"},
     R"(Live { command: Revive { id: "myid", period: Some(300) } })"},
    {"ReviveWithoutId", {"live", "revive"}, "!MissingRequired"},
    {"ReviveUndeclaredMessage",
     {"live", "revive", "myid", "--message", "done"},
     "!UnexpectedArgument"},

    {"BootSpine", {"live", "boot-spine", "myid"}, R"(Live { command: BootSpine { id: "myid" } })"},
    {"BootSpineWithoutId", {"live", "boot-spine"}, "!MissingRequired"},
    {"BootSpineSecondWord", {"live", "boot-spine", "a", "b"}, "!UnexpectedArgument"},

    {"Signoff",
     {"live", "signoff", "myid"},
     R"(Live { command: Signoff { id: "myid", has_psyche: None, message: None } })"},
    {"SignoffShortMessage",
     {"live", "signoff", "myid", "extra", "-m", "done"},
     R"(Live { command: Signoff { id: "myid", has_psyche: Some("extra"), message: Some("done") } })"},
    {"SignoffShortMessageAttached",
     {"live", "signoff", "myid", "extra", "-mdone"},
     R"(Live { command: Signoff { id: "myid", has_psyche: Some("extra"), message: Some("done") } })"},
    {"SignoffShortMessageWithEquals",
     {"live", "signoff", "myid", "extra", "-m=done"},
     R"(Live { command: Signoff { id: "myid", has_psyche: Some("extra"), message: Some("done") } })"},
    {"SignoffLongMessage",
     {"live", "signoff", "myid", "extra", "--message", "done"},
     R"(Live { command: Signoff { id: "myid", has_psyche: Some("extra"), message: Some("done") } })"},
    {"SignoffShortAndLongMessage",
     {"live", "signoff", "myid", "-m", "a", "--message", "b"},
     "!Conflict"},
    {"SignoffMessageBeforeIds",
     {"live", "signoff", "--message=done", "myid", "extra"},
     R"(Live { command: Signoff { id: "myid", has_psyche: Some("extra"), message: Some("done") } })"},
    {"SignoffShortMessageWithoutValue", {"live", "signoff", "myid", "-m"}, "!MissingValue"},
    {"SignoffMessageBeforeDashWord",
     {"live", "signoff", "myid", "--message", "-x"},
     "!MissingValue"},
    {"SignoffWithoutId", {"live", "signoff"}, "!MissingRequired"},
    {"SignoffThirdWord", {"live", "signoff", "a", "b", "c"}, "!UnexpectedArgument"},

    {"AmendSignoff",
     {"live", "amend-signoff", "doyle", "extra", "work", "done"},
     R"(Live { command: AmendSignoff { self_id: "doyle", message: ["extra", "work", "done"] } })"},
    {"AmendSignoffWithoutNotes",
     {"live", "amend-signoff", "doyle"},
     R"(Live { command: AmendSignoff { self_id: "doyle", message: [] } })"},
    {"AmendSignoffDashWordAfterNotesStart",
     {"live", "amend-signoff", "doyle", "extra", "--all"},
     R"(Live { command: AmendSignoff { self_id: "doyle", message: ["extra", "--all"] } })"},
    {"AmendSignoffDashWordBeforeNotes",
     {"live", "amend-signoff", "doyle", "--all"},
     "!UnexpectedArgument"},
    {"AmendSignoffWithoutId", {"live", "amend-signoff"}, "!MissingRequired"},
    {"AmendSignoffTruncatedCharacter", {"live", "amend-signoff", "d", "\xe2\x80"}, "!BadValue"},

    {"Fork",
     {"live", "fork", "a", "b"},
     R"(Live { command: Fork { src: "a", new_id: "b", period: None } })"},
    {"ForkPeriod",
     {"live", "fork", "a", "b", "--period", "60"},
     R"(Live { command: Fork { src: "a", new_id: "b", period: Some(60) } })"},
    {"ForkWithoutNewId", {"live", "fork", "a"}, "!MissingRequired"},
    {"ForkThirdWord", {"live", "fork", "a", "b", "c"}, "!UnexpectedArgument"},

    {"PickSpec", {"live", "pick-spec"}, "Live { command: PickSpec { resolve: None } }"},
    {"PickSpecResolve",
     {"live", "pick-spec", "--resolve", "waffle"},
     R"(Live { command: PickSpec { resolve: Some("waffle") } })"},
    {"PickSpecResolveJoined",
     {"live", "pick-spec", "--resolve=waffle"},
     R"(Live { command: PickSpec { resolve: Some("waffle") } })"},
    {"PickSpecPositionalWord", {"live", "pick-spec", "waffle"}, "!UnexpectedArgument"},
    {"PickSpecResolveWithoutValue", {"live", "pick-spec", "--resolve"}, "!MissingValue"},
    {"PickSpecResolveTwice",
     {"live", "pick-spec", "--resolve", "a", "--resolve", "b"},
     "!Conflict"},
};

// ValuesIn turns each row into a separate test, so one wrong row does not keep the others from
// running. parse_row_name supplies the suffixes, which googletest requires to be unique within the
// suite; a new row therefore needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Grammar, LiveCommand, ::testing::ValuesIn(kLiveRows), parse_row_name);

// The names in the "Commands:" section of a help text, in listing order.
std::vector<std::string> listed_commands(std::string_view help) {
  // Names are copied into strings, so the result stays usable after the help text that the
  // parameter views is gone.
  std::vector<std::string> names;
  // The newline in front makes the heading match only at the start of a line, not inside a
  // description, and the one behind it puts the first entry directly after the match. A heading on
  // the very first line of the text would not be found, as no newline precedes it.
  constexpr std::string_view kHeading = "\nCommands:\n";
  const std::size_t heading = help.find(kHeading);
  // Without the section the list is empty. The callers compare against lists that end in "help",
  // so a missing section fails there rather than passing unnoticed.
  if (heading == std::string_view::npos) return names;
  std::string_view rest = help.substr(heading + kHeading.size());
  // An entry is a line indented by at least two spaces, so a blank line, an unindented heading or
  // the end of the text closes the section. A line indented more deeply, such as a wrapped
  // description, would also be taken as an entry and yield an empty name, which makes the
  // comparison in the callers fail.
  while (rest.starts_with("  ")) {
    // When no newline is left, find returns npos and substr clamps it to the rest, so a last line
    // without a line break is still read whole.
    const std::string_view line = rest.substr(0, rest.find('\n'));
    // Drops exactly the two spaces the loop condition has just seen, so the position is in range
    // even if the line holds nothing else.
    const std::string_view entry = line.substr(2);
    // The name ends at the first space. An entry without a description has none, find returns npos
    // and the whole entry is the name: "  fork  x" gives "fork" and "  help" gives "help".
    names.emplace_back(entry.substr(0, entry.find(' ')));
    // Equal sizes mean the line ran to the end of the text without a newline. Removing size + 1
    // characters would then go past the end of the view, which is undefined, so this test has to
    // come before the removal.
    if (line.size() == rest.size()) break;
    // The extra 1 skips the newline. From "  fork  x\n  help" the first pass takes 9 characters
    // and removes 10, leaving "  help"; the second takes all 6 and leaves through the break above.
    rest.remove_prefix(line.size() + 1);
  }
  return names;
}

// The names are written out here instead of being read from grammar::kLive, so adding, renaming or
// reordering a subcommand has to be repeated in this list. The root test below builds its
// expectation from the table instead.
TEST(HelpListing, LiveListsItsSixteenSubcommandsInOrder) {
  const ParseOutcome outcome = parse_cli({"vesk", "live", "--help"});
  // A request for help comes back through the failure alternative of the outcome, with the help
  // text as its message. get_if returns null if the parse produced anything else.
  const auto* failure = std::get_if<ParseFailure>(&outcome);
  // Has to be an ASSERT, because the following lines dereference the pointer; an EXPECT would
  // carry on with a null one.
  ASSERT_NE(failure, nullptr);
  // Other failures share this type and its message field, so the kind is settled first. Otherwise
  // a rejected command line would show up only as a puzzling difference between lists.
  ASSERT_EQ(failure->kind, ParseFailureKind::HelpRequested);
  // Seventeen names: the sixteen subcommands followed by "help", which has no record of its own
  // and is therefore not part of the table that grammar_table_test compares with LiveCommands.
  const std::vector<std::string> expected = {
      "start",        "stop",           "list",         "commune",
      "pulse-wait",   "list-psyches",   "context-save", "psyche-download",
      "clear-psyche", "suppress-drift", "revive",       "boot-spine",
      "signoff",      "amend-signoff",  "fork",         "pick-spec",
      "help"};
  // Vector equality covers order as well as content, so a help text that sorted its entries
  // alphabetically would fail although no name was missing.
  EXPECT_EQ(listed_commands(failure->message), expected);
}

// The root lists its visible commands only, in table order, and then the engine's `help`; the
// hidden hook handlers, wrappers and deprecated commands (named in grammar_table_test) are
// accepted but never shown.
TEST(HelpListing, RootListsNoHiddenCommand) {
  // The same request one level up: with no command word before --help, the listing is that of the
  // root.
  const ParseOutcome outcome = parse_cli({"vesk", "--help"});
  const auto* failure = std::get_if<ParseFailure>(&outcome);
  ASSERT_NE(failure, nullptr);
  ASSERT_EQ(failure->kind, ParseFailureKind::HelpRequested);
  // Expected names are collected from the table itself, so a new visible command needs no edit
  // here. Which commands are hidden is fixed by name in grammar_table_test; this test only shows
  // that the listing honours the flag.
  std::vector<std::string> visible;
  for (const engine::CommandSpec& command : grammar::kVesk.subcommands) {
    if (!command.hidden) visible.emplace_back(command.name);
  }
  // Appended by hand after the loop, because the table has no entry for it and the listing puts it
  // last.
  visible.emplace_back("help");
  // Guards against an empty proof: if no command were hidden, the filter would drop nothing and
  // the comparison below would say nothing about hiding. Subtracting 1 takes the appended "help"
  // out of the count, and since that entry is always present the unsigned subtraction cannot wrap.
  ASSERT_LT(visible.size() - 1, std::size(grammar::kTopLevelCommands)) << "no command is hidden";
  // A hidden command that slipped into the listing appears as a surplus name, a visible one left
  // out as a gap, and a change of order as a mismatch at its position.
  EXPECT_EQ(listed_commands(failure->message), visible);
}

}  // namespace
}  // namespace vesk::cli::testing
