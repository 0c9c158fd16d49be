#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdint>

#include "runner/isolation/child_streams.hpp"

namespace vesk::runner {

// Windows keeps the significant bits of a handle within 32, so that a handle passes as an int.
std::optional<int> take_record_pipe(int number) {
  if (number <= 0) return std::nullopt;
  const auto handle = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(number));
  DWORD flags = 0;
  if (!::GetHandleInformation(handle, &flags) || ::GetFileType(handle) != FILE_TYPE_PIPE) {
    return std::nullopt;
  }
  if (!::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0)) return std::nullopt;
  const int fd = ::_open_osfhandle(static_cast<std::intptr_t>(number), _O_WRONLY | _O_BINARY);
  if (fd < 0) return std::nullopt;
  return fd;
}

// Windows ties no process's life to another's; a job object that the run made and closed would.
void end_with_the_run(int /*record_fd*/) {}

void write_standard_streams_as_bytes() {
  ::_setmode(1, _O_BINARY);
  ::_setmode(2, _O_BINARY);
}

}  // namespace vesk::runner
