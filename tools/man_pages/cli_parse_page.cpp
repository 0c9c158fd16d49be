// cli_parse(1), from the rows that its --help text is printed from.
#include <string>
#include <string_view>
#include <vector>

#include "executable_pages.hpp"
#include "roff/roff_text.hpp"
#include "runner/options/run_help_text.hpp"
#include "runner/options/run_option_table.hpp"
#include "runner/report/report_formats.hpp"

namespace vesk::man_pages {

namespace {

using runner::OptionSpec;
using runner::RunOptionRow;

// The pieces of `text` between the occurrences of `separator`.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
  // The result holds one piece more than there are separators, so an empty text gives a single
  // empty piece. The separator must not be empty: find would match at 0 each time and the loop
  // would never end.
  std::vector<std::string_view> pieces;
  while (true) {
    const std::size_t at = text.find(separator);
    pieces.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return pieces;
    text.remove_prefix(at + separator.size());
  }
}

// An option's help: its source lines are the line breaks of --help, and an empty line starts a
// new paragraph.
std::string option_help(std::string_view help, bool experimental) {
  // The help "a\nb\n\nc" becomes a, .br, b, .IP, c, each on its own line: .br keeps a line break
  // that roff would otherwise fill away, and .IP opens a further paragraph at the indent of the
  // option's entry.
  std::string out;
  for (const std::string_view paragraph : split(help, "\n\n")) {
    if (!out.empty()) out += ".IP\n";
    bool first_line = true;
    for (const std::string_view line : split(paragraph, "\n")) {
      const std::string lines = roff::lines(line);
      // A blank line yields no roff text; skipping it before first_line changes keeps a stray .br
      // from opening the paragraph.
      if (lines.empty()) continue;
      if (!first_line) out += ".br\n";
      out += lines;
      first_line = false;
    }
  }
  if (experimental) {
    if (!out.empty()) out += ".IP\n";
    out += roff::lines("Experimental: refused unless -Z unstable-options is given.");
  }
  // The caller has just written a .TP tag, which needs a body: the zero-width \& stands in when
  // the help is empty.
  return out.empty() ? "\\&\n" : out;
}

// The option as --help names it: "-h, --help", "--logfile PATH", "-Z unstable-options".
std::string option_tag(const OptionSpec& spec) {
  // The names are joined as plain text because bold escapes the hyphens; escaping them here as
  // well would print the backslashes.
  std::string names;
  if (!spec.short_name.empty()) names += "-" + std::string(spec.short_name);
  if (!spec.short_name.empty() && !spec.long_name.empty()) names += ", ";
  if (!spec.long_name.empty()) names += "--" + std::string(spec.long_name);
  std::string tag = roff::bold(names);
  if (spec.takes_value()) tag += " " + roff::italic(spec.placeholder);
  return tag;
}

// A paragraph of indented lines is a table: a line at the smallest indent starts an entry with
// its name, the text after the name's blanks and the more indented lines that follow.
std::string table(std::string_view paragraph) {
  // With the rows "  NAME  does x" and "        and y" the smallest indent is 2: the first row
  // starts the entry NAME, the second, at 8, continues it, and the entry's text reads "does x and
  // y". A blank row gives npos, the largest value, so it never lowers the minimum.
  const std::vector<std::string_view> rows = split(paragraph, "\n");
  std::size_t indent = std::string_view::npos;
  for (const std::string_view row : rows) indent = std::min(indent, row.find_first_not_of(' '));
  std::string out;
  std::string name;
  std::string text;
  // The first entry's row calls this before a name is set, so nothing is written then.
  const auto flush = [&] {
    if (!name.empty()) out += roff::tagged(roff::bold(name), text);
    name.clear();
    text.clear();
  };
  for (const std::string_view row : rows) {
    const std::size_t start = row.find_first_not_of(' ');
    if (start == std::string_view::npos) continue;
    std::string_view rest = row.substr(start);
    if (start == indent) {
      flush();
      const std::size_t end = rest.find(' ');
      name = rest.substr(0, end);
      // A row that holds a name alone has no blank after it, and removing npos characters would
      // overrun the view, so its whole length is removed instead.
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    }
    // Surplus blanks do not reach the page: roff::lines, which tagged calls, splits at blanks and
    // drops empty words.
    text += " ";
    text += rest;
  }
  // The last entry has no later row to close it.
  flush();
  return out;
}

// Turns help text into roff paragraph by paragraph: one that opens with a blank is laid out as a
// table, any other is refilled as running text without its source line breaks.
std::string explanation(std::string_view text) {
  std::string out;
  for (const std::string_view paragraph : split(text, "\n\n")) {
    // Past this check the paragraph holds at least one character, which front() below needs.
    if (paragraph.find_first_not_of(" \n") == std::string_view::npos) continue;
    out += paragraph.front() == ' ' ? table(paragraph) : ".PP\n" + roff::lines(paragraph);
  }
  return out;
}

}  // namespace

