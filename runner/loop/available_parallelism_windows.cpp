#include <windows.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "runner/loop/worker_count.hpp"

namespace vesk::runner {

// The process's affinity mask covers the one processor group it runs in; a process given
// several groups gets no mask, and may run on every active processor of each of its groups.
std::optional<std::size_t> available_parallelism() {
  const HANDLE process = GetCurrentProcess();
  DWORD_PTR mask = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(process, &mask, &system) != 0 && mask != 0) {
    return static_cast<std::size_t>(std::popcount(static_cast<std::uintptr_t>(mask)));
  }
  USHORT count = 0;
  GetProcessGroupAffinity(process, &count, nullptr);  // fails, telling the count
  if (count == 0) {
    return std::nullopt;
  }
  std::vector<USHORT> groups(count);
  if (GetProcessGroupAffinity(process, &count, groups.data()) == 0) {
    return std::nullopt;
  }
  std::size_t processors = 0;
  for (USHORT index = 0; index < count; ++index) {
    processors += GetActiveProcessorCount(groups[index]);
  }
  return processors > 0 ? std::optional<std::size_t>(processors) : std::nullopt;
}

}  // namespace vesk::runner
