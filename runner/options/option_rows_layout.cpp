/*
 * Builds the option rows of a help text. Each listed option gives a head with its names and
 * placeholder, padded to the help column, and then its help text refilled to the help width. The
 * continuation lines are indented to that same column, so the two parts must agree on it. Widths
 * are counted in bytes.
 */
#include "runner/options/option_rows_layout.hpp"

#include <algorithm>

namespace vesk::runner {

namespace {

bool is_white_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_white_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_white_space(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start < line.size()) {
    while (start < line.size() && is_white_space(line[start])) ++start;
    std::size_t end = start;
    while (end < line.size() && !is_white_space(line[end])) ++end;
    // Trailing white space leaves `start` and `end` both at the line's end; the check keeps an
    // empty word out.
    if (end > start) words.push_back(line.substr(start, end - start));
    start = end;
  }
  return words;
}

// The option's names and placeholder, padded to the help column or followed by a line break.
std::string row_head(const OptionSpec& spec, bool table_has_short_names) {
  std::string head = "    ";
  if (!spec.short_name.empty()) {
    head += '-';
    head += spec.short_name;
    head += spec.long_name.empty() ? " " : ", ";
  } else if (table_has_short_names) {
    // Four spaces take the place of "-x, ", so long names line up whether or not a row has a short
    // name.
    head += "    ";
  }
  if (!spec.long_name.empty()) {
    head += "--";
    head += spec.long_name;
    head += ' ';
  }
  head += spec.placeholder;
  // A head of up to 23 bytes keeps at least one space before the help; "    -h, --help " is 15
  // bytes and gets 9 more. At 24 or above the help starts on the next line.
  if (head.size() < kHelpColumn) {
    head.append(kHelpColumn - head.size(), ' ');
  } else {
    head += '\n';
    head.append(kHelpColumn, ' ');
  }
  return head;
}

std::string help_lines(std::string_view help) {
  std::string joined;
  std::string_view rest = trim(help);
  while (true) {
    const std::size_t end = rest.find('\n');
    // Each source line is refilled on its own, so its break survives, but a blank source line
    // yields no words and disappears.
    for (const std::string& line : refill_words(rest.substr(0, end), kHelpWidth)) {
      if (!joined.empty()) {
        joined += '\n';
        joined.append(kHelpColumn, ' ');
      }
      joined += line;
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return joined;
}

}  // namespace

std::vector<std::string> refill_words(std::string_view line, std::size_t width) {
  std::vector<std::string> lines;
  std::string current;
  for (std::string_view word : split_words(line)) {
    // The extra 1 is the joining space. An empty `current` skips the test, so an overlong word is
    // placed without an empty line before it.
    if (!current.empty() && current.size() + 1 + word.size() > width) {
      lines.push_back(std::move(current));
      // A moved-from string has an unspecified value, so it is cleared before reuse.
      current.clear();
    }
    if (!current.empty()) current += ' ';
    current += word;
  }
  if (!current.empty()) lines.push_back(std::move(current));
  return lines;
}

std::string format_option_rows(std::span<const OptionSpec> table) {
  // Unlisted rows count too: a hidden option with a short name still indents the rows that have
  // none.
  const bool table_has_short_names = std::any_of(
      table.begin(), table.end(), [](const OptionSpec& spec) { return !spec.short_name.empty(); });
  std::string rows;
  for (const OptionSpec& spec : table) {
    if (!spec.listed) continue;
    if (!rows.empty()) rows += '\n';
    rows += row_head(spec, table_has_short_names);
    rows += help_lines(spec.help);
  }
  return rows;
}

}  // namespace vesk::runner
