// POSIX tells the processors online, not those the process may run on: a process restricted to
// some of them (taskset, a container's share) gets as many workers as the machine has.
#include <unistd.h>

#include "runner/loop/worker_count.hpp"

namespace vesk::runner {

std::optional<std::size_t> available_parallelism() {
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  if (online <= 0) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(online);
}

}  // namespace vesk::runner
