// The cases of the messaging commands: setup, poll, send and its alias deliver, ring and its
// alias ask, reply, list and stop.
#include <variant>

#include "cli_parse/case_groups.hpp"

namespace vesk::conformance {

namespace {

using cli::Commands;
using namespace cli::commands;

constexpr ParseCase kCases[] = {
    declare_case("parse_setup", 12, {"vesk", "setup", "testid"},
                 [](CaseChecks& c) {
                   const auto& setup = c.expect_variant<Setup>();
                   c.expect_text(setup.id, "testid");
                   // The vector names no mode, so this pins the default; the next case passes
                   // "wait" and must see it replace that default.
                   c.expect_text(setup.mode, "listen");
                 }),
    declare_case("parse_setup_with_mode", 24, {"vesk", "setup", "testid", "wait"},
                 [](CaseChecks& c) {
                   const auto& setup = c.expect_variant<Setup>();
                   c.expect_text(setup.id, "testid");
                   c.expect_text(setup.mode, "wait");
                 }),
    declare_case("parse_poll_minimal", 36, {"vesk", "poll", "myid"},
                 [](CaseChecks& c) {
                   const auto& poll = c.expect_variant<Poll>();
                   c.expect_text(poll.id, "myid");
                   c.expect_text(poll.mode, "listen");
                   c.expect_flag(poll.setup, false, "setup");
                   c.expect_flag(poll.live, false, "live");
                   c.expect_flag(poll.psyche, false, "psyche");
                   // Nothing in the vector sets a timeout, so 500 is the default, and changing
                   // that default in the grammar fails this case and the next.
                   c.expect_number(poll.timeout, 500);
                 }),
    declare_case("parse_poll_all_flags", 52,
                 {"vesk", "poll", "myid", "listen", "--setup", "--live", "--psyche"},
                 [](CaseChecks& c) {
                   const auto& poll = c.expect_variant<Poll>();
                   c.expect_text(poll.id, "myid");
                   c.expect_text(poll.mode, "listen");
                   c.expect_flag(poll.setup, true, "setup");
                   c.expect_flag(poll.live, true, "live");
                   c.expect_flag(poll.psyche, true, "psyche");
                   c.expect_number(poll.timeout, 500);
                 }),
    declare_case("parse_poll_session_id", 68,
                 {"vesk", "poll", "myid", "--session-id", "abc-123-uuid"},
                 [](CaseChecks& c) {
                   const auto& poll = c.expect_variant<Poll>();
                   c.expect_text(poll.id, "myid");
                   // The session id comes from an option, so it must land in its own field while
                   // the positional "myid" stays the id, as the check before this one confirms.
                   c.expect_present(poll.session_id, "abc-123-uuid");
                 }),
    declare_case("parse_send", 102, {"vesk", "send", "target", "from"},
                 [](CaseChecks& c) {
                   const auto& send = c.expect_variant<Send>();
                   c.expect_text(send.target, "target");
                   c.expect_present(send.from, "from");
                   // Reply-to has no positional form in this vector: the second word must go to
                   // the sender field and leave this one absent.
                   c.expect_absent(send.reply_to);
                   c.expect_flag(send.deferred, false, "deferred");
                 }),
    declare_case("parse_send_without_from", 116, {"vesk", "send", "target"},
                 [](CaseChecks& c) {
                   const auto& send = c.expect_variant<Send>();
                   c.expect_text(send.target, "target");
                   // With a single positional, the word belongs to the target and the sender stays
                   // absent; the case still expects a successful parse.
                   c.expect_absent(send.from);
                   c.expect_absent(send.reply_to);
                   c.expect_flag(send.deferred, false, "deferred");
                 }),
    declare_case("parse_send_with_reply_to", 130, {"vesk", "send", "target", "--reply-to", "myid"},
                 [](CaseChecks& c) {
                   // The qualifier only changes the text of a failure, here "expected Send with
                   // --reply-to, got " and the command; it takes no part in the test.
                   const auto& send = c.expect_variant<Send>("with --reply-to");
                   c.expect_text(send.target, "target");
                   // Guards against "myid", the value of --reply-to, being taken as the second
                   // positional, which would fill the sender.
                   c.expect_absent(send.from);
                   c.expect_present(send.reply_to, "myid");
                   c.expect_flag(send.deferred, false, "deferred");
                 }),
    declare_case("parse_send_deferred", 144, {"vesk", "send", "target", "from", "--deferred"},
                 [](CaseChecks& c) {
                   const auto& send = c.expect_variant<Send>("with --deferred");
                   c.expect_text(send.target, "target");
                   c.expect_present(send.from, "from");
                   c.expect_absent(send.reply_to);
                   c.expect_flag(send.deferred, true, "deferred");
                 }),
    declare_case("parse_deliver_alias", 158, {"vesk", "deliver", "target", "from"},
                 [](CaseChecks& c) {
                   // The alias must give the same variant as send, with the same fields, so the
                   // checks repeat those of parse_send. The qualifier tells a reader of the report
                   // which spelling was used.
                   const auto& send = c.expect_variant<Send>("(via deliver alias)");
                   c.expect_text(send.target, "target");
                   c.expect_present(send.from, "from");
                   c.expect_absent(send.reply_to);
                   c.expect_flag(send.deferred, false, "deferred");
                 }),
    declare_case("parse_ring", 173, {"vesk", "ring", "target", "from"},
                 [](CaseChecks& c) {
                   const auto& ring = c.expect_variant<Ring>();
                   c.expect_text(ring.target, "target");
                   c.expect_present(ring.from, "from");
                 }),
    declare_case("parse_ring_without_from", 185, {"vesk", "ring", "target"},
                 [](CaseChecks& c) {
                   const auto& ring = c.expect_variant<Ring>();
                   c.expect_text(ring.target, "target");
                   c.expect_absent(ring.from);
                 }),
    declare_case("parse_ask_alias", 197, {"vesk", "ask", "target", "from"},
                 [](CaseChecks& c) {
                   // The alias ask has to end in Ring, just as deliver ends in Send.
                   const auto& ring = c.expect_variant<Ring>("(via ask alias)");
                   c.expect_text(ring.target, "target");
                   c.expect_present(ring.from, "from");
                 }),
    declare_case("parse_reply_deprecated", 210, {"vesk", "reply", "sender", "myid"},
                 [](CaseChecks& c) {
                   // The command is marked deprecated in the failure text, yet it must still parse
                   // to its own variant.
                   const auto& reply = c.expect_variant<Reply>("(deprecated)");
                   c.expect_text(reply.sender, "sender");
                   c.expect_present(reply.my_id, "myid");
                 }),
    declare_case("parse_list", 223, {"vesk", "list"},
                 [](CaseChecks& c) {
                   const Commands& command = c.expect_command();
                   // Compares the whole command, so another variant and a set flag both fail here.
                   // Braces do not protect commas from the preprocessor; the macro's variadic
                   // parameter takes the initializer's pieces together and keeps them in the
                   // quoted condition. The report shows that condition, not the value found.
                   VESK_EXPECT_CONDITION(
                       c, command == Commands{List{.all = false, .offline = false, .here = false}});
                 }),
    declare_case("parse_stop_id", 233, {"vesk", "stop", "myid"},
                 [](CaseChecks& c) {
                   const auto& stop = c.expect_variant<Stop>();
                   c.expect_present(stop.id, "myid");
                   c.expect_flag(stop.all, false, "all");
                 }),
    declare_case("parse_stop_all", 245, {"vesk", "stop", "--all"},
                 [](CaseChecks& c) {
                   const auto& stop = c.expect_variant<Stop>();
                   // With --all no id is given, and the absence must be visible to the code that
                   // reads the record.
                   c.expect_absent(stop.id);
                   c.expect_flag(stop.all, true, "all");
                 }),
};

// The array is passed as a template argument, which requires a constant with static storage. The
// table is computed at compile time from the rows above, so a new row needs no second entry here.
constexpr auto kDescriptors = in_name_order(describe_cases<kCases>());

}  // namespace

// Both members are views of constants at namespace scope, so calling this repeatedly copies no
// cases, and the spans stay valid after the returned group is gone.
CaseGroup messaging_case_group() {
  return {kCases, kDescriptors};
}

}  // namespace vesk::conformance
