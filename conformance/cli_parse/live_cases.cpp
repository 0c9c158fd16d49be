// The cases of the subcommands of live. Each must give `Live` holding the expected variant; a
// wrong variant shows the whole `Live` value.

#include "cli_parse/case_groups.hpp"

namespace vesk::conformance {

namespace {

using namespace cli::live;

// Each row's number is the line its checks count from, so adding or removing a check in the middle
// of a case moves the reported line of every check after it. The last row stands on 499 and makes
// three checks, so this array uses lines up to 502.
constexpr ParseCase kCases[] = {
    declare_case("parse_live_start", 339, {"vesk", "live", "start", "waffle"},
                 [](CaseChecks& c) {
                   const auto& start = c.expect_live_variant<Start>();
                   // The reference returned by the variant test points into the parse outcome, so
                   // it can be read for the rest of the case without a copy. This is the second
                   // check, reported at 339 + 2 = 341.
                   c.expect_text(start.id, "waffle");
                   // No --period was given, so the field must stay absent rather than take some
                   // default number.
                   c.expect_absent(start.period);
                 }),
    declare_case("parse_live_start_period", 351,
                 {"vesk", "live", "start", "waffle", "--period", "600"},
                 [](CaseChecks& c) {
                   const auto& start = c.expect_live_variant<Start>();
                   c.expect_text(start.id, "waffle");
                   // The argument is text but the field is a number; the literal 600 selects the
                   // numeric overload of expect_present.
                   c.expect_present(start.period, 600);
                 }),
    declare_case("parse_live_stop", 363, {"vesk", "live", "stop", "myid"},
                 [](CaseChecks& c) {
                   const auto& stop = c.expect_live_variant<Stop>();
                   c.expect_present(stop.id, "myid");
                   c.expect_flag(stop.all, false, "all");
                 }),
    declare_case("parse_live_stop_all", 375, {"vesk", "live", "stop", "--all"},
                 [](CaseChecks& c) {
                   const auto& stop = c.expect_live_variant<Stop>();
                   // The opposite of the case above: --all stands without an id, and must not be
                   // taken for one.
                   c.expect_absent(stop.id);
                   c.expect_flag(stop.all, true, "all");
                 }),
    declare_case("parse_live_list", 387, {"vesk", "live", "list"},
                 [](CaseChecks& c) {
                   // The flags belong to the variant test: a set flag is a wrong variant, not a
                   // flag message.
                   c.expect_live_variant<List>(
                       [](const List& list) { return !list.all && !list.offline && !list.here; });
                 }),
    declare_case("parse_live_commune", 399, {"vesk", "live", "commune", "selfid"},
                 [](CaseChecks& c) {
                   const auto& commune = c.expect_live_variant<Commune>();
                   // The id is optional for this subcommand, hence expect_present; the next case
                   // leaves it out and must still get the same variant.
                   c.expect_present(commune.self_id, "selfid");
                 }),
    declare_case("parse_live_commune_no_id", 410, {"vesk", "live", "commune"},
                 [](CaseChecks& c) {
                   const auto& commune = c.expect_live_variant<Commune>();
                   c.expect_absent(commune.self_id);
                 }),
    declare_case("parse_live_amend_signoff", 421,
                 {"vesk", "live", "amend-signoff", "doyle", "extra", "work", "done"},
                 [](CaseChecks& c) {
                   const auto& amend = c.expect_live_variant<AmendSignoff>();
                   c.expect_text(amend.self_id, "doyle");
                   // The first word after the subcommand is the id and the remaining ones form the
                   // message. They must arrive as three separate elements in the order given, not
                   // joined into one text.
                   c.expect_list(amend.message, {"extra", "work", "done"});
                 }),
    declare_case("parse_live_pulse_wait", 433, {"vesk", "live", "pulse-wait", "120"},
                 [](CaseChecks& c) {
                   const auto& pulse_wait = c.expect_live_variant<PulseWait>();
                   // Compared as a number, so the case also covers the conversion of "120" from
                   // text.
                   c.expect_number(pulse_wait.seconds, 120);
                 }),
    declare_case("parse_live_list_psyches", 444, {"vesk", "live", "list-psyches"},
                 [](CaseChecks& c) { c.expect_live_variant<ListPsyches>(); }),
    declare_case("parse_live_context_save", 453,
                 {"vesk", "live", "context-save", "selfid", "summary", "text"},
                 [](CaseChecks& c) {
                   const auto& save = c.expect_live_variant<ContextSave>();
                   c.expect_text(save.self_id, "selfid");
                   // Split like the message of amend-signoff: "selfid" goes to the id, and the two
                   // words after it stay two elements.
                   c.expect_list(save.summary, {"summary", "text"});
                 }),
    declare_case("parse_live_psyche_download", 465, {"vesk", "live", "psyche-download", "selfid"},
                 [](CaseChecks& c) {
                   const auto& download = c.expect_live_variant<PsycheDownload>();
                   c.expect_present(download.self_id, "selfid");
                 }),
    declare_case("parse_live_clear_psyche", 476, {"vesk", "live", "clear-psyche", "selfid"},
                 [](CaseChecks& c) {
                   const auto& clear = c.expect_live_variant<ClearPsyche>();
                   c.expect_present(clear.self_id, "selfid");
                 }),
    declare_case("parse_live_revive", 487, {"vesk", "live", "revive", "myid"},
                 [](CaseChecks& c) {
                   const auto& revive = c.expect_live_variant<Revive>();
                   c.expect_text(revive.id, "myid");
                   // The id is plain text here while the period is optional, as for start; the
                   // next case supplies the period.
                   c.expect_absent(revive.period);
                 }),
    declare_case("parse_live_revive_period", 499,
                 {"vesk", "live", "revive", "myid", "--period", "300"},
                 [](CaseChecks& c) {
                   const auto& revive = c.expect_live_variant<Revive>();
                   c.expect_text(revive.id, "myid");
                   c.expect_present(revive.period, 300);
                 }),
};

// The catalogue merge only ever compares the front descriptors of the groups, so each group must
// already be sorted by name or the merged result would be out of order. Here
// parse_live_amend_signoff comes first, although its line, 421, is in the middle of the array.
constexpr auto kDescriptors = in_name_order(describe_cases<kCases>());

}  // namespace

CaseGroup live_case_group() {
  return {kCases, kDescriptors};
}

}  // namespace vesk::conformance
