// The files through which a test engine follows a run: each operation either finishes or throws
// OutputError with the system's error code, never leaving a half-written file behind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runner/report/log_file_descriptor.hpp"

namespace vesk::runner {

// What tells two paths of one file apart from paths of two files: the device and inode of the
// regular file a path names (on Windows the volume's serial number and the file's index), following
// links, so that a link and a hard link name the same file; or, when nothing is there yet, those of
// its directory and the name it would take.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::string name;  // empty for a file that exists
  bool operator==(const FileIdentity&) const = default;
};

// The identity of what `path` names or would create; none for what is not a regular file (a
// device, a pipe, a directory), which is written through or refused but never replaced or
// removed, and for a path whose directory is missing.
std::optional<FileIdentity> file_identity(const std::string& path);

// Whether `path` names a directory, following links.
bool names_a_directory(const std::string& path);

// Creates the file, or sets its modification time to now when it exists; its content stays. A
// pipe without a reader is refused (ENXIO) instead of waited for.
void touch_file(const std::string& path);

// Writes `content` to a temporary file beside `path` and renames it to `path`, so that a reader
// of `path` sees the old file or the whole new one, never a part. The temporary has a short name
// of its own, is created exclusively (never a file, link or pipe that was there before), gets
// the permissions of the file it replaces, and is removed when any step fails.
// - The file that one of `streams` writes to (/dev/stdout, or the file standard output is
//   redirected to) is written through that stream, after what it holds, never replaced.
// - Any other device, pipe or symbolic link at `path` is not replaced but written through,
//   without waiting for a pipe's reader.
void replace_file(const std::string& path, std::string_view content,
                  StandardDescriptors streams = {});

// A file that exists for as long as this object: created (empty) by the constructor, removed by
// the destructor when it is still the file this object created. A process that crashes or is
// killed leaves it behind; that is its purpose.
class PresenceMarker {
 public:
  // Throws OutputError when the file cannot be created, EISDIR for a directory and EEXIST when
  // something other than a regular file (a device, a pipe, a link) is at `path`: that is never
  // emptied or removed. A regular file there (left by a run that crashed) is not emptied either:
  // a new file takes its name.
  explicit PresenceMarker(std::string path);
  ~PresenceMarker();
  PresenceMarker(const PresenceMarker&) = delete;
  PresenceMarker& operator=(const PresenceMarker&) = delete;

 private:
  std::string path_;
  FileIdentity created_;
};

}  // namespace vesk::runner
