/*
 * Wraps the Win32 file calls so that callers deal in UTF-8 paths, plain facts and errno values. A
 * path is widened, opened just long enough to query its handle, and closed again; a handle the
 * caller already holds is queried directly and stays open. Failures pass through one translation
 * of the thread's last Windows error, which has to be read before another call can replace it.
 */
#include <windows.h>

#include "runner/report/windows_files.hpp"

#include <algorithm>
#include <cerrno>

#include "common/wide_text.hpp"
#include "runner/report/run_report.hpp"

namespace vesk::runner::windows_files {

std::wstring wide_name(const std::string& path) {
  const std::u16string units = wide_text::from_bytes(path);
  // Copies unit by unit, which loses nothing because wchar_t is 16 bits wide on Windows.
  return {units.begin(), units.end()};
}

std::optional<OpenFileFacts> facts_of_handle(void* handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information{};
  if (::GetFileInformationByHandle(handle, &information) == 0) return std::nullopt;
  OpenFileFacts facts;
  facts.volume = information.dwVolumeSerialNumber;
  // The index arrives as two 32-bit halves: high 1 and low 2 make 0x100000002. It identifies a
  // file only together with the volume.
  facts.index = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
  facts.directory = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  facts.disk_file = ::GetFileType(handle) == FILE_TYPE_DISK;
  return facts;
}

std::optional<OpenFileFacts> facts_of_path(const std::string& path, bool follow_links, int* error) {
  // No access asked for: only the file's facts, so that nothing is waited for or taken (opening
  // asks for neither reading nor writing), and every other opener is let in.
  DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
  // Without following, the link itself is opened and described. The backup flag set above is what
  // lets CreateFileW open a directory at all.
  if (!follow_links) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
  const HANDLE handle = ::CreateFileW(wide_name(path).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    if (error != nullptr) *error = last_errno();
    return std::nullopt;
  }
  std::optional<OpenFileFacts> facts = facts_of_handle(handle);
  // Read before the handle is closed, since closing may overwrite the last error. On success the
  // caller's error variable is left untouched.
  if (!facts && error != nullptr) *error = last_errno();
  ::CloseHandle(handle);
  return facts;
}

void write_whole(void* handle, std::string_view content) {
  const char* next = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    // WriteFile takes at most a DWORD's worth; a pipe takes large pieces in parts anyway.
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(left, std::size_t{1} << 30));
    DWORD written = 0;
    // Empty content never gets here, so it succeeds without touching the handle.
    if (::WriteFile(handle, next, wanted, &written, nullptr) == 0) throw OutputError(last_errno());
    if (written == 0) throw OutputError(EIO);  // no progress and no reason: give up, never spin
    // A write may take only part of the piece; the loop goes on from the first byte not taken.
    next += written;
    left -= written;
  }
}

// Many codes share one errno value, so the original cannot be recovered from the result. Codes not
// listed, 0 included, become EIO.
int errno_of(unsigned long code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    case ERROR_PIPE_BUSY:
      return EBUSY;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    default:
      return EIO;
  }
}

// Call it straight after the failing call, before anything else can set the thread's last error.
int last_errno() {
  return errno_of(::GetLastError());
}

}  // namespace vesk::runner::windows_files
