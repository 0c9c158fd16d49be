// Finding a terminal's compiled description in the terminfo database.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runner/environment.hpp"
#include "runner/report/terminfo_entry.hpp"

namespace vesk::runner {

// The directories searched, in order: TERMINFO; then TERMINFO_DIRS (colon-separated, an empty
// entry meaning /usr/share/terminfo) or, without it, ~/.terminfo and the system directories.
std::vector<std::string> terminfo_directories(const Environment& environment);

// The first file of the terminal `name` in those directories, under the subdirectory named by
// the first character and then under the one named by its code in lower-case hexadecimal.
std::optional<std::string> find_terminfo_file(std::string_view name,
                                              const Environment& environment);

// Reads and parses a compiled description; absent when it cannot be read or is malformed.
std::optional<TerminfoEntry> load_terminfo_entry(const std::string& path);

}  // namespace vesk::runner
