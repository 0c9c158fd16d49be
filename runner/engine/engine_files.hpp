// The files through which a test engine follows a run: each operation either finishes or throws
// OutputError with the system's error code, never leaving a half-written file behind.
#pragma once

#include <string>
#include <string_view>

namespace vesk::runner {

// Creates the file, or sets its modification time to now when it exists; its content stays. A
// pipe without a reader is refused (ENXIO) instead of waited for.
void touch_file(const std::string& path);

// Writes `content` to a temporary file beside `path` and renames it to `path`, so that a reader
// of `path` sees the old file or the whole new one, never a part. The temporary file is removed
// when any step fails. A device, a pipe or a symbolic link at `path` (the engine named
// /dev/stdout, say) is not replaced but written through, without waiting for a pipe's reader.
void replace_file(const std::string& path, std::string_view content);

// A file that exists for as long as this object: created (empty) by `create`, removed by the
// destructor. A process that crashes or is killed leaves it behind; that is its purpose.
class PresenceMarker {
 public:
  // Throws OutputError when the file cannot be created, and EEXIST when something other than a
  // regular file (a device, a pipe, a link) is at `path`: that is never emptied or removed.
  explicit PresenceMarker(std::string path);
  ~PresenceMarker();
  PresenceMarker(const PresenceMarker&) = delete;
  PresenceMarker& operator=(const PresenceMarker&) = delete;

 private:
  std::string path_;
};

}  // namespace vesk::runner
