/*
 * Asks getrandom once, without blocking; a short read or -1 differs from `size` and gives false.
 */
#include <sys/random.h>

#include "runner/engine/system_random.hpp"

namespace vesk::runner {

bool fill_from_system_random(unsigned char* bytes, std::size_t size) {
  return ::getrandom(bytes, size, GRND_NONBLOCK) == static_cast<ssize_t>(size);
}

}  // namespace vesk::runner
