/*
 * Builds scripted runs, plays them into a RunReport through its callbacks, and supplies the files
 * and command output that the report tests compare against. A Scenario owns the names, the
 * descriptors and a script whose entries refer to descriptors by index; drive_run follows the
 * script's order, drive_listing the descriptors' own. Neither changes the scenario. The caller
 * passes the text that the report wrote to golden, which gives back the stored text to compare
 * with.
 */
#include "report_fixture.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace vesk::runner::testing {

ColorPalette visible_palette() {
  return ColorPalette({"<red>", "<green>", "<yellow>", "<cyan>"}, "</>");
}

std::chrono::nanoseconds seconds(double value) {
  // Adding a half before the truncating cast rounds a value that is not negative to the nearest
  // nanosecond: 0.0012345 gives 1234500 even if the product lands just below it.
  return std::chrono::nanoseconds(static_cast<std::int64_t>(value * 1e9 + 0.5));
}

const runner::CaseDescriptor& Scenario::add_case(std::string name, std::uint32_t line) {
  // The name must be in the deque before the descriptor refers to it: growing a deque at its end
  // leaves the elements in place, so the names of earlier descriptors stay valid.
  const std::string& stored = names.emplace_back(std::move(name));
  runner::CaseDescriptor descriptor;
  descriptor.name = stored;
  descriptor.source_path = "tests\\cli_parse";
  descriptor.start_line = line;
  descriptor.start_col = 4;
  descriptor.end_line = line;
  // One past the name's last column: alpha_passes has 12 characters, so its range runs from 4 to
  // 16.
  descriptor.end_col = static_cast<std::uint32_t>(4 + stored.size());
  return descriptors.emplace_back(descriptor);
}

Scenario mixed_scenario() {
  Scenario scenario;
  scenario.add_case("Zeta_upper", 10);
  scenario.add_case("alpha_passes", 20);
  scenario.add_case("beta_fails", 30);
  scenario.add_case("delta_ignored", 40);
  scenario.add_case("epsilon_slow", 50);
  scenario.add_case("gamma_noted", 60);
  scenario.descriptors[3].ignore = true;
  scenario.descriptors[3].ignore_message = "needs a \"network\"";

  const std::string beta_output =
      "case beta_fails stopped at tests\\cli_parse:31:4:\n"
      "expected <Send>, got ]]> and <?pi?> \xFF\x01\x1b[1m\tend\n";
  // Completion order is 2, 1, 0, 3, 5, 4, unlike the descriptors' order, so a golden file shows
  // which order a report follows. The ignored case has no time at all, which is not the same as
  // zero.
  scenario.script = {
      {2, {CaseResultKind::Failed, ""}, seconds(0.6), beta_output, false},
      {1, {CaseResultKind::Passed, ""}, seconds(0.0012345), "printed by alpha\n", false},
      {0, {CaseResultKind::Passed, ""}, seconds(2), "", false},
      {3, {CaseResultKind::Ignored, ""}, std::nullopt, "", false},
      {5,
       {CaseResultKind::FailedWithNote,
        "the case did not stop as expected at tests\\cli_parse:60:4"},
       seconds(0.25),
       "",
       false},
      {4, {CaseResultKind::TimeLimitExceeded, ""}, seconds(1.5), "slow output\n", true},
  };
  scenario.filtered_out = 37;
  scenario.seed = 42;
  scenario.show_output = true;
  scenario.exec_time = seconds(2.0234);
  return scenario;
}

bool drive_run(RunReport& report, const Scenario& scenario) {
  RunState state;
  state.total = scenario.script.size();
  state.filtered_out = scenario.filtered_out;
  report.on_run_begin(scenario.script.size(), scenario.seed);
  for (const ScriptedCase& scripted : scenario.script) {
    const runner::CaseDescriptor& descriptor = scenario.descriptors.at(scripted.descriptor);
    report.on_case_begin(descriptor);
    if (scripted.slow) report.on_case_slow(descriptor);
    const CompletedCase done{&descriptor, scripted.result, scripted.exec_time, scripted.output};
    // Recorded first, so that the state handed to on_case_done already includes this case.
    state.record(done);
    report.on_case_done(done, state);
  }
  state.exec_time = scenario.exec_time;
  report.on_run_end(state);
  return state.succeeded();
}

void drive_listing(RunReport& report, const Scenario& scenario) {
  ListingCounters counters;
  report.on_listing_begin();
  for (const runner::CaseDescriptor& descriptor : scenario.descriptors) {
    report.on_case_listed(descriptor, "test");
    ++counters.tests;
    if (descriptor.ignore) ++counters.ignored;
  }
  report.on_listing_end(counters);
}

std::string golden(const std::string& file_name, const std::string& actual) {
  const std::string path = std::string(VESK_REPORT_GOLDEN_DIR) + "/" + file_name;
  if (std::getenv("VESK_UPDATE_GOLDEN") != nullptr) {
    // The temporary stream is closed at the end of this statement, so the read below sees the
    // whole text that was written.
    std::ofstream(path, std::ios::binary) << actual;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return "<missing golden file " + path + ">";
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string command_output(const std::string& command) {
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[256];
  std::size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
  ::pclose(pipe);
  return output;
}

std::string file_content(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TempDir::TempDir() {
  // A name that no directory has yet: create_directory makes it, or says that it was there.
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path name =
        std::filesystem::temp_directory_path() / ("vesk-report-" + std::to_string(random()));
    if (std::filesystem::create_directory(name)) {
      path_ = name.string();
      return;
    }
  }
  throw std::runtime_error("no temporary directory could be made");
}

TempDir::~TempDir() {
  std::error_code ignored;
  // This overload reports a failure through its argument; an exception leaving a destructor would
  // end the program.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace vesk::runner::testing
