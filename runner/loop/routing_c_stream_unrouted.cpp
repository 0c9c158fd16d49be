// Where the C library cannot make a stream of its own (Windows, and POSIX without fopencookie),
// C stdio is not routed: see routing_c_stream.hpp.
#include "runner/loop/routing_c_stream.hpp"

namespace vesk::runner {

std::FILE* open_routing_c_stream(std::FILE*) {
  return nullptr;
}

void set_c_stdout(std::FILE*) {}

void set_c_stderr(std::FILE*) {}

}  // namespace vesk::runner
