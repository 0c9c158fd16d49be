// The log's descriptor on Windows: a C runtime descriptor over a handle that child processes do
// not inherit (the counterpart of close-on-exec). Files are told apart by their volume's serial
// number and their file index. A named pipe (\\.\pipe\...) without a server is refused at once
// by the system, never waited for.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include "runner/report/log_file_descriptor.hpp"

#include <cerrno>
#include <vector>

#include "runner/report/run_report.hpp"
#include "runner/report/windows_files.hpp"

namespace vesk::runner {

namespace {

using windows_files::OpenFileFacts;

HANDLE handle_of(int fd) {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

bool same_file(const OpenFileFacts& left, const OpenFileFacts& right) {
  return left.volume == right.volume && left.index == right.index;
}

// The standard stream that writes to `file`, standard output first; none when neither does.
std::optional<int> stream_writing_to(const OpenFileFacts& file, StandardDescriptors streams) {
  for (const int fd : {streams.out, streams.err}) {
    if (fd < 0) continue;
    const std::optional<OpenFileFacts> stream = windows_files::facts_of_handle(handle_of(fd));
    if (stream && same_file(*stream, file)) return fd;
  }
  return std::nullopt;
}

[[noreturn]] void give_up(int fd, int error) {
  ::_close(fd);
  throw OutputError(error);
}

int duplicate_stream(int fd) {
  const int copy = duplicate_above_standard_streams(fd);
  if (copy < 0) throw OutputError(errno != 0 ? errno : EIO);
  return copy;
}

}  // namespace

std::optional<int> stream_writing_to(const std::string& path, StandardDescriptors streams) {
  const std::optional<OpenFileFacts> named = windows_files::facts_of_path(path, true);
  if (!named || !named->disk_file) return std::nullopt;
  return stream_writing_to(*named, streams);
}

int duplicate_above_standard_streams(int fd) {
  // The C runtime hands out the lowest free number: the copies numbered 0 to 2 are held until
  // one above them comes, then given back.
  std::vector<int> low;
  int copy = ::_dup(fd);
  while (copy >= 0 && copy <= 2) {
    low.push_back(copy);
    copy = ::_dup(fd);
  }
  const int error = errno;
  for (const int held : low) ::_close(held);
  if (copy < 0) {
    errno = error;
    return -1;
  }
  // _dup makes an inheritable handle; the log's is not handed to child processes.
  ::SetHandleInformation(handle_of(copy), HANDLE_FLAG_INHERIT, 0);
  return copy;
}

int open_log_descriptor(const std::string& path, StandardDescriptors streams) {
  if (const std::optional<int> stream = stream_writing_to(path, streams)) {
    return duplicate_stream(*stream);
  }
  const HANDLE handle = ::CreateFileW(windows_files::wide_name(path).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw OutputError(windows_files::last_errno());
  const int opened = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (opened < 0) {
    ::CloseHandle(handle);
    throw OutputError(EMFILE);
  }
  int fd = opened;
  if (opened <= 2) {
    fd = duplicate_above_standard_streams(opened);
    if (fd < 0) give_up(opened, errno != 0 ? errno : EIO);
    ::_close(opened);
  }
  // The path may have come to name another file since it was checked: the file opened is
  // checked again, and emptied only when it is none of the streams' files.
  const std::optional<OpenFileFacts> file = windows_files::facts_of_handle(handle_of(fd));
  if (file) {
    if (const std::optional<int> stream = stream_writing_to(*file, streams)) {
      ::_close(fd);
      return duplicate_stream(*stream);
    }
  }
  if (file && file->disk_file && ::SetEndOfFile(handle_of(fd)) == 0) {
    give_up(fd, windows_files::last_errno());
  }
  return fd;
}

}  // namespace vesk::runner
