/*
 * Composes the lines and sections that the text reports share and sends them to the output device.
 * Most lines are gathered in a Line as views and leave in one batch at write(), so strings and
 * digits made for a line are named locals that live until then. A coloured word either joins the
 * batch between its switch and reset or, on a console, splits it. outcome_section instead builds
 * one string, because its text grows with the cases.
 */
#include "runner/report/console_text.hpp"

#include <algorithm>
#include <string>

#include "common/utf8.hpp"
#include "runner/report/report_text.hpp"

namespace vesk::runner {

ConsoleText::Line& ConsoleText::Line::colored(std::string_view word, Color color) {
  const ColorPalette& palette = text_.palette_;
  if (palette.colors_on_console()) {
    // The pieces gathered so far must go first, or the word would overtake the text before it.
    // Later pieces start a new batch.
    write();
    palette.write_word_on_console(text_.device_, word, color);
    return *this;
  }
  const auto& color_switch = palette.switch_to(color);
  if (!color_switch) return plain(word);
  return plain(*color_switch).plain(word).plain(palette.reset());
}

void ConsoleText::Line::write() {
  const std::size_t count = count_;
  // Cleared before the device is called, so that a write that throws does not leave the same
  // pieces to be handed over again.
  count_ = 0;
  if (count != 0) text_.device_.write_pieces(std::span(pieces_, count));
}

void ConsoleText::listed_line(const runner::CaseDescriptor& descriptor,
                              std::string_view kind_word) {
  Line(*this).plain(descriptor.name).plain(": ").plain(kind_word).plain("\n").write();
}

void ConsoleText::running_line(std::size_t case_count, std::optional<std::uint64_t> seed) {
  const DecimalDigits count(case_count);
  Line line(*this);
  line.plain("\nrunning ").plain(count.view()).plain(case_count == 1 ? " test" : " tests");
  // Declared outside the `if` below because the line keeps only a view of the digits until
  // write().
  const std::optional<DecimalDigits> seed_digits =
      seed ? std::optional<DecimalDigits>(*seed) : std::nullopt;
  if (seed_digits) line.plain(" (shuffle seed: ").plain(seed_digits->view()).plain(")");
  line.plain("\n").write();
}

void ConsoleText::slow_line(const runner::CaseDescriptor& descriptor) {
  Line(*this)
      .plain("test ")
      .plain(descriptor.name)
      .plain(" has been running for over 60 seconds\n")
      .write();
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
  // When no case wrote anything, the two headings follow each other directly. Otherwise the blocks
  // stand between them in the order of `cases`, while only the names are sorted.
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
  const bool success = state.succeeded();
  const DecimalDigits passed(state.passed);
  const DecimalDigits failed(state.failed);
  const DecimalDigits ignored(state.ignored);
  const DecimalDigits measured(state.measured);
  const DecimalDigits filtered_out(state.filtered_out);
  const std::string run_time = state.exec_time ? format_run_time(*state.exec_time) : std::string();
  Line line(*this);
  // With switch sequences and a run time this makes 18 pieces (1 + 3 + 1 + 10 + 2 + 1), below
  // Line's capacity of 24, so the summary goes out in one batch.
  line.plain("\ntest result: ")
      .colored(success ? "ok" : "FAILED", success ? Color::Green : Color::Red)
      .plain(". ")
      .plain(passed.view())
      .plain(" passed; ")
      .plain(failed.view())
      .plain(" failed; ")
      .plain(ignored.view())
      .plain(" ignored; ")
      .plain(measured.view())
      .plain(" measured; ")
      .plain(filtered_out.view())
      .plain(" filtered out");
  if (state.exec_time) line.plain("; finished in ").plain(run_time);
  line.plain("\n\n").write();
}

}  // namespace vesk::runner
