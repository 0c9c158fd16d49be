// The session, hook and maintenance commands: every field, default and failure kind, and hidden
// commands parsing like visible ones.
#include <gtest/gtest.h>

#include "parse_table.hpp"
#include "path_platform.hpp"

namespace vesk::cli::testing {
namespace {

// Runs word lists through the whole parser and compares the result as one string, so a record and
// a failure are checked the same way. A row of kSessionRows goes to the parameterized test,
// outcome_of puts "vesk" in front and calls the parser, and the text that comes back must equal
// the row's last column. The one case whose meaning depends on the platform, a path holding a byte
// that is not UTF-8, stands outside the table in a test that can skip itself. The tests share
// nothing but the constant table, so they can run in any order.
class SessionCommand : public ::testing::TestWithParam<ParseRow> {};

// The body runs once for each row and holds no knowledge of a command. A new case needs only a new
// row in kSessionRows, and a failing run is identified by that row's name.
TEST_P(SessionCommand, ParsesToItsRecordOrFailure) {
  // For a failure only the kind is compared, never the message: {"reboot", "a", "b"} gives
  // "!UnexpectedArgument" whatever the wording. For a record the comparison is exact down to
  // spaces and field order, so {"reboot"} must give "Reboot { id: None }". Adding or renaming a
  // field in the text form therefore means editing the rows of that command.
  EXPECT_EQ(outcome_of(GetParam().words), GetParam().expected);
}

// The counterpart of the row NewAlarmMessageInvalidUtf8: the same byte that is a BadValue as a
// message word is accepted as the value of --message-file, because a path need not be text.
TEST(SessionPath, KeepsBytesThatAreNotText) {
  // GTEST_SKIP returns from the test body, so the comparison below does not run where paths are
  // 16-bit text. The streamed reason appears in the report, which tells a skipped case from a
  // passed one.
  if (!test_paths::kPathsAreBytes) GTEST_SKIP() << test_paths::kPathsAreText;
  // The argument "\xff" is a single byte, one that never occurs in valid UTF-8. The expected side
  // is a raw string, so its \x{ff} is six printable characters: the text form's way of writing
  // that byte.
  EXPECT_EQ(
      outcome_of({"new-alarm", "me", "5m", "--message-file", "\xff"}),
      R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: Some("\x{ff}"), message: [] })");
}

// Each limit is tested on both sides: gen accepts 4294967295 (2^32 - 1) and refuses 4294967296,
// and period does the same around 2^64 - 1. A word starting with a dash fails differently by
// place: "-1" where gen is due is an UnexpectedArgument, while "-x" right after --message-file
// leaves that option with a MissingValue. Fields appear in the record's order, not the order
// typed, so EchoCommune shows its flags first even when --force comes last. Long expectations are
// split into adjacent raw strings, which the language joins without a separator, so the space
// before the break must stay.
const ParseRow kSessionRows[] = {
    {"CleanupSessionWithoutId", {"cleanup-session"}, "CleanupSession { session_id: None }"},
    {"CleanupSessionWithId",
     {"cleanup-session", "sess123"},
     R"(CleanupSession { session_id: Some("sess123") })"},
    {"CleanupSessionSecondWord", {"cleanup-session", "a", "b"}, "!UnexpectedArgument"},

    {"GsdSetup", {"gsd-setup"}, "GsdSetup"},
    {"GsdSetupExtraWord", {"gsd-setup", "extra"}, "!UnexpectedArgument"},
    {"SessionResume", {"session-resume"}, "SessionResume"},
    {"SessionResumeExtraWord", {"session-resume", "extra"}, "!UnexpectedArgument"},
    {"PluginSessionStart", {"plugin-session-start"}, "PluginSessionStart"},
    {"PluginSessionStartUnknownFlag", {"plugin-session-start", "--all"}, "!UnexpectedArgument"},

    {"RebootWithoutId", {"reboot"}, "Reboot { id: None }"},
    {"RebootWithId", {"reboot", "myid"}, R"(Reboot { id: Some("myid") })"},
    {"RebootSecondWord", {"reboot", "a", "b"}, "!UnexpectedArgument"},

    {"SignoffHidden", {"signoff", "myid"}, R"(Signoff { id: "myid", has_psyche: None })"},
    {"SignoffHasPsycheKeptAsText",
     {"signoff", "myid", "true"},
     R"(Signoff { id: "myid", has_psyche: Some("true") })"},
    {"SignoffWithoutId", {"signoff"}, "!MissingRequired"},
    {"StashHidden", {"stash", "myid"}, R"(Stash { id: "myid", has_psyche: None })"},
    {"StashHasPsyche",
     {"stash", "myid", "has_psyche"},
     R"(Stash { id: "myid", has_psyche: Some("has_psyche") })"},
    {"StashWithoutId", {"stash"}, "!MissingRequired"},
    {"StashThirdWord", {"stash", "a", "b", "c"}, "!UnexpectedArgument"},

    {"NewAlarmWithoutMessage",
     {"new-alarm", "me", "5m"},
     R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: None, message: [] })"},
    {"NewAlarmMessageWords",
     {"new-alarm", "me", "5m", "stand", "up"},
     R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: None, message: ["stand", "up"] })"},
    {"NewAlarmMessageFileBeforeMessage",
     {"new-alarm", "me", "5m", "--message-file", "body.txt", "hi", "there"},
     R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: Some("body.txt"), )"
     R"(message: ["hi", "there"] })"},
    {"NewAlarmMessageFileAfterMessageStarts",
     {"new-alarm", "me", "5m", "hi", "--message-file", "body.txt"},
     R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: None, )"
     R"(message: ["hi", "--message-file", "body.txt"] })"},
    {"NewAlarmMessageFileJoinedBeforePositionals",
     {"new-alarm", "--message-file=body.txt", "me", "5m"},
     R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: Some("body.txt"), message: [] })"},
    {"NewAlarmDashWordAfterDoubleDash",
     {"new-alarm", "me", "5m", "--", "-urgent"},
     R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: None, message: ["-urgent"] })"},
    // Once started, the message takes every later word, "--" included.
    {"NewAlarmMessageEndsInDoubleDash",
     {"new-alarm", "me", "5m", "hello", "--"},
     R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: None, message: ["hello", "--"] })"},
    // The message's words are texts; a path keeps its bytes.
    {"NewAlarmMessageInvalidUtf8", {"new-alarm", "me", "5m", "\xff"}, "!BadValue"},
    // A surrogate that pairs with nothing, as a Windows word may hold it: the same three bytes
    // on every platform.
    {"NewAlarmMessageFileKeepsALoneSurrogate",
     {"new-alarm", "me", "5m", "--message-file", "/tmp/\xed\xa0\x80\tx"},
     R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: Some("/tmp/\x{ed}\x{a0}\x{80}\tx"), message: [] })"},
    {"NewAlarmOnlySelfId", {"new-alarm", "me"}, "!MissingRequired"},
    {"NewAlarmMessageFileLast", {"new-alarm", "me", "5m", "--message-file"}, "!MissingValue"},
    {"NewAlarmMessageFileBeforeDashWord",
     {"new-alarm", "me", "5m", "--message-file", "-x"},
     "!MissingValue"},
    {"NewAlarmMessageFileTwice",
     {"new-alarm", "me", "5m", "--message-file", "a", "--message-file", "b"},
     "!Conflict"},

    {"VersionRemindHidden", {"version-remind", "1.10.9"}, R"(VersionRemind { old: "1.10.9" })"},
    {"VersionRemindWithoutOld", {"version-remind"}, "!MissingRequired"},
    {"VersionRemindSecondWord", {"version-remind", "1.10.9", "1.10.10"}, "!UnexpectedArgument"},

    {"HookSubagentStart", {"hook-subagent-start"}, "HookSubagentStart"},
    {"HookSubagentStop", {"hook-subagent-stop"}, "HookSubagentStop"},
    {"HookCheck", {"hook-check"}, "HookCheck"},
    {"HookIdle", {"hook-idle"}, "HookIdle"},
    {"HookPrompt", {"hook-prompt"}, "HookPrompt"},
    {"HookPromptExtraWord", {"hook-prompt", "{}"}, "!UnexpectedArgument"},

    {"ListWorkingWithoutId", {"list-working"}, "ListWorking { self_id: None }"},
    {"ListWorkingWithId", {"list-working", "me"}, R"(ListWorking { self_id: Some("me") })"},
    {"ListWorkingSecondWord", {"list-working", "a", "b"}, "!UnexpectedArgument"},

    {"PsycheWrapper",
     {"_psyche-wrapper", "me", "600", "7", "sess"},
     R"(PsycheWrapper { self_id: "me", period: 600, gen: 7, session_name: "sess" })"},
    {"PsycheWrapperLargestGen",
     {"_psyche-wrapper", "me", "600", "4294967295", "sess"},
     R"(PsycheWrapper { self_id: "me", period: 600, gen: 4294967295, session_name: "sess" })"},
    {"PsycheWrapperGenAbove32Bits",
     {"_psyche-wrapper", "me", "600", "4294967296", "sess"},
     "!BadValue"},
    {"PsycheWrapperLargestPeriod",
     {"_psyche-wrapper", "me", "18446744073709551615", "0", "sess"},
     R"(PsycheWrapper { self_id: "me", period: 18446744073709551615, gen: 0, )"
     R"(session_name: "sess" })"},
    {"PsycheWrapperPeriodAbove64Bits",
     {"_psyche-wrapper", "me", "18446744073709551616", "0", "sess"},
     "!BadValue"},
    // The period is typed as it is taken, before the missing words are noticed.
    {"PsycheWrapperBadPeriodWithWordsMissing", {"_psyche-wrapper", "me", "x"}, "!BadValue"},
    {"PsycheWrapperNegativeGen",
     {"_psyche-wrapper", "me", "600", "-1", "sess"},
     "!UnexpectedArgument"},
    {"PsycheWrapperWithoutSessionName", {"_psyche-wrapper", "me", "600", "7"}, "!MissingRequired"},
    {"PsycheWrapperFifthWord",
     {"_psyche-wrapper", "me", "600", "7", "sess", "more"},
     "!UnexpectedArgument"},

    {"SpineWrapper",
     {"_spine-wrapper", "spine", "touch"},
     R"(SpineWrapper { spine_id: "spine", touch_id: "touch" })"},
    {"SpineWrapperOneId", {"_spine-wrapper", "spine"}, "!MissingRequired"},
    {"TouchWrapper",
     {"_touch-wrapper", "spine", "touch"},
     R"(TouchWrapper { spine_id: "spine", touch_id: "touch" })"},
    {"TouchWrapperThirdWord", {"_touch-wrapper", "a", "b", "c"}, "!UnexpectedArgument"},

    {"DoctorWithoutFix", {"doctor"}, "Doctor { fix: false }"},
    {"DoctorFix", {"doctor", "--fix"}, "Doctor { fix: true }"},
    {"DoctorFixWithValue", {"doctor", "--fix=yes"}, "!SurplusValue"},
    {"DoctorFixTwice", {"doctor", "--fix", "--fix"}, "!Conflict"},
    {"DoctorPositionalWord", {"doctor", "fix"}, "!UnexpectedArgument"},

    {"EchoCommuneWithoutFlags",
     {"_echo-commune", "uuid", "me", "psyche"},
     R"(EchoCommune { force: false, forward_to_self: false, session_uuid: "uuid", )"
     R"(self_id: "me", psyche_id: "psyche" })"},
    {"EchoCommuneForceAfterIds",
     {"_echo-commune", "uuid", "me", "psyche", "--force"},
     R"(EchoCommune { force: true, forward_to_self: false, session_uuid: "uuid", )"
     R"(self_id: "me", psyche_id: "psyche" })"},
    {"EchoCommuneForwardToSelfBetweenIds",
     {"_echo-commune", "uuid", "--forward-to-self", "me", "psyche"},
     R"(EchoCommune { force: false, forward_to_self: true, session_uuid: "uuid", )"
     R"(self_id: "me", psyche_id: "psyche" })"},
    {"EchoCommuneTwoIds", {"_echo-commune", "--force", "uuid", "me"}, "!MissingRequired"},
    {"EchoCommuneFourthWord",
     {"_echo-commune", "uuid", "me", "psyche", "more"},
     "!UnexpectedArgument"},
};

// parse_row_name turns the first column into the test's name, as in
// Grammar/SessionCommand.ParsesToItsRecordOrFailure/DoctorFix. GoogleTest requires these names to
// be unique within the suite and made of letters, digits and underscores, so a copied row needs a
// new name before anything else. The rows hold views of string literals, which live as long as the
// program.
INSTANTIATE_TEST_SUITE_P(Grammar, SessionCommand, ::testing::ValuesIn(kSessionRows),
                         parse_row_name);

}  // namespace
}  // namespace vesk::cli::testing
