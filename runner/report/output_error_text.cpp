/*
 * Builds the message for a failed write or open from the errno value the exception carries. A
 * fixed English word for the kind of error comes first, then the number, then the system's own
 * text.
 */
#include "runner/report/output_error_text.hpp"

#include <cerrno>
#include <string_view>
#include <system_error>

namespace vesk::runner {

namespace {

// Codes without a case of their own share the default text; the number and system message that
// follow still tell them apart.
std::string_view error_kind(int code) {
  switch (code) {
    case EPIPE:
      return "pipe closed by reader";
    case ENOSPC:
      return "no space on device";
    case ENOENT:
      return "not found";
    case EACCES:
    case EPERM:
      return "permission denied";
    case EEXIST:
      return "already exists";
    case EISDIR:
      return "is a directory";
    case ENOTDIR:
      return "not a directory";
    case EROFS:
      return "read-only file system";
    case EAGAIN:
      return "would block";
    case EINTR:
      return "interrupted";
    case EINVAL:
      return "invalid input";
    case EBADF:
      return "bad file descriptor";
    case EFBIG:
      return "file too large";
    case EIO:
      return "device failure";
    default:
      return "other io failure";
  }
}

}  // namespace

// On Linux, EACCES (13) gives "permission denied (os error 13): Permission denied".
std::string describe_output_error(const OutputError& error) {
  const int code = error.error_code();
  // system_category().message() is the thread-safe way to the system's message for `code`.
  return std::string(error_kind(code)) + " (os error " + std::to_string(code) +
         "): " + std::system_category().message(code);
}

std::string io_error_message(const OutputError& error) {
  return "io error when listing tests: " + describe_output_error(error);
}

}  // namespace vesk::runner
