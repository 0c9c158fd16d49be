// The differences that the maintainers accept for a release, one a line:
//   RULE | PATH | REASON
// for instance `argument-removed | live start --period | replaced by --interval in 2.0`. Blank
// lines and lines that begin with "#" are skipped. An accepted breaking difference no longer fails
// the comparison; an entry that matches no difference is stale.
#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "grammar_diff.hpp"

namespace vesk::grammar_tool {

struct AcceptEntry {
  std::string rule;
  std::string path;
  std::string reason;
  std::size_t line = 0;
};

// The entries of the list's text, or the line that is not an entry ("line 3: ...").
std::variant<std::vector<AcceptEntry>, std::string> accept_entries(std::string_view text);

// The same from a file (at most 1 MiB), or why it cannot be read or is not a list.
std::variant<std::vector<AcceptEntry>, std::string> read_accept_list(
    const std::filesystem::path& file);

// Marks each difference that an entry names with the entry's reason; returns the entries that
// name none.
std::vector<AcceptEntry> apply_accepts(const std::vector<AcceptEntry>& entries,
                                       std::vector<Difference>& differences);

}  // namespace vesk::grammar_tool
