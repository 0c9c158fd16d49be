#include "runner/report/console_text.hpp"

#include <algorithm>
#include <string>

#include "common/utf8.hpp"
#include "runner/report/report_text.hpp"

namespace vesk::runner {

void ConsoleText::colored(std::string_view word, Color color) {
  palette_.write_word(device_, word, color);
}

void ConsoleText::listed_line(const runner::CaseDescriptor& descriptor,
                              std::string_view kind_word) {
  std::string line(descriptor.name);
  line += ": ";
  line += kind_word;
  line += '\n';
  plain(line);
}

void ConsoleText::running_line(std::size_t case_count, std::optional<std::uint64_t> seed) {
  std::string line =
      "\nrunning " + std::to_string(case_count) + (case_count == 1 ? " test" : " tests");
  if (seed) line += " (shuffle seed: " + std::to_string(*seed) + ")";
  line += '\n';
  plain(line);
}

void ConsoleText::slow_line(const runner::CaseDescriptor& descriptor) {
  plain("test " + std::string(descriptor.name) + " has been running for over 60 seconds\n");
}

void ConsoleText::outcome_section(std::string_view title, const std::vector<ReportedCase>& cases) {
  const std::string heading = "\n" + std::string(title) + ":\n";
  std::string blocks;
  for (const ReportedCase& reported : cases) {
    if (reported.output.empty()) continue;
    blocks += "---- " + std::string(reported.descriptor->name) + " stdout ----\n";
    blocks += utf8::replace_each_ill_formed_sequence(reported.output);
    blocks += '\n';
  }
  std::vector<std::string_view> names;
  names.reserve(cases.size());
  for (const ReportedCase& reported : cases) names.push_back(reported.descriptor->name);
  std::sort(names.begin(), names.end());  // char_traits<char> compares as unsigned bytes

  std::string section = heading;
  if (!blocks.empty()) section += "\n" + blocks;
  section += heading;
  for (const std::string_view name : names) {
    section += "    ";
    section += name;
    section += '\n';
  }
  plain(section);
}

void ConsoleText::summary(const RunState& state) {
  plain("\ntest result: ");
  const bool success = state.succeeded();
  colored(success ? "ok" : "FAILED", success ? Color::Green : Color::Red);
  std::string counts = ". " + std::to_string(state.passed) + " passed; " +
                       std::to_string(state.failed) + " failed; " + std::to_string(state.ignored) +
                       " ignored; " + std::to_string(state.measured) + " measured; " +
                       std::to_string(state.filtered_out) + " filtered out";
  if (state.exec_time) counts += "; finished in " + format_run_time(*state.exec_time);
  counts += "\n\n";
  plain(counts);
}

}  // namespace vesk::runner
