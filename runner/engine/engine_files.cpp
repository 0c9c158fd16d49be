#include "runner/engine/engine_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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

void write_all(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      fail();
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

void touch_file(const std::string& path) {
  const int fd = open_for_writing(path, 0);
  if (::futimens(fd, nullptr) != 0) {
    const int error = errno;
    ::close(fd);
    throw OutputError(error);
  }
  close_checked(fd);
}

void replace_file(const std::string& path, std::string_view content) {
  // Beside the target, so that the rename stays on one file system; named after this process, so
  // that shards that share a directory never share a temporary file.
  const std::string temporary = path + "." + std::to_string(::getpid()) + ".tmp";
  // A link planted at the temporary name is refused rather than followed.
  const int fd = open_for_writing(temporary, O_TRUNC | O_NOFOLLOW);
  try {
    try {
      write_all(fd, content);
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
  close_checked(open_for_writing(path_, O_TRUNC));
}

PresenceMarker::~PresenceMarker() {
  ::unlink(path_.c_str());
}

}  // namespace vesk::runner
