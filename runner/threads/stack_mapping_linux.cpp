// Marked as a stack, which Linux (from 6.7 on) keeps out of transparent huge pages: a stack of many
// megabytes would otherwise fault in whole huge pages that it never uses.
#include <sys/mman.h>

#include "runner/threads/stack_pages.hpp"

namespace vesk::runner {

void* map_stack_pages(std::size_t bytes) {
  void* mapping =
      mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  return mapping == MAP_FAILED ? nullptr : mapping;
}

}  // namespace vesk::runner
