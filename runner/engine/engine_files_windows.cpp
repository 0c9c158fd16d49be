// The engine files on Windows. A file is known by its volume's serial number and its file index
// (GetFileInformationByHandle); the temporary is created with CREATE_NEW and put in place by
// MoveFileExW with MOVEFILE_REPLACE_EXISTING, which readers see whole or not at all.
// What differs from POSIX:
// - A symbolic link or junction (a reparse point), a device (NUL, CON, \\.\...) and a named pipe
//   are written through, never replaced, as POSIX's special files are.
// - Permissions are the attributes, read-only among them: the new file keeps those of the one it
//   replaces, and a file marked read-only is replaced as POSIX replaces one without write
//   permission.
// - A file that another process holds open without sharing deletion cannot be replaced (EACCES).
#include <windows.h>

#include <bcrypt.h>
#include <fcntl.h>
#include <io.h>

#include "runner/engine/engine_files.hpp"

#include <cerrno>
#include <cstdint>

#include "runner/engine/temporary_name.hpp"
#include "runner/report/output_device.hpp"
#include "runner/report/run_report.hpp"
#include "runner/report/windows_files.hpp"

namespace vesk::runner {

namespace {

using windows_files::OpenFileFacts;
using windows_files::wide_name;

[[noreturn]] void fail() {
  throw OutputError(windows_files::last_errno());
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Owns one handle.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (valid()) ::CloseHandle(handle_);
  }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  // Closes it now; a close that fails is reported, for it may be the first to tell of a full disk.
  void close_checked() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (::CloseHandle(handle) == 0) fail();
  }

 private:
  HANDLE handle_;
};

bool is_device_name(const std::string& path) {
  return path.rfind("\\\\.\\", 0) == 0 || path.rfind("//./", 0) == 0 ||
         path.rfind("\\\\?\\pipe\\", 0) == 0;
}

// What is at `path`, not following links.
enum class Found { nothing, regular, directory, special };

struct Existing {
  Found kind = Found::nothing;
  DWORD attributes = 0;
};

