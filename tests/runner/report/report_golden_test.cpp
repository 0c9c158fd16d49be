// Whole outputs of every format and mode, compared with reviewed golden files.
#include <gtest/gtest.h>

#include <string>

#include "report_fixture.hpp"
#include "runner/report/report_factory.hpp"
#include "runner/report/report_formats.hpp"

namespace vesk::runner::testing {
namespace {

// 100 cases: a row of 87 results ends with its progress count, a failure ends the next row early.
Scenario terse_scenario() {
  Scenario scenario;
  for (int i = 0; i < 100; ++i) {
    char name[16];
    // Zero-padded to three digits, so each name is 8 characters long and fits the buffer with its
    // terminator.
    std::snprintf(name, sizeof name, "case_%03d", i);
    scenario.add_case(name, static_cast<std::uint32_t>(10 + i));
  }
  for (std::size_t i = 0; i < 100; ++i) {
    ScriptedCase scripted;
    scripted.descriptor = i;
    // Index 86 is the 87th result, the last of the first row, so that row ends on an ignored case
    // followed by its progress count. Index 90 is only the fourth result of the next row, which
    // the failure cuts short there.
    if (i == 86) scripted.result.kind = CaseResultKind::Ignored;
    if (i == 90) {
      scripted.result.kind = CaseResultKind::Failed;
      scripted.output = "case_090 stopped: assertion failed: deferred\n";
    }
    if (i == 95) scripted.result.kind = CaseResultKind::TimeLimitExceeded;
    scenario.script.push_back(scripted);
  }
  scenario.exec_time = seconds(0.0149);
  return scenario;
}

constexpr ReportFormat kPretty = report_format_named("pretty");
constexpr ReportFormat kTerse = report_format_named("terse");
constexpr ReportFormat kJson = report_format_named("json");
constexpr ReportFormat kJunit = report_format_named("junit");

struct GoldenRow {
  const char* name;
  ReportFormat format;
  bool list_mode;
  // A function rather than a finished Scenario: each test builds its own, and the rows hold
  // nothing but small constants.
  Scenario (*scenario)();
  // Compared only after a run; a listing has no success, so the list rows' value is not looked at.
  bool expected_success;
  bool colored;  // a visible palette: must show in pretty and terse runs only
  const char* golden_file;
};

class ReportGolden : public ::testing::TestWithParam<GoldenRow> {};

TEST_P(ReportGolden, MatchesGoldenFile) {
  const GoldenRow& row = GetParam();
  const Scenario scenario = row.scenario();
  ReportSettings settings;
  settings.format = row.format;
  settings.list_mode = row.list_mode;
  // The json and junit rows are given the visible palette too, so a colour switch that slipped
  // into their output would differ from the golden file.
  if (row.colored) settings.palette = visible_palette();
  settings.workers = 4;
  settings.time_options = TimeOptions{};
  settings.show_output = scenario.show_output;
  StringOutput out;
  const auto report = make_run_report(settings, out);
  if (row.list_mode) {
    drive_listing(*report, scenario);
  } else {
    EXPECT_EQ(drive_run(*report, scenario), row.expected_success);
  }
  EXPECT_EQ(out.text, golden(row.golden_file, out.text));
}

// The lambda turns a row's name into the test's name, which googletest requires to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, ReportGolden,
    ::testing::Values(
        GoldenRow{"pretty_list", kPretty, true, mixed_scenario, true, true, "pretty_list.txt"},
        GoldenRow{"pretty_run", kPretty, false, mixed_scenario, false, true, "pretty_run.txt"},
        GoldenRow{"terse_list", kTerse, true, mixed_scenario, true, true, "terse_list.txt"},
        GoldenRow{"terse_run", kTerse, false, terse_scenario, false, false, "terse_run.txt"},
        GoldenRow{"json_list", kJson, true, mixed_scenario, true, true, "json_list.txt"},
        GoldenRow{"json_run", kJson, false, mixed_scenario, false, true, "json_run.txt"},
        GoldenRow{"junit_list", kJunit, true, mixed_scenario, true, true, "junit_list.txt"},
        GoldenRow{"junit_run", kJunit, false, mixed_scenario, false, true, "junit_run.xml"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vesk::runner::testing
