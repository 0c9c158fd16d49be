// The stack pages of every POSIX system; their mapping is in stack_mapping_linux.cpp (a mapping
// that the kernel knows for a stack) and stack_mapping_portable.cpp.
#include <limits.h>  // PTHREAD_STACK_MIN
#include <sys/mman.h>
#include <unistd.h>

#include <limits>

#include "runner/threads/stack_pages.hpp"

namespace vesk::runner {

std::size_t page_size() {
  const long page_or_error = sysconf(_SC_PAGESIZE);
  return page_or_error > 0 ? static_cast<std::size_t>(page_or_error) : 4096;
}

std::size_t minimum_thread_stack_size() {
  return static_cast<std::size_t>(PTHREAD_STACK_MIN);
}

std::size_t maximum_thread_stack_size() {
  return std::numeric_limits<std::size_t>::max();
}

bool guard_stack_pages(void* pages, std::size_t bytes) {
  return mprotect(pages, bytes, PROT_NONE) == 0;
}

void unmap_stack_pages(void* mapping, std::size_t bytes) {
  munmap(mapping, bytes);
}

}  // namespace vesk::runner
