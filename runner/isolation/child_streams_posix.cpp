#include <fcntl.h>
#include <sys/stat.h>

#include "runner/isolation/child_streams.hpp"

namespace vesk::runner {

std::optional<int> take_record_pipe(int number) {
  struct stat status {};
  if (::fstat(number, &status) != 0 || !S_ISFIFO(status.st_mode)) return std::nullopt;
  if (::fcntl(number, F_SETFD, FD_CLOEXEC) != 0) return std::nullopt;
  return number;
}

void write_standard_streams_as_bytes() {}  // POSIX translates nothing

}  // namespace vesk::runner
