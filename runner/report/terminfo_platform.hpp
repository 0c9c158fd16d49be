// What the search of the terminfo database takes from the system: where it looks by default, how
// a list of directories is separated, and the reading of one open file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vesk::runner::terminfo_platform {

// The separator of the entries of TERMINFO_DIRS.
extern const char kListSeparator;

// What an empty entry of TERMINFO_DIRS stands for; empty when it stands for nothing.
extern const std::string_view kDefaultDirectory;

// The directories searched after ~/.terminfo when TERMINFO_DIRS is unset, in order.
std::span<const std::string_view> system_directories();

// The flags of the opening of a description: read-only, without waiting (a FIFO or a device
// never blocks the run), not handed to child processes.
int read_only_flags();

// The size of the regular file open as `fd`; none for anything else.
std::optional<std::uintmax_t> regular_file_size(int fd);

// Reads at most `most` bytes into `into`: the count read, 0 at the end, -1 with errno set.
std::ptrdiff_t read_some(int fd, char* into, std::size_t most);

void close_file(int fd);

}  // namespace vesk::runner::terminfo_platform
