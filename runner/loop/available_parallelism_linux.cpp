#include <sched.h>

#include <cerrno>
#include <memory>

#include "runner/loop/worker_count.hpp"

namespace vesk::runner {
namespace {

struct CpuSetFree {
  void operator()(cpu_set_t* set) const { CPU_FREE(set); }
};

}  // namespace

std::optional<std::size_t> available_parallelism() {
  // Start with the fixed set size and grow while the kernel's mask is larger (EINVAL), so that
  // machines with more than 1024 processors are counted as well.
  for (std::size_t cpus = CPU_SETSIZE; cpus <= 1u << 20; cpus *= 2) {
    std::unique_ptr<cpu_set_t, CpuSetFree> set(CPU_ALLOC(cpus));
    if (!set) {
      return std::nullopt;
    }
    const std::size_t bytes = CPU_ALLOC_SIZE(cpus);
    CPU_ZERO_S(bytes, set.get());
    if (sched_getaffinity(0, bytes, set.get()) == 0) {
      const int count = CPU_COUNT_S(bytes, set.get());
      if (count <= 0) {
        return std::nullopt;
      }
      return static_cast<std::size_t>(count);
    }
    if (errno != EINVAL) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace vesk::runner