Existing what_is_at(const std::string& path) {
  // A device's or a pipe's name is never opened to look: opening a pipe would connect to it.
  if (is_device_name(path)) return {Found::special, 0};
  const DWORD attributes = ::GetFileAttributesW(wide_name(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
    throw OutputError(windows_files::errno_of(error));
  }
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return {Found::special, attributes};
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {Found::directory, attributes};
  // NUL, CON and the like have attributes too: what the name opens on tells.
  const std::optional<OpenFileFacts> facts = windows_files::facts_of_path(path, false);
  if (!facts || !facts->disk_file) return {Found::special, attributes};
  return {Found::regular, attributes};
}

// Writes `content` through what `path` names, following a link, creating nothing.
void write_through(const std::string& path, std::string_view content) {
  Handle file(::CreateFileW(wide_name(path).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) fail();
  if (::GetFileType(file.get()) == FILE_TYPE_DISK && ::SetEndOfFile(file.get()) == 0) fail();
  windows_files::write_whole(file.get(), content);
  file.close_checked();
}

bool fill_random(unsigned char* bytes, std::size_t size) {
  return BCRYPT_SUCCESS(
      ::BCryptGenRandom(nullptr, bytes, static_cast<ULONG>(size), BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}

std::size_t last_separator(const std::string& path) {
  return path.find_last_of("/\\");
}

// A new, empty file beside `target`, created exclusively under a short hidden name of its own.
struct Temporary {
  std::string path;
  HANDLE handle;
};

Temporary create_beside(const std::string& target) {
  const std::size_t slash = last_separator(target);
  const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string path =
        directory + ".tmp-" + temporary_suffix(&fill_random, ::GetCurrentProcessId());
    const HANDLE handle = ::CreateFileW(wide_name(path).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return {std::move(path), handle};
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      throw OutputError(windows_files::errno_of(error));
    }
  }
  throw OutputError(EEXIST);
}

// Fills the temporary with `content`, closes it, gives it `attributes` when present and moves it
// to `target`; on any failure it is removed.
void install(const Temporary& temporary, std::optional<DWORD> attributes, std::string_view content,
             const std::string& target) {
  const std::wstring temporary_name = wide_name(temporary.path);
  try {
    Handle file(temporary.handle);
    windows_files::write_whole(file.get(), content);
    file.close_checked();
    if (attributes && ::SetFileAttributesW(temporary_name.c_str(), *attributes) == 0) fail();
    // Windows replaces no file marked read-only, where POSIX asks only for a writable directory:
    // the mark is taken off for the move, and put back when the move fails.
    const std::wstring target_name = wide_name(target);
    const DWORD replaced = ::GetFileAttributesW(target_name.c_str());
    const bool read_only =
        replaced != INVALID_FILE_ATTRIBUTES && (replaced & FILE_ATTRIBUTE_READONLY) != 0;
    if (read_only &&
        ::SetFileAttributesW(target_name.c_str(), replaced & ~FILE_ATTRIBUTE_READONLY) == 0) {
      fail();
    }
    if (::MoveFileExW(temporary_name.c_str(), target_name.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
      const int error = windows_files::last_errno();
      if (read_only) ::SetFileAttributesW(target_name.c_str(), replaced);
      throw OutputError(error);
    }
  } catch (const OutputError&) {
    ::SetFileAttributesW(temporary_name.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(temporary_name.c_str());
    throw;
  }
}

FileIdentity identity_of(const OpenFileFacts& facts) {
  return {facts.volume, facts.index, {}};
}

// The identity of what `path` names now, not following links; none when it cannot be opened.
std::optional<FileIdentity> identity_of_link(const std::string& path) {
  const std::optional<OpenFileFacts> facts = windows_files::facts_of_path(path, false);
  if (!facts) return std::nullopt;
  return identity_of(*facts);
}

}  // namespace

std::optional<FileIdentity> file_identity(const std::string& path) {
  if (is_device_name(path)) return std::nullopt;
  int error = 0;
  if (const std::optional<OpenFileFacts> facts = windows_files::facts_of_path(path, true, &error)) {
    if (facts->directory || !facts->disk_file) return std::nullopt;
    return identity_of(*facts);
  }
  if (error != ENOENT) return std::nullopt;
  const std::size_t slash = last_separator(path);
  const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::optional<OpenFileFacts> facts = windows_files::facts_of_path(directory, true);
  if (!facts || !facts->directory) return std::nullopt;
  FileIdentity identity = identity_of(*facts);
  identity.name = slash == std::string::npos ? path : path.substr(slash + 1);
  return identity;
}

bool names_a_directory(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(wide_name(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void touch_file(const std::string& path) {
  // A pipe without a server is refused by the system at once; nothing here waits.
  Handle file(::CreateFileW(wide_name(path).c_str(), GENERIC_WRITE | FILE_WRITE_ATTRIBUTES,
                            kShareAll, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) fail();
  if (::GetFileType(file.get()) == FILE_TYPE_DISK) {
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    if (::SetFileTime(file.get(), nullptr, nullptr, &now) == 0) fail();
  }
  file.close_checked();
}

void replace_file(const std::string& path, std::string_view content, StandardDescriptors streams) {
  if (const std::optional<int> stream = stream_writing_to(path, streams)) {
    FdOutputDevice(*stream).write(content);
    return;
  }
  const Existing existing = what_is_at(path);
  if (existing.kind == Found::special) {
    write_through(path, content);
    return;
  }
  // The new file keeps the attributes of the one it replaces (read-only among them).
  std::optional<DWORD> kept;
  if (existing.kind != Found::nothing) kept = existing.attributes;
  install(create_beside(path), kept, content, path);
}

PresenceMarker::PresenceMarker(std::string path) : path_(std::move(path)) {
  const Existing existing = what_is_at(path_);
  if (existing.kind == Found::directory) throw OutputError(EISDIR);
  if (existing.kind == Found::special) throw OutputError(EEXIST);
  if (existing.kind == Found::regular) {
    // A new file takes the old one's name, so that the old file, which may have other names (a
    // hard link), keeps its content.
    const Temporary temporary = create_beside(path_);
    const std::optional<OpenFileFacts> facts = windows_files::facts_of_handle(temporary.handle);
    install(temporary, std::nullopt, {}, path_);
    if (facts) created_ = identity_of(*facts);
    return;
  }
  Handle file(::CreateFileW(wide_name(path_).c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) fail();
  if (const std::optional<OpenFileFacts> facts = windows_files::facts_of_handle(file.get())) {
    created_ = identity_of(*facts);
  }
  file.close_checked();
}

PresenceMarker::~PresenceMarker() {
  // Only the file this run created: one that has since taken its name is someone else's.
  if (identity_of_link(path_) == std::optional<FileIdentity>(created_)) {
    ::DeleteFileW(wide_name(path_).c_str());
  }
}

}  // namespace vesk::runner
