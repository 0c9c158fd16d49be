/*
 * Drives the report writers with one made-up test case and checks the text they produce. decode
 * turns the input into a ReportInput, descriptor_for builds the case from it, and write_listing
 * and write_run play the calls of a listing and of a run into a writer whose output a
 * StringOutputDevice collects. check_reports discards the pretty and terse output, then has
 * check_json split the json text into lines and check each, and check_junit check the junit text
 * as a whole. The first violation ends the check, so junit is only looked at when json passed.
 */
#include "report_property.hpp"

#include <chrono>
#include <iterator>
#include <string>

#include "document_oracles.hpp"
#include "runner/report/report_factory.hpp"
#include "runner/report/report_formats.hpp"

namespace vesk::fuzz {

namespace {

using runner::CaseResultKind;

// Keeps everything a writer writes.
class StringOutputDevice final : public runner::OutputDevice {
 public:
  void write(std::string_view piece) override { text_ += piece; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

struct ReportInput {
  CaseResultKind kind = CaseResultKind::Passed;
  bool show_output = false;
  bool measured = false;
  bool ignore_message = false;
  bool several_workers = false;
  bool seeded = false;
  std::string_view output;
};

ReportInput decode(std::string_view input) {
  ReportInput decoded;
  if (input.empty()) return decoded;
  const auto control = static_cast<unsigned char>(input.front());
  constexpr CaseResultKind kKinds[] = {CaseResultKind::Passed, CaseResultKind::Failed,
                                       CaseResultKind::FailedWithNote, CaseResultKind::Ignored,
                                       CaseResultKind::TimeLimitExceeded};
  // Eight bit patterns fall on five results, so 5, 6 and 7 wrap to Passed, Failed and
  // FailedWithNote. A control byte of 0x0d gives 5 % 5 = 0, Passed, and its 0x08 bit sets
  // show_output.
  decoded.kind = kKinds[(control & 0x07) % std::size(kKinds)];
  decoded.show_output = (control & 0x08) != 0;
  decoded.measured = (control & 0x10) != 0;
  decoded.ignore_message = (control & 0x20) != 0;
  decoded.several_workers = (control & 0x40) != 0;
  decoded.seeded = (control & 0x80) != 0;
  decoded.output = input.substr(1);
  return decoded;
}

runner::CaseDescriptor descriptor_for(const ReportInput& decoded) {
  runner::CaseDescriptor descriptor;
  descriptor.name = "parse_ring";
  // The ignore flag follows the result, but the ignore message has its own bit, so a case that is
  // not ignored can carry one too.
  descriptor.ignore = decoded.kind == CaseResultKind::Ignored;
  if (decoded.ignore_message) descriptor.ignore_message = "waiting for the ring rework";
  descriptor.source_path = "conformance/cli_parse/messaging_cases.cpp";
  descriptor.start_line = 41;
  descriptor.start_col = 1;
  descriptor.end_line = 48;
  descriptor.end_col = 2;
  return descriptor;
}

// What the writer of `format` writes for a listing of the case.
std::string write_listing(runner::ReportFormat format, const ReportInput& decoded) {
  const runner::CaseDescriptor descriptor = descriptor_for(decoded);
  StringOutputDevice out;
  runner::ReportSettings settings;
  settings.format = format;
  settings.list_mode = true;
  const auto listing = runner::make_run_report(settings, out);
  listing->on_listing_begin();
  listing->on_case_listed(descriptor, "test");
  listing->on_listing_end({1, 0, descriptor.ignore ? 1u : 0u});
  return out.text();
}

// What the writer of `format` writes for a run of the case alone.
std::string write_run(runner::ReportFormat format, const ReportInput& decoded) {
  const runner::CaseDescriptor descriptor = descriptor_for(decoded);
  StringOutputDevice out;
  runner::ReportSettings run_settings;
  run_settings.format = format;
  run_settings.workers = decoded.several_workers ? 4 : 1;
  if (decoded.measured) run_settings.time_options = runner::TimeOptions{};
  run_settings.show_output = decoded.show_output;
  const auto run = runner::make_run_report(run_settings, out);

  runner::CompletedCase done;
  // done keeps a pointer to the local descriptor, which is declared before it and so outlives it.
  done.descriptor = &descriptor;
  done.result.kind = decoded.kind;
  if (decoded.kind == CaseResultKind::FailedWithNote) {
    // The position repeats start_line and start_col of descriptor_for, 41 and 1; a change there
    // has to be made here too to stay in step.
    done.result.note = "the case returned, but it should have stopped at " +
                       std::string(descriptor.source_path) + ":41:1";
  }
  if (decoded.measured) done.exec_time = std::chrono::nanoseconds(1'234'567);
  done.output = std::string(decoded.output);

  runner::RunState state;
  state.total = 1;
  state.filtered_out = 42;
  // The seed is the largest 64-bit unsigned value, 2^64 - 1, which a writer going through a signed
  // or floating type would not print exactly.
  run->on_run_begin(
      1, decoded.seeded ? std::optional<std::uint64_t>(18446744073709551615u) : std::nullopt);
  run->on_case_begin(descriptor);
  // The state records the case before on_case_done, so the writer is handed a state that has
  // already taken in this case.
  state.record(done);
  run->on_case_done(done, state);
  state.exec_time = std::chrono::milliseconds(20);
  run->on_run_end(state);
  return out.text();
}

std::optional<Violation> check_json(const ReportInput& decoded) {
  const std::string text = write_listing(runner::report_format_named("json"), decoded) +
                           write_run(runner::report_format_named("json"), decoded);
  // The loop below needs this: with a final line feed, each find succeeds and start = end + 1
  // lands at most on text.size(), where the loop stops.
  if (text.empty() || text.back() != '\n') {
    return Violation{"reports.json_unterminated_line", printable(text)};
  }
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line = std::string_view(text).substr(start, end - start);
    start = end + 1;
    if (line.find('\r') != std::string_view::npos) {
      return Violation{"reports.json_line_break", printable(line)};
    }
    if (line.empty() || line.front() != '{') {
      return Violation{"reports.json_not_an_object", printable(line)};
    }
    if (const auto error = json_error(line)) {
      return Violation{"reports.json_invalid", *error + ": " + printable(line)};
    }
  }
  return std::nullopt;
}

std::optional<Violation> check_junit(const ReportInput& decoded) {
  const std::string text = write_run(runner::report_format_named("junit"), decoded);
  // The first line feed must be the last byte, which rules out a second one anywhere.
  if (text.empty() || text.back() != '\n' || text.find('\n') != text.size() - 1) {
    return Violation{"reports.junit_not_one_line", printable(text)};
  }
  // A carriage return ends a line for many readers, and an XML reader turns it into a line feed.
  if (text.find('\r') != std::string::npos) {
    return Violation{"reports.junit_carriage_return", printable(text)};
  }
  if (const auto error = xml_document_error(text)) {
    return Violation{"reports.junit_not_well_formed", *error + ": " + printable(text)};
  }
  return std::nullopt;
}

}  // namespace

std::optional<Violation> check_reports(std::string_view input) {
  const ReportInput decoded = decode(input);
  static_cast<void>(write_run(runner::report_format_named("pretty"), decoded));
  static_cast<void>(write_run(runner::report_format_named("terse"), decoded));
  if (auto violation = check_json(decoded)) return violation;
  return check_junit(decoded);
}

}  // namespace vesk::fuzz
