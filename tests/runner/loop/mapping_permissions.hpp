// What the process's memory map says about an address, for tests of the stacks that the run loop
// lends its case threads.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace vesk::runner::testing {

// The permissions of the mapping that contains `address` ("rw-p", "---p", ...), from
// /proc/self/maps; "unmapped" when no mapping contains it.
inline std::string permissions_at(std::uintptr_t address) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    char dash = 0;
    std::string permissions;
    fields >> std::hex >> start >> dash >> end >> permissions;
    if (start <= address && address < end) {
      return permissions;
    }
  }
  return "unmapped";
}

}  // namespace vesk::runner::testing
