// Windows has no terminfo database of its own: only TERMINFO, TERMINFO_DIRS (separated by
// semicolons, as Windows' lists of directories are, since a colon follows a drive letter) and
// ~/.terminfo are searched, and an empty entry of TERMINFO_DIRS stands for nothing. Names are
// UTF-8 bytes, opened through their 16-bit form. Opening a file never waits on Windows; the
// descriptor is not inherited by child processes.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "runner/report/terminfo_database.hpp"
#include "runner/report/terminfo_platform.hpp"
#include "runner/report/windows_files.hpp"

namespace vesk::runner {

namespace terminfo_platform {

const char kListSeparator = ';';
const std::string_view kDefaultDirectory = {};

std::span<const std::string_view> system_directories() {
  return {};
}

int read_only_flags() {
  return _O_RDONLY | _O_BINARY | _O_NOINHERIT;
}

std::optional<std::uintmax_t> regular_file_size(int fd) {
  struct _stati64 status {};
  if (::_fstati64(fd, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return std::nullopt;
  return static_cast<std::uintmax_t>(status.st_size);
}

std::ptrdiff_t read_some(int fd, char* into, std::size_t most) {
  const unsigned int wanted = most > (1u << 30) ? (1u << 30) : static_cast<unsigned int>(most);
  return ::_read(fd, into, wanted);
}

void close_file(int fd) {
  ::_close(fd);
}

}  // namespace terminfo_platform

int open_file(const char* path, int flags) {
  return ::_wopen(windows_files::wide_name(path).c_str(), flags);
}

}  // namespace vesk::runner
