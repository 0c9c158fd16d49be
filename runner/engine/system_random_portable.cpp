// getentropy gives at most 256 bytes a call, and waits while a system that has just started has
// gathered too little randomness (getrandom is told not to wait).
#include <sys/types.h>
#include <unistd.h>
// Where some systems (macOS) declare getentropy, instead of <unistd.h>.
#if __has_include(<sys/random.h>)
#include <sys/random.h>
#endif

#include "runner/engine/system_random.hpp"

namespace vesk::runner {

bool fill_from_system_random(unsigned char* bytes, std::size_t size) {
  return size <= 256 && ::getentropy(bytes, size) == 0;
}

}  // namespace vesk::runner
