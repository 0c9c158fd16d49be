#include "runner/engine/engine_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "runner/engine/system_random.hpp"
#include "runner/engine/temporary_name.hpp"
#include "runner/report/output_device.hpp"
#include "runner/report/run_report.hpp"

namespace vesk::runner {

namespace {

[[noreturn]] void fail() {
  throw OutputError(errno != 0 ? errno : EIO);
}

// Closes `fd`; a close that fails is reported, for it may be the first to tell of a full disk.
void close_checked(int fd) {
  if (::close(fd) != 0 && errno != EINTR) fail();
}

// What `lstat` finds at `path`; absent when nothing is there.
std::optional<struct stat> status_of_link(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0) return status;
  if (errno != ENOENT) fail();
  return std::nullopt;
}

// Something other than a regular file or a directory (a device, a pipe, a socket or a symbolic
// link), which the engine files never replace or remove.
bool is_special(const struct stat& status) {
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

// Ten letters or digits from the system's random source.
std::string random_suffix() {
  return temporary_suffix(&fill_from_system_random, static_cast<std::uint64_t>(::getpid()));
}

// A new, empty file in the directory of `target`, under a short hidden name of its own (so that
// it fits whatever the length of the target's name) and created exclusively: never a file,
// link or pipe that was there before, and never waiting on the opening. Throws OutputError.
struct Temporary {
  std::string path;
  int fd;
};

Temporary create_beside(const std::string& target, mode_t mode) {
  const std::size_t slash = target.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string path = directory + ".tmp-" + random_suffix();
    const int fd =
        ::open(path.c_str(),
               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
    if (fd >= 0) return {std::move(path), fd};
    if (errno != EEXIST && errno != EINTR) fail();
  }
  throw OutputError(EEXIST);
}

// Fills the temporary (given the permission bits `mode` when present) with `content`, closes it
// and renames it to `target`; on any failure it is removed.
void install(const Temporary& temporary, std::optional<mode_t> mode, std::string_view content,
             const std::string& target) {
  try {
    try {
      if (mode && ::fchmod(temporary.fd, *mode) != 0) fail();
      FdOutputDevice(temporary.fd).write(content);
    } catch (const OutputError&) {
      ::close(temporary.fd);
      throw;
    }
    close_checked(temporary.fd);
    if (::rename(temporary.path.c_str(), target.c_str()) != 0) fail();
  } catch (const OutputError&) {
    ::unlink(temporary.path.c_str());
    throw;
  }
}

FileIdentity identity_of(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino), {}};
}

}  // namespace

std::optional<FileIdentity> file_identity(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) return std::nullopt;
    return identity_of(status);
  }
  if (errno != ENOENT) return std::nullopt;
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  if (::stat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
  FileIdentity identity = identity_of(status);
  identity.name = slash == std::string::npos ? path : path.substr(slash + 1);
  return identity;
}

bool names_a_directory(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void touch_file(const std::string& path) {
  // Without waiting: a pipe without a reader is refused (ENXIO) rather than hanging the run.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) fail();
  if (::futimens(fd, nullptr) != 0) {
    const int error = errno;
    ::close(fd);
    throw OutputError(error);
  }
  close_checked(fd);
}

void replace_file(const std::string& path, std::string_view content, StandardDescriptors streams) {
  // The file a standard stream writes to (/dev/stdout, or the file standard output is redirected
  // to) is written through that stream, after what it already holds, never replaced.
  if (const std::optional<int> stream = stream_writing_to(path, streams)) {
    FdOutputDevice(*stream).write(content);
    return;
  }
  const std::optional<struct stat> existing = status_of_link(path);
  // A device, a pipe or a link that the engine named is written through, never swapped for a
  // regular file.
  if (existing && is_special(*existing)) {
    write_through(path, content);
    return;
  }
  // The new file keeps the permissions of the one it replaces; a file that is new gets those of
  // any new file. Until then the temporary is no more open to others than the file will be.
  const std::optional<mode_t> kept =
      existing ? std::optional<mode_t>(existing->st_mode & 0777) : std::nullopt;
  install(create_beside(path, kept.value_or(0666)), kept, content, path);
}

PresenceMarker::PresenceMarker(std::string path) : path_(std::move(path)) {
  // The marker is removed at the end, so it may only take the place of a regular file (one left
  // by a run that crashed): a device, a pipe or a link named by mistake is refused, not emptied
  // and deleted.
  const std::optional<struct stat> existing = status_of_link(path_);
  if (existing && S_ISDIR(existing->st_mode)) throw OutputError(EISDIR);
  if (existing && is_special(*existing)) throw OutputError(EEXIST);
  struct stat created {};
  if (existing) {
    // A new file takes the old one's name, so that the old file, which may have other names (a
    // hard link), keeps its content.
    const Temporary temporary = create_beside(path_, 0666);
    if (::fstat(temporary.fd, &created) != 0) created = {};
    install(temporary, std::nullopt, {}, path_);
  } else {
    const int fd =
        ::open(path_.c_str(),
               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) fail();
    if (::fstat(fd, &created) != 0) created = {};
    close_checked(fd);
  }
  created_ = identity_of(created);
}

PresenceMarker::~PresenceMarker() {
  // Only the file this run created: one that has since taken its name is someone else's.
  struct stat now {};
  if (::lstat(path_.c_str(), &now) == 0 && identity_of(now) == created_) ::unlink(path_.c_str());
}

}  // namespace vesk::runner
