// Anonymous memory as POSIX maps it; nothing tells the system that it is a stack.
#include <sys/mman.h>

#include "runner/threads/stack_pages.hpp"

namespace vesk::runner {

void* map_stack_pages(std::size_t bytes) {
  void* mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return mapping == MAP_FAILED ? nullptr : mapping;
}

}  // namespace vesk::runner
