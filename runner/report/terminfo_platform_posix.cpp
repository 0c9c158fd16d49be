#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runner/report/terminfo_database.hpp"
#include "runner/report/terminfo_platform.hpp"

namespace vesk::runner {

namespace terminfo_platform {

namespace {

// Searched in this order, the first description found wins. The last is where Haiku keeps its
// database; on other systems it does not exist, and looking costs one failed open(2).
constexpr std::string_view kSystemDirectories[] = {
    "/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo", "/boot/system/data/terminfo"};

}  // namespace

const char kListSeparator = ':';
const std::string_view kDefaultDirectory = "/usr/share/terminfo";

std::span<const std::string_view> system_directories() {
  return kSystemDirectories;
}

int read_only_flags() {
  return O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
}

std::optional<std::uintmax_t> regular_file_size(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<std::uintmax_t>(status.st_size);
}

std::ptrdiff_t read_some(int fd, char* into, std::size_t most) {
  return ::read(fd, into, most);
}

void close_file(int fd) {
  ::close(fd);
}

}  // namespace terminfo_platform

int open_file(const char* path, int flags) {
  return ::open(path, flags);
}

}  // namespace vesk::runner
