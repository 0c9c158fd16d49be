// Finding a terminal's compiled description in the terminfo database.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runner/report/terminfo_entry.hpp"
#include "runner/runner_environment.hpp"

namespace vesk::runner {

// A description file as it was found: where, and what it holds.
struct TerminfoFile {
  std::string path;
  // Absent when the file cannot be read whole (a read error, or more than a description can
  // hold): such a description is not usable.
  std::optional<std::string> bytes;
  bool operator==(const TerminfoFile&) const = default;
};

// The directories searched, in order: TERMINFO; then TERMINFO_DIRS (colon-separated, an empty
// entry meaning /usr/share/terminfo) or, without it, ~/.terminfo and the system directories.
// Windows has no database of its own: there TERMINFO_DIRS is separated by semicolons, an empty
// entry stands for nothing, and there are no system directories.
std::vector<std::string> terminfo_directories(const TerminalVariables& terminal);

// Real descriptions are a few kilobytes; anything far larger is not one.
inline constexpr std::size_t kLargestTerminfoFile = std::size_t{1} << 20;

// The description in the open file `fd`, found at `path`: absent when the file is no regular
// one; its bytes absent when reading fails or it holds more than `cap` bytes, whatever size the
// file claims (files under /proc claim none).
std::optional<TerminfoFile> read_terminfo_file(int fd, std::string path,
                                               std::size_t cap = kLargestTerminfoFile);

// The system's open(2) (on Windows the C runtime's, of the UTF-8 name); a parameter so that a test
// can swap the file just before it is opened.
using FileOpener = std::function<int(const char* path, int flags)>;
int open_file(const char* path, int flags);

// Opens `path` once, without waiting (a FIFO or a device never blocks the run), and reads it as
// above; absent when it cannot be opened. The check and the read use the one descriptor, so a
// file swapped in after the check is never read.
std::optional<TerminfoFile> open_terminfo_file(const std::string& path,
                                               const FileOpener& open = open_file);

// The first regular file of the terminal `name` in those directories, under the subdirectory
// named by the first character and then under the one named by its code in lower-case
// hexadecimal.
std::optional<TerminfoFile> find_terminfo_file(std::string_view name,
                                               const TerminalVariables& terminal,
                                               const FileOpener& open = open_file);

}  // namespace vesk::runner
