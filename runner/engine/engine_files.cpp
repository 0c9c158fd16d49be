#include "runner/engine/engine_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "runner/report/output_device.hpp"
#include "runner/report/run_report.hpp"

namespace vesk::runner {

namespace {

[[noreturn]] void fail() {
  throw OutputError(errno != 0 ? errno : EIO);
}

int open_for_writing(const std::string& path, int extra_flags) {
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | extra_flags, 0666);
  if (fd < 0) fail();
  return fd;
}

// Closes `fd`; a close that fails is reported, for it may be the first to tell of a full disk.
void close_checked(int fd) {
  if (::close(fd) != 0 && errno != EINTR) fail();
}

// Whether something other than a regular file or a directory is at `path` (a device, a pipe, a
// socket or a symbolic link), which the engine files never replace or remove.
bool holds_special_file(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return false;
    fail();
  }
  return !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

// Writes `content` into what `path` names, following a link, without creating anything: a pipe
// without a reader is refused (ENXIO) rather than waited for.
void write_through(const std::string& path, std::string_view content) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) fail();
  try {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) fail();
    FdOutputDevice(fd).write(content);
  } catch (const OutputError&) {
    ::close(fd);
    throw;
  }
  close_checked(fd);
}

}  // namespace

void touch_file(const std::string& path) {
  // Without waiting: a pipe without a reader is refused (ENXIO) rather than hanging the run.
  const int fd = open_for_writing(path, O_NONBLOCK);
  if (::futimens(fd, nullptr) != 0) {
    const int error = errno;
    ::close(fd);
    throw OutputError(error);
  }
  close_checked(fd);
}

void replace_file(const std::string& path, std::string_view content) {
  // A device, a pipe or a link that the engine named (/dev/stdout, say) is written through, never
  // swapped for a regular file.
  if (holds_special_file(path)) {
    write_through(path, content);
    return;
  }
  // Beside the target, so that the rename stays on one file system; named after this process, so
  // that shards that share a directory never share a temporary file.
  const std::string temporary = path + "." + std::to_string(::getpid()) + ".tmp";
  // A link planted at the temporary name is refused rather than followed.
  const int fd = open_for_writing(temporary, O_TRUNC | O_NOFOLLOW);
  try {
    try {
      FdOutputDevice(fd).write(content);
    } catch (const OutputError&) {
      ::close(fd);
      throw;
    }
    close_checked(fd);
    if (::rename(temporary.c_str(), path.c_str()) != 0) fail();
  } catch (const OutputError&) {
    ::unlink(temporary.c_str());
    throw;
  }
}

PresenceMarker::PresenceMarker(std::string path) : path_(std::move(path)) {
  // The marker is removed at the end, so it may only take the place of a regular file (one left
  // by a run that crashed): a device, a pipe or a link named by mistake is refused, not emptied
  // and deleted.
  if (holds_special_file(path_)) throw OutputError(EEXIST);
  close_checked(open_for_writing(path_, O_TRUNC | O_NOFOLLOW));
}

PresenceMarker::~PresenceMarker() {
  ::unlink(path_.c_str());
}

}  // namespace vesk::runner
