#include "runner/loop/routing_c_stream.hpp"

#include <sys/types.h>

#include <new>
#include <string>

#include "runner/loop/output_capture.hpp"

namespace vesk::runner {
namespace {

// Called by the C library with the stream locked, on the thread that writes. Returns the bytes
// taken; fewer than `size` marks an error on the stream.
ssize_t write_routed(void* cookie, const char* data, std::size_t size) noexcept {
  if (std::string* capture = current_capture()) {
    try {
      capture->append(data, size);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    return static_cast<ssize_t>(size);
  }
  std::FILE* original = static_cast<std::FILE*>(cookie);
  const std::size_t written = std::fwrite(data, 1, size, original);
  // At once, behind any iostream text waiting in the same stream: nothing is held back where a
  // flush of stdout, which reaches only the routing stream, could not get at it.
  if (std::fflush(original) != 0) {
    return 0;
  }
  return static_cast<ssize_t>(written);
}

}  // namespace

std::FILE* open_routing_c_stream(std::FILE* original) {
  cookie_io_functions_t functions{};
  functions.write = &write_routed;
  std::FILE* routed = fopencookie(original, "w", functions);
  if (routed == nullptr) {
    return nullptr;
  }
  // Unbuffered: a buffer would be shared by every writing thread, and the thread that happened
  // to flush it would take the others' bytes into its capture.
  if (std::setvbuf(routed, nullptr, _IONBF, 0) != 0) {
    std::fclose(routed);
    return nullptr;
  }
  return routed;
}

void set_c_stdout(std::FILE* stream) {
  stdout = stream;
}

void set_c_stderr(std::FILE* stream) {
  stderr = stream;
}

}  // namespace vesk::runner
