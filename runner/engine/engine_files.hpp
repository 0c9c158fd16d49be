// The files through which a test engine follows a run: each operation either finishes or throws
// OutputError with the system's error code, never leaving a half-written file behind.
#pragma once

#include <string>
#include <string_view>

namespace vesk::runner {

// Creates the file, or sets its modification time to now when it exists; its content stays.
void touch_file(const std::string& path);

// Writes `content` to a temporary file beside `path` and renames it to `path`, so that a reader
// of `path` sees the old file or the whole new one, never a part. The temporary file is removed
// when any step fails.
void replace_file(const std::string& path, std::string_view content);

// A file that exists for as long as this object: created (empty) by `create`, removed by the
// destructor. A process that crashes or is killed leaves it behind; that is its purpose.
class PresenceMarker {
 public:
  // Throws OutputError when the file cannot be created.
  explicit PresenceMarker(std::string path);
  ~PresenceMarker();
  PresenceMarker(const PresenceMarker&) = delete;
  PresenceMarker& operator=(const PresenceMarker&) = delete;

 private:
  std::string path_;
};

}  // namespace vesk::runner
