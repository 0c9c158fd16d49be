// What the Windows implementations of the report's and the engine's files share: wide names, the
// identity of an open file, and the C runtime's error code for a Windows error. Included only by
// files built for Windows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::runner::windows_files {

// The 16-bit name of the UTF-8 bytes `path`.
std::wstring wide_name(const std::string& path);

// What GetFileInformationByHandle says of an open file.
struct OpenFileFacts {
  std::uint64_t volume = 0;  // the volume's serial number
  std::uint64_t index = 0;   // the file's index on that volume
  bool directory = false;
  bool disk_file = false;  // neither a console, a pipe nor another device
};

// The facts of the file that the handle `handle` (a HANDLE) is open on; none for a console, a
// pipe or any handle that has no file index.
std::optional<OpenFileFacts> facts_of_handle(void* handle);

// The facts of what `path` names, following links when `follow_links`; none when nothing is
// there or it cannot be opened, with the C runtime's error code in `error`.
std::optional<OpenFileFacts> facts_of_path(const std::string& path, bool follow_links,
                                           int* error = nullptr);

// Writes the whole of `content` to the handle `handle`; throws OutputError (EIO when the handle
// takes nothing and says no more).
void write_whole(void* handle, std::string_view content);

// The C runtime's error code (an errno value) closest to the Windows error `code`.
int errno_of(unsigned long code);

// errno_of(GetLastError()).
int last_errno();

}  // namespace vesk::runner::windows_files
