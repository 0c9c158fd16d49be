// Test helpers for the report writers: an in-memory output device, scripted runs over synthetic
// descriptors, golden files, and small process helpers.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runner/report/color_palette.hpp"
#include "runner/report/output_device.hpp"
#include "runner/report/run_report.hpp"
#include "runner/runner_environment.hpp"
#include "vesk/case_runner/case_model.hpp"

namespace vesk::runner::testing {

class StringOutput final : public OutputDevice {
 public:
  void write(std::string_view piece) override { text.append(piece); }
  std::string text;
};

// A palette whose switches are visible words, so that colour placement shows in golden files.
ColorPalette visible_palette();

std::chrono::nanoseconds seconds(double value);

// One scripted outcome of a run.
struct ScriptedCase {
  std::size_t descriptor = 0;  // index into Scenario::descriptors
  CaseResult result;
  std::optional<std::chrono::nanoseconds> exec_time;
  std::string output;
  bool slow = false;
};

struct Scenario {
  std::deque<std::string> names;  // stable storage for the descriptors' names
  std::deque<runner::CaseDescriptor> descriptors;
  std::vector<ScriptedCase> script;  // in completion order
  std::size_t filtered_out = 0;
  std::optional<std::uint64_t> seed;
  bool show_output = false;
  std::chrono::nanoseconds exec_time{};

  const runner::CaseDescriptor& add_case(std::string name, std::uint32_t line);
};

// Six cases, one of each outcome and several kinds of awkward output.
Scenario mixed_scenario();

// Drives a run through `report` as the run loop does and returns whether it succeeded.
bool drive_run(RunReport& report, const Scenario& scenario);
// Lists every descriptor of the scenario.
void drive_listing(RunReport& report, const Scenario& scenario);

// The golden file's content; with VESK_UPDATE_GOLDEN set in the environment, writes `actual` to
// it first (for regeneration on purpose, to be reviewed as a diff).
std::string golden(const std::string& file_name, const std::string& actual);

// A command's standard output.
std::string command_output(const std::string& command);

// Everything the file at `path` holds; empty when it cannot be read.
std::string file_content(const std::string& path);

// The terminal's variables as the runner takes them from an environment that holds `variables`.
inline TerminalVariables terminal_variables(
    std::map<std::string, std::string, std::less<>> variables) {
  return read_runner_environment(Environment(std::move(variables))).terminal;
}

// A fresh temporary directory, removed with everything in it when the value goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace vesk::runner::testing
