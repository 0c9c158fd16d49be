/*
 * Writes one DiffReport as text, JSON or Markdown without changing it. The three writers take
 * their order and their counts from the same helpers, so they agree on what is breaking, proven or
 * accepted. They differ in escaping: control characters only for text, JSON strings for JSON, and
 * table and markup characters too for Markdown. Witness command lines pass through shell_line in
 * all of them.
 */
#include "diff_report.hpp"

#include <algorithm>

#include "common/control_escapes.hpp"
#include "common/utf8.hpp"
#include "json_text.hpp"

namespace vesk::grammar_tool {

namespace {

// Sets the order of the groups in all three reports; an impact that is not listed here would
// appear in none of them.
constexpr Impact kImpacts[] = {Impact::Breaking, Impact::Compatible, Impact::Cosmetic};

// A list of what may stay unquoted, so a character nobody thought of gets quoted. The empty word
// is not plain: bare, it would vanish from the command line, so shell_word writes it as ''.
bool plain_word(std::string_view word) {
  if (word.empty()) return false;
  return std::all_of(word.begin(), word.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-_./=+:,@%").find(c) != std::string_view::npos;
  });
}

bool printable(std::string_view word) {
  return utf8::is_valid(word) && escape_controls(word) == word;
}

// The cast to unsigned char keeps bytes from 0x80 up out of the negative range, where the shift
// would give a wrong index into kHex. Two digits are written for every escaped byte, so a digit
// that follows is not read as part of it: a line feed and "1" become \x0a1.
std::string ansi_c_quoted(std::string_view word) {
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string out = "$'";
  for (const char c : word) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '\'' && c != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out + "'";
}

std::string shell_word(std::string_view word) {
  if (plain_word(word)) return std::string(word);
  if (!printable(word)) return ansi_c_quoted(word);
  std::string out = "'";
  for (const char c : word) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
      // written and a new one opened: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// Only a breaking difference is called suspected or accepted here, and it can be both: "breaking
// (suspected), accepted".
std::string status_of(const Difference& difference) {
  if (difference.impact != Impact::Breaking) return std::string(impact_name(difference.impact));
  std::string status = difference.witness ? "breaking" : "breaking (suspected)";
  if (!difference.accepted_reason.empty()) status += ", accepted";
  return status;
}

std::size_t count(const DiffReport& report, Impact impact) {
  return static_cast<std::size_t>(
      std::count_if(report.differences.begin(), report.differences.end(),
                    [&](const Difference& d) { return d.impact == impact; }));
}

std::size_t proven(const DiffReport& report) {
  return static_cast<std::size_t>(
      std::count_if(report.differences.begin(), report.differences.end(),
                    [](const Difference& d) { return d.impact == Impact::Breaking && d.witness; }));
}

// Proven and suspected add up to the breaking count, while accepted cuts across both. Five breaks,
// three with a witness and one accepted, read "5 breaking (3 proven by a witness, 2 suspected, 1
// accepted)". Both subtractions take a subset from the whole, so they cannot wrap below zero.
std::string summary(const DiffReport& report) {
  const std::size_t breaking = count(report, Impact::Breaking);
  return std::to_string(breaking) + " breaking (" + std::to_string(proven(report)) +
         " proven by a witness, " + std::to_string(breaking - proven(report)) + " suspected, " +
         std::to_string(breaking - report.unaccepted_breaks()) + " accepted), " +
         std::to_string(count(report, Impact::Compatible)) + " compatible, " +
         std::to_string(count(report, Impact::Cosmetic)) + " cosmetic, " +
         std::to_string(report.stale.size()) + " stale accept entries";
}

// One pass per impact groups the differences without sorting or copying them, and keeps their
// order within each group.
template <class Each>
void in_report_order(const DiffReport& report, Each each) {
  for (const Impact impact : kImpacts) {
    for (const Difference& difference : report.differences) {
      if (difference.impact == impact) each(difference);
    }
  }
}

std::string stale_line(const AcceptEntry& entry) {
  return "line " + std::to_string(entry.line) + ": " + escape_controls(entry.rule) + " | " +
         escape_controls(entry.path) + " matches no difference";
}

std::string search_note() {
  return "The witness search stopped at its limit of " + std::to_string(kMaxWitnessLines) +
         " command lines: the differences after it have no witness, and no other break was looked "
         "for.";
}

}  // namespace

std::size_t DiffReport::unaccepted_breaks() const {
  return static_cast<std::size_t>(
      std::count_if(differences.begin(), differences.end(), [](const Difference& d) {
        // An empty reason can stand for "not accepted" because accept_entries refuses an entry
        // that gives none.
        return d.impact == Impact::Breaking && d.accepted_reason.empty();
      }));
}

std::string shell_line(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) {
    // Testing the output instead of an index works because shell_word gives at least two quotes
    // even for an empty word.
    if (!out.empty()) out += ' ';
    out += shell_word(word);
  }
  return out;
}

