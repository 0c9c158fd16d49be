// The cases of the session and maintenance commands, and the case that an unknown subcommand is
// refused.
#include <variant>

#include "cli_parse/case_groups.hpp"

namespace vesk::conformance {

namespace {

using cli::Commands;
using namespace cli::commands;

// The lambdas capture nothing, so each converts to the plain function pointer a row holds, which
// lets the rows be constants. The array needs static storage because describe_cases takes it as a
// template argument by reference. The line numbers are written out in the rows and do not follow
// when a row is moved. Each vector starts with the program name, which counts towards the capacity
// of eight words.
constexpr ParseCase kCases[] = {
    declare_case("parse_doctor", 80, {"vesk", "doctor"},
                 [](CaseChecks& c) {
                   const auto& doctor = c.expect_variant<Doctor>();
                   // Together with parse_doctor_fix this pins the flag both ways: a parser that
                   // gave the same value with and without `--fix` would fail one of the two.
                   c.expect_flag(doctor.fix, false, "fix");
                 }),
    declare_case("parse_doctor_fix", 91, {"vesk", "doctor", "--fix"},
                 [](CaseChecks& c) {
                   const auto& doctor = c.expect_variant<Doctor>();
                   c.expect_flag(doctor.fix, true, "fix");
                 }),
    declare_case("parse_cleanup_session", 257, {"vesk", "cleanup-session"},
                 [](CaseChecks& c) {
                   const auto& cleanup = c.expect_variant<CleanupSession>();
                   c.expect_absent(cleanup.session_id);
                 }),
    declare_case("parse_cleanup_session_with_id", 268, {"vesk", "cleanup-session", "sess123"},
                 [](CaseChecks& c) {
                   const auto& cleanup = c.expect_variant<CleanupSession>();
                   c.expect_present(cleanup.session_id, "sess123");
                 }),
    declare_case("parse_gsd_setup", 279, {"vesk", "gsd-setup"},
                 [](CaseChecks& c) {
                   const Commands& command = c.expect_command();
                   // Only the alternative held is tested here; no field of GsdSetup is looked at.
                   VESK_EXPECT_CONDITION(c, std::holds_alternative<GsdSetup>(command));
                 }),
    declare_case("parse_reboot", 285, {"vesk", "reboot", "myid"},
                 [](CaseChecks& c) {
                   const auto& reboot = c.expect_variant<Reboot>();
                   c.expect_present(reboot.id, "myid");
                 }),
    declare_case("parse_reboot_without_id", 296, {"vesk", "reboot"},
                 [](CaseChecks& c) {
                   const auto& reboot = c.expect_variant<Reboot>();
                   c.expect_absent(reboot.id);
                 }),
    declare_case("parse_stash", 307, {"vesk", "stash", "myid"},
                 [](CaseChecks& c) {
                   const auto& stash = c.expect_variant<Stash>();
                   // Unlike the id of Reboot, which may be absent, this id is checked as plain
                   // text; has_psyche is the part that may be left out.
                   c.expect_text(stash.id, "myid");
                   c.expect_absent(stash.has_psyche);
                 }),
    declare_case("parse_stash_with_psyche", 319, {"vesk", "stash", "myid", "has_psyche"},
                 [](CaseChecks& c) {
                   const auto& stash = c.expect_variant<Stash>();
                   c.expect_text(stash.id, "myid");
                   // The fourth word is kept as text, so the check compares the word itself and
                   // not a flag.
                   c.expect_present(stash.has_psyche, "has_psyche");
                 }),
    declare_case("parse_session_resume", 331, {"vesk", "session-resume"},
                 [](CaseChecks& c) {
                   const Commands& command = c.expect_command();
                   VESK_EXPECT_CONDITION(c, std::holds_alternative<SessionResume>(command));
                 }),
    declare_case("reject_unknown_subcommand", 513, {"vesk", "foobar"},
                 [](CaseChecks& c) {
                   // A parse failure is the outcome that passes here.
                   c.expect_parse_failure("unknown subcommand 'foobar' should fail to parse");
                 }),
};

// Sorting cannot pair a name with the wrong row, because each entry function was bound to its
// row's index beforehand: parse_doctor is row 0 of kCases but sorts third, after the two cleanup
// cases.
constexpr auto kDescriptors = in_name_order(describe_cases<kCases>());

}  // namespace

CaseGroup session_case_group() {
  // The two arrays have the same length but not the same order, so an index into one does not name
  // the same case in the other.
  return {kCases, kDescriptors};
}

}  // namespace vesk::conformance
