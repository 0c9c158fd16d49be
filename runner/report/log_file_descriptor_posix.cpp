#include "runner/report/log_file_descriptor.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "runner/report/run_report.hpp"

namespace vesk::runner {

namespace {

// The error of the last failed call; never 0, so that an OutputError always says something.
int last_error() {
  return errno != 0 ? errno : EIO;
}

// Closes `fd` and raises the error that made it useless.
[[noreturn]] void give_up(int fd, int error) {
  ::close(fd);
  throw OutputError(error);
}

// The standard stream that writes to `file`, standard output first; none when neither does.
std::optional<int> stream_writing_to(const struct stat& file, StandardDescriptors streams) {
  for (const int fd : {streams.out, streams.err}) {
    struct stat stream {};
    if (fd >= 0 && ::fstat(fd, &stream) == 0 && stream.st_dev == file.st_dev &&
        stream.st_ino == file.st_ino) {
      return fd;
    }
  }
  return std::nullopt;
}

int duplicate_stream(int fd) {
  const int copy = duplicate_above_standard_streams(fd);
  if (copy < 0) throw OutputError(last_error());
  return copy;
}

// Opened without waiting: a named pipe that nobody reads is refused at once (ENXIO) instead of
// holding the run until a reader comes. Writes then wait as they would on any descriptor.
int open_for_writing(const std::string& path) {
  while (true) {
    errno = 0;
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd >= 0) {
      const int flags = ::fcntl(fd, F_GETFL);
      if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) give_up(fd, last_error());
      return fd;
    }
    if (errno != EINTR) throw OutputError(last_error());
  }
}

}  // namespace

std::optional<int> stream_writing_to(const std::string& path, StandardDescriptors streams) {
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0) return std::nullopt;
  return stream_writing_to(named, streams);
}

int duplicate_above_standard_streams(int fd) {
  return ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
}

int open_log_descriptor(const std::string& path, StandardDescriptors streams) {
  // A stream's file is never opened anew: the stream's descriptor already reaches it, and
  // opening a named pipe again would wait for as long as its reader is gone.
  if (const std::optional<int> stream = stream_writing_to(path, streams)) {
    return duplicate_stream(*stream);
  }
  const int opened = open_for_writing(path);
  int fd = opened;
  if (opened <= STDERR_FILENO) {
    fd = duplicate_above_standard_streams(opened);
    if (fd < 0) give_up(opened, last_error());
    ::close(opened);
  }
  // The path may have come to name another file since it was checked: the file opened is
  // checked again, and emptied only when it is none of the streams' files.
  struct stat file {};
  if (::fstat(fd, &file) != 0) give_up(fd, last_error());
  if (const std::optional<int> stream = stream_writing_to(file, streams)) {
    ::close(fd);
    return duplicate_stream(*stream);
  }
  if (S_ISREG(file.st_mode) && ::ftruncate(fd, 0) != 0) give_up(fd, last_error());
  return fd;
}

}  // namespace vesk::runner
