// Memory that runs out on demand: the test program replaces the global allocation functions, so
// that any allocation of one thread can be made to fail, under every sanitizer (whose own
// allocators end the process instead of failing when memory really runs out).
#pragma once

#include <cstddef>

namespace vesk::testing {

// From now on the calling thread's allocations succeed `count` more times, then every one fails
// with std::bad_alloc, as when memory has run out for good. Other threads are not affected.
void fail_allocations_after(std::size_t count);

// Lifts that for the calling thread; true when one of its allocations failed meanwhile.
bool allow_allocations();

}  // namespace vesk::testing