// The page head comes first because .TH must precede the sections. Each piece appended after it
// ends its last line, so the next request starts at the beginning of a line, where roff looks for
// it.
std::string cli_parse_page(std::string_view version, std::string_view date) {
  std::string out = roff::page_head({.comment = "The manual of cli_parse, generated from the "
                                                "runner's option rows and help text.",
                                     .program = "cli_parse",
                                     .version = version,
                                     .date = date,
                                     .about = "run the conformance cases of vesk's command line",
                                     .synopsis_words = runner::run_usage_words()});
  out += ".SH DESCRIPTION\n";
  out += roff::lines(
      "cli_parse runs the named conformance cases of the grammar of vesk's command line, each in "
      "a worker thread with its output captured, and reports them in the " +
      runner::report_format_list() + " format; --list lists them.");
  out += explanation(runner::run_help_explanation());
  out += ".SH OPTIONS\n";
  for (const RunOptionRow& row : runner::run_option_rows()) {
    if (!row.spec.listed) continue;
    // .TP takes the next line as its tag and what follows as the body, so option_tag must yield a
    // single line and option_help at least one.
    out += ".TP\n" + option_tag(row.spec) + "\n" + option_help(row.spec.help, row.experimental);
  }
  out += ".SH CASES THAT END THE PROCESS\n";
  out += roff::lines(
      "By default every case runs inside the runner's process. A case that ends that process (a "
      "fatal signal such as a bad address or abort, a stack overflow, std::terminate, exit or "
      "quick_exit, or vesk::runner::fail called on a thread that is not the case's own) ends the "
      "run with it: the report written so far stays on standard output, standard error gets "
      "one line that names the case and what ended it, followed by the case's captured output, "
      "and the status is 101; the file of TEST_PREMATURE_EXIT_FILE stays behind.");
  out += ".PP\n";
  out += roff::lines(
      "With --isolate, or VESK_TEST_ISOLATE set to any value but 0, each case runs in a child "
      "process of its own, as many at once as there are workers. What the child writes to "
      "standard output and standard error is the case's captured output; a child that dies by a "
      "signal or exits before its case ends fails that case with a note naming the signal or "
      "the status, and the run goes on. With --ensure-time a child still running at its "
      "case's critical limit is ended and fails for exceeding it. The report is the one the "
      "runner's process gives, times aside. --force-run-in-process keeps every case in the "
      "runner's process all the same.");
  out += ".SH EXIT STATUS\n";
  out += roff::tagged(roff::bold("0"),
                      "Help was printed, the cases were listed, or every case that ran passed.");
  out += roff::tagged(roff::bold("101"),
                      "A case failed, or the command line, a variable of the environment or an "
                      "output was refused; the reason is on standard error or in the report.");
  return out;
}

}  // namespace vesk::man_pages