std::string text_report(const DiffReport& report) {
  std::string out = "Comparing " + displayable_bytes(report.old_name) + " with " +
                    displayable_bytes(report.new_name) + "\n";
  if (report.differences.empty()) out += "No differences.\n";
  in_report_order(report, [&](const Difference& d) {
    out += "\n" + status_of(d) + ": " + d.rule + " at " + escape_controls(d.path) + "\n";
    out += "  " + escape_controls(d.sentence) + "\n";
    if (!d.accepted_reason.empty())
      out += "  accepted: " + escape_controls(d.accepted_reason) + "\n";
    if (d.witness) {
      out += "  witness: " + shell_line(d.witness->words) + "\n";
      out += "    old: " + d.witness->old_outcome + "\n";
      out += "    new: " + d.witness->new_outcome + "\n";
    } else if (d.impact == Impact::Breaking) {
      // Said only of breaking differences, as the others are not expected to have a witness.
      out += "  no command line made from the old grammar shows it\n";
    }
  });
  for (const AcceptEntry& entry : report.stale) {
    out += "\nstale accept entry: " + stale_line(entry) + "\n";
  }
  if (report.search_stopped) out += "\n" + search_note() + "\n";
  return out + "\n" + summary(report) + ".\n";
}

std::string json_report(const DiffReport& report) {
  std::string out = "{\"old\": ";
  append_json_path(out, report.old_name);
  out += ", \"new\": ";
  append_json_path(out, report.new_name);
  out += ", \"differences\": [";
  bool first = true;
  in_report_order(report, [&](const Difference& d) {
    out += first ? "" : ", ";
    first = false;
    out += "{\"impact\": ";
    append_json_string(out, impact_name(d.impact));
    out += ", \"rule\": ";
    append_json_string(out, d.rule);
    out += ", \"path\": ";
    append_json_string(out, d.path);
    out += ", \"sentence\": ";
    append_json_string(out, d.sentence);
    // The key is present on breaking differences only, whereas "accepted" is on each one and null
    // without a reason, so a program that reads this must allow for a missing "proven".
    if (d.impact == Impact::Breaking) {
      out += d.witness ? ", \"proven\": true" : ", \"proven\": false";
    }
    out += ", \"accepted\": ";
    if (d.accepted_reason.empty()) {
      out += "null";
    } else {
      append_json_string(out, d.accepted_reason);
    }
    if (d.witness) {
      out += ", \"witness\": {\"words\": [";
      for (std::size_t i = 0; i < d.witness->words.size(); ++i) {
        if (i > 0) out += ", ";
        append_json_path(out, d.witness->words[i]);
      }
      out += "], \"command_line\": ";
      // shell_line yields valid UTF-8 whatever bytes the words hold, since a word that is not
      // valid is written in ASCII escapes; "words" above keeps them one by one, without shell
      // quoting.
      append_json_string(out, shell_line(d.witness->words));
      out += ", \"old\": ";
      append_json_string(out, d.witness->old_outcome);
      out += ", \"new\": ";
      append_json_string(out, d.witness->new_outcome);
      out += "}";
    }
    out += "}";
  });
  out += "], \"stale_accepts\": [";
  for (std::size_t i = 0; i < report.stale.size(); ++i) {
    if (i > 0) out += ", ";
    out += "{\"line\": " + std::to_string(report.stale[i].line) + ", \"rule\": ";
    append_json_string(out, report.stale[i].rule);
    out += ", \"path\": ";
    append_json_string(out, report.stale[i].path);
    out += "}";
  }
  out += "], \"witness_lines_run\": " + std::to_string(report.lines_run);
  out += ", \"search_stopped_at_limit\": ";
  out += report.search_stopped ? "true" : "false";
  out += ", \"summary\": {\"breaking\": " + std::to_string(count(report, Impact::Breaking)) +
         ", \"proven\": " + std::to_string(proven(report)) +
         ", \"unaccepted_breaking\": " + std::to_string(report.unaccepted_breaks()) +
         ", \"compatible\": " + std::to_string(count(report, Impact::Compatible)) +
         ", \"cosmetic\": " + std::to_string(count(report, Impact::Cosmetic)) + "}}\n";
  return out;
}

