// The report of a comparison of two grammars, in three forms:
//   text      one block per difference, for a terminal or a CI log;
//   json      one document, for programs;
//   markdown  for a pull request's comment.
// Each lists the breaking differences first (with their witnesses, or "suspected" without one),
// then the compatible and the cosmetic ones, then the stale entries of the accept list, and ends
// with the counts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "accept_list.hpp"
#include "grammar_diff.hpp"
#include "witness_search.hpp"

namespace vesk::grammar_tool {

struct DiffReport {
  std::string old_name = {};  // what the old and new grammars were read from
  std::string new_name = {};
  std::vector<Difference> differences = {};
  std::vector<AcceptEntry> stale = {};
  std::size_t lines_run = 0;    // the command lines that the witness search ran
  bool search_stopped = false;  // it stopped at its limit

  // Breaking differences that the accept list does not name: the comparison fails with any.
  std::size_t unaccepted_breaks() const;
};

enum class ReportFormat { Text, Json, Markdown };

std::string text_report(const DiffReport& report);
std::string json_report(const DiffReport& report);
std::string markdown_report(const DiffReport& report);

// A command line as a POSIX shell reads it: words with nothing special as they are, the others
// in single quotes; bytes that are not printable text as $'\xNN'.
std::string shell_line(const std::vector<std::string>& words);

}  // namespace vesk::grammar_tool
