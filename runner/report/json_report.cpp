/*
 * Writes each listing or run event as one JSON object on a line of its own. Each hook starts a
 * JsonEvent, chains its members and ends with write_to. The events share the report's single line
 * buffer, so one must be written before the next is started. For finished cases, outcome_members
 * first turns the result into the members that depend on it.
 */
#include "runner/report/json_report.hpp"

#include <optional>
#include <string>

#include "common/json_string.hpp"
#include "common/utf8.hpp"
#include "runner/report/report_text.hpp"

namespace vesk::runner {

namespace {

// One event: "{ ", the members in the order added, " }" and a line break, built in `line`, whose
// memory the report keeps from event to event.
class JsonEvent {
 public:
  // Replaces the previous event's text, and leaves exactly the two characters that start_member
  // checks for.
  explicit JsonEvent(std::string& line) : line_(line) { line_.assign("{ "); }
  // Only the value is escaped; the key is copied as it is and must need no escaping.
  JsonEvent& text(std::string_view key, std::string_view value) {
    start_member(key);
    line_ += '"';
    json::append_string_body(line_, value, json::LineSeparators::AsThemselves);
    line_ += '"';
    return *this;
  }
  JsonEvent& number(std::string_view key, std::uint64_t value) {
    // The view points into a temporary, which lives until this full expression ends, after raw has
    // copied the digits.
    return raw(key, DecimalDigits(value).view());
  }
  JsonEvent& boolean(std::string_view key, bool value) {
    return raw(key, value ? "true" : "false");
  }
  JsonEvent& seconds(std::string_view key, std::chrono::nanoseconds value) {
    return raw(key, format_decimal_seconds(value));
  }
  // The whole line, written in one piece so that a reader never sees half an event.
  void write_to(OutputDevice& out) {
    line_ += " }\n";
    out.write(line_);
  }

 private:
  void start_member(std::string_view key) {
    // A size of 2 means that only "{ " is there, so the first member takes no comma: `{ "type": `
    // and then `, "event": `.
    line_ += line_.size() == 2 ? "\"" : ", \"";
    line_ += key;
    line_ += "\": ";
  }
  // Adds the value without quotes or escaping, so it must already be valid JSON, such as a number,
  // true or false.
  JsonEvent& raw(std::string_view key, std::string_view value) {
    start_member(key);
    line_ += value;
    return *this;
  }

  std::string& line_;
};

// What a case's outcome puts into its event beside its name and time.
struct OutcomeMembers {
  // The views may point into the CompletedCase they were made from, so these members must not
  // outlive it.
  std::string_view event;
  bool shows_output = true;  // the "stdout" member, when the case wrote anything
  std::optional<std::string_view> message = std::nullopt;
  std::optional<std::string_view> reason = std::nullopt;
};

// `show_output` matters only for a passed case; the other outcomes keep the default and show what
// the case wrote.
OutcomeMembers outcome_members(const CompletedCase& done, bool show_output) {
  switch (done.result.kind) {
    case CaseResultKind::Passed:
      return {.event = "ok", .shows_output = show_output};
    case CaseResultKind::Ignored:
      // An ignored case without a message gets no "message" member, whereas its listing event
      // carries an empty "ignore_message".
      return {.event = "ignored", .message = done.descriptor->ignore_message};
    case CaseResultKind::Failed:
      break;
    case CaseResultKind::FailedWithNote:
      return {.event = "failed", .message = done.result.note};
    case CaseResultKind::TimeLimitExceeded:
      return {.event = "failed", .reason = kTimeLimitExceeded};
  }
  return {.event = "failed"};
}

}  // namespace

void JsonReport::on_listing_begin() {
  // Gives `{ "type": "suite", "event": "discovery" }` and a line break.
  JsonEvent(line_).text("type", "suite").text("event", "discovery").write_to(out_);
}

void JsonReport::on_case_listed(const runner::CaseDescriptor& descriptor,
                                std::string_view kind_word) {
  JsonEvent(line_)
      .text("type", kind_word)
      .text("event", "discovered")
      .text("name", descriptor.name)
      .boolean("ignore", descriptor.ignore)
      .text("ignore_message", descriptor.ignore_message.value_or(""))
      .text("source_path", descriptor.source_path)
      .number("start_line", descriptor.start_line)
      .number("start_col", descriptor.start_col)
      .number("end_line", descriptor.end_line)
      .number("end_col", descriptor.end_col)
      .write_to(out_);
}

void JsonReport::on_listing_end(const ListingCounters& counters) {
  JsonEvent(line_)
      .text("type", "suite")
      .text("event", "completed")
      .number("tests", counters.tests)
      .number("benchmarks", counters.benchmarks)
      .number("total", counters.tests + counters.benchmarks)
      .number("ignored", counters.ignored)
      .write_to(out_);
}

void JsonReport::on_run_begin(std::size_t case_count, std::optional<std::uint64_t> seed) {
  JsonEvent event(line_);
  event.text("type", "suite").text("event", "started").number("test_count", case_count);
  // Without a seed the member is left out, so its presence tells a reader that a seed was given.
  if (seed) event.number("shuffle_seed", *seed);
  event.write_to(out_);
}

void JsonReport::on_case_begin(const runner::CaseDescriptor& descriptor) {
  JsonEvent(line_)
      .text("type", "test")
      .text("event", "started")
      .text("name", descriptor.name)
      .write_to(out_);
}

// The notice of a case still running after 60 s is named "timeout" in this format; the case has
// not failed, and may still pass.
void JsonReport::on_case_slow(const runner::CaseDescriptor& descriptor) {
  JsonEvent(line_)
      .text("type", "test")
      .text("event", "timeout")
      .text("name", descriptor.name)
      .write_to(out_);
}

void JsonReport::on_case_done(const CompletedCase& done, const RunState& /*state*/) {
  const OutcomeMembers members = outcome_members(done, show_output_);
  JsonEvent event(line_);
  // Here the name comes before the event, the reverse of the started and timeout events; a
  // consumer comparing lines as text would notice a change of order.
  event.text("type", "test").text("name", done.descriptor->name).text("event", members.event);
  if (done.exec_time) event.seconds("exec_time", *done.exec_time);
  // A passed case with `show_output_` off has no "stdout" member even if it wrote something, and
  // neither has any case that wrote nothing.
  if (!done.output.empty() && members.shows_output) {
    // Captured bytes can be anything, while JSON text must be valid Unicode, so ill-formed
    // sequences are replaced before the string is escaped.
    event.text("stdout", utf8::replace_each_ill_formed_sequence(done.output));
  }
  if (members.message) event.text("message", *members.message);
  if (members.reason) event.text("reason", *members.reason);
  event.write_to(out_);
}

void JsonReport::on_run_end(const RunState& state) {
  JsonEvent event(line_);
  event.text("type", "suite")
      .text("event", state.succeeded() ? "ok" : "failed")
      .number("passed", state.passed)
      .number("failed", state.failed)
      .number("ignored", state.ignored)
      .number("measured", state.measured)
      .number("filtered_out", state.filtered_out);
  // A run without a time has no "exec_time" member, rather than one of zero.
  if (state.exec_time) event.seconds("exec_time", *state.exec_time);
  event.write_to(out_);
}

}  // namespace vesk::runner
