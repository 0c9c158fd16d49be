// The checks of the cases on hand-built outcomes: each wrong outcome stops its case with one exact
// message at one exact place, and the outcomes that must pass do.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "case_stop_capture.hpp"
#include "vesk/grammar/records.hpp"

namespace vesk::conformance {
namespace {

using cli::Commands;
using cli::ParseFailure;
using cli::ParseFailureKind;
using cli::ParseOutcome;
namespace commands = cli::commands;
namespace live = cli::live;

// Wraps the command as a successful parse. The rows for a missing command use cli::Cli{} directly,
// since this helper always sets one.
ParseOutcome parsed(Commands command) {
  return cli::Cli{std::move(command)};
}
// Adds the one layer that live commands have: the command goes into a commands::Live, which is
// then wrapped like any other command.
ParseOutcome parsed_live(cli::LiveCommands command) {
  return parsed(commands::Live{std::move(command)});
}

// Builds the text of a failed equality check, with the value the case got on the left and the one
// it wanted on the right. Both arguments must already be in text form, so strings come with their
// quotes: not_equal("50", "500") ends in "  left: 50\n right: 500", where the uneven indents line
// up the colons.
std::string not_equal(std::string_view left, std::string_view right) {
  return "check failed: left == right\n  left: " + std::string(left) +
         "\n right: " + std::string(right);
}

// The outcome is handed to the checks of the case named case_name; label only names the row in the
// test's output.
struct WrongOutcome {
  std::string_view label;
  std::string_view case_name;
  ParseOutcome outcome;
  std::string message;
  std::uint32_t line;  // of the failing check
};

// Without this, GoogleTest would print the row as a dump of its bytes.
void PrintTo(const WrongOutcome& row, std::ostream* out) {
  *out << row.label;
}

class CaseStopsOnWrongOutcome : public ::testing::TestWithParam<WrongOutcome> {};

TEST_P(CaseStopsOnWrongOutcome, WithItsMessageAtTheFailingCheck) {
  const WrongOutcome& row = GetParam();
  // Runs only the checks of the named case on the given outcome, with no command line to parse,
  // and returns the stop if a check failed.
  const std::optional<runner::CaseStop> stop = testing::stop_of_checks(row.case_name, row.outcome);
  // This must be an ASSERT, because the lines below read through the optional.
  ASSERT_TRUE(stop.has_value()) << row.case_name << " did not stop";
  EXPECT_EQ(stop->message(), row.message);
  // The file and the column are the same for all rows, so the line is what tells one check of a
  // case from another. The expected path is a fixed text with a single backslash.
  EXPECT_EQ(stop->location().file, "tests\\cli_parse");
  EXPECT_EQ(stop->location().line, row.line);
  EXPECT_EQ(stop->location().column, 5u);
}

// Shared by two rows, since the list case tests the whole command in one condition: a wrong flag
// and a wrong variant stop it with the same text at the same line.
const std::string kListCondition =
    "assertion failed: command == Commands{List{.all = false, .offline = false, .here = false}}";

INSTANTIATE_TEST_SUITE_P(
    Rows, CaseStopsOnWrongOutcome,
    ::testing::Values(
        WrongOutcome{"two_wrong_fields_report_the_first_listed", "parse_setup",
                     parsed(commands::Setup{.id = "other", .mode = "wait"}),
                     not_equal("\"other\"", "\"testid\""), 14},
        WrongOutcome{"mode_taken_as_something_else", "parse_setup_with_mode",
                     parsed(commands::Setup{.id = "testid", .mode = "listen"}),
                     not_equal("\"listen\"", "\"wait\""), 27},
        WrongOutcome{"present_empty_text_fails_absence", "parse_cleanup_session",
                     parsed(commands::CleanupSession{.session_id = ""}),
                     not_equal("Some(\"\")", "None"), 259},
        WrongOutcome{"absent_text_fails_presence", "parse_stash_with_psyche",
                     parsed(commands::Stash{.id = "myid", .has_psyche = std::nullopt}),
                     not_equal("None", "Some(\"has_psyche\")"), 322},
        WrongOutcome{"integer_differs", "parse_poll_minimal",
                     parsed(commands::Poll{.id = "myid",
                                           .mode = "listen",
                                           .timeout = 50,
                                           .session_id = std::nullopt,
                                           .pulse_interval = std::nullopt}),
                     not_equal("50", "500"), 43},
        WrongOutcome{"flag_set_that_must_be_clear", "parse_poll_minimal",
                     parsed(commands::Poll{.id = "myid",
                                           .mode = "listen",
                                           .live = true,
                                           .session_id = std::nullopt,
                                           .pulse_interval = std::nullopt}),
                     "assertion failed: !live", 41},
        WrongOutcome{
            "flag_clear_that_must_be_set", "parse_send_deferred",
            parsed(commands::Send{.target = "target", .from = "from", .reply_to = std::nullopt}),
            "assertion failed: deferred", 149},
        WrongOutcome{
            "deferred_set_on_plain_send", "parse_send",
            parsed(commands::Send{
                .target = "target", .from = "from", .reply_to = std::nullopt, .deferred = true}),
            "assertion failed: !deferred", 107},
        WrongOutcome{"alias_gives_another_variant", "parse_deliver_alias",
                     parsed(commands::Ring{.target = "target", .from = "from"}),
                     "expected Send (via deliver alias), got Ring { target: \"target\", from: "
                     "Some(\"from\") }",
                     159},
        WrongOutcome{"list_with_a_flag_set", "parse_list",
                     parsed(commands::List{.all = false, .offline = true, .here = false}),
                     kListCondition, 225},
        WrongOutcome{"list_gets_another_variant", "parse_list", parsed(commands::Whoami{}),
                     kListCondition, 225},
        WrongOutcome{"gsd_setup_gets_another_variant", "parse_gsd_setup",
                     parsed(commands::SessionResume{}),
                     "assertion failed: std::holds_alternative<GsdSetup>(command)", 281},
        WrongOutcome{"session_resume_gets_another_variant", "parse_session_resume",
                     parsed(commands::GsdSetup{}),
                     "assertion failed: std::holds_alternative<SessionResume>(command)", 333},
        WrongOutcome{"live_list_with_a_flag_set", "parse_live_list",
                     parsed_live(live::List{.all = false, .offline = false, .here = true}),
                     "expected Live List, got Live { command: List { all: false, offline: false, "
                     "here: true } }",
                     388},
        WrongOutcome{
            "live_list_gets_live_stop", "parse_live_list",
            parsed_live(live::Stop{.id = "x", .all = true}),
            "expected Live List, got Live { command: Stop { id: Some(\"x\"), all: true } }", 388},
        WrongOutcome{"live_stop_gets_top_level_stop", "parse_live_stop",
                     parsed(commands::Stop{.id = "myid", .all = false}),
                     "expected Live Stop, got Stop { id: Some(\"myid\"), all: false }", 364},
        WrongOutcome{"live_list_psyches_gets_gsd_setup", "parse_live_list_psyches",
                     parsed(commands::GsdSetup{}), "expected Live ListPsyches, got GsdSetup", 445},
        WrongOutcome{"period_absent", "parse_live_start_period",
                     parsed_live(live::Start{.id = "waffle", .period = std::nullopt}),
                     not_equal("None", "Some(600)"), 354},
        WrongOutcome{"period_present_without_option", "parse_live_start",
                     parsed_live(live::Start{.id = "waffle", .period = 600}),
                     not_equal("Some(600)", "None"), 342},
        WrongOutcome{
            "trailing_words_joined_into_one", "parse_live_amend_signoff",
            parsed_live(live::AmendSignoff{.self_id = "doyle", .message = {"extra work done"}}),
            not_equal("[\"extra work done\"]", "[\"extra\", \"work\", \"done\"]"), 424},
        WrongOutcome{"seconds_differ", "parse_live_pulse_wait",
                     parsed_live(live::PulseWait{.seconds = 12}), not_equal("12", "120"), 435},
        WrongOutcome{
            "vector_does_not_parse", "parse_ask_alias",
            ParseFailure{ParseFailureKind::UnknownSubcommand,
                         "unrecognized subcommand 'ask'\nUsage: vesk"},
            "parse_cli gave a failure instead of a record: ParseFailure { kind: "
            "UnknownSubcommand, message: \"unrecognized subcommand 'ask'\\nUsage: vesk\" }",
            198},
        WrongOutcome{"command_absent", "parse_ring", cli::Cli{},
                     "expected the parsed record's command to be present, but it is absent", 174},
        WrongOutcome{"rejection_case_gets_a_record", "reject_unknown_subcommand",
                     parsed(commands::GsdSetup{}),
                     "unknown subcommand 'foobar' should fail to parse", 514},
        WrongOutcome{"rejection_case_gets_a_record_without_command", "reject_unknown_subcommand",
                     cli::Cli{}, "unknown subcommand 'foobar' should fail to parse", 514}),
    [](const ::testing::TestParamInfo<WrongOutcome>& info) {
      // The generator returns a std::string, so the view is converted. GoogleTest needs these
      // names to be unique within the suite and made of letters, digits and underscores.
      return std::string(info.param.label);
    });

// Like WrongOutcome but with no message or line, as a case that passes leaves nothing to compare.
struct PassingOutcome {
  std::string_view label;
  std::string_view case_name;
  ParseOutcome outcome;
};

void PrintTo(const PassingOutcome& row, std::ostream* out) {
  *out << row.label;
}

class CasePassesOn : public ::testing::TestWithParam<PassingOutcome> {};

TEST_P(CasePassesOn, Outcome) {
  const PassingOutcome& row = GetParam();
  const std::optional<runner::CaseStop> stop = testing::stop_of_checks(row.case_name, row.outcome);
  // The streamed text is evaluated only when the expectation fails, which is exactly when stop
  // holds a value, so reading through it here is valid.
  EXPECT_FALSE(stop.has_value()) << stop->message();
}

// The poll row sets the fields that its case does not look at to unusual values; a new check on
// any of them would stop the case and fail here. The rejection case takes a failure of each kind
// listed, whatever its message, so the requests for help and for the version count as rejections
// just as an unknown subcommand does.
INSTANTIATE_TEST_SUITE_P(
    Rows, CasePassesOn,
    ::testing::Values(
        // Only id and session_id are examined.
        PassingOutcome{"poll_session_id_with_odd_unexamined_fields", "parse_poll_session_id",
                       parsed(commands::Poll{.id = "myid",
                                             .mode = "other",
                                             .setup = true,
                                             .live = true,
                                             .psyche = true,
                                             .timeout = 1,
                                             .session_id = "abc-123-uuid",
                                             .pulse_interval = 9,
                                             .once = true})},
        PassingOutcome{"rejection_on_unknown_subcommand", "reject_unknown_subcommand",
                       ParseFailure{ParseFailureKind::UnknownSubcommand, "foobar"}},
        PassingOutcome{"rejection_on_help_when_empty", "reject_unknown_subcommand",
                       ParseFailure{ParseFailureKind::HelpWhenEmpty, ""}},
        PassingOutcome{"rejection_on_bad_value", "reject_unknown_subcommand",
                       ParseFailure{ParseFailureKind::BadValue, "not a number"}},
        PassingOutcome{"rejection_on_version", "reject_unknown_subcommand",
                       ParseFailure{ParseFailureKind::VersionRequested, "vesk 1.10.21"}}),
    [](const ::testing::TestParamInfo<PassingOutcome>& info) {
      // Converted for the same reason as in the suite above; the labels must be unique only within
      // their own suite.
      return std::string(info.param.label);
    });

// Each case's wrong-variant text, as its row spelt it out before the rows took the variant's name
// from the record: a case that gets the wrong command names the variant it expected exactly so.
TEST(CaseWrongVariantText, EveryCaseNamesTheVariantItExpected) {
  // A local type, separate from the parameter structs above: all rows run inside one test, so no
  // PrintTo or name generator is needed and case_name serves as the label in messages.
  struct Row {
    std::string_view case_name;
    std::string_view text;
  };
  // Some texts say more than the variant's name, such as "(via deliver alias)" or "with
  // --deferred", so that cases expecting the same variant can be told apart. The cases parse_list,
  // parse_gsd_setup and parse_session_resume are not listed, because on a wrong variant they
  // report their failed condition and not an "expected .., got .." text.
  const Row rows[] = {
      {"parse_setup", "expected Setup, got "},
      {"parse_setup_with_mode", "expected Setup, got "},
      {"parse_poll_minimal", "expected Poll, got "},
      {"parse_poll_all_flags", "expected Poll, got "},
      {"parse_poll_session_id", "expected Poll, got "},
      {"parse_send", "expected Send, got "},
      {"parse_send_without_from", "expected Send, got "},
      {"parse_send_with_reply_to", "expected Send with --reply-to, got "},
      {"parse_send_deferred", "expected Send with --deferred, got "},
      {"parse_deliver_alias", "expected Send (via deliver alias), got "},
      {"parse_ring", "expected Ring, got "},
      {"parse_ring_without_from", "expected Ring, got "},
      {"parse_ask_alias", "expected Ring (via ask alias), got "},
      {"parse_reply_deprecated", "expected Reply (deprecated), got "},
      {"parse_stop_id", "expected Stop, got "},
      {"parse_stop_all", "expected Stop, got "},
      {"parse_doctor", "expected Doctor, got "},
      {"parse_doctor_fix", "expected Doctor, got "},
      {"parse_cleanup_session", "expected CleanupSession, got "},
      {"parse_cleanup_session_with_id", "expected CleanupSession, got "},
      {"parse_reboot", "expected Reboot, got "},
      {"parse_reboot_without_id", "expected Reboot, got "},
      {"parse_stash", "expected Stash, got "},
      {"parse_stash_with_psyche", "expected Stash, got "},
      {"parse_live_start", "expected Live Start, got "},
      {"parse_live_start_period", "expected Live Start, got "},
      {"parse_live_stop", "expected Live Stop, got "},
      {"parse_live_stop_all", "expected Live Stop, got "},
      {"parse_live_list", "expected Live List, got "},
      {"parse_live_commune", "expected Live Commune, got "},
      {"parse_live_commune_no_id", "expected Live Commune, got "},
      {"parse_live_amend_signoff", "expected Live AmendSignoff, got "},
      {"parse_live_pulse_wait", "expected Live PulseWait, got "},
      {"parse_live_list_psyches", "expected Live ListPsyches, got "},
      {"parse_live_context_save", "expected Live ContextSave, got "},
      {"parse_live_psyche_download", "expected Live PsycheDownload, got "},
      {"parse_live_clear_psyche", "expected Live ClearPsyche, got "},
      {"parse_live_revive", "expected Live Revive, got "},
      {"parse_live_revive_period", "expected Live Revive, got "},
  };
  // Whoami is the variant that none of the rows expects, so a single outcome is wrong for all of
  // them. It also has no fields, so its text form is just its name.
  for (const Row& row : rows) {
    const std::optional<runner::CaseStop> stop =
        testing::stop_of_checks(row.case_name, parsed(commands::Whoami{}));
    // Ends the whole test at the first case that does not stop, since the next line reads through
    // the optional. A wrong text is only an EXPECT, so the remaining rows are still compared.
    ASSERT_TRUE(stop.has_value()) << row.case_name << " did not stop";
    // The full message is compared, not just its start: for parse_setup it must be "expected
    // Setup, got Whoami". The view is turned into a std::string first because a string_view cannot
    // be joined to a literal with +.
    EXPECT_EQ(stop->message(), std::string(row.text) + "Whoami") << row.case_name;
  }
}

}  // namespace
}  // namespace vesk::conformance
