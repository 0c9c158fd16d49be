/*
 * Gathers outcomes while cases run and turns them into XML when the run ends. The XML declaration
 * goes out at the start of the run; after that, each finished case is only stored. At the end the
 * suite's attributes come from the counters in the run state, and the stored outcomes follow in
 * the order they arrived. The helpers append to one string, so the body reaches the device in a
 * single write.
 */
#include "runner/report/junit_report.hpp"

#include <string>

#include "runner/report/report_text.hpp"
#include "runner/report/xml_text.hpp"

namespace vesk::runner {

namespace {

// Unclassified leaves the switch by `break` and shares the final "test" with any value outside the
// enumerators.
std::string_view class_name(runner::CaseKind kind) {
  switch (kind) {
    case runner::CaseKind::Unit:
      return "unit";
    case runner::CaseKind::Integration:
      return "integration";
    case runner::CaseKind::Doc:
      return "doc";
    case runner::CaseKind::Unclassified:
      break;
  }
  return "test";
}

// Only the value passes through `append_xml_attribute`; the name is copied as it stands, so it
// must already be a valid XML name. For example, "id" and "0" append ` id="0"`, leading space
// included.
void add_attribute(std::string& document, std::string_view name, std::string_view value) {
  document += ' ';
  document += name;
  document += "=\"";
  append_xml_attribute(document, value);
  document += '"';
}

void add_system_out(std::string& document, std::string_view output) {
  document += "<system-out>";
  document += xml_cdata(output);
  document += "</system-out>";
}

// "<testcase" and its attributes, without the end of the tag.
void open_testcase(std::string& document, const CompletedCase& done) {
  document += "<testcase";
  add_attribute(document, "classname", class_name(done.descriptor->case_kind));
  add_attribute(document, "name", done.descriptor->name);
  // An unmeasured case still gets the attribute, with "0" as its time.
  add_attribute(document, "time",
                done.exec_time ? format_decimal_seconds(*done.exec_time) : std::string("0"));
}

// `open_testcase` leaves the start tag open, so each branch decides whether to close it with "/>"
// or to add child elements and an end tag.
void add_testcase(std::string& document, const CompletedCase& done, bool show_output) {
  switch (done.result.kind) {
    case CaseResultKind::Ignored:
      return;  // not reported in this format
    case CaseResultKind::Passed:
      open_testcase(document, done);
      if (show_output && !done.output.empty()) {
        document += '>';
        add_system_out(document, done.output);
        document += "</testcase>";
      } else {
        document += "/>";
      }
      return;
    case CaseResultKind::Failed:
    case CaseResultKind::FailedWithNote:
      open_testcase(document, done);
      document += "><failure";
      if (done.result.kind == CaseResultKind::FailedWithNote) {
        add_attribute(document, "message", done.result.note);
      }
      add_attribute(document, "type", "assert");
      document += "/>";
      if (!done.output.empty()) add_system_out(document, done.output);
      document += "</testcase>";
      return;
    case CaseResultKind::TimeLimitExceeded:
      // This format's name for a failure by time.
      open_testcase(document, done);
      document += "><failure";
      add_attribute(document, "type", "timeout");
      document += "/></testcase>";
      return;
  }
}

}  // namespace

void JunitReport::on_run_begin(std::size_t case_count, std::optional<std::uint64_t> /*seed*/) {
  completed_.reserve(case_count);
  out_.write(R"(<?xml version="1.0" encoding="UTF-8"?>)");
}

void JunitReport::on_case_done(const CompletedCase& done, const RunState& /*state*/) {
  completed_.push_back(done);
}

void JunitReport::on_run_end(const RunState& state) {
  std::string document = "<testsuites><testsuite";
  add_attribute(document, "name", "test");
  add_attribute(document, "package", "test");
  add_attribute(document, "id", "0");
  add_attribute(document, "errors", "0");
  // The `DecimalDigits` temporary lives until the end of the full expression, so its view stays
  // valid during the call.
  add_attribute(document, "failures", DecimalDigits(state.failed).view());
  add_attribute(document, "tests", DecimalDigits(state.total).view());
  add_attribute(document, "skipped", DecimalDigits(state.ignored).view());
  document += " >";
  for (const CompletedCase& done : completed_) add_testcase(document, done, show_output_);
  document += "<system-out/><system-err/></testsuite></testsuites>\n";
  out_.write(document);
}

}  // namespace vesk::runner
