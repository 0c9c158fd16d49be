// Counts the heap allocations made through operator new, for per-parse figures.
#pragma once

#include <cstddef>

namespace vesk::bench {

// Allocations made by the whole process so far; read it before and after the code measured.
std::size_t allocation_count();

}  // namespace vesk::bench
