// getentropy gives at most 256 bytes a call, and waits while a system that has just started has
// gathered too little randomness (getrandom is told not to wait).
#include <unistd.h>

#include "runner/engine/system_random.hpp"

namespace vesk::runner {

bool fill_from_system_random(unsigned char* bytes, std::size_t size) {
  return size <= 256 && ::getentropy(bytes, size) == 0;
}

}  // namespace vesk::runner
