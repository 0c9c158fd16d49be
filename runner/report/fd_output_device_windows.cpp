// FdOutputDevice on Windows. There are no signals: a pipe whose reader went away fails the write
// (ERROR_BROKEN_PIPE, ERROR_NO_DATA), reported as EPIPE. The bytes go to the descriptor's handle
// as they are, with no translation of line ends whatever the descriptor's mode; a write blocks
// until the handle takes it, so there is no full non-blocking pipe to wait on.
#include <windows.h>

#include <io.h>

#include "runner/report/output_device.hpp"

#include <cerrno>

#include "runner/report/run_report.hpp"
#include "runner/report/windows_files.hpp"

namespace vesk::runner {

FdOutputDevice::FdOutputDevice(int fd) : fd_(fd), sigpipe_ignored_(true) {}

void FdOutputDevice::write(std::string_view piece) {
  if (piece.empty()) return;
  const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd_));
  if (handle == INVALID_HANDLE_VALUE) throw OutputError(EBADF);
  windows_files::write_whole(handle, piece);
}

}  // namespace vesk::runner
