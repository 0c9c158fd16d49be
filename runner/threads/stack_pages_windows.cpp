#include <windows.h>

#include <limits>

#include "runner/threads/stack_pages.hpp"

namespace vesk::runner {

std::size_t page_size() {
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  return system.dwPageSize > 0 ? static_cast<std::size_t>(system.dwPageSize) : 4096;
}

// The system rounds every thread's stack up to its allocation granularity itself; a page is the
// least worth asking for.
std::size_t minimum_thread_stack_size() {
  return page_size();
}

// The thread library passes the size on to the system's thread creation as a 32-bit number;
// a larger one would be cut to its low bits. The largest whole number of pages below 4 GiB.
std::size_t maximum_thread_stack_size() {
  const std::size_t largest = std::numeric_limits<unsigned>::max();
  return largest - largest % page_size();
}

// A Windows thread always runs on a stack that the system reserves for it when it creates the
// thread, with a guard page of the system's own below the part in use: no call takes a stack
// from the thread's creator (the thread library keeps such an address and ignores it). So no
// stack is lent here, and each case thread gets a stack of the configured size from the system.
void* map_stack_pages(std::size_t /*bytes*/) {
  return nullptr;
}

bool guard_stack_pages(void* pages, std::size_t bytes) {
  DWORD before = 0;
  return VirtualProtect(pages, bytes, PAGE_NOACCESS, &before) != 0;
}

void unmap_stack_pages(void* mapping, std::size_t /*bytes*/) {
  VirtualFree(mapping, 0, MEM_RELEASE);
}

}  // namespace vesk::runner
