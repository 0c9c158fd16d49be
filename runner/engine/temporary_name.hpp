// The name part that makes a temporary file's name its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vesk::runner {

// Fills `size` bytes from the system's random source; false when it cannot.
using RandomFill = bool (*)(unsigned char* bytes, std::size_t size);

// Ten letters or digits from `fill`; should it fail, from `process_id` and the clock: the name
// need not be secret, for its file is created exclusively.
std::string temporary_suffix(RandomFill fill, std::uint64_t process_id);

}  // namespace vesk::runner
