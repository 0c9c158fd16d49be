// The system's random source as the engine files on POSIX take it: Linux's getrandom, or the
// getentropy that POSIX names (the portable build).
#pragma once

#include <cstddef>

namespace vesk::runner {

// Fills `size` bytes (a few dozen at most) from the system's random source, without waiting
// where the system allows it; false when it cannot.
bool fill_from_system_random(unsigned char* bytes, std::size_t size);

}  // namespace vesk::runner