namespace {

// Text inside inline code, which may stand in a table cell: no line break, no "|" and no
// backquote that would end it.
std::string code(std::string_view text) {
  // Control characters are escaped first, so a line feed cannot end the table row.
  std::string out;
  for (const char c : escape_controls(text)) {
    if (c == '|') {
      // A table splits at a bare bar even within inline code, so it needs the backslash there too.
      out += "\\|";
    } else if (c == '`') {
      // A backslash does not escape a backquote within inline code, so it is replaced; the result
      // is for reading, not for copying back.
      out += '\'';
    } else {
      out += c;
    }
  }
  return out;
}

// Prose in a table cell or a list item: also no "<" or "&" that a renderer would read as markup
// (a sentence names "<TARGET>"), no "*", "_" or "[" that it would read as emphasis or a link.
std::string prose(std::string_view text) {
  // Starts from the output of code(), whose escaped bars pass through unchanged and must not be
  // escaped again: "<TARGET> | a_b" arrives as "<TARGET> \| a_b" and leaves as "&lt;TARGET&gt; \|
  // a\_b".
  std::string out;
  for (const char c : code(text)) {
    if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '&') {
      out += "&amp;";
    } else if (c == '*' || c == '_' || c == '[' || c == ']') {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string markdown_report(const DiffReport& report) {
  std::string out = "## Grammar compatibility\n\n";
  // The counts stand at the top in this form, while the text and JSON forms end with them.
  out += "`" + code(displayable_bytes(report.old_name)) + "` compared with `" +
         code(displayable_bytes(report.new_name)) + "`: " + summary(report) + ".\n";
  for (const Impact impact : kImpacts) {
    // Without this, an impact with no differences would leave a heading over an empty table.
    if (count(report, impact) == 0) continue;
    out += "\n### " + std::string(impact_name(impact)) + "\n\n";
    out += "| Rule | Path | What changed | Status |\n|---|---|---|---|\n";
    for (const Difference& d : report.differences) {
      if (d.impact != impact) continue;
      std::string status = status_of(d);
      // The reason is free text from the accept list, so it is joined to the status before prose()
      // escapes the whole cell.
      if (!d.accepted_reason.empty()) status += ": " + d.accepted_reason;
      out += "| `" + code(d.rule) + "` | `" + code(d.path) + "` | " + prose(d.sentence) + " | " +
             prose(status) + " |\n";
    }
    // Witnesses follow the finished table because a fenced block cannot stand in a cell.
    if (impact != Impact::Breaking) continue;
    for (const Difference& d : report.differences) {
      if (d.impact != impact || !d.witness) continue;
      out += "\nWitness of `" + code(d.rule) + "` at `" + code(d.path) + "`:\n\n";
      // Markdown escapes would show literally inside the fence, so the command line goes in as
      // shell_line gives it. A line feed in a word is already \x0a there and cannot break the
      // line.
      out += "```console\n$ " + shell_line(d.witness->words) + "\nold: " + d.witness->old_outcome +
             "\nnew: " + d.witness->new_outcome + "\n```\n";
    }
  }
  if (report.search_stopped) out += "\n" + search_note() + "\n";
  if (!report.stale.empty()) {
    out += "\n### Stale accept entries\n\n";
    for (const AcceptEntry& entry : report.stale) out += "- " + prose(stale_line(entry)) + "\n";
  }
  return out;
}

}  // namespace vesk::grammar_tool
